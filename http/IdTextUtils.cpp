#include "http/IdTextUtils.h"

#include "core/Exception.h"
#include "core/Format.h"

namespace yl {

std::string Fetch(std::string& text, std::string_view delimiter) {
  const size_t pos = text.find(delimiter);
  if (pos == std::string::npos || delimiter.empty()) {
    std::string all = std::move(text);
    text.clear();
    return all;
  }
  std::string head = text.substr(0, pos);
  text.erase(0, pos + delimiter.size());
  return head;
}

namespace {
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string TrimLeft(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && IsTrimmed(text[b])) ++b;
  return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && IsTrimmed(text[e - 1])) --e;
  return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool TextIsSame(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperCase(a) == UpperCase(b);
}

bool TextStartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && TextIsSame(text.substr(0, prefix.size()), prefix);
}

bool TryStrToDecimal(std::string_view text, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return false;
  constexpr uint64_t kLimit = 9223372036854775807ull;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    const auto digit = static_cast<uint64_t>(text[i] - '0');
    // Checked before the multiply: past 63 bits the product would wrap and look small again.
    if (magnitude > (kLimit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int64_t StrToDecimalDef(std::string_view text, int64_t fallback) {
  int64_t v = 0;
  return TryStrToDecimal(text, v) ? v : fallback;
}

int64_t StrToDecimal32(std::string_view text, int64_t minimum, int64_t maximum) {
  int64_t v = 0;
  if (!TryStrToDecimal(text, v) || v < minimum || v > maximum) {
    throw EConvertError(Format("'%s' is not a valid integer value", std::string(text).c_str()));
  }
  return v;
}

size_t CharByteLength(std::string_view text, size_t index) {
  const auto lead = static_cast<unsigned char>(text[index]);
  size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length == 1 || index + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[index + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace yl
