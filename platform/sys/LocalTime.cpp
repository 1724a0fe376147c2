/*
 * Reads the local zone offset from the C library's local-time conversion, or from a source a test
 * installs under a mutex, and builds the current local date-time from it.
 */
#include "platform/sys/LocalTime.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace yl::platform {
namespace {

std::mutex& SourceMutex() {
  static std::mutex m;
  return m;
}

std::function<bool(int&)>& Source() {
  static std::function<bool(int&)> source;
  return source;
}

bool SystemOffsetMinutes(int& minutes) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return false;
  // tm_gmtoff is in seconds east of universal time, so 3600 gives 60 minutes.
  minutes = static_cast<int>(local.tm_gmtoff / 60);
  return true;
}

}  // namespace

bool TryGetLocalOffsetMinutes(int& minutes) {
  std::function<bool(int&)> source;
  {
    std::lock_guard<std::mutex> lock(SourceMutex());
    // The source is copied under the lock and called outside it, so a concurrent replacement
    // cannot destroy the function while it runs.
    source = Source();
  }
  return source ? source(minutes) : SystemOffsetMinutes(minutes);
}

TDateTime NowLocal() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  int offset = 0;
  TryGetLocalOffsetMinutes(offset);  // without zone information the clock is read as universal time
  return UnixToDateTime(0) + (static_cast<double>(ms) / 1000.0 + offset * 60.0) / kSecondsPerDay;
}

void SetLocalOffsetSourceForTesting(std::function<bool(int&)> source) {
  std::lock_guard<std::mutex> lock(SourceMutex());
  Source() = std::move(source);
}

}  // namespace yl::platform
