/*
 * Checks that internet-style header dates are read into local time and written from it, with the
 * local zone offset fed in through a test hook so the results do not depend on the machine. The
 * fixture installs UTC+8 before each test and clears the hook afterwards, and UseOffset can swap
 * the offset partway through a test. Parsing turns universal text into local time, writing adds
 * the local offset to the text, and a round trip checks that the two agree. A failing offset
 * source must raise an exception. Only the last test reads the real platform zone and clock.
 */
#include "http/IdDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/sys/LocalTime.h"

namespace yl {
namespace {

// Every test here runs in a zone of its choosing; the platform's own zone is restored afterwards.
class HeaderDates : public ::testing::Test {
protected:
  // Installs a source that reports the given offset, in minutes ahead of universal time (negative
  // when behind), and always succeeds; each call replaces the source installed before it.
  void UseOffset(int minutes) {
    platform::SetLocalOffsetSourceForTesting([minutes](int& m) {
      m = minutes;
      return true;
    });
  }
  void SetUp() override { UseOffset(8 * 60); }
  // Passing nullptr puts the platform's own source back, so later tests, including the one that
  // reads the real clock, are not left with a fixed offset.
  void TearDown() override { platform::SetLocalOffsetSourceForTesting(nullptr); }
};

// Builds a local TDateTime as the sum of a date part and a time-of-day part; if either part fails
// to encode, the test fails and that part stays 0.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  TDateTime date = 0;
  TDateTime time = 0;
  EXPECT_TRUE(TryEncodeDate(y, mo, d, date));
  EXPECT_TRUE(TryEncodeTime(h, mi, s, time));
  return date + time;
}

TEST_F(HeaderDates, ReadsEveryFormIntoLocalTime) {
  const TDateTime sixNov = At(1994, 11, 6, 16, 49, 37);  // 08:49:37 universal, seen from UTC+8
  // Worked case: 03:49:37 -0500 plus 5 h gives 08:49:37 universal, then UTC+8 adds 8 h to reach
  // 16:49:37; 23:00 on 31 Dec plus 8 h rolls over to 07:00 on 1 Jan 2012.
  struct Case {
    const char* text;
    TDateTime expected;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", sixNov},
      {"Sunday, 06-Nov-94 08:49:37 GMT", sixNov},
      {"Sun Nov  6 08:49:37 1994", sixNov},
      {"  sun, 6 nov 1994 08:49:37 gmt  ", sixNov},
      {"06 Nov 1994 08:49:37 GMT", sixNov},            // no day name
      {"Sun, 06 Nov 1994 16:49:37 +0800", sixNov},     // numeric zones are taken off
      {"Sun, 06 Nov 1994 03:49:37 -0500", sixNov},
      {"Sun, 06 Nov 1994 08:49:37 EST", sixNov},       // named zones other than numeric count as 0
      {"Sun, 06 Nov 1994 08:49:37 +08:00", sixNov},    // a malformed offset counts as 0
      {"Tue, 01-Jan-80 00:00:00 GMT", At(1980, 1, 1, 8)},    // 80 and above: 19xx
      {"Wed, 09-Jun-21 10:18:14 GMT", At(2021, 6, 9, 18, 18, 14)},  // below 80: 20xx
      {"Fri, 01 Jan 2010", At(2010, 1, 1, 8)},          // no time of day
      {"Fri, 01 Jan 2010 10:30 GMT", At(2010, 1, 1, 18, 30)},
      {"Sat, 31 Dec 2011 23:00:00 GMT", At(2012, 1, 1, 7)},  // the zone moves the date
      {"Mon, xx Jan 2010 00:00:00 GMT", At(2010, 1, 1, 8)},   // a day that is no number counts as 1
      // Unreadable dates give 0.
      {"", 0},
      {"   ", 0},
      {"garbage", 0},
      {"Sun, 06 Foo 1994 08:49:37 GMT", 0},
      {"Sun, 31 Feb 1994 08:49:37 GMT", 0},
      {"Sun, 06 Nov 1994 25:00:00 GMT", 0},
      {"Sun, 06 Nov -5 08:49:37 GMT", 0},
      {"Sun,", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The tolerance of 1e-9 absorbs the floating error left by adding the date and time parts.
    EXPECT_NEAR(GMTToLocalDateTime(c.text), c.expected, 1e-9);
  }
}

TEST_F(HeaderDates, WritesLocalTimeWithItsZone) {
  // The time is written as given, with no shift: the day has no leading zero and the zone is the
  // local offset.
  EXPECT_EQ(DateTimeToInternetStr(At(1994, 11, 6, 8, 49, 37)), "Sun, 6 Nov 1994 08:49:37 +0800");
  EXPECT_EQ(DateTimeToInternetStr(At(2024, 2, 29, 0, 0, 5)), "Thu, 29 Feb 2024 00:00:05 +0800");
  UseOffset(-(3 * 60 + 30));
  EXPECT_EQ(DateTimeToInternetStr(At(2000, 1, 1, 23, 59, 59)), "Sat, 1 Jan 2000 23:59:59 -0330");
  UseOffset(0);
  EXPECT_EQ(DateTimeToInternetStr(At(2000, 1, 1)), "Sat, 1 Jan 2000 00:00:00 +0000");
  // With true as the second argument the zone is written as GMT instead of a numeric offset; it is
  // shown here only at offset zero.
  EXPECT_EQ(DateTimeToInternetStr(At(2000, 1, 1), true), "Sat, 1 Jan 2000 00:00:00 GMT");
}

TEST_F(HeaderDates, WrittenDatesReadBack) {
  // The 5:45 offset checks that the minutes of the zone survive the round trip, not just whole
  // hours.
  for (int offset : {0, 8 * 60, -5 * 60, 5 * 60 + 45}) {
    UseOffset(offset);
    const TDateTime t = At(2026, 12, 13, 1, 2, 3);
    EXPECT_NEAR(GMTToLocalDateTime(DateTimeToInternetStr(t)), t, 1e-9) << offset;
  }
}

TEST_F(HeaderDates, MissingZoneInformationIsReported) {
  platform::SetLocalOffsetSourceForTesting([](int&) { return false; });
  try {
    GMTToLocalDateTime("Sun, 06 Nov 1994 08:49:37 GMT");
    FAIL() << "no exception";
  } catch (const EIdFailedToRetreiveTimeZoneInfo& e) {
    EXPECT_EQ(e.Message, "Failed attempting to retrieve time zone information.");
  }
  EXPECT_THROW(DateTimeToInternetStr(At(2000, 1, 1)), EIdFailedToRetreiveTimeZoneInfo);
  EXPECT_EQ(GMTToLocalDateTime("not a date"), 0);  // nothing to convert, nothing to ask
}

TEST(LocalTime, PlatformZoneMatchesTheClock) {
  int minutes = 0;
  ASSERT_TRUE(platform::TryGetLocalOffsetMinutes(minutes));
  // Real zone offsets stay within 14 hours of universal time.
  EXPECT_LE(std::abs(minutes), 14 * 60);
  const TDateTime now = platform::NowLocal();
  // Dividing the offset by the minutes in a day gives the offset in days; subtracting it turns
  // local now into universal time, and the 5 s window covers the gap between the two clock reads.
  const double universal = DateTimeToUnix(now - minutes / kMinutesPerDay);
  EXPECT_NEAR(universal, static_cast<double>(std::time(nullptr)), 5.0);
}

}  // namespace
}  // namespace yl
