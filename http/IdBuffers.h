#pragma once
// Byte buffers of the TCP connection.
//
// TIdSimpleBuffer: a growable memory stream with Discard (drop bytes from the front) and the
// OnConsumed callback fired after each Discard.
//
// TIdManagedBuffer: the input queue. Invariant: the stored bytes are [consumed prefix][unread];
// every size, position and seek is relative to the unread part. Discard only advances the prefix;
// the unread rest moves to the front once CompactThreshold or more bytes are consumed, and the
// queue empties outright when everything was read, so reading does not move memory on every call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Streams.h"

namespace yl {

class TIdSimpleBuffer : public TStream {
public:
  using TConsumedEvent = std::function<void(TIdSimpleBuffer* Sender, int64_t count)>;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  // The logical content.
  const uint8_t* Memory() const { return storage_.data() + Offset(); }
  uint8_t* Memory() { return storage_.data() + Offset(); }
  int64_t Length() const { return stored_ - Offset(); }

  // Appends at the end (the position moves to the end).
  void Append(const void* buffer, int64_t count);
  // Makes room for `count` more bytes at the end and returns where they go; Commit(n) then adds the
  // n bytes actually written there. Lets a receive write straight into the buffer.
  uint8_t* Reserve(int64_t count);
  void Commit(int64_t count);

  // The first n bytes as text, then Discard(n).
  std::string TakeText(int64_t n);
  // Raises EIdNotEnoughDataInBuffer ("Not enough data in buffer.") when n exceeds the content,
  // changing nothing; then fires OnConsumed(n).
  virtual void Discard(int64_t n);
  // Empties the buffer without firing OnConsumed.
  virtual void Clear();

  TConsumedEvent OnConsumed;

protected:
  virtual int64_t Offset() const { return 0; }
  void Grow(int64_t needed);
  void FireConsumed(int64_t n);

  std::vector<uint8_t> storage_;  // capacity; bytes past stored_ are spare room
  int64_t stored_ = 0;           // stored bytes, consumed prefix included
  int64_t position_ = 0;         // absolute position in storage_
};

class TIdManagedBuffer : public TIdSimpleBuffer {
public:
  static constexpr int64_t kDefaultCompactThreshold = 32768;

  int64_t ConsumedBytes() const { return consumed_; }
  int64_t CompactThreshold = kDefaultCompactThreshold;

  void Discard(int64_t n) override;
  void Clear() override;
  // Moves the unread bytes to the front and forgets the consumed prefix.
  void Compact();

protected:
  int64_t Offset() const override { return consumed_; }

private:
  int64_t consumed_ = 0;
};

}  // namespace yl
