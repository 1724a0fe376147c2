/*
 * Supplies the process-wide message pump and the scripted pump tests install. CurrentMessagePump
 * reads an atomic pointer set by SetMessagePump and falls back to a windowless pump whose main
 * thread is the one that ran static initialisation. TScriptedMessagePump keeps a mutex-guarded
 * queue of callables, and every public operation bumps its own counter. Running a message always
 * goes through RunOne, which pops the message under the lock but calls it only after the lock is
 * released.
 */
#include "platform/ui/api/MessagePump.h"

#include <atomic>

namespace yl::platform {
namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id gProcessThread = std::this_thread::get_id();

class TWindowlessPump : public IMessagePump {
public:
  void ProcessMessages() override {}
  bool HandleMessage() override { return false; }
  bool PeekMessage() override { return false; }
  bool IsMainThread() override { return std::this_thread::get_id() == gProcessThread; }
};

TWindowlessPump gWindowless;
std::atomic<IMessagePump*> gCurrent{nullptr};

}  // namespace

IMessagePump& CurrentMessagePump() {
  IMessagePump* pump = gCurrent.load();
  return pump != nullptr ? *pump : gWindowless;
}

IMessagePump* SetMessagePump(IMessagePump* pump) { return gCurrent.exchange(pump); }

TScriptedMessagePump::TScriptedMessagePump() : mainThread_(std::this_thread::get_id()) {}

bool TScriptedMessagePump::RunOne() {
  std::function<void()> message;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (queue_.empty()) return false;
    message = std::move(queue_.front());
    queue_.pop_front();
  }
  // Because the lock is already released, a running message may Post or call Waiting without
  // deadlocking on the non-recursive mutex.
  ++MessagesRun;
  message();
  return true;
}

void TScriptedMessagePump::ProcessMessages() {
  ++ProcessCalls;
  // Only the messages waiting now: one that posts another does not keep this call going.
  int waiting = Waiting();
  // Example: with two waiting, where the first posts a third, this runs two messages and leaves
  // the third queued; RunOne's false ends the loop early if the queue emptied meanwhile.
  for (int i = 0; i < waiting && RunOne(); ++i) {
  }
}

bool TScriptedMessagePump::HandleMessage() {
  ++HandleCalls;
  return RunOne();
}

bool TScriptedMessagePump::PeekMessage() {
  ++PeekCalls;
  return Waiting() > 0;
}

bool TScriptedMessagePump::IsMainThread() {
  std::lock_guard<std::mutex> guard(lock_);
  return std::this_thread::get_id() == mainThread_;
}

void TScriptedMessagePump::Post(std::function<void()> message) {
  std::lock_guard<std::mutex> guard(lock_);
  queue_.push_back(std::move(message));
}

int TScriptedMessagePump::Waiting() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(queue_.size());
}

void TScriptedMessagePump::SetMainThread(std::thread::id id) {
  std::lock_guard<std::mutex> guard(lock_);
  mainThread_ = id;
}

}  // namespace yl::platform
