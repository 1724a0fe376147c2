/*
 * Acts as an HTTP peer on an ephemeral loopback port, serving connections one after another on a
 * single thread. The constructor binds and listens, then starts Run. Run accepts each connection
 * and plays scripts_[n] on the nth one; later connections are closed at once. ReadOneRequest
 * frames requests by the blank line and Content-Length, and appends them to requests_ under
 * mutex_, which Requests and WaitForRequests read from the test thread. Every wait polls in
 * kPollSliceMs slices and checks stop_, so the destructor's join returns soon after it sets stop_.
 * Because connections are served in turn, a stalling script delays every later accept.
 */
#include "tests/http/support/ExchangeServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace yl::test {

namespace {

// The length of one poll. It bounds how long a wait takes to notice stop_.
constexpr int kPollSliceMs = 20;
constexpr int kIdleLimitMs = 10000;  // no test waits on a silent client longer than this

// Waits for `fd` to become readable, in slices, until `stop` or the limit; true when readable.
bool WaitReadable(int fd, const std::atomic<bool>& stop, int limitMs) {
  // Counts slices, not elapsed time. A slice that ends early (for example on EINTR) still adds 20
  // ms, and a 10000 ms limit allows at most 500 slices.
  for (int waited = 0; waited < limitMs && !stop; waited += kPollSliceMs) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, kPollSliceMs);
    if (r > 0) return true;
    // An interrupted poll is retried. Any other poll error is treated as "not readable".
    if (r < 0 && errno != EINTR) return false;
  }
  return false;
}

// Returns the request's body length, or 0 when there is no Content-Length header. It lowercases a
// copy so the header name matches in any case. It searches with a leading newline so only a header
// line can match, then skips the 16 characters of "\ncontent-length:". strtoul skips the spaces
// after the colon and stops at the CR, so "...\r\nContent-Length: 5\r\n" gives 5.
size_t ContentLengthOf(const std::string& head) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<size_t>(std::strtoul(lower.c_str() + at + 16, nullptr, 10));
}

}  // namespace

TExchangeServer::TExchangeServer(std::vector<ExchangeScript> scripts) : scripts_(std::move(scripts)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reads that choice back into port_.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("bind/listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // The thread starts last, because Run uses listenFd_ and scripts_, and those must be ready
  // before it runs.
  thread_ = std::thread([this] { Run(); });
}

TExchangeServer::~TExchangeServer() {
  // Setting stop_ before the join makes every sliced wait in the thread return. The listening
  // socket is closed only after the join, because Run polls it.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
}

std::string TExchangeServer::Url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::vector<std::string> TExchangeServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Checks the request count every 5 ms, and holds the lock only for the size check.
bool TExchangeServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (requests_.size() >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void TExchangeServer::Run() {
  size_t next = 0;
  while (!stop_) {
    // A short wait, so stop_ is checked again every slice while no client connects.
    if (!WaitReadable(listenFd_, stop_, kPollSliceMs)) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    ++accepted_;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Scripts are used once each, in order. When none are left, a connection is accepted and
    // closed at once without being read.
    if (next < scripts_.size()) RunScript(fd, scripts_[next++]);
    ::close(fd);
  }
}

// pending keeps any bytes read past the end of a request, so a second request that arrived in the
// same recv is kept for the next call. For example, a head ending at offset 100 with
// Content-Length 5 gives total 109, and bytes from 109 on stay in pending.
bool TExchangeServer::ReadOneRequest(int fd, std::string& pending) {
  char buf[4096];
  size_t headEnd;
  while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
    if (!WaitReadable(fd, stop_, kIdleLimitMs)) return false;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
  }
  // Passing headEnd + 2 includes the last header line's CRLF, so the length parse stops at the CR.
  const size_t total = headEnd + 4 + ContentLengthOf(pending.substr(0, headEnd + 2));
  while (pending.size() < total) {
    if (!WaitReadable(fd, stop_, kIdleLimitMs)) return false;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(pending.substr(0, total));
  pending.erase(0, total);
  return true;
}

void TExchangeServer::RunScript(int fd, const ExchangeScript& script) {
  std::string pending;
  for (const ExchangeStep& step : script) {
    if (stop_) return;
    switch (step.kind) {
      case ExchangeStep::kReadRequest:
        if (!ReadOneRequest(fd, pending)) return;
        break;
      case ExchangeStep::kSend: {
        size_t sent = 0;
        while (sent < step.data.size()) {
          // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
          // SIGPIPE in the test process.
          const ssize_t n = ::send(fd, step.data.data() + sent, step.data.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) return;
          sent += static_cast<size_t>(n);
        }
        break;
      }
      case ExchangeStep::kPause:
        // Sleeps in 20 ms slices so that stop_ cuts a pause short. The duration rounds up to whole
        // slices, so Pause(50) sleeps 60 ms.
        for (int waited = 0; waited < step.ms && !stop_; waited += kPollSliceMs) {
          std::this_thread::sleep_for(std::chrono::milliseconds(kPollSliceMs));
        }
        break;
      case ExchangeStep::kClose:
        // Returning ends the script; Run then closes the connection.
        return;
      case ExchangeStep::kStall: {
        char buf[4096];
        // Reads and discards whatever the client sends. It ends when the client closes, on a
        // receive error, after 10 s of silence, or when stop_ is set.
        while (!stop_) {
          if (!WaitReadable(fd, stop_, kIdleLimitMs)) return;
          if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
        }
        return;
      }
    }
  }
}

std::string Response(const std::string& statusLine, const std::vector<std::string>& headers,
                     const std::string& body) {
  std::string r = statusLine + "\r\n";
  for (const std::string& h : headers) r += h + "\r\n";
  // Content-Length is always added from the body's size, so the given headers should not carry
  // their own.
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return r + body;
}

}  // namespace yl::test
