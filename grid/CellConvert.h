#pragma once
// The runtime's conversions as the grid's cells use them. Date-times are days since 1899-12-30,
// the fraction being the time of day. Texts that do not convert raise EConvertError with the
// runtime's messages.
#include <cstdint>
#include <string>

namespace yl::cellconv {

// General form with at most 15 significant digits: "2.5", "0.1", "1E20", "-1E-7".
std::u16string FloatToText(double value);
// Decimal text with an optional sign, fraction and exponent; spaces around it are allowed.
// "'<text>' is not a valid floating point value" otherwise (the empty text included).
double TextToFloat(const std::u16string& text);
bool TryTextToFloat(const std::u16string& text, double& value);

// "True"/"False" in any letter case, or a number (non-zero = true);
// "'<text>' is not a valid boolean value" otherwise.
bool TextToBool(const std::u16string& text);
std::u16string BoolToText(bool value);

std::u16string IntToText(int32_t value);
// "'<text>' is not a valid integer value" on failure.
int32_t TextToInt(const std::u16string& text);

// "yyyy-mm-dd", followed by " hh:nn:ss" when the time of day is not midnight.
std::u16string DateTimeToText(double value);
// Accepts "yyyy-mm-dd", "yyyy-mm-dd hh:nn[:ss]" and "hh:nn[:ss]" ("/" may separate the date).
bool TryTextToDateTime(const std::u16string& text, double& value);
// "'<text>' is not a valid date and time" on failure.
double TextToDateTime(const std::u16string& text);

// Today's local date at midnight.
double Today();

// Halves go to the even neighbour; values beyond 32 bits saturate.
int32_t RoundToInt32(double value);
int32_t TruncToInt32(double value);

}  // namespace yl::cellconv
