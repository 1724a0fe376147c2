#pragma once
// Peak memory of a stretch of work: the kernel's high-water mark of the resident set, reset when a
// probe starts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace yl::bench {

inline int64_t ReadStatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t len = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, len, field) == 0) return std::atoll(line.c_str() + len + 1);
  }
  return 0;
}

inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Resident bytes the work added at its peak, over what was resident when the probe started.
class PeakProbe {
public:
  PeakProbe() {
    ResetPeak();
    before_ = ReadStatusKiB("VmRSS:");
  }
  double AddedMiB() const { return (ReadStatusKiB("VmHWM:") - before_) / 1024.0; }

private:
  int64_t before_;
};

}  // namespace yl::bench
