#pragma once
// Date-times as the runtime counts them: days since 1899-12-30 00:00, the fraction being the time
// of day. 0 doubles as "no date" wherever a header field holds one.
#include <cstdint>

namespace yl {

using TDateTime = double;

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMinutesPerDay = 1440.0;
constexpr double kHoursPerDay = 24.0;

// False for a date that does not exist (month 13, 30 February, year 0, ...).
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// False unless 0 <= hour < 24, 0 <= minute < 60, 0 <= second < 60.
bool TryEncodeTime(int hour, int minute, int second, TDateTime& time);

struct TDateTimeParts {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0, Minute = 0, Second = 0;
  int DayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday
};

// Splits a date-time into its calendar parts, rounding to the nearest second.
TDateTimeParts DecodeDateTime(TDateTime value);

// Seconds since 1970-01-01 00:00 <-> days since 1899-12-30 (the same clock, no zone applied).
TDateTime UnixToDateTime(int64_t seconds);
double DateTimeToUnix(TDateTime value);

}  // namespace yl
