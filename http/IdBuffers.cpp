/*
 * Implements the connection's byte buffers over a vector whose size is the capacity, while stored_
 * counts the valid bytes. Read and Write move position_. Append, and Reserve followed by Commit,
 * add bytes at the end. Discard drops bytes from the front and fires OnConsumed. TIdManagedBuffer
 * overrides Offset, so Memory, Length and Seek all start past its consumed prefix. Its Discard
 * only advances that prefix until Compact moves the unread bytes down.
 */
#include "http/IdBuffers.h"

#include <algorithm>
#include <cstring>

#include "http/IdExceptions.h"

namespace yl {

// --- TIdSimpleBuffer ---

void TIdSimpleBuffer::Grow(int64_t needed) {
  if (needed <= static_cast<int64_t>(storage_.size())) return;
  // Geometric growth keeps appends linear; resize (not reserve) so the room can be written.
  size_t target = std::max<size_t>(static_cast<size_t>(needed), storage_.size() + storage_.size() / 2);
  storage_.resize(target);
}

int64_t TIdSimpleBuffer::Read(void* buffer, int64_t count) {
  // Read stops at stored_, not at the storage size, so spare room is never returned.
  if (count <= 0 || position_ >= stored_) return 0;
  int64_t n = std::min(count, stored_ - position_);
  std::memcpy(buffer, storage_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TIdSimpleBuffer::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  Grow(position_ + count);
  std::memcpy(storage_.data() + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  // A write after a backward seek overwrites bytes in place and never lowers stored_.
  stored_ = std::max(stored_, position_);
  return count;
}

int64_t TIdSimpleBuffer::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = Offset();
  switch (origin) {
    case TSeekOrigin::soBeginning: position_ = base + offset; break;
    case TSeekOrigin::soCurrent: position_ += offset; break;
    case TSeekOrigin::soEnd: position_ = stored_ + offset; break;
  }
  // The position is clamped to the offset, so a seek never lands in the consumed prefix. The
  // result is relative to the offset.
  position_ = std::max(position_, base);
  return position_ - base;
}

void TIdSimpleBuffer::SetSize(int64_t newSize) {
  int64_t absolute = Offset() + std::max<int64_t>(newSize, 0);
  Grow(absolute);
  // Growing zero-fills the new bytes. Shrinking only lowers stored_ and pulls the position back
  // inside.
  if (absolute > stored_) std::memset(storage_.data() + stored_, 0, static_cast<size_t>(absolute - stored_));
  stored_ = absolute;
  position_ = std::min(position_, stored_);
}

void TIdSimpleBuffer::Append(const void* buffer, int64_t count) {
  position_ = stored_;
  Write(buffer, count);
}

uint8_t* TIdSimpleBuffer::Reserve(int64_t count) {
  // stored_ is unchanged here. The following Commit must not add more than count bytes.
  Grow(stored_ + count);
  return storage_.data() + stored_;
}

void TIdSimpleBuffer::Commit(int64_t count) {
  stored_ += count;
  position_ = stored_;
}

std::string TIdSimpleBuffer::TakeText(int64_t n) {
  if (n > Length()) throw EIdNotEnoughDataInBuffer();
  std::string text(reinterpret_cast<const char*>(Memory()), static_cast<size_t>(std::max<int64_t>(n, 0)));
  Discard(n);
  return text;
}

void TIdSimpleBuffer::FireConsumed(int64_t n) {
  if (OnConsumed) OnConsumed(this, n);
}

void TIdSimpleBuffer::Discard(int64_t n) {
  // Example: with 10 stored and position 7, Discard(4) moves 6 bytes down and leaves position 3.
  if (n > stored_) throw EIdNotEnoughDataInBuffer();
  if (n == stored_) {
    stored_ = 0;
    position_ = 0;
  } else if (n > 0) {
    std::memmove(storage_.data(), storage_.data() + n, static_cast<size_t>(stored_ - n));
    stored_ -= n;
    position_ = std::max<int64_t>(position_ - n, 0);
  }
  FireConsumed(n);
}

void TIdSimpleBuffer::Clear() {
  stored_ = 0;
  position_ = 0;
}

// --- TIdManagedBuffer ---

void TIdManagedBuffer::Discard(int64_t n) {
  if (n > Length()) throw EIdNotEnoughDataInBuffer();
  if (n == Length()) {
    stored_ = 0;
    position_ = 0;
    consumed_ = 0;
  } else {
    // Example: with Length 10, Discard(4) sets consumed_ to 4 and moves nothing until
    // CompactThreshold is reached.
    consumed_ += n;
    position_ = std::max(position_, consumed_);
    if (consumed_ >= CompactThreshold) Compact();
  }
  FireConsumed(n);
}

void TIdManagedBuffer::Clear() {
  TIdSimpleBuffer::Clear();
  consumed_ = 0;
}

void TIdManagedBuffer::Compact() {
  if (consumed_ == 0) return;
  int64_t unread = stored_ - consumed_;
  std::memmove(storage_.data(), storage_.data() + consumed_, static_cast<size_t>(unread));
  // Example: stored 40000, consumed 33000 and position 35000 become stored 7000 and position 2000.
  position_ = std::max<int64_t>(position_ - consumed_, 0);
  stored_ = unread;
  consumed_ = 0;
}

}  // namespace yl
