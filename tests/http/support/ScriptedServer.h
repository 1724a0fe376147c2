#pragma once
// A scripted TCP server on 127.0.0.1 for the HTTP client's tests. Each accepted connection plays
// one script: a list of steps (expect bytes, send bytes, send in pieces, pause, half-close, close,
// reset, read until the client closes). Scripts are used in order; the last one repeats for
// further connections. The server speaks plain POSIX sockets, independent of the code under test.
//
// Every wait is bounded (kStepTimeoutMs), so a client that misbehaves fails a test instead of
// hanging it. Mismatches and time-outs are collected in Failures().
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace yl::test {

class TServerScript {
public:
  enum class Kind { Expect, ExpectCount, ExpectUntil, Send, Pause, ShutdownWrite, Close, Reset, ReadUntilClose };
  struct Step {
    Kind kind;
    std::string bytes;          // Expect, ExpectUntil (the terminator), Send
    std::vector<size_t> splits;  // Send: cut points (byte offsets), each piece sent separately
    int64_t count = 0;          // ExpectCount
    int ms = 0;                 // Pause; Send: pause between pieces
  };

  // Reads exactly these bytes from the client; a difference is a failure.
  TServerScript& Expect(std::string bytes);
  // Reads up to and including `terminator` (e.g. the blank line after a request's headers); the
  // bytes are kept in Received().
  TServerScript& ExpectUntil(std::string terminator);
  // Reads `count` bytes of any content (kept in Received()).
  TServerScript& ExpectCount(int64_t count);
  // Sends the bytes; with cut points, each piece goes separately with `gapMs` between pieces so
  // that the client receives them in separate reads.
  TServerScript& Send(std::string bytes, std::vector<size_t> splits = {}, int gapMs = 30);
  TServerScript& Pause(int ms);
  // Half-close: the client sees the end of the stream, the server can still read.
  TServerScript& ShutdownWrite();
  TServerScript& Close();
  // Closes with a reset (RST) instead of the orderly end.
  TServerScript& Reset();
  // Reads until the client closes (kept in Received()).
  TServerScript& ReadUntilClose();

  const std::vector<Step>& Steps() const { return steps_; }

private:
  std::vector<Step> steps_;
};

class TScriptedServer {
public:
  static constexpr int kStepTimeoutMs = 5000;

  explicit TScriptedServer(std::vector<TServerScript> scripts);
  explicit TScriptedServer(TServerScript script) : TScriptedServer(std::vector<TServerScript>{std::move(script)}) {}
  // Stops accepting, ends every connection and joins the threads.
  ~TScriptedServer();
  TScriptedServer(const TScriptedServer&) = delete;
  TScriptedServer& operator=(const TScriptedServer&) = delete;

  int Port() const { return port_; }
  int Accepted() const { return accepted_.load(); }
  // Waits (bounded) until `connections` connections have finished their scripts.
  bool WaitFinished(int connections = 1, int timeoutMs = kStepTimeoutMs);
  // Everything connection `index` received from the client.
  std::string Received(int index);
  std::vector<std::string> Failures();

private:
  void AcceptLoop();
  void Play(int index, int fd);
  void Fail(int index, const std::string& what);

  std::vector<TServerScript> scripts_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::thread acceptThread_;
  std::vector<std::thread> connectionThreads_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> received_;
  std::vector<std::string> failures_;
  int finished_ = 0;
};

// A port on 127.0.0.1 where a connect does not complete: a listener that never accepts, whose
// backlog is filled by connects of its own, so further handshakes go unanswered. Stands for a
// peer that is slow to answer. Ready() is false when the platform completes connects anyway.
struct TStalledPort {
  TStalledPort();
  ~TStalledPort();
  bool Ready() const { return ready; }
  int fd = -1;
  int port = 0;
  bool ready = false;
  std::vector<int> fillers;
};

// A port on 127.0.0.1 with nothing listening (bound, then released).
int UnusedLoopbackPort();

}  // namespace yl::test
