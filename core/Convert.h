#pragma once
// The runtime's text/number conversions and their failure messages.
#include <cstdint>
#include <string>
#include <string_view>

namespace yl {

// Parses a 32-bit signed integer: leading spaces skipped, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Anything else (trailing spaces included),
// an empty text or a value outside 32 bits throws EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// The same grammar without raising: false when the text is not a valid integer.
bool TryStrToInt(std::string_view text, int32_t& value);

std::string IntToStr(int64_t value);

}  // namespace yl
