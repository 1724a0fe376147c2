/*
 * Implements the base stream helpers on top of the four virtual operations, and the memory stream
 * as one realloc'ed block. Write and SetSize enlarge the block through Grow or Reserve, Read and
 * Seek move only position_, and the file helpers copy the whole block in or out.
 */
#include "core/Streams.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fstream>

#include "core/Format.h"

namespace yl {

// Seeks to the end to learn the size, then restores the saved position, so no bytes move but Seek
// runs three times.
int64_t TStream::Size() {
  const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EStreamError("Stream write error");
}

TMemoryStream::~TMemoryStream() { std::free(data_); }

void TMemoryStream::Grow(int64_t needed) {
  if (needed <= capacity_) return;
  // Grows by at least half the current capacity: from 1000 bytes, a write needing 1001 reserves
  // 1500.
  Reserve(std::max(needed, capacity_ + capacity_ / 2));
}

void TMemoryStream::Reserve(int64_t capacity) {
  if (capacity <= capacity_) return;
  // A request beyond PTRDIFF_MAX becomes bad_alloc before it can reach realloc.
  if (static_cast<uint64_t>(capacity) > static_cast<uint64_t>(PTRDIFF_MAX)) throw std::bad_alloc();
  void* grown = std::realloc(data_, static_cast<size_t>(capacity));
  if (grown == nullptr) throw std::bad_alloc();
  data_ = static_cast<uint8_t*>(grown);
  capacity_ = capacity;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // A position at or past the end, which Seek allows, reads 0 bytes and is not an error.
  if (count <= 0 || position_ >= size_) return 0;
  const int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = position_ + count;
  Grow(end);
  // A write that starts past the end leaves a gap; it reads as zeros, never as stale memory.
  if (position_ > size_) std::memset(data_ + size_, 0, static_cast<size_t>(position_ - size_));
  std::memcpy(data_ + position_, buffer, static_cast<size_t>(count));
  position_ = end;
  size_ = std::max(size_, end);
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: position_ = offset; break;
    case TSeekOrigin::soCurrent: position_ += offset; break;
    case TSeekOrigin::soEnd: position_ = size_ + offset; break;
  }
  // Seeking below zero clamps to 0. Seeking past the end is allowed, and the next Write zero-fills
  // the gap.
  if (position_ < 0) position_ = 0;
  return position_;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  if (newSize > size_) {
    Reserve(newSize);  // exact: a size set on purpose is usually the final one
    std::memset(data_ + size_, 0, static_cast<size_t>(newSize - size_));
  }
  size_ = newSize;
  // Shrinking pulls a position beyond the new end back to it.
  if (position_ > size_) position_ = size_;
}

void TMemoryStream::Clear() {
  std::free(data_);
  data_ = nullptr;
  capacity_ = 0;
  size_ = 0;
  position_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EStreamError(Format("Cannot create file \"%s\"", fileName.c_str()));
  out.write(reinterpret_cast<const char*>(data_), size_);
  out.close();
  if (!out) throw EStreamError(Format("Cannot write file \"%s\"", fileName.c_str()));
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EStreamError(Format("Cannot open file \"%s\"", fileName.c_str()));
  Clear();
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) Write(chunk, in.gcount());
  position_ = 0;
}

}  // namespace yl
