// "--timeout SECONDS", shared by the network commands.
#include <climits>

#include "tools/cli/Commands.h"

namespace yl::cli {

namespace {
constexpr int kMsPerSecond = 1000;
// The largest seconds value that still fits in an int once multiplied by kMsPerSecond, so the
// product below cannot overflow.
constexpr long long kMaxTimeoutSeconds = INT_MAX / kMsPerSecond;
}  // namespace

TNetworkLimits& NetworkLimits() {
  static TNetworkLimits limits;
  return limits;
}

// Each --timeout pair is applied and removed in turn, so the last one wins; a missing value, an
// empty, non-digit or over-long value, or one above the limit returns false, with pairs already
// taken left removed.
bool TakeTimeoutOption(Args& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--timeout") continue;
    if (i + 1 >= args.size()) return false;
    const std::string& text = args[i + 1];
    long long seconds = 0;
    // Ten digits at most keeps the long long accumulator below from overflowing before the range
    // check.
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      seconds = seconds * 10 + (c - '0');
    }
    if (seconds > kMaxTimeoutSeconds) return false;
    const int ms = static_cast<int>(seconds) * kMsPerSecond;
    NetworkLimits().IdleTimeoutMs = ms;
    NetworkLimits().ConnectTimeoutMs = ms;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    // Steps back so the increment revisits the element that slid into position i; at i zero the
    // unsigned wrap returns it to zero.
    --i;
  }
  return true;
}

TWindowServices NetworkServices() {
  TWindowServices services;
  services.IdleTimeoutMs = NetworkLimits().IdleTimeoutMs;
  services.ConnectTimeoutMs = NetworkLimits().ConnectTimeoutMs;
  return services;
}

}  // namespace yl::cli
