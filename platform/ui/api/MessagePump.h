#pragma once
// The four operations of the window message loop that the HTTP client's anti-freeze needs, behind
// an interface so the transport never sees the windowing toolkit. The program installs the Qt
// implementation (platform/ui/qt/QtMessagePump.h); tests install TScriptedMessagePump.
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace yl::platform {

class IMessagePump {
public:
  virtual ~IMessagePump() = default;
  // Runs every message already waiting in the calling thread's queue, then returns.
  virtual void ProcessMessages() = 0;
  // Runs one waiting message; false when the queue was empty (never waits for one).
  virtual bool HandleMessage() = 0;
  // Whether a message is waiting, without removing it.
  virtual bool PeekMessage() = 0;
  // Whether the calling thread is the thread that runs the window message loop.
  virtual bool IsMainThread() = 0;
};

// The pump in force for the process. Until one is installed, a pump without a window is used: it
// has no messages, and its main thread is the thread that started the process.
IMessagePump& CurrentMessagePump();
// Installs a pump (not owned; nullptr restores the windowless one). Returns the previous one.
IMessagePump* SetMessagePump(IMessagePump* pump);

// A pump for tests: messages are callables queued by the test; every operation is counted.
// Its main thread is the thread that created it unless set otherwise.
class TScriptedMessagePump : public IMessagePump {
public:
  TScriptedMessagePump();

  void ProcessMessages() override;
  bool HandleMessage() override;
  bool PeekMessage() override;
  bool IsMainThread() override;

  void Post(std::function<void()> message);
  int Waiting() const;
  void SetMainThread(std::thread::id id);

  int ProcessCalls = 0;
  int HandleCalls = 0;
  int PeekCalls = 0;
  int MessagesRun = 0;

private:
  bool RunOne();

  mutable std::mutex lock_;
  std::deque<std::function<void()>> queue_;
  std::thread::id mainThread_;
};

}  // namespace yl::platform
