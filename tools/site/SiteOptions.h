#pragma once
// Command-line options of yarrowleaf-site.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/site/BookCatalogue.h"

namespace yl::site {

constexpr int kDefaultCataloguePort = 8361;
constexpr int kDefaultDownloadPort = 8362;

enum class TFaultMode { fmNone, fmSlow, fmCloseEarly, fmRedirect, fmError, fmStall };
enum class TFaultHost { fhBoth, fhCatalogue, fhDownload };

struct TSiteOptions {
  int CataloguePort = kDefaultCataloguePort;  // 0: any free port
  int DownloadPort = kDefaultDownloadPort;
  int Books = kDefaultBooks;
  uint64_t Seed = kDefaultSeed;
  int Day = 0;
  TFaultMode Fault = TFaultMode::fmNone;
  TFaultHost FaultHost = TFaultHost::fhBoth;
  bool Help = false;
};

// Accepts "--name value" and "--name=value". Throws ESiteError with a message for the user.
TSiteOptions ParseSiteOptions(const std::vector<std::string>& args);

std::string SiteUsage();

const char* FaultModeName(TFaultMode mode);

}  // namespace yl::site
