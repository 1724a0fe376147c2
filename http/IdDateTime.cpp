/*
 * Converts Internet date texts to local TDateTime values, and local times back to Internet date
 * text. ParseUniversal reads a header date tolerantly: an optional day name, day and month in
 * either order, "-" or " " separators, a year before or after the time, two-digit years and an
 * optional numeric zone. It returns universal time, or 0 when the text does not read.
 * GMTToLocalDateTime adds the local offset to a readable result, and DateTimeToInternetStr writes
 * that offset as the zone. Both throw EIdFailedToRetreiveTimeZoneInfo when the platform gives no
 * offset, GMTToLocalDateTime only for text that parsed.
 */
#include "http/IdDateTime.h"

#include <cmath>
#include <cstdlib>

#include "core/Format.h"
#include "http/IdTextUtils.h"
#include "platform/sys/LocalTime.h"

namespace yl {
namespace {

constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kPivotYear = 80;    // two-digit years below this are 20xx
constexpr int kNoYear = 1900;     // a year field of 1900 means the time stands before the year
constexpr int kZoneTextMin = 5;   // "+hhmm"

// Months are 1-based; 0 means the name is unknown.
int MonthFromName(std::string_view name) {
  for (int m = 0; m < 12; ++m) {
    if (TextIsSame(name, kMonthNames[m])) return m + 1;
  }
  return 0;
}

bool StartsWithDayName(std::string_view text) {
  for (const char* day : kDayNames) {
    if (TextStartsWith(text, day)) return true;
  }
  return false;
}

std::string TakeField(std::string& text, std::string_view separator) {
  std::string field = Fetch(text, separator);
  text = TrimLeft(text);
  return field;
}

int DecimalOr(std::string_view text, int fallback) {
  int64_t v = 0;
  // Non-numbers and values outside the int range give the fallback.
  if (!TryStrToDecimal(text, v) || v < -2147483647 || v > 2147483647) return fallback;
  return static_cast<int>(v);
}

// Exactly two decimal digits.
bool TryStrToDecimalDigits(std::string_view text, int& value) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
  value = (text[0] - '0') * 10 + (text[1] - '0');
  return true;
}

// The header date as universal time, or 0 when it does not read.
TDateTime ParseUniversal(std::string_view header) {
  std::string text = Trim(header);
  if (text.empty()) return 0;
  // The day name is dropped with everything up to the first space, such as "Sun," in "Sun, 06 Nov
  // 1994 ...".
  if (StartsWithDayName(text)) {
    Fetch(text, " ");
    text = TrimLeft(text);
  }
  const size_t dash = text.find('-');
  const size_t space = text.find(' ');
  // "06-Nov-94 08:49:37 GMT" uses "-"; "06 Nov 1994 ..." uses " ", as does a "-" at position 0 or
  // after the first space.
  const std::string separator = dash != std::string::npos && dash >= 1 && space != std::string::npos && dash < space ? "-" : " ";

  int day = 0;
  int month = 0;
  std::string peek = text.substr(0, text.find(separator));
  // For month-first text such as "Nov 6 08:49:37 1994", a day that does not read becomes 1.
  if (MonthFromName(peek) != 0) {
    month = MonthFromName(TakeField(text, separator));
    day = DecimalOr(TakeField(text, separator), 1);
  } else {
    day = DecimalOr(TakeField(text, separator), 1);
    month = MonthFromName(TakeField(text, separator));
    if (month == 0) return 0;
  }

  // In "Nov 6 08:49:37 1994" this field is "08:49:37". It does not read as a number, so the
  // sentinel branch takes 1994 from the rest and keeps the clock text.
  std::string yearField = Fetch(text, " ");
  int year = DecimalOr(yearField, kNoYear);
  if (year == kNoYear) {
    // The time of day stands before the year: the year is what follows it.
    year = DecimalOr(Trim(text), kNoYear);
    text = yearField;
  }
  // 94 becomes 1994 and 05 becomes 2005.
  if (year >= 0 && year < kPivotYear) year += 2000;
  else if (year >= kPivotYear && year < 100) year += 1900;

  TDateTime result = 0;
  if (!TryEncodeDate(year, month, day, result)) return 0;

  // Without a ":" the time stays midnight; clock parts that are missing or unreadable become 0.
  if (text.find(':') != std::string::npos) {
    std::string clock = Fetch(text, " ");
    const int hour = DecimalOr(Fetch(clock, ":"), 0);
    const int minute = DecimalOr(Fetch(clock, ":"), 0);
    const int second = DecimalOr(Fetch(clock, ":"), 0);
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, time)) return 0;
    result += time;
  }

  const std::string zone = TrimLeft(text);
  // "+0130" subtracts 1 h 30 min, and "-0500" adds five hours. "GMT" is too short to apply, and
  // digits that do not read give a zero offset.
  if (zone.size() >= kZoneTextMin && (zone[0] == '+' || zone[0] == '-')) {
    int zoneHours = 0;
    int zoneMinutes = 0;
    if (!TryStrToDecimalDigits(zone.substr(1, 2), zoneHours) || !TryStrToDecimalDigits(zone.substr(3, 2), zoneMinutes)) {
      zoneHours = zoneMinutes = 0;
    }
    const double offset = (zoneHours / kHoursPerDay) + (zoneMinutes / kMinutesPerDay);
    result -= zone[0] == '-' ? -offset : offset;
  }
  return result;
}

}  // namespace

int LocalOffsetMinutes() {
  int minutes = 0;
  if (!platform::TryGetLocalOffsetMinutes(minutes)) throw EIdFailedToRetreiveTimeZoneInfo();
  return minutes;
}

TDateTime GMTToLocalDateTime(std::string_view text) {
  const TDateTime universal = ParseUniversal(text);
  // Unreadable text returns 0 without asking for zone information.
  if (universal == 0) return 0;
  return universal + LocalOffsetMinutes() / kMinutesPerDay;
}

std::string DateTimeToInternetStr(TDateTime value, bool asGMT) {
  const int offset = LocalOffsetMinutes();
  const TDateTimeParts p = DecodeDateTime(value);
  std::string zone;
  // The zone reads "GMT" only when it is requested and the offset is 0; otherwise it is numeric,
  // so an offset of -330 has magnitude 330, giving 5 h and 30 min and the text "-0530".
  if (asGMT && offset == 0) {
    zone = "GMT";
  } else {
    const int magnitude = std::abs(offset);
    zone = Format("%c%02d%02d", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  }
  // The day is not zero-padded: "Sun, 6 Nov 1994 08:49:37 +0000".
  return Format("%s, %d %s %04d %02d:%02d:%02d %s", kDayNames[p.DayOfWeek], p.Day, kMonthNames[p.Month - 1], p.Year,
                p.Hour, p.Minute, p.Second, zone.c_str());
}

}  // namespace yl
