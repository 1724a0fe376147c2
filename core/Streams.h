#pragma once
// Byte streams: the abstract stream the HTTP client reads bodies into, and the growable memory stream.
#include <cstdint>
#include <string>

#include "core/Exception.h"

namespace yl {

class EStreamError : public Exception {
public:
  using Exception::Exception;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
  virtual ~TStream() = default;

  // Reads up to count bytes at the position; returns how many were read.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes count bytes at the position; returns how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual void SetSize(int64_t newSize) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
  int64_t Size();

  // Raise EStreamError when fewer than count bytes move.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
};

// A stream held in memory. Capacity grows geometrically, so appending n bytes costs O(n) overall.
// Invariant: size_ <= capacity_, position_ >= 0; bytes [0, size_) are defined (written, or zeroed
// by SetSize); bytes past size_ are spare room that nothing reads.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  ~TMemoryStream() override;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  // Sets room aside without changing the size: address space only, the pages are committed as
  // bytes are written. Throws std::bad_alloc when even the address space cannot be had.
  void Reserve(int64_t capacity);
  void Clear();

  const uint8_t* Memory() const { return data_; }
  int64_t Capacity() const { return capacity_; }
  std::string DataString() const { return std::string(reinterpret_cast<const char*>(data_), size_); }

  // Writes the whole content to a file (created or truncated); raises EStreamError when it cannot.
  void SaveToFile(const std::string& fileName) const;
  void LoadFromFile(const std::string& fileName);

private:
  void Grow(int64_t needed);

  uint8_t* data_ = nullptr;  // malloc'ed; realloc moves large blocks by remapping, not copying
  int64_t capacity_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

}  // namespace yl
