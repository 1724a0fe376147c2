#pragma once
// A loopback HTTP peer that follows a script per connection, so tests can check the exact bytes a
// client writes and answer with exact bytes of their own: split, paused, stalled or closed where the
// test says. Every wait is bounded, and the destructor stops the server thread whatever it is doing.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace yl::test {

struct ExchangeStep {
  enum Kind { kReadRequest, kSend, kPause, kClose, kStall };
  Kind kind;
  std::string data;  // kSend: the bytes
  int ms = 0;        // kPause: how long
};

// Reads one request: its head up to the empty line and as many body bytes as its Content-Length says.
inline ExchangeStep ReadRequest() { return {ExchangeStep::kReadRequest, {}, 0}; }
inline ExchangeStep Send(std::string bytes) { return {ExchangeStep::kSend, std::move(bytes), 0}; }
inline ExchangeStep Pause(int ms) { return {ExchangeStep::kPause, {}, ms}; }
// Closes the connection (also the end of every script).
inline ExchangeStep Close() { return {ExchangeStep::kClose, {}, 0}; }
// Keeps the connection open without sending until the client closes it or the server stops.
inline ExchangeStep Stall() { return {ExchangeStep::kStall, {}, 0}; }

using ExchangeScript = std::vector<ExchangeStep>;

class TExchangeServer {
public:
  // Connection n runs scripts[n]; connections beyond the scripts are closed at once.
  explicit TExchangeServer(std::vector<ExchangeScript> scripts);
  ~TExchangeServer();
  TExchangeServer(const TExchangeServer&) = delete;
  TExchangeServer& operator=(const TExchangeServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& pathAndQuery = "/") const;

  // Every request read so far (head and body bytes exactly as received), in order.
  std::vector<std::string> Requests() const;
  // Waits (bounded) until `count` requests were read; returns whether they were.
  bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;
  int ConnectionsAccepted() const { return accepted_; }

private:
  void Run();
  void RunScript(int fd, const ExchangeScript& script);
  bool ReadOneRequest(int fd, std::string& pending);

  std::vector<ExchangeScript> scripts_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A status line, the given header lines and the body, with Content-Length added for the body.
std::string Response(const std::string& statusLine, const std::vector<std::string>& headers,
                     const std::string& body);

}  // namespace yl::test
