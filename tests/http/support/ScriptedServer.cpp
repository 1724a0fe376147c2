/*
 * Runs a scripted TCP server on an ephemeral loopback port. The constructor listens and starts
 * AcceptLoop. AcceptLoop gives each accepted connection its own thread running Play, with the
 * script at the connection's index; when the index runs past the scripts, the last script is
 * played. Play walks the steps, appending bytes into received_[index] and mismatch texts into
 * failures_, always under lock_. It then counts itself in finished_ and signals changed_, which
 * WaitFinished waits on. The destructor sets stopping_ so that every sliced wait ends, joins the
 * accept thread, then the connection threads. TStalledPort and UnusedLoopbackPort reuse
 * ListenOnLoopback for their own listeners.
 */
#include "tests/http/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace yl::test {

namespace {

constexpr int kPollSliceMs = 20;

// Binds port 0 so the system picks a free loopback port, and returns it through port. On failure
// it closes the socket and throws, so a server that cannot listen fails the test at construction.
int ListenOnLoopback(int backlog, int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("test server: socket failed");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, backlog) != 0) {
    ::close(fd);
    throw std::runtime_error("test server: bind/listen failed");
  }
  socklen_t len = sizeof(a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Waits for readability in slices, up to timeoutMs; false on time-out or when stopping.
bool WaitReadable(int fd, int timeoutMs, const std::atomic<bool>& stopping) {
  // The deadline is checked only after a 20 ms poll, so a wait can run up to one slice past
  // timeoutMs. A timeout of 0 still polls once.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!stopping.load()) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollSliceMs) > 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
  return false;
}

// Loops over partial sends until every byte is written. A zero or negative result gives false, and
// MSG_NOSIGNAL prevents SIGPIPE on a closed peer.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// --- TServerScript ---

TServerScript& TServerScript::Expect(std::string bytes) {
  // Each builder method appends one step and returns the script, so calls chain in the order the
  // steps will run.
  steps_.push_back({Kind::Expect, std::move(bytes)});
  return *this;
}

TServerScript& TServerScript::ExpectUntil(std::string terminator) {
  steps_.push_back({Kind::ExpectUntil, std::move(terminator)});
  return *this;
}

TServerScript& TServerScript::ExpectCount(int64_t count) {
  Step s{Kind::ExpectCount};
  s.count = count;
  steps_.push_back(std::move(s));
  return *this;
}

TServerScript& TServerScript::Send(std::string bytes, std::vector<size_t> splits, int gapMs) {
  Step s{Kind::Send, std::move(bytes), std::move(splits)};
  // For Send, the step's ms field holds the gap between pieces.
  s.ms = gapMs;
  steps_.push_back(std::move(s));
  return *this;
}

TServerScript& TServerScript::Pause(int ms) {
  Step s{Kind::Pause};
  s.ms = ms;
  steps_.push_back(std::move(s));
  return *this;
}

TServerScript& TServerScript::ShutdownWrite() {
  steps_.push_back({Kind::ShutdownWrite});
  return *this;
}

TServerScript& TServerScript::Close() {
  steps_.push_back({Kind::Close});
  return *this;
}

TServerScript& TServerScript::Reset() {
  steps_.push_back({Kind::Reset});
  return *this;
}

TServerScript& TServerScript::ReadUntilClose() {
  steps_.push_back({Kind::ReadUntilClose});
  return *this;
}

// --- TScriptedServer ---

TScriptedServer::TScriptedServer(std::vector<TServerScript> scripts) : scripts_(std::move(scripts)) {
  // An empty list gets one empty script. That keeps the index clamp in Play from underflowing; an
  // empty script just closes the connection.
  if (scripts_.empty()) scripts_.emplace_back();
  listenFd_ = ListenOnLoopback(16, port_);
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TScriptedServer::~TScriptedServer() {
  stopping_.store(true);
  acceptThread_.join();
  for (std::thread& t : connectionThreads_) t.join();
  ::close(listenFd_);
}

void TScriptedServer::AcceptLoop() {
  while (!stopping_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollSliceMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // The index is reserved by growing received_ under the lock, so received_[index] exists before
    // the connection's thread writes to it.
    int index;
    {
      std::lock_guard<std::mutex> guard(lock_);
      index = static_cast<int>(received_.size());
      received_.emplace_back();
    }
    accepted_.fetch_add(1);
    // Only this thread adds to connectionThreads_. The destructor joins this thread first, so the
    // vector has stopped growing before it is iterated.
    connectionThreads_.emplace_back([this, index, fd] { Play(index, fd); });
  }
}

void TScriptedServer::Fail(int index, const std::string& what) {
  std::lock_guard<std::mutex> guard(lock_);
  failures_.push_back("connection " + std::to_string(index) + ": " + what);
}

void TScriptedServer::Play(int index, int fd) {
  // The index is clamped to the last script. For example, connection 3 with two scripts plays
  // scripts_[1].
  const TServerScript& script = scripts_[std::min<size_t>(index, scripts_.size() - 1)];
  bool open = true;
  // A negative want reads until the client closes. Otherwise reading stops once into holds want
  // bytes, and room never asks for more than is missing (want 10 with 4 held asks for 6). That way
  // no byte that belongs to the next step is consumed.
  auto receive = [&](int64_t want, std::string& into) -> bool {
    char buffer[65536];
    while (want < 0 || static_cast<int64_t>(into.size()) < want) {
      if (!WaitReadable(fd, kStepTimeoutMs, stopping_)) return false;
      size_t room = want < 0 ? sizeof(buffer) : std::min<size_t>(sizeof(buffer), want - into.size());
      ssize_t n = ::recv(fd, buffer, room, 0);
      if (n <= 0) return want < 0;  // reading until close: the close is the success
      into.append(buffer, static_cast<size_t>(n));
    }
    return true;
  };
  for (const TServerScript::Step& step : script.Steps()) {
    if (!open || stopping_.load()) break;
    std::string got;
    switch (step.kind) {
      case TServerScript::Kind::Expect:
        // got holds whatever did arrive, even on failure, so the failure text shows it.
        if (!receive(static_cast<int64_t>(step.bytes.size()), got))
          Fail(index, "expected \"" + step.bytes + "\", got \"" + got + "\" before time-out or close");
        else if (got != step.bytes)
          Fail(index, "expected \"" + step.bytes + "\", got \"" + got + "\"");
        break;
      case TServerScript::Kind::ExpectUntil: {
        // One byte at a time, so nothing after the terminator is taken from the next step.
        bool ok = true;
        // Reads one more byte until got ends with the terminator, or until a read fails.
        while (ok && (got.size() < step.bytes.size() ||
                      got.compare(got.size() - step.bytes.size(), step.bytes.size(), step.bytes) != 0))
          ok = receive(static_cast<int64_t>(got.size()) + 1, got);
        if (!ok) Fail(index, "no \"" + step.bytes + "\" before time-out or close; got \"" + got + "\"");
        break;
      }
      case TServerScript::Kind::ExpectCount:
        if (!receive(step.count, got)) Fail(index, "expected " + std::to_string(step.count) + " bytes, got " + std::to_string(got.size()));
        break;
      case TServerScript::Kind::ReadUntilClose:
        if (!receive(-1, got)) Fail(index, "the client did not close");
        break;
      case TServerScript::Kind::Send: {
        size_t from = 0;
        // The cuts are the split points plus the end of the bytes. "abcdef" with splits {2,4} goes
        // out as "ab", "cd", "ef", with the gap before the second and third pieces. A cut that
        // lies before the previous one or past the end is skipped.
        std::vector<size_t> cuts = step.splits;
        cuts.push_back(step.bytes.size());
        for (size_t cut : cuts) {
          if (cut < from || cut > step.bytes.size()) continue;
          if (from > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
          if (!SendAll(fd, step.bytes.data() + from, cut - from)) {
            Fail(index, "send failed");
            // This break leaves only the loop over cuts; the script goes on with its next step.
            break;
          }
          from = cut;
        }
        break;
      }
      case TServerScript::Kind::Pause: {
        // Sleeps in pieces of at most 20 ms, so stopping_ ends a pause early.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(step.ms);
        while (!stopping_.load() && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(std::min(step.ms, kPollSliceMs)));
        break;
      }
      case TServerScript::Kind::ShutdownWrite:
        ::shutdown(fd, SHUT_WR);
        break;
      case TServerScript::Kind::Close:
        ::close(fd);
        open = false;
        break;
      case TServerScript::Kind::Reset: {
        // Linger on with a zero timeout makes close reset the connection instead of ending it in
        // order.
        linger l{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
        ::close(fd);
        open = false;
        break;
      }
    }
    // Appended after every step, so Received shows the bytes in step order. Send and the other
    // steps that read nothing add an empty string.
    std::lock_guard<std::mutex> guard(lock_);
    received_[index] += got;
  }
  // Closes the connection at the end of the script, unless Close or Reset already did.
  if (open) ::close(fd);
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The counter changes under the lock before the notify, so WaitFinished's predicate sees the
    // new count.
    ++finished_;
  }
  changed_.notify_all();
}

bool TScriptedServer::WaitFinished(int connections, int timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  // Returns false when the time runs out before enough connections have finished.
  return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return finished_ >= connections; });
}

std::string TScriptedServer::Received(int index) {
  std::lock_guard<std::mutex> guard(lock_);
  // An index with no connection yet gives an empty string.
  return index < static_cast<int>(received_.size()) ? received_[index] : std::string();
}

std::vector<std::string> TScriptedServer::Failures() {
  std::lock_guard<std::mutex> guard(lock_);
  return failures_;
}

// --- helpers ---

TStalledPort::TStalledPort() {
  constexpr int kMaxFillers = 16;
  constexpr int kCompleteWaitMs = 200;
  // A backlog of 0 and no accept, so the queue fills after few connects.
  fd = ListenOnLoopback(0, port);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  // Each filler starts a non-blocking connect and waits up to 200 ms to become writable. The first
  // one that does not means its handshake is not being completed, which sets ready. If all 16
  // complete, ready stays false.
  for (int i = 0; i < kMaxFillers && !ready; ++i) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    fillers.push_back(s);
    ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    pollfd p{s, POLLOUT, 0};
    ready = ::poll(&p, 1, kCompleteWaitMs) == 0;  // this one hangs: the queue is full
  }
}

TStalledPort::~TStalledPort() {
  // The fillers are closed along with the listener, which frees the port's queue.
  for (int s : fillers) ::close(s);
  ::close(fd);
}

int UnusedLoopbackPort() {
  int port;
  // Only the chosen port number is wanted. The listener is closed at once, so nothing listens
  // there afterwards.
  int fd = ListenOnLoopback(1, port);
  ::close(fd);
  return port;
}

}  // namespace yl::test
