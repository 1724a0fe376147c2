// The decimal reading that Content-Length, Expires, Max-Age and Content-Range share.
#include <gtest/gtest.h>

#include <cstdint>

#include "http/IdCookie.h"
#include "http/IdTextUtils.h"

namespace yl {
namespace {

TEST(TextUtils, TryStrToDecimalRefusesWhatDoesNotFit63Bits) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-42", true, -42},
      {"+7", true, 7},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775807", true, -INT64_MAX},
      {"00000000000000000000009", true, 9},  // leading zeros never overflow
      {"9223372036854775808", false, 0},
      {"18446744073709551621", false, 0},    // 2^64 + 5 would wrap to 5 if checked after the multiply
      {"18446744073709551616", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1 ", false, 0},
      {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    int64_t value = 0;
    EXPECT_EQ(TryStrToDecimal(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(TextUtils, AnOverflowingMaxAgeIsNoMaxAge) {
  TIdCookieRFC2109 cookie;
  cookie.ParseCookieText("a=1; max-age=18446744073709551621");
  EXPECT_EQ(cookie.MaxAgeSeconds, -1);
}

}  // namespace
}  // namespace yl
