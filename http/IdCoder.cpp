/*
 * Implements a read-only memory stream and the 3-to-4 coder. EncodeText wraps the text in a
 * TIdReadMemoryStream and hands it to EncodeStream. EncodeWith runs a throwaway encoder made by a
 * factory function. The decoder looks each character up in a TIdDecodeTable that BuildDecodeTable
 * makes, and holds that table by reference.
 */
#include "http/IdCoder.h"

#include <algorithm>
#include <vector>

namespace yl {

void TIdReadMemoryStream::SetPointer(const void* memory, int64_t size) {
  memory_ = static_cast<const uint8_t*>(memory);
  // Null memory gives an empty stream, and a negative size counts as 0.
  size_ = memory_ == nullptr ? 0 : std::max<int64_t>(size, 0);
  position_ = 0;
}

int64_t TIdReadMemoryStream::Read(void* buffer, int64_t count) {
  // Example: with size 10, position 8 and count 5, Read copies 2 bytes. A position past the end
  // copies nothing.
  const int64_t n = std::clamp<int64_t>(size_ - position_, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::copy_n(memory_ + position_, n, static_cast<uint8_t*>(buffer));
  position_ += n;
  return n;
}

int64_t TIdReadMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  if (origin == TSeekOrigin::soCurrent) base = position_;
  else if (origin == TSeekOrigin::soEnd) base = size_;
  // Seek clamps at 0 but not at size_; a position past the end simply reads nothing.
  position_ = std::max<int64_t>(base + offset, 0);
  return position_;
}

std::string TIdEncoder::EncodeText(std::string_view text) {
  TIdReadMemoryStream stream(text.data(), static_cast<int64_t>(text.size()));
  return EncodeStream(stream, kEncodeAll);
}

std::string EncodeWith(TIdEncoderClass encoderClass, std::string_view text) {
  std::unique_ptr<TIdEncoder> encoder = encoderClass();
  return encoder->EncodeText(text);
}

std::string TIdEncoder3to4::EncodeStream(TStream& stream, int64_t count) {
  // A count that is a multiple of 3 keeps fill characters out of the middle when a caller encodes
  // a stream in parts.
  if (count != kEncodeAll && count % 3 != 0) throw EIdException("Uneven size in Encode.");
  const int64_t available = std::max<int64_t>(stream.Size() - stream.Position(), 0);
  const int64_t n = std::min(std::max<int64_t>(count, 0), available);
  if (n == 0) return std::string();
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  stream.ReadBuffer(bytes.data(), n);

  const std::string& table = codingTable_;
  std::string out;
  // Example: 4 bytes need (4+2)/3*4 = 8 characters.
  out.reserve(static_cast<size_t>((n + 2) / 3 * 4));
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    const uint8_t b1 = bytes[i];
    const uint8_t b2 = left > 1 ? bytes[i + 1] : 0;
    const uint8_t b3 = left > 2 ? bytes[i + 2] : 0;
    out += table[b1 >> 2];
    out += table[((b1 & 3) << 4) | (b2 >> 4)];
    // One leftover byte gives two table characters and two fill characters. Two leftover bytes
    // give three table characters and one fill character.
    out += left > 1 ? table[((b2 & 15) << 2) | (b3 >> 6)] : fillChar_;
    out += left > 2 ? table[b3 & 63] : fillChar_;
  }
  return out;
}

TIdDecodeTable BuildDecodeTable(std::string_view codingTable) {
  TIdDecodeTable table;
  table.fill(kNotInTable);
  for (size_t i = 0; i < codingTable.size(); ++i) {
    const auto code = static_cast<unsigned char>(codingTable[i]);
    // Codes 0 and 128 and up are skipped. If a character repeats in the table, its later index
    // wins.
    if (code > 0 && code < kDecodeTableSize) table[code] = static_cast<uint8_t>(i);
  }
  return table;
}

void TIdDecoder4to3::DecodeTextToStream(std::string_view text, TStream& stream) {
  if (text.size() % 4 != 0) throw EIdException("Uneven size in DecodeToStream.");
  auto sextet = [this](char c) -> uint32_t {
    const auto code = static_cast<unsigned char>(c);
    return code > 0 && code < kDecodeTableSize ? decodeTable_[code] : kNotInTable;
  };
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    // The first character supplies the highest six bits of the 24. The fill character's lookup
    // only reaches bits of bytes that the checks below skip.
    const uint32_t v = (sextet(text[i]) << 18) | (sextet(text[i + 1]) << 12) | (sextet(text[i + 2]) << 6) |
                       sextet(text[i + 3]);
    bytes.push_back(static_cast<uint8_t>(v >> 16));
    // Example: "xx==" yields one byte and "xxx=" yields two.
    if (text[i + 2] == fillChar_) continue;
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    if (text[i + 3] == fillChar_) continue;
    bytes.push_back(static_cast<uint8_t>(v));
  }
  // All bytes go out in one write, and empty text writes nothing.
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace yl
