/*
 * Parses and prints 32-bit integers. TryStrToInt walks the text once (spaces, sign, radix prefix,
 * digits) and reports failure through its result. StrToInt wraps it and turns a failure into
 * EConvertError, and IntToStr formats through the standard library.
 */
#include "core/Convert.h"

#include "core/Exception.h"
#include "core/Format.h"

namespace yl {
namespace {

// Value of one hexadecimal digit in either case, or -1 so that the caller rejects the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // An empty text, or a sign or prefix with no digits after it, fails here: "-", "$" and "0x" all
  // return false.
  if (i >= text.size()) return false;

  // Accumulate as unsigned 64-bit and stop as soon as it can no longer fit in 32 bits.
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Checked after each digit, so magnitude stays below 2^32 before the next multiply and the
    // 64-bit product cannot wrap.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal texts name the 32-bit pattern: $FFFFFFFF is -1.
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    int32_t v = static_cast<int32_t>(bits);
    value = negative ? static_cast<int32_t>(0u - bits) : v;
    return true;
  }
  if (negative) {
    // The negative limit is one larger: "-2147483648" passes with magnitude 2147483648, while
    // "2147483648" fails at the positive check.
    if (magnitude > 2147483648ull) return false;
    value = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
  } else {
    if (magnitude > 2147483647ull) return false;
    value = static_cast<int32_t>(magnitude);
  }
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    // Uses %.*s with an explicit length because a string_view need not end in a NUL.
    throw EConvertError(Format("'%.*s' is not a valid integer value", static_cast<int>(text.size()), text.data()));
  }
  return value;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

}  // namespace yl
