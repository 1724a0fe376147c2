// Read throughput of the TCP connection: ReadToStream of a 256 MiB counted body over loopback,
// against the floor of a plain recv() loop into a reused 32 KiB buffer, both in the same run from
// the same sending server. A summary after the table gives MiB/s, the ratio (ours / floor) and the
// peak memory each read added while it ran.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Streams.h"
#include "http/IdTCPConnection.h"

namespace {

constexpr int64_t kBody = int64_t{256} << 20;
constexpr size_t kFloorBuffer = 32 * 1024;
constexpr size_t kPattern = size_t{1} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

// Sends kBody bytes to every connection it accepts, then closes it.
class TSender {
public:
  TSender() : pattern_(kPattern) {
    for (size_t i = 0; i < kPattern; ++i) pattern_[i] = static_cast<char>('a' + i % 26);
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd_, 4) != 0)
      throw std::runtime_error("bench server: cannot listen");
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TSender() {
    stop_.store(true);
    thread_.join();
    ::close(fd_);
  }
  int Port() const { return port_; }

private:
  void Run() {
    while (!stop_.load()) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      int64_t left = kBody;
      while (left > 0) {
        ssize_t n = ::send(c, pattern_.data(), static_cast<size_t>(std::min<int64_t>(left, kPattern)), MSG_NOSIGNAL);
        if (n <= 0) break;
        left -= n;
      }
      ::close(c);
    }
  }

  std::vector<char> pattern_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TSender& Sender() {
  static TSender sender;
  return sender;
}

// Resident memory, sampled while a read runs: the peak above the level at its start.
class TPeakMemory {
public:
  TPeakMemory() : base_(Resident()), peak_(base_) {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        int64_t r = Resident();
        if (r > peak_.load()) peak_.store(r);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
  int64_t Stop() {
    stop_.store(true);
    thread_.join();
    int64_t r = Resident();
    if (r > peak_.load()) peak_.store(r);
    return peak_.load() - base_;
  }

private:
  static int64_t Resident() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
  }
  int64_t base_;
  std::atomic<int64_t> peak_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct TResult {
  double seconds = 0;
  int64_t peak = 0;
  int runs = 0;
};
TResult gFloor, gOurs, gReused, gStored;

// One plain recv() read of the whole body; returns the seconds it took (negative on failure).
double ReadFloorOnce(std::vector<char>& buffer) {
  auto start = std::chrono::steady_clock::now();
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(Sender().Port()));
  int64_t total = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) {
    for (;;) {
      ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      total += n;
    }
  }
  ::close(fd);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return total == kBody ? seconds : -1;
}

// One connection to the sender, the whole body read with ReadToStream into `stream`.
void ReadBodyInto(yl::TMemoryStream& stream) {
  yl::TIdTCPClient client;
  client.SetHost("127.0.0.1");
  client.SetPort(Sender().Port());
  client.OpenConnection();
  client.ReadToStream(stream, kBody, false);
  client.CloseConnection();
}

// One ReadToStream of the whole body into a new memory stream; seconds, negative on failure.
double ReadOursOnce() {
  auto start = std::chrono::steady_clock::now();
  yl::TMemoryStream stream;
  ReadBodyInto(stream);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  bool ok = stream.Size() == kBody && stream.Memory()[kBody - 1] == 'a' + (kBody - 1) % kPattern % 26;
  return ok ? seconds : -1;
}

void BM_RecvFloor(benchmark::State& state) {
  std::vector<char> buffer(kFloorBuffer);
  for (auto _ : state) {
    TPeakMemory memory;
    auto start = std::chrono::steady_clock::now();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(Sender().Port()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) state.SkipWithError("connect failed");
    int64_t total = 0;
    for (;;) {
      ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      total += n;
    }
    ::close(fd);
    gFloor.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gFloor.peak = std::max(gFloor.peak, memory.Stop());
    ++gFloor.runs;
    if (total != kBody) state.SkipWithError("short body");
  }
  state.SetBytesProcessed(state.iterations() * kBody);
}

void BM_ReadToStream(benchmark::State& state) {
  for (auto _ : state) {
    TPeakMemory memory;
    auto start = std::chrono::steady_clock::now();
    yl::TMemoryStream stream;
    ReadBodyInto(stream);
    gOurs.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gOurs.peak = std::max(gOurs.peak, memory.Stop());
    ++gOurs.runs;
    if (stream.Size() != kBody || stream.Memory()[kBody - 1] != 'a' + (kBody - 1) % kPattern % 26)
      state.SkipWithError("wrong body");
  }
  state.SetBytesProcessed(state.iterations() * kBody);
}

// A plain recv() loop straight into a fresh 256 MiB block: what keeping the body in new memory
// costs at the least (the floor plus the first touch of every page).
void BM_RecvIntoFreshMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<char[]> body(new char[kBody]);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(Sender().Port()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) state.SkipWithError("connect failed");
    int64_t total = 0;
    while (total < kBody) {
      ssize_t n = ::recv(fd, body.get() + total, static_cast<size_t>(std::min<int64_t>(kBody - total, kFloorBuffer)), 0);
      if (n <= 0) break;
      total += n;
    }
    ::close(fd);
    gStored.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++gStored.runs;
    if (total != kBody) state.SkipWithError("short body");
  }
  state.SetBytesProcessed(state.iterations() * kBody);
}

// The same read into a stream whose memory is already in place from the previous run: the
// transport's own cost, without the first touch of 256 MiB of fresh memory.
void BM_ReadToStreamReusedMemory(benchmark::State& state) {
  yl::TMemoryStream stream;
  stream.SetSize(kBody);
  for (auto _ : state) {
    stream.SetSize(0);
    auto start = std::chrono::steady_clock::now();
    ReadBodyInto(stream);
    gReused.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++gReused.runs;
    if (stream.Size() != kBody) state.SkipWithError("wrong body");
  }
  state.SetBytesProcessed(state.iterations() * kBody);
}

BENCHMARK(BM_RecvFloor)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadToStream)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecvIntoFreshMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadToStreamReusedMemory)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gFloor.runs == 0 || gOurs.runs == 0) return 0;
  double floorRate = kBody / kMiB * gFloor.runs / gFloor.seconds;
  double oursRate = kBody / kMiB * gOurs.runs / gOurs.seconds;
  std::printf("\nReadToStream of %lld MiB over loopback\n", static_cast<long long>(kBody >> 20));
  std::printf("  plain recv() loop (floor): %8.1f MiB/s   peak memory added %7.1f MiB\n", floorRate, gFloor.peak / kMiB);
  std::printf("  ReadToStream:              %8.1f MiB/s   peak memory added %7.1f MiB (body %.0f MiB + 1 MiB allowed)\n",
              oursRate, gOurs.peak / kMiB, kBody / kMiB);
  std::printf("  ratio ours / floor:        %8.2f (goal >= 0.70)\n", oursRate / floorRate);
  // The machine's load moves both figures; rounds that run the two reads back to back give a
  // ratio that load affects less.
  constexpr int kPairedRounds = 5;
  std::vector<double> ratios;
  std::vector<char> buffer(kFloorBuffer);
  for (int i = 0; i < kPairedRounds; ++i) {
    double floorSeconds = ReadFloorOnce(buffer);
    double oursSeconds = ReadOursOnce();
    if (floorSeconds > 0 && oursSeconds > 0) ratios.push_back(floorSeconds / oursSeconds);
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    std::printf("  paired rounds (%zu), ratio ours / floor: median %.2f, range %.2f - %.2f\n", ratios.size(),
                ratios[ratios.size() / 2], ratios.front(), ratios.back());
  }
  if (gStored.runs > 0) {
    double storedRate = kBody / kMiB * gStored.runs / gStored.seconds;
    std::printf("  recv() into fresh memory:  %8.1f MiB/s   ratio ours / it %.2f (the cost of new memory)\n", storedRate,
                oursRate / storedRate);
  }
  if (gReused.runs > 0) {
    double reusedRate = kBody / kMiB * gReused.runs / gReused.seconds;
    std::printf("  into already-touched memory: %6.1f MiB/s   ratio %.2f (the transport alone)\n", reusedRate,
                reusedRate / floorRate);
  }
  return 0;
}
