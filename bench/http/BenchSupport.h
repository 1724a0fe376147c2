#pragma once
// What the HTTP benchmarks share: a listening socket on loopback for their servers, and the peak
// memory of a stretch of work (the kernel's high-water mark of the resident set, reset when a
// probe starts).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace yl::bench {

// A socket listening on 127.0.0.1 at a free port (stored in `port`); the program ends when there
// is none.
inline int ListenOnLoopback(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0) {
    std::perror("bench server");
    std::exit(1);
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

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
