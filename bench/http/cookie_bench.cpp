// Storing cookies: N "Set-cookie" values handed to a fresh cookie manager, against libcurl's
// cookie engine fed the same values (CURLOPT_COOKIELIST) in the same run. Two shapes:
//   OneHost    N names from one host (the store keeps the newest 50 of the domain);
//   ManyHosts  one cookie from each of N hosts (the store keeps the newest 3,000).
// The fitted complexity of ours is printed with the table; the time per cookie should stay flat
// from 1,000 to 40,000 cookies. A summary gives the ratios (ours / libcurl) per N.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "http/IdCookieManager.h"

namespace {

constexpr int kLargest = 40000;

std::vector<std::string> Values(int count, bool manyHosts) {
  std::vector<std::string> values;
  values.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string host = manyHosts ? "h" + std::to_string(i) + ".example.cn" : "www.example.cn";
    values.push_back("n" + std::to_string(i) + "=value" + std::to_string(i) + "; path=/; domain=" + host);
  }
  return values;
}

std::string HostOf(const std::string& value) { return value.substr(value.rfind('=') + 1); }

void StoreOurs(benchmark::State& state, bool manyHosts) {
  const std::vector<std::string> values = Values(static_cast<int>(state.range(0)), manyHosts);
  std::vector<std::string> hosts;
  for (const std::string& v : values) hosts.push_back(HostOf(v));
  for (auto _ : state) {
    yl::TIdCookieManager manager;
    for (size_t i = 0; i < values.size(); ++i) manager.AddSetCookie(values[i], hosts[i]);
    benchmark::DoNotOptimize(manager.CookieCollection().Count());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// libcurl refuses more than 50 "Set-Cookie:" lines per transfer, so its engine is fed the same
// cookies in its own file format (domain, subdomains, path, secure, expiry, name, value): the
// store without the header parsing.
void StoreCurl(benchmark::State& state, bool manyHosts) {
  std::vector<std::string> lines;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const std::string host = manyHosts ? "h" + std::to_string(i) + ".example.cn" : "www.example.cn";
    lines.push_back(host + "\tFALSE\t/\tFALSE\t0\tn" + std::to_string(i) + "\tvalue" + std::to_string(i));
  }
  int64_t stored = 0;
  for (auto _ : state) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine on, nothing loaded
    for (const std::string& line : lines) curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
    state.PauseTiming();
    curl_slist* list = nullptr;
    curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &list);
    stored = 0;
    for (curl_slist* item = list; item; item = item->next) ++stored;
    curl_slist_free_all(list);
    state.ResumeTiming();
    curl_easy_cleanup(easy);
  }
  state.counters["stored"] = static_cast<double>(stored);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void OneHost_Ours(benchmark::State& state) { StoreOurs(state, false); }
void OneHost_Curl(benchmark::State& state) { StoreCurl(state, false); }
void ManyHosts_Ours(benchmark::State& state) { StoreOurs(state, true); }
void ManyHosts_Curl(benchmark::State& state) { StoreCurl(state, true); }

BENCHMARK(OneHost_Ours)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(kLargest)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OneHost_Curl)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyHosts_Ours)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(kLargest)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ManyHosts_Curl)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

// Records each run's real time per iteration, for the ratios printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const char* shape : {"OneHost", "ManyHosts"}) {
    for (int n : {1000, 4000, 16000, kLargest}) {
      const std::string suffix = "/" + std::to_string(n);
      const auto ours = reporter.seconds.find(std::string(shape) + "_Ours" + suffix);
      const auto curl = reporter.seconds.find(std::string(shape) + "_Curl" + suffix);
      if (ours == reporter.seconds.end() || curl == reporter.seconds.end()) continue;
      std::printf("%-9s %6d cookies: ours %8.2f us/cookie, libcurl %8.2f us/cookie, time ratio %.3f\n", shape, n,
                  ours->second * 1e6 / n, curl->second * 1e6 / n, ours->second / curl->second);
    }
  }
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
