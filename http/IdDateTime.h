#pragma once
// Dates in HTTP headers and cookies.
//
// Accepted forms (day names and month names in any letter case; the day name is optional):
//   Sun, 06 Nov 1994 08:49:37 GMT        day month-name year time zone
//   Sunday, 06-Nov-94 08:49:37 GMT       day-month-year with "-" separators, two-digit year
//   Sun Nov  6 08:49:37 1994             month-name day time year (the time before the year)
//   Sun, 06 Nov 1994 08:49:37 +0800      numeric zones "+hhmm" / "-hhmm"; short names count as 0
// Two-digit years below 80 are 20xx, 80 to 99 are 19xx. Anything unreadable gives 0.
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "http/IdExceptions.h"

namespace yl {

class EIdFailedToRetreiveTimeZoneInfo : public EIdException {
public:
  EIdFailedToRetreiveTimeZoneInfo() : EIdException("Failed attempting to retrieve time zone information.") {}
};

// The local zone's offset from universal time, in minutes east; raises
// EIdFailedToRetreiveTimeZoneInfo when the platform cannot tell.
int LocalOffsetMinutes();

// Header date text -> local date-time; 0 for an empty or unreadable text. Raises only
// EIdFailedToRetreiveTimeZoneInfo.
TDateTime GMTToLocalDateTime(std::string_view text);

// Local date-time -> "Sun, 6 Nov 1994 08:49:37 +0800". With asGMT and a local offset of 0 the
// zone is written "GMT".
std::string DateTimeToInternetStr(TDateTime value, bool asGMT = false);

}  // namespace yl
