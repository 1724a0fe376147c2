#pragma once
// Local time and the local zone's offset from universal time.
#include <functional>

#include "core/DateTime.h"

namespace yl::platform {

// The local zone's offset from universal time in minutes (east positive, daylight saving included
// when in force now). False when the platform cannot tell.
bool TryGetLocalOffsetMinutes(int& minutes);

// The current local date-time.
TDateTime NowLocal();

// Tests replace the zone source (to fix the offset or to make it fail); an empty function restores
// the platform's own.
void SetLocalOffsetSourceForTesting(std::function<bool(int&)> source);

}  // namespace yl::platform
