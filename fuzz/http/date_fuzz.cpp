// Header-date reading on arbitrary text; every date read must write and read back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/DateTime.h"
#include "http/IdDateTime.h"
#include "platform/sys/LocalTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool zoneFixed = [] {
    yl::platform::SetLocalOffsetSourceForTesting([](int& m) {
      m = 330;  // a zone with minutes, so both parts of the offset are exercised
      return true;
    });
    return true;
  }();
  (void)zoneFixed;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const yl::TDateTime value = yl::GMTToLocalDateTime(text);
  if (value == 0) return 0;
  const yl::TDateTimeParts parts = yl::DecodeDateTime(value);
  // A year field of 1900 means "the time stands before the year", so 1900 cannot read back.
  if (parts.Year <= 1900 || parts.Year > 9000) return 0;
  const std::string written = yl::DateTimeToInternetStr(value);
  const yl::TDateTime again = yl::GMTToLocalDateTime(written);
  if (std::fabs(again - value) > 1.0 / yl::kSecondsPerDay) abort();
  return 0;
}
