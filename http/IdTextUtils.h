#pragma once
// Small text operations shared by the address, header, date and cookie code. All work on narrow
// text in the system code page (UTF-8); case mapping touches ASCII letters only.
#include <cstdint>
#include <string>
#include <string_view>

namespace yl {

// Cuts `text` at the first `delimiter`: returns the part before it and leaves the part after it in
// `text`. Without the delimiter the whole text is returned and `text` becomes empty.
std::string Fetch(std::string& text, std::string_view delimiter);

// Trim removes spaces and control characters (every byte up to 32).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

std::string UpperCase(std::string_view text);
bool TextIsSame(std::string_view a, std::string_view b);
bool TextStartsWith(std::string_view text, std::string_view prefix);  // ignoring case

// An optional sign and decimal digits only (no spaces, no hexadecimal); false on overflow.
bool TryStrToDecimal(std::string_view text, int64_t& value);
int64_t StrToDecimalDef(std::string_view text, int64_t fallback);
// Raises EConvertError "'%s' is not a valid integer value" unless the text is a decimal number
// that fits the 32-bit range [minimum, maximum].
int64_t StrToDecimal32(std::string_view text, int64_t minimum, int64_t maximum);

// Byte length of the character starting at `index`: the whole sequence for a well-formed
// multi-byte character of the code page, 1 otherwise (a stray byte stands alone).
size_t CharByteLength(std::string_view text, size_t index);

}  // namespace yl
