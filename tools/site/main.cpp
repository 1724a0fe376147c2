// yarrowleaf-site: the bundled catalogue site and download host (see --help).
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/site/SiteError.h"
#include "tools/site/SiteServer.h"

namespace {
// These are the exit statuses the usage text lists.
constexpr int kExitBindFailed = 1;
constexpr int kExitBadOptions = 2;
}  // namespace

int main(int argc, char** argv) {
  using namespace yl::site;
  TSiteOptions options;
  try {
    // argv[0], the program name, is skipped.
    options = ParseSiteOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ESiteError& e) {
    std::fprintf(stderr, "yarrowleaf-site: %s\nTry 'yarrowleaf-site --help'.\n", e.Message.c_str());
    return kExitBadOptions;
  }
  if (options.Help) {
    std::fputs(SiteUsage().c_str(), stdout);
    return 0;
  }

  // The signals are taken by sigwait below; blocked before any server thread exists, so that no
  // other thread receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads created later inherit this mask, so only sigwait in this thread takes the signals.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  TSiteServer site(options);
  site.OnLog = [](TSiteServer*, const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  try {
    site.Start();
  } catch (const ESiteError& e) {
    std::fprintf(stderr, "yarrowleaf-site: %s\n", e.Message.c_str());
    return kExitBindFailed;
  }
  // Printed only after Start returns with both servers running, and flushed so a reader on a pipe
  // sees it at once.
  std::printf("catalogue 127.0.0.1:%d download 127.0.0.1:%d\n", site.CataloguePort(), site.DownloadPort());
  std::fflush(stdout);
  std::fprintf(stderr, "yarrowleaf-site: %zu books (seed %llu, day %d), fault %s\n", site.Catalogue().Books().size(),
               static_cast<unsigned long long>(options.Seed), options.Day, FaultModeName(options.Fault));

  int received = 0;
  // Blocks the main thread until SIGINT or SIGTERM arrives.
  sigwait(&stopSignals, &received);
  std::fprintf(stderr, "yarrowleaf-site: stopping on signal %d\n", received);
  // The destructor calls Stop again, which then finds nothing left to join.
  site.Stop();
  return 0;
}
