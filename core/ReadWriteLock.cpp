/*
 * Counts the read holders and the writer's nesting depth under one mutex. Each Begin call waits on
 * the condition variable until no other thread writes (and, for a write, none reads), and every
 * End call wakes all waiters so they recheck.
 */
#include "core/ReadWriteLock.h"

namespace yl {

void TReadWriteLock::BeginRead() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The writer's own reads nest into writeDepth_ rather than readers_, so its matching EndRead
  // must run on the same thread.
  if (writeDepth_ > 0 && writer_ == std::this_thread::get_id()) {
    ++writeDepth_;
    return;
  }
  changed_.wait(lock, [this] { return writeDepth_ == 0; });
  ++readers_;
}

void TReadWriteLock::EndRead() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (writeDepth_ > 0 && writer_ == std::this_thread::get_id()) {
    --writeDepth_;
  } else if (readers_ > 0) {
    --readers_;
  }
  changed_.notify_all();
}

void TReadWriteLock::BeginWrite() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (writeDepth_ > 0 && writer_ == std::this_thread::get_id()) {
    ++writeDepth_;
    return;
  }
  changed_.wait(lock, [this] { return writeDepth_ == 0 && readers_ == 0; });
  writer_ = std::this_thread::get_id();
  writeDepth_ = 1;
}

void TReadWriteLock::EndWrite() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (writeDepth_ > 0) --writeDepth_;
  changed_.notify_all();
}

}  // namespace yl
