#include "core/DateTime.h"

#include <cmath>

namespace yl {
namespace {

// Days from 0001-01-01 to 1899-12-30 in the proleptic Gregorian calendar.
constexpr int64_t kDaysToEpoch = 693594;
// Days between 1899-12-30 and 1970-01-01.
constexpr int64_t kUnixEpochDay = 25569;
constexpr int kMaxYear = 9999;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01 (day 0) of a valid date.
int64_t DayNumber(int year, int month, int day) {
  const int64_t y = year - 1;
  int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  return days + day - 1;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  if (year < 1 || year > kMaxYear || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  date = static_cast<double>(DayNumber(year, month, day) - kDaysToEpoch);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, TDateTime& time) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60) return false;
  time = (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
  return true;
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  // Work in whole seconds; the time of day of a negative date counts forward from its day's start,
  // which matches how the runtime stores such dates closely enough for header dates.
  // Values outside years 1..9999 are clamped first so the conversion to whole seconds cannot overflow.
  constexpr double kFirstDay = -static_cast<double>(kDaysToEpoch);
  constexpr double kLastDay = 2958465.0;  // 9999-12-31
  if (!(value >= kFirstDay)) value = kFirstDay;
  if (!(value <= kLastDay + 1)) value = kLastDay;
  const int64_t totalSeconds = static_cast<int64_t>(std::llround(value * kSecondsPerDay));
  int64_t dayIndex = totalSeconds / 86400;
  int64_t secondOfDay = totalSeconds % 86400;
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --dayIndex;
  }
  TDateTimeParts parts;
  parts.Hour = static_cast<int>(secondOfDay / 3600);
  parts.Minute = static_cast<int>(secondOfDay / 60 % 60);
  parts.Second = static_cast<int>(secondOfDay % 60);

  int64_t days = dayIndex + kDaysToEpoch;  // days since 0001-01-01
  parts.DayOfWeek = static_cast<int>(((days + 1) % 7 + 7) % 7);  // 0001-01-01 was a Monday
  if (days < 0) days = 0;
  // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
  int64_t year = 1 + days / 146097 * 400;
  days %= 146097;
  int64_t centuries = days / 36524;
  if (centuries == 4) centuries = 3;
  year += centuries * 100;
  days -= centuries * 36524;
  year += days / 1461 * 4;
  days %= 1461;
  int64_t years = days / 365;
  if (years == 4) years = 3;
  year += years;
  days -= years * 365;
  parts.Year = static_cast<int>(year);
  int month = 1;
  while (days >= DaysInMonth(parts.Year, month)) {
    days -= DaysInMonth(parts.Year, month);
    ++month;
  }
  parts.Month = month;
  parts.Day = static_cast<int>(days) + 1;
  return parts;
}

TDateTime UnixToDateTime(int64_t seconds) {
  return static_cast<double>(kUnixEpochDay) + static_cast<double>(seconds) / kSecondsPerDay;
}

double DateTimeToUnix(TDateTime value) { return (value - static_cast<double>(kUnixEpochDay)) * kSecondsPerDay; }

}  // namespace yl
