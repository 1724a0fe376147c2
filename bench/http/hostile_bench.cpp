// FetchToStream against hostile answers from a loopback server, measuring the peak memory each one
// costs against the bytes the client keeps:
//   HeaderFlood      "HTTP/1.1 200 OK" and then short header lines without end;
//   ErrorBodyFlood   a 404 whose body never ends (until the close, chunked, or announced as 1e18);
//   ClaimedLength    a 200 announcing a Content-Length of 1e18 that sends 32 MiB and closes.
// The goal for each: peak memory added <= bytes kept + 1 MiB. The server stops on its own after
// kFloodCap bytes of a flood, or when the client closes.
//
// Peak memory is the process's resident high-water mark, so what one run leaves in the allocator
// (freed blocks still resident) lowers or shifts the next run's figure: for exact figures run one
// answer per process, e.g. --benchmark_filter=ErrorBodyChunked.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/http/BenchSupport.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"

namespace {

using yl::bench::PeakProbe;

constexpr int64_t kFloodCap = int64_t{256} << 20;
constexpr int64_t kClaimedBytesSent = int64_t{32} << 20;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGoalSlackMiB = 1.0;
constexpr int kReadTimeoutMs = 5000;
constexpr size_t kPieceBytes = 64 * 1024;

enum class THostile { kHeaderFlood, kErrorUntilClose, kErrorChunked, kErrorClaimed, kClaimedLength };

// One connection at a time: reads a request head, answers with the hostile bytes of its mode.
class THostileServer {
public:
  // Everything the server sends is built here, before a probe starts, so that only the client's
  // memory is measured.
  explicit THostileServer(THostile mode) : mode_(mode), piece_(kPieceBytes, 'x') {
    while (lines_.size() < kPieceBytes) lines_ += "a: b\r\n";
    chunk_ = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    Prepare();
    listenFd_ = yl::bench::ListenOnLoopback(8, port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~THostileServer() {
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int64_t Sent() const { return sent_; }

private:
  bool SendAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
      sent_ += n;
    }
    return true;
  }

  void Prepare() {
    flood_ = &piece_;
    switch (mode_) {
      case THostile::kHeaderFlood: head_ = "HTTP/1.1 200 OK\r\n"; flood_ = &lines_; break;
      case THostile::kErrorUntilClose: head_ = "HTTP/1.1 404 Not Found\r\n\r\n"; break;
      case THostile::kErrorChunked:
        head_ = "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n";
        flood_ = &chunk_;
        break;
      case THostile::kErrorClaimed: head_ = "HTTP/1.1 404 Not Found\r\nContent-Length: 1000000000000000000\r\n\r\n"; break;
      case THostile::kClaimedLength:
        head_ = "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000000\r\n\r\n";
        cap_ = kClaimedBytesSent;
        break;
    }
  }

  void Answer(int fd) {
    if (!SendAll(fd, head_)) return;
    for (int64_t left = cap_; left > 0 && !stop_; left -= static_cast<int64_t>(flood_->size())) {
      if (!SendAll(fd, *flood_)) return;
    }
  }

  void Serve() {
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      // The request head, read into a fixed buffer (no allocation on this thread).
      char buf[4096];
      size_t have = 0;
      while (have < sizeof buf && std::string_view(buf, have).find("\r\n\r\n") == std::string_view::npos) {
        pollfd r{fd, POLLIN, 0};
        if (::poll(&r, 1, kReadTimeoutMs) <= 0) break;
        const ssize_t n = ::recv(fd, buf + have, sizeof buf - have, 0);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
      }
      Answer(fd);
      ::close(fd);
    }
  }

  THostile mode_;
  std::string piece_, lines_, chunk_, head_;
  const std::string* flood_ = nullptr;
  int64_t cap_ = kFloodCap;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int64_t> sent_{0};
  std::thread thread_;
};

struct TFigures {
  double sentMiB = 0, keptMiB = 0, peakMiB = 0;
  std::string outcome;
};
std::map<std::string, TFigures> gFigures;

void Run(benchmark::State& state, THostile mode, const char* name) {
  TFigures figures;
  for (auto _ : state) {
    THostileServer server(mode);
    yl::TIdHTTP http;
    http.SetReadTimeout(kReadTimeoutMs);
    PeakProbe probe;
    int64_t kept = 0;
    {
      yl::TMemoryStream stream;
      try {
        http.FetchToStream(server.Url(), &stream);
        figures.outcome = "returned";
      } catch (const yl::EIdHTTPProtocolException& e) {
        kept = static_cast<int64_t>(e.ErrorBody.size());
        figures.outcome = "status " + std::to_string(e.ErrorCode);
      } catch (const yl::EIdException& e) {
        figures.outcome = e.Message;
      }
      kept += stream.Size();
      figures.peakMiB = probe.AddedMiB();
    }
    http.CloseConnection();
    figures.keptMiB = kept / kMiB;
    figures.sentMiB = server.Sent() / kMiB;
  }
  state.counters["sent_MiB"] = figures.sentMiB;
  state.counters["kept_MiB"] = figures.keptMiB;
  state.counters["peak_MiB"] = figures.peakMiB;
  gFigures[name] = figures;
}

void HeaderFlood(benchmark::State& state) { Run(state, THostile::kHeaderFlood, "endless header lines"); }
void ErrorBodyUntilClose(benchmark::State& state) {
  Run(state, THostile::kErrorUntilClose, "endless 404 body (until close)");
}
void ErrorBodyChunked(benchmark::State& state) { Run(state, THostile::kErrorChunked, "endless 404 body (chunked)"); }
void ErrorBodyClaimed(benchmark::State& state) { Run(state, THostile::kErrorClaimed, "endless 404 body (1e18 length)"); }
void ClaimedLength(benchmark::State& state) { Run(state, THostile::kClaimedLength, "1e18 length, 32 MiB sent"); }

BENCHMARK(HeaderFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ErrorBodyUntilClose)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ErrorBodyChunked)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ErrorBodyClaimed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClaimedLength)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-34s %10s %10s %10s %8s  %s\n", "hostile answer", "sent MiB", "kept MiB", "peak MiB", "goal", "outcome");
  for (const auto& [name, f] : gFigures) {
    const bool met = f.peakMiB <= f.keptMiB + kGoalSlackMiB;
    std::printf("%-34s %10.1f %10.2f %10.2f %8s  %s\n", name.c_str(), f.sentMiB, f.keptMiB, f.peakMiB,
                met ? "met" : "MISSED", f.outcome.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
