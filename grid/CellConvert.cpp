/*
 * Converts between the grid cells' texts and their float, boolean, integer and date-time values.
 * The text parsers first narrow the text and trim its spaces. They then scan it with helpers that
 * advance a shared index, so each step both checks its part and reports where it stopped. A caller
 * accepts the text only when that index reaches the end. The throwing forms wrap the Try forms and
 * build their message through ConvertError. Dates pass through a day count from 1970-01-01, which
 * kUnixEpochDay shifts to the cell's count from 1899-12-30, and the time of day is the fraction.
 */
#include "grid/CellConvert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Text.h"

namespace yl::cellconv {
namespace {

// With %.*e and 14 digits after the point, the mantissa holds exactly 15 significant digits.
constexpr int kGeneralDigits = 15;
// Below 10^kMinFixedExponent the general form switches to scientific notation.
constexpr int kMinFixedExponent = -5;
constexpr int kUnixEpochDay = 25569;  // 1970-01-01 counted from 1899-12-30
constexpr double kSecondsPerDay = 86400.0;

// Builds the runtime's message for the throwing converters, for example "'x' is not a valid
// boolean value".
EConvertError ConvertError(const std::u16string& text, const char* what) {
  return EConvertError("'" + WideToNarrow(text) + "' is not a valid " + what);
}

// Strips only ASCII spaces at both ends, so tabs stay and then fail the parsers. An empty or
// all-space text becomes empty, and every parser rejects an empty text.
std::string Trimmed(const std::u16string& text) {
  std::string s = WideToNarrow(text);
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Days since 1970-01-01 <-> proleptic Gregorian calendar date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so February ends the year and the leap day needs no special case
  // in the day-of-year formula.
  y -= m <= 2;
  // Floor division into 400-year eras: the -399 makes negative years round down instead of toward
  // zero.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // This is the day of the year from March 1. (153*mp+2)/5 gives the month start offsets 0, 31, 61
  // and so on.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in a 400-year cycle. Subtracting 719468 moves the origin from
  // 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reverses DaysFromCivil: it moves back to the March-based origin, then finds the era, the year of
// the era, the month and the day. January and February belong to the next civil year, which is why
// the year is raised at the end.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12; ParseDate checks the range before calling.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads 1 to `maxDigits` digits at s[i]; false when there is none.
bool ReadNumber(const std::string& s, size_t& i, int maxDigits, int& out) {
  // Reading stops at the first non-digit or after maxDigits. So "12345-01-01" reads the year 1234
  // and then fails because '5' is no separator.
  const size_t start = i;
  out = 0;
  while (i < s.size() && IsDigit(s[i]) && static_cast<int>(i - start) < maxDigits) out = out * 10 + (s[i++] - '0');
  return i > start;
}

bool ParseTime(const std::string& s, size_t& i, double& time) {
  // Seconds default to 0 for the hh:nn form.
  int h, n, sec = 0;
  if (!ReadNumber(s, i, 2, h) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!ReadNumber(s, i, 2, n)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadNumber(s, i, 2, sec)) return false;
  }
  if (h > 23 || n > 59 || sec > 59) return false;
  // Fraction of a day: 12:00 gives 43200/86400 = 0.5.
  time = (h * 3600 + n * 60 + sec) / kSecondsPerDay;
  return true;
}

bool ParseDate(const std::string& s, size_t& i, double& date) {
  int y, m, d;
  if (!ReadNumber(s, i, 4, y) || i >= s.size() || (s[i] != '-' && s[i] != '/')) return false;
  // The first separator must repeat, so "2024-01/02" fails.
  const char sep = s[i++];
  if (!ReadNumber(s, i, 2, m) || i >= s.size() || s[i] != sep) return false;
  ++i;
  if (!ReadNumber(s, i, 2, d)) return false;
  // 2023-02-29 fails because DaysInMonth gives 28.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  // Example: 1970-01-01 gives 0 + 25569 = 25569.
  date = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kUnixEpochDay);
  return true;
}

}  // namespace

std::u16string FloatToText(double value) {
  // Non-finite values get fixed words. Zero is handled here because it has no leading nonzero
  // digit to set the exponent.
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  if (value == 0) return u"0";
  char buf[64];
  // Rounding to 15 significant digits happens once, here. The code below only rearranges these
  // digits.
  std::snprintf(buf, sizeof buf, "%.*e", kGeneralDigits - 1, value);
  // buf: [-]d.dddddddddddddde[+-]xx
  std::string text(buf);
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  const bool negative = text[0] == '-';
  std::string digits;
  // Gathers the mantissa digits without the sign and the point, then drops trailing zeros while
  // keeping at least one digit.
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (IsDigit(text[i])) digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Scientific form for exponents of 15 and up or below -5: 1e20 becomes digits "1" and "1E20",
  // and -1e-7 becomes "-1E-7".
  if (exponent >= kGeneralDigits || exponent < kMinFixedExponent) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // For 0.001 the exponent is -3, giving "0." + two zeros + "1".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // For 2.5 the exponent is 0, so there is one integer digit and "25" becomes "2.5". For 100 the
    // digit "1" is padded to "100".
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return NarrowToWide(out);
}

bool TryTextToFloat(const std::u16string& text, double& value) {
  const std::string s = Trimmed(text);
  size_t i = 0;
  // The whole trimmed text is checked before strtod, so the extra forms strtod would take, such as
  // hex or "inf", are rejected.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  // A digit is needed on at least one side of the point: "5." and ".5" pass, while "." and ""
  // fail.
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent marker needs a digit after it, so "1e" and "1e+" fail.
    if (i >= s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i != s.size()) return false;
  value = std::strtod(s.c_str(), nullptr);
  return true;
}

double TextToFloat(const std::u16string& text) {
  double v;
  if (!TryTextToFloat(text, v)) throw ConvertError(text, "floating point value");
  return v;
}

bool TextToBool(const std::u16string& text) {
  std::string s = WideToNarrow(text);
  // The word check uses the untrimmed text, so " true" fails both checks and throws.
  // TryTextToFloat trims, so " 1" still gives true.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (s == "true") return true;
  if (s == "false") return false;
  double v;
  if (TryTextToFloat(text, v)) return v != 0;
  throw ConvertError(text, "boolean value");
}

std::u16string BoolToText(bool value) { return value ? u"True" : u"False"; }

std::u16string IntToText(int32_t value) { return NarrowToWide(IntToStr(value)); }

int32_t TextToInt(const std::u16string& text) { return StrToInt(WideToNarrow(text)); }

std::u16string DateTimeToText(double value) {
  if (!std::isfinite(value)) return FloatToText(value);
  const double day = std::trunc(value);
  // The time of day is the magnitude of the fraction, so -1.25 is day -1 at 06:00.
  int64_t seconds = std::llround(std::fabs(value - day) * kSecondsPerDay);
  int64_t dayNumber = static_cast<int64_t>(day);
  if (seconds >= static_cast<int64_t>(kSecondsPerDay)) {  // rounding reached the next midnight
    seconds = 0;
    // The carry goes away from zero, like the trunc that chose the day. For example, 25569.9999999
    // prints as 1970-01-02.
    dayNumber += value < 0 ? -1 : 1;
  }
  int64_t y;
  unsigned m, d;
  // Converts back to days since 1970-01-01, so 25569 becomes 1970-01-01.
  CivilFromDays(dayNumber - kUnixEpochDay, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  std::string out(buf);
  if (seconds != 0) {
    std::snprintf(buf, sizeof buf, " %02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    out += buf;
  }
  return NarrowToWide(out);
}

bool TryTextToDateTime(const std::u16string& text, double& value) {
  const std::string s = Trimmed(text);
  size_t i = 0;
  double date = 0, time = 0;
  // A colon with no '-' or '/' means a bare time, whose value is the fraction alone with date 0.
  // Any other text must begin with a date.
  if (s.find(':') != std::string::npos && s.find_first_of("-/") == std::string::npos) {
    if (!ParseTime(s, i, time)) return false;
  } else {
    if (!ParseDate(s, i, date)) return false;
    if (i < s.size()) {
      // One or more spaces may separate the date from the time, but no other character may.
      if (s[i] != ' ') return false;
      while (i < s.size() && s[i] == ' ') ++i;
      if (!ParseTime(s, i, time)) return false;
    }
  }
  if (i != s.size()) return false;
  value = date + time;
  return true;
}

double TextToDateTime(const std::u16string& text) {
  double v;
  if (!TryTextToDateTime(text, v)) throw ConvertError(text, "date and time");
  return v;
}

double Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the local struct. The result is the local calendar day with no time
  // fraction.
  localtime_r(&now, &local);
  return static_cast<double>(
      DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)) +
      kUnixEpochDay);
}

namespace {
int32_t Saturate(double v) {
  // NaN maps to 0, and values at or beyond the int32 limits clamp, so the final cast gets only
  // in-range values.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace

// nearbyint follows the current rounding mode. Under the default mode halves go to even: 2.5 gives
// 2 and 3.5 gives 4.
int32_t RoundToInt32(double value) { return Saturate(std::nearbyint(value)); }
int32_t TruncToInt32(double value) { return Saturate(std::trunc(value)); }

}  // namespace yl::cellconv
