// The exchange against libcurl, both talking to the same loopback server in one run:
//   Download256MiB  a 256 MiB body into memory (FetchToStream into a memory stream; libcurl into a
//                   buffer grown with realloc): MB/s and the peak memory the download added;
//   KeepAlive1KiB   10,000 sequential GETs of a 1 KiB body over one kept-alive connection
//                   (libcurl with one reused easy handle): requests per second.
// A summary with the ratios (ours / libcurl) of the medians follows the benchmark table.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/http/BenchSupport.h"
#include "http/IdHTTP.h"

namespace {

using yl::bench::PeakProbe;

// 256 MiB is 268,435,456 bytes; the server sends it as 256 slices of the 1 MiB pattern.
constexpr int64_t kBigBody = int64_t{256} << 20;
constexpr int64_t kSmallBody = 1024;
constexpr int kKeepAliveRequests = 10000;
// Both bodies are cut from this pattern, so kSmallBody and each chunk of the big body must fit in
// it.
constexpr size_t kPatternBytes = size_t{1} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

// --- the loopback server: one thread per connection, keep-alive, fixed answers by path ---

class TBenchServer {
public:
  // The pattern and the listening socket are ready before the acceptor thread starts, so Accept
  // and Url never see an unset descriptor or port.
  TBenchServer() : pattern_(kPatternBytes) {
    for (size_t i = 0; i < pattern_.size(); ++i) pattern_[i] = static_cast<char>('a' + i % 26);
    listenFd_ = yl::bench::ListenOnLoopback(64, port_);
    acceptor_ = std::thread([this] { Accept(); });
  }
  // stop_ is set first; every loop polls with a 50 ms timeout, so the threads notice it within
  // about that long. The acceptor is joined before the connection threads because it is the only
  // thread that appends to connections_.
  ~TBenchServer() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
  // Each accepted connection gets its own thread. TCP_NODELAY keeps small answers from waiting on
  // Nagle's algorithm, which would hold back the 10,000 kept-alive replies.
  void Accept() {
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }
  // Loops over partial sends. MSG_NOSIGNAL turns a write to a closed peer into an error return
  // instead of SIGPIPE ending the process.
  bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
      const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  // Bytes are gathered until a blank line ends a request head. Bytes after it stay in pending for
  // the next request on the same connection. Request bodies are not read.
  void Serve(int fd) {
    std::string pending;
    char buf[8192];
    while (!stop_) {
      size_t end;
      while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // A timeout with stop_ set leaves the inner loop with end still npos, and the check below
        // then ends the connection.
        if (::poll(&p, 1, 50) == 0) {
          if (stop_) break;
          continue;
        }
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
          ::close(fd);
          return;
        }
        pending.append(buf, static_cast<size_t>(n));
      }
      if (end == std::string::npos) break;
      // Only a request line starting "GET /big " gets the 256 MiB body; any other path, such as
      // /small, gets 1 KiB.
      const bool big = pending.compare(0, 9, "GET /big ") == 0;
      // Drops the head together with the 4 bytes of the blank line.
      pending.erase(0, end + 4);
      const int64_t length = big ? kBigBody : kSmallBody;
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                               std::to_string(length) + "\r\n\r\n";
      // The small answer goes out as one buffer, head and body together, in a single SendAll.
      if (!big) {
        std::string answer = head + std::string(pattern_.data(), kSmallBody);
        if (!SendAll(fd, answer.data(), answer.size())) break;
        continue;
      }
      if (!SendAll(fd, head.data(), head.size())) break;
      for (int64_t left = length; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(left, kPatternBytes));
        if (!SendAll(fd, pattern_.data(), n)) break;
        left -= static_cast<int64_t>(n);
      }
    }
    ::close(fd);
  }

  std::vector<char> pattern_;
  int listenFd_ = -1;
  int port_ = 0;
  // Atomic because the main thread writes it while the acceptor and connection threads read it.
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

// Set by main before the benchmarks run; the benchmark functions build their URLs from it.
TBenchServer* gServer = nullptr;

// Holds the download peaks for the summary. Each repetition overwrites its key, so the summary
// shows the last repetition's peak.
std::map<std::string, double> gFigures;

// --- libcurl ---

struct CurlBuffer {
  char* data = nullptr;
  size_t size = 0;
};

// libcurl write callback that appends each piece with realloc; the first call reallocs a null
// pointer. Returning 0 on allocation failure makes libcurl end the transfer with a write error.
size_t CurlGrow(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* buffer = static_cast<CurlBuffer*>(user);
  const size_t n = size * nmemb;
  char* grown = static_cast<char*>(std::realloc(buffer->data, buffer->size + n));
  if (!grown) return 0;
  buffer->data = grown;
  std::memcpy(buffer->data + buffer->size, ptr, n);
  buffer->size += n;
  return n;
}

CURL* NewCurl(const std::string& url, CurlBuffer* buffer) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlGrow);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, buffer);
  // Keeps libcurl from using signals, which matters with the server's threads in the same process.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  return curl;
}

// --- benchmarks ---

void Download256MiB_Ours(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    // Built before the probe, so the client's own construction sits inside the baseline RSS.
    yl::TIdHTTP http;
    PeakProbe probe;
    {
      yl::TMemoryStream stream;
      http.FetchToStream(gServer->Url("/big"), &stream);
      if (stream.Size() != kBigBody) state.SkipWithError("short body");
      peak = std::max(peak, probe.AddedMiB());
    }
  }
  state.SetBytesProcessed(state.iterations() * kBigBody);
  state.counters["peak_MiB"] = peak;
  gFigures["ours_peak"] = peak;
}

void Download256MiB_Curl(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    // The probe resets the high-water mark and notes the current RSS; the buffer is freed only
    // after the peak is read.
    PeakProbe probe;
    CurlBuffer buffer;
    CURL* curl = NewCurl(gServer->Url("/big"), &buffer);
    if (curl_easy_perform(curl) != CURLE_OK || buffer.size != static_cast<size_t>(kBigBody)) {
      state.SkipWithError("curl failed");
    }
    peak = std::max(peak, probe.AddedMiB());
    curl_easy_cleanup(curl);
    std::free(buffer.data);
  }
  state.SetBytesProcessed(state.iterations() * kBigBody);
  state.counters["peak_MiB"] = peak;
  gFigures["curl_peak"] = peak;
}

void KeepAlive1KiB_Ours(benchmark::State& state) {
  // One client and one stream serve every request, so the connection can stay alive between them.
  yl::TIdHTTP http;
  yl::TMemoryStream stream;
  const std::string url = gServer->Url("/small");
  int connects = 0;
  // Exactly one hsConnected over all requests shows that the connection was reused throughout.
  http.OnStatus = [&](yl::TIdComponent*, yl::TIdStatus status, const std::string&) {
    connects += status == yl::hsConnected;
  };
  for (auto _ : state) {
    for (int i = 0; i < kKeepAliveRequests; ++i) {
      // Rewinding lets each 1 KiB body overwrite the last instead of growing the stream.
      stream.SetPosition(0);
      http.FetchToStream(url, &stream);
      if (stream.Size() != kSmallBody) state.SkipWithError("short body");
    }
  }
  if (connects != 1) state.SkipWithError("connection not reused");
  state.SetItemsProcessed(state.iterations() * kKeepAliveRequests);
}

void KeepAlive1KiB_Curl(benchmark::State& state) {
  CurlBuffer buffer;
  CURL* curl = NewCurl(gServer->Url("/small"), &buffer);
  for (auto _ : state) {
    for (int i = 0; i < kKeepAliveRequests; ++i) {
      // Reusing the allocation while counting from zero, so each body's size is checked on its
      // own.
      buffer.size = 0;
      if (curl_easy_perform(curl) != CURLE_OK || buffer.size != static_cast<size_t>(kSmallBody)) {
        state.SkipWithError("curl failed");
      }
    }
  }
  long connects = 0;
  curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
  curl_easy_cleanup(curl);
  std::free(buffer.data);
  state.SetItemsProcessed(state.iterations() * kKeepAliveRequests);
}

// The machine is shared, so single runs swing widely: each figure is the median of several.
constexpr int kDownloadRepetitions = 5;
constexpr int kKeepAliveRepetitions = 7;
// One iteration per repetition, reported as aggregates. Real time is used because the work happens
// on the server threads and in waits on the socket, which the caller's CPU time would miss.
BENCHMARK(Download256MiB_Ours)->Iterations(1)->Repetitions(kDownloadRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Download256MiB_Curl)->Iterations(1)->Repetitions(kDownloadRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeepAlive1KiB_Ours)->Iterations(1)->Repetitions(kKeepAliveRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeepAlive1KiB_Curl)->Iterations(1)->Repetitions(kKeepAliveRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Records each benchmark's median real time per iteration, for the ratios printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  // Only the median aggregates are kept. GetAdjustedRealTime is in the benchmark's unit,
  // milliseconds, so dividing by 1e3 gives seconds.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  // Runs through every benchmark; its destructor joins the server threads when main returns.
  TBenchServer server;
  gServer = &server;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // Looks names up by prefix because aggregate names carry repetition and "_median" suffixes. It
  // yields 0 when a benchmark was filtered out, which skips that summary line.
  auto time = [&](const char* prefix) {
    for (const auto& [name, s] : reporter.seconds)
      if (name.rfind(prefix, 0) == 0) return s;
    return 0.0;
  };
  const double oursDl = time("Download256MiB_Ours"), curlDl = time("Download256MiB_Curl");
  const double oursKa = time("KeepAlive1KiB_Ours"), curlKa = time("KeepAlive1KiB_Curl");
  if (oursDl > 0 && curlDl > 0) {
    // 256 MiB divided by the median seconds; for example 0.5 s gives 512 MiB/s.
    const double oursMBs = kBigBody / kMiB / oursDl, curlMBs = kBigBody / kMiB / curlDl;
    std::printf("\n256 MiB download: ours %.0f MiB/s, libcurl %.0f MiB/s, ratio %.2f\n", oursMBs, curlMBs,
                oursMBs / curlMBs);
    // Peak as a share of the 256 MiB body; for example 2.0 MiB gives 0.8%.
    std::printf("peak memory added: ours %.1f MiB (%.1f%% of the body), libcurl %.1f MiB (%.1f%%)\n",
                gFigures["ours_peak"], 100.0 * gFigures["ours_peak"] / 256.0, gFigures["curl_peak"],
                100.0 * gFigures["curl_peak"] / 256.0);
  }
  if (oursKa > 0 && curlKa > 0) {
    // One iteration is 10,000 requests, so a median of 0.25 s gives 40,000 req/s.
    const double oursRps = kKeepAliveRequests / oursKa, curlRps = kKeepAliveRequests / curlKa;
    std::printf("10,000 kept-alive 1 KiB GETs: ours %.0f req/s, libcurl %.0f req/s, ratio %.2f\n", oursRps,
                curlRps, oursRps / curlRps);
  }
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
