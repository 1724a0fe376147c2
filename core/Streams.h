#pragma once
// Byte streams: the abstract stream the HTTP client reads bodies into, and the growable memory stream.
#include <cstdint>
#include <string>
#include <vector>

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
class TMemoryStream : public TStream {
public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  // Reserves room without changing the size (a hint; the stream still grows past it as needed).
  void Reserve(int64_t capacity);
  void Clear();

  const uint8_t* Memory() const { return data_.data(); }
  int64_t Capacity() const { return static_cast<int64_t>(data_.capacity()); }
  std::string DataString() const { return std::string(reinterpret_cast<const char*>(data_.data()), size_); }

  // Writes the whole content to a file (created or truncated); raises EStreamError when it cannot.
  void SaveToFile(const std::string& fileName) const;
  void LoadFromFile(const std::string& fileName);

private:
  std::vector<uint8_t> data_;  // data_.size() >= size_; bytes past size_ are spare room
  int64_t size_ = 0;
  int64_t position_ = 0;
};

}  // namespace yl
