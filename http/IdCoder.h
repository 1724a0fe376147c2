#pragma once
// 3-to-4 coding: three bytes become four characters of a 64-character coding table, and back.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Streams.h"
#include "http/IdComponent.h"
#include "http/IdExceptions.h"

namespace yl {

// A read-only stream over memory the caller owns and keeps alive.
class TIdReadMemoryStream : public TStream {
public:
  TIdReadMemoryStream() = default;
  TIdReadMemoryStream(const void* memory, int64_t size) { SetPointer(memory, size); }

  // Points the stream at new memory and rewinds it.
  void SetPointer(const void* memory, int64_t size);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void*, int64_t) override { return 0; }  // read-only: nothing is written
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t) override {}

private:
  const uint8_t* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

class TIdEncoder : public TIdBaseComponent {
public:
  // The count that means "everything from the position to the end".
  static constexpr int64_t kEncodeAll = 2147483647;

  explicit TIdEncoder(TIdBaseComponent* owner = nullptr) : TIdBaseComponent(owner) {}
  virtual std::string EncodeStream(TStream& stream, int64_t count = kEncodeAll) = 0;
  std::string EncodeText(std::string_view text);
};

using TIdEncoderClass = std::unique_ptr<TIdEncoder> (*)();

// Creates an encoder of the given class, encodes `text` with it and frees it.
std::string EncodeWith(TIdEncoderClass encoderClass, std::string_view text);

class TIdDecoder : public TIdBaseComponent {
public:
  explicit TIdDecoder(TIdBaseComponent* owner = nullptr) : TIdBaseComponent(owner) {}
  virtual void DecodeTextToStream(std::string_view text, TStream& stream) = 0;
};

class TIdEncoder3to4 : public TIdEncoder {
public:
  using TIdEncoder::TIdEncoder;

  // Raises EIdException "Uneven size in Encode." for a count that is neither kEncodeAll nor a
  // multiple of 3. No line breaks are inserted.
  std::string EncodeStream(TStream& stream, int64_t count = kEncodeAll) override;

  const std::string& CodingTable() const { return codingTable_; }
  char FillChar() const { return fillChar_; }
  void SetFillChar(char value) { fillChar_ = value; }

protected:
  // Exactly 64 distinct characters.
  void SetCodingTable(std::string table) { codingTable_ = std::move(table); }

private:
  std::string codingTable_;
  char fillChar_ = '=';
};

// Character code -> 6-bit value; kNotInTable for a character outside the coding table. Indexed by
// the code itself, entry 0 unused, codes 1..127.
constexpr uint8_t kNotInTable = 255;
constexpr int kDecodeTableSize = 128;
using TIdDecodeTable = std::array<uint8_t, kDecodeTableSize>;
TIdDecodeTable BuildDecodeTable(std::string_view codingTable);

class TIdDecoder4to3 : public TIdDecoder {
public:
  // Raises EIdException "Uneven size in DecodeToStream." for a length that is not a multiple of 4
  // (nothing is written then). Characters outside the table are not rejected: they decode through
  // kNotInTable, as do bytes 0 and 128..255, which lie outside the table altogether.
  void DecodeTextToStream(std::string_view text, TStream& stream) override;

  char FillChar() const { return fillChar_; }
  void SetFillChar(char value) { fillChar_ = value; }

protected:
  TIdDecoder4to3(const TIdDecodeTable& table, TIdBaseComponent* owner) : TIdDecoder(owner), decodeTable_(table) {}

private:
  const TIdDecodeTable& decodeTable_;
  char fillChar_ = '=';
};

}  // namespace yl
