/*
 * Implements the test helpers. TRawConnection appends socket bytes to Pending and parses one
 * HTTP/1.1 answer at a time by its framing: chunked, Content-Length, or read until close. Bytes
 * past the end of an answer stay in Pending for the next read. TChildProcess forks and execs a
 * program with stdout and stderr on pipes, and keeps what it reads in FOutText and FErrText, so
 * ReadStdoutLine, Wait and the Drain calls all share one buffer per pipe. Every wait runs to a
 * deadline, which RemainingMs turns into poll time-outs.
 */
#include "SiteTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace yl::site::test {
namespace {

using TClock = std::chrono::steady_clock;

// Clipped at 0 so that poll never gets a negative, infinite time-out once the deadline has passed.
int RemainingMs(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<TMillis>(deadline - TClock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Trims spaces and tabs at both ends, and also CR at the end: " a\r" becomes "a". A line of blanks
// gives "".
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  const size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Reads what a pipe has within the time left; false at its end.
bool ReadPipe(int fd, std::string& into, int waitMs) {
  // A poll time-out or error returns true with nothing read. Only a read of 0 or an error reports
  // the end of the pipe. Each call reads at most 64 KiB.
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) return true;
  char buf[65536];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  into.append(buf, static_cast<size_t>(n));
  return true;
}

}  // namespace

std::string TRawReply::Header(const std::string& name) const {
  // Names are compared lowercased, so the first header matching in any letter case wins.
  for (const auto& [k, v] : Headers)
    if (Lower(k) == Lower(name)) return v;
  return "";
}

bool TRawReply::HasHeader(const std::string& name) const {
  return std::any_of(Headers.begin(), Headers.end(), [&](const auto& h) { return Lower(h.first) == Lower(name); });
}

TRawConnection::TRawConnection(int port, bool mustConnect) {
  Fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On failure Fd stays -1. Send then does nothing, and Fill reports end of stream.
  if (Fd < 0 || connect(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    if (mustConnect) ADD_FAILURE() << "cannot connect to 127.0.0.1:" << port << ": " << std::strerror(errno);
    if (Fd >= 0) close(Fd);
    Fd = -1;
  }
}

TRawConnection::~TRawConnection() {
  if (Fd >= 0) close(Fd);
}

void TRawConnection::Send(const std::string& bytes) {
  size_t sent = 0;
  while (Fd >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL turns writing to a closed peer into an error return instead of a SIGPIPE that
    // would end the test program. The loop also resends after partial writes.
    const ssize_t n = send(Fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      ADD_FAILURE() << "send failed: " << std::strerror(errno);
      return;
    }
    sent += static_cast<size_t>(n);
  }
}

void TRawConnection::Get(const std::string& target, const std::string& extraHeaders) {
  // The empty line ends the headers, so each extra header must bring its own CRLF.
  Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n" + extraHeaders + "\r\n");
}

// Makes one recv per call. It returns true when bytes were added. It returns false with eof false
// on time-out, and false with eof true on close, error or no socket.
bool TRawConnection::Fill(TClock::time_point deadline, bool& eof) {
  eof = false;
  if (Fd < 0) {
    eof = true;
    return false;
  }
  pollfd p{Fd, POLLIN, 0};
  if (poll(&p, 1, RemainingMs(deadline)) <= 0) return false;
  char buf[65536];
  const ssize_t n = recv(Fd, buf, sizeof buf, 0);
  if (n <= 0) {
    eof = true;
    return false;
  }
  Pending.append(buf, static_cast<size_t>(n));
  return true;
}

TRawReply TRawConnection::ReadReply(TMillis timeout) {
  const auto deadline = TClock::now() + timeout;
  TRawReply r;
  bool eof = false;
  // Fetches until `Pending` holds `n` bytes; false at the end of the stream or the deadline.
  auto need = [&](size_t n) {
    while (Pending.size() < n) {
      if (!Fill(deadline, eof)) {
        // TimedOut is set only when the failure was not the end of the stream.
        r.TimedOut = !eof;
        return false;
      }
    }
    return true;
  };
  auto line = [&](std::string& out) {
    size_t end;
    // Asks for one more byte per round until a CRLF appears. The line and its CRLF are then
    // removed from Pending.
    while ((end = Pending.find("\r\n")) == std::string::npos)
      if (!need(Pending.size() + 1)) return false;
    out = Pending.substr(0, end);
    Pending.erase(0, end + 2);
    return true;
  };

  std::string statusLine;
  if (!line(statusLine)) return r;
  std::istringstream status(statusLine);
  std::string version;
  // The status is the second word of the status line. A malformed line leaves Status at 0.
  status >> version >> r.Status;
  for (std::string h; line(h) && !h.empty();) {
    const size_t colon = h.find(':');
    // A header without a colon keeps the whole line as its name and gets an empty value.
    r.Headers.emplace_back(h.substr(0, colon), Trim(colon == std::string::npos ? "" : h.substr(colon + 1)));
  }
  r.Chunked = Lower(r.Header("Transfer-Encoding")) == "chunked";
  if (r.Chunked) {
    for (;;) {
      std::string sizeLine;
      if (!line(sizeLine)) return r;
      // The size is hex, so "1a" means 26 data bytes plus 2 for the CRLF after them. stoul stops
      // at ';', so chunk extensions are ignored.
      const size_t size = std::stoul(sizeLine, nullptr, 16);
      if (size == 0) {
        std::string trailer;
        // Trailer lines are dropped up to the empty line. Complete is set even when the trailer is
        // cut short.
        while (line(trailer) && !trailer.empty()) {
        }
        r.Complete = true;
        return r;
      }
      if (!need(size + 2)) return r;
      r.Body += Pending.substr(0, size);
      Pending.erase(0, size + 2);
      ++r.Chunks;
    }
  }
  if (r.HasHeader("Content-Length")) {
    const size_t length = std::stoul(r.Header("Content-Length"));
    // Keeps whatever part of the body arrived. A length of 1000 with 500 bytes before close gives
    // a 500-byte Body and Complete false. Any bytes past the length stay in Pending.
    const bool whole = need(length);
    const size_t got = std::min(length, Pending.size());
    r.Body = Pending.substr(0, got);
    Pending.erase(0, got);
    r.Complete = whole;
    return r;
  }
  // With no framing, reads until close or deadline. Only a close makes the answer complete.
  while (Fill(deadline, eof)) {
  }
  r.TimedOut = !eof;
  r.Body = std::move(Pending);
  Pending.clear();
  r.Complete = eof;
  return r;
}

bool TRawConnection::AnythingWithin(TMillis timeout) {
  // Bytes left over from an earlier ReadReply count as something arriving.
  if (!Pending.empty()) return true;
  bool eof = false;
  return Fill(TClock::now() + timeout, eof) || eof;
}

bool TRawConnection::ClosedWithin(TMillis timeout) {
  const auto deadline = TClock::now() + timeout;
  bool eof = false;
  while (Fill(deadline, eof)) Pending.clear();
  return eof;
}

TChildProcess::TChildProcess(const std::vector<std::string>& argv) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  std::vector<char*> args;
  // The pointers point into argv's strings, which stay alive until execv.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  FPid = fork();
  if (FPid == 0) {
    // The child must not outlive a test program that dies.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the child exits with 127 instead of running as
    // an orphan.
    if (getppid() != parent) _exit(127);
    // dup2 does not copy O_CLOEXEC, so stdout and stderr survive the exec while the original pipe
    // descriptors close.
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execv(args[0], args.data());
    // An exec failure shows as status 127.
    _exit(127);
  }
  // Closing the parent's write ends lets reads see end of file once the child and its descendants
  // close theirs.
  close(out[1]);
  close(err[1]);
  FOut = out[0];
  FErr = err[0];
}

TChildProcess::~TChildProcess() {
  // Kills and reaps a child that is still running, so none is left behind.
  if (FPid > 0 && !FExited) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
  if (FOut >= 0) close(FOut);
  if (FErr >= 0) close(FErr);
}

std::string TChildProcess::ReadStdoutLine(TMillis timeout) {
  const auto deadline = TClock::now() + timeout;
  size_t end;
  while ((end = FOutText.find('\n')) == std::string::npos) {
    // Returns "" at the deadline or the pipe's end. Text after the newline stays in FOutText for
    // the next call or DrainStdout.
    if (RemainingMs(deadline) == 0) return "";
    if (!ReadPipe(FOut, FOutText, RemainingMs(deadline))) return "";
  }
  std::string line = FOutText.substr(0, end);
  FOutText.erase(0, end + 1);
  return line;
}

bool TChildProcess::Wait(TMillis timeout, int& status) {
  const auto deadline = TClock::now() + timeout;
  for (;;) {
    // Keep the pipes drained so that a chatty child cannot block on a full pipe.
    ReadPipe(FOut, FOutText, 0);
    ReadPipe(FErr, FErrText, 0);
    int raw = 0;
    const pid_t done = waitpid(FPid, &raw, WNOHANG);
    if (done == FPid) {
      FExited = true;
      // A child killed by SIGKILL (9) reports 137.
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return true;
    }
    if (RemainingMs(deadline) == 0) return false;
    std::this_thread::sleep_for(10ms);
  }
}

void TChildProcess::Signal(int signalNumber) {
  if (FPid > 0 && !FExited) kill(FPid, signalNumber);
}

namespace {
// Takes whatever the pipe holds right now, without waiting.
void TakeAvailable(int fd, std::string& into) {
  // Starting at npos forces one pass. The loop stops once a read adds nothing or the pipe ends.
  for (size_t before = std::string::npos; before != into.size();) {
    before = into.size();
    if (!ReadPipe(fd, into, 0)) break;
  }
}
}  // namespace

std::string TChildProcess::DrainStdout() {
  TakeAvailable(FOut, FOutText);
  return FOutText;
}

std::string TChildProcess::DrainStderr() {
  TakeAvailable(FErr, FErrText);
  return FErrText;
}

int RunProgram(const std::vector<std::string>& argv, std::string& output, TMillis timeout) {
  TChildProcess child(argv);
  int status = -1;
  if (!child.Wait(timeout, status)) return -1;
  // The output is all of stdout followed by all of stderr, not interleaved. On time-out the
  // child's destructor kills it.
  output = child.DrainStdout() + child.DrainStderr();
  return status;
}

TScratchDir::TScratchDir() {
  // mkdtemp fills in the XXXXXX in place, which is why the pattern string itself becomes FPath.
  std::string pattern = (std::filesystem::temp_directory_path() / "yl-site-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  FPath = pattern;
}

TScratchDir::~TScratchDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(FPath, ec);
}

std::string TScratchDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = FPath + "/" + name;
  // The temporary stream is flushed and closed at the end of the statement. Write errors are not
  // checked.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string TScratchDir::Read(const std::string& name) const {
  std::ifstream in(FPath + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SiteProgramPath() { return std::string(YL_BINARY_DIR) + "/tools/site/yarrowleaf-site"; }

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // Binding to port 0 lets the system assign a port. The result is 0 if binding fails. Closing the
  // socket frees the port again, so another process can take it first.
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

}  // namespace yl::site::test
