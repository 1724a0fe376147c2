/*
 * Turns the command-line words into a TSiteOptions, starting from the defaults and walking the
 * words left to right. Each option comes either as "--name=value" in one word or as "--name"
 * followed by the next word, and a later repeat of an option overrides an earlier one. Numeric
 * values go through ParseNumber with a per-option upper bound. Fault names are looked up in
 * kFaultNames, the same table FaultModeName reads. After all words are consumed, a last check
 * keeps the two ports apart.
 */
#include "tools/site/SiteOptions.h"

#include <charconv>
#include <limits>

#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

// The largest TCP port; 0 passes the same check and means any free port.
constexpr int kMaxPort = 65535;

struct TFaultName {
  const char* Name;
  TFaultMode Mode;
};
// Maps each --fault word to its mode, one entry per mode, so parsing and FaultModeName stay in
// step.
constexpr TFaultName kFaultNames[] = {
    {"none", TFaultMode::fmNone},         {"slow", TFaultMode::fmSlow},   {"close-early", TFaultMode::fmCloseEarly},
    {"redirect", TFaultMode::fmRedirect}, {"error", TFaultMode::fmError}, {"stall", TFaultMode::fmStall},
};

// Decimal digits only: no sign, no spaces, within [0, max].
uint64_t ParseNumber(const std::string& option, const std::string& text, uint64_t max) {
  // from_chars on an unsigned type rejects a leading '+', '-' or space, and a value past 64 bits
  // gives an error code; leading zeros are fine, so "080" reads as 80.
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // ptr != end rejects trailing text such as "12x", and the explicit empty test covers "--books=".
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value > max)
    throw ESiteError("invalid value '" + text + "' for " + option + " (expected 0 to " + std::to_string(max) + ")");
  return value;
}

}  // namespace

const char* FaultModeName(TFaultMode mode) {
  // Returns the first name whose mode matches; a value not in the table gives "?".
  for (const TFaultName& f : kFaultNames)
    if (f.Mode == mode) return f.Name;
  return "?";
}

TSiteOptions ParseSiteOptions(const std::vector<std::string>& args) {
  TSiteOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    // Help is noted wherever it appears and parsing goes on, so a bad word later still throws
    // before help is shown.
    const bool isHelp = name == "--help" || name == "-h";
    if (isHelp) {
      o.Help = true;
      continue;
    }
    const size_t eq = name.find('=');
    // Splits at the first '=', so "--fault-host=a=b" gives the value "a=b"; "--seed=" gives an
    // empty value that ParseNumber rejects.
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else {
      if (name.rfind("--", 0) != 0) throw ESiteError("unexpected argument '" + name + "'");
      // The next word is taken as the value even when it starts with "--", so "--books --seed"
      // fails as a bad number for --books.
      if (i + 1 >= args.size()) throw ESiteError("option " + name + " needs a value");
      value = args[++i];
    }
    if (name == "--catalogue-port") {
      o.CataloguePort = static_cast<int>(ParseNumber(name, value, kMaxPort));
    } else if (name == "--download-port") {
      o.DownloadPort = static_cast<int>(ParseNumber(name, value, kMaxPort));
    } else if (name == "--books") {
      o.Books = static_cast<int>(ParseNumber(name, value, kMaxBooks));
    } else if (name == "--seed") {
      // The whole 64-bit range is accepted, 0 included.
      o.Seed = ParseNumber(name, value, std::numeric_limits<uint64_t>::max());
    } else if (name == "--day") {
      o.Day = static_cast<int>(ParseNumber(name, value, kMaxDay));
    } else if (name == "--fault") {
      bool known = false;
      for (const TFaultName& f : kFaultNames)
        if (value == f.Name) o.Fault = f.Mode, known = true;
      if (!known)
        throw ESiteError("unknown fault mode '" + value + "' (none, slow, close-early, redirect, error, stall)");
    } else if (name == "--fault-host") {
      if (value == "both") o.FaultHost = TFaultHost::fhBoth;
      else if (value == "catalogue") o.FaultHost = TFaultHost::fhCatalogue;
      else if (value == "download") o.FaultHost = TFaultHost::fhDownload;
      else throw ESiteError("unknown fault host '" + value + "' (both, catalogue, download)");
    } else {
      throw ESiteError("unknown option '" + name + "'");
    }
  }
  // Two zeros pass because each then picks its own free port; "--catalogue-port 9000
  // --download-port 9000" throws.
  if (o.CataloguePort != 0 && o.CataloguePort == o.DownloadPort)
    throw ESiteError("the catalogue and the download host need different ports");
  return o;
}

std::string SiteUsage() {
  return "Usage: yarrowleaf-site [options]\n"
         "The bundled catalogue site and download host, serving on 127.0.0.1 only.\n"
         "\n"
         "  --catalogue-port P  catalogue port (default 8361; 0 picks a free port)\n"
         "  --download-port P   download-host port (default 8362; 0 picks a free port)\n"
         "  --books N           books in the catalogue on day 0, 0 to 9999 (default 500, 50 per page)\n"
         "  --seed S            seed of the generated books (default 1); same seed, same site\n"
         "  --day N             how many days the catalogue has lived, 0 to 3650 (default 0): each\n"
         "                      day after day 0 adds a few books and lets a few others grow by some\n"
         "                      chapters; same seed and day, same site\n"
         "  --fault MODE        misbehave on every answer that would be 200:\n"
         "                        none         answer normally (default)\n"
         "                        slow         the body trickles in over about two seconds\n"
         "                        close-early  the connection closes after half the announced body\n"
         "                        redirect     302 to the same path under /moved (served normally)\n"
         "                        error        500 Internal Server Error\n"
         "                        stall        never answer (until the site stops)\n"
         "  --fault-host HOST   where faults apply: both (default), catalogue or download\n"
         "  --help              this text\n"
         "\n"
         "Catalogue:  GET /book/bookstore.aspx?...&PageIndex=N&...  (listing page N, UTF-8 HTML;\n"
         "            odd pages are sent chunked, even pages with Content-Length; a Set-Cookie\n"
         "            comes with every answer to a request without the site's cookie)\n"
         "Downloads:  GET /pda/ID.txt (chunked), /chm/ID.chm, /epub/ID.epub (Content-Length)\n"
         "\n"
         "Once both ports listen, the first line on standard output is\n"
         "  catalogue 127.0.0.1:PORT download 127.0.0.1:PORT\n"
         "Each request is logged as one line on standard error. SIGINT or SIGTERM stops the site;\n"
         "the exit status is then 0 (1 when a port cannot be bound, 2 for bad options).\n";
}

}  // namespace yl::site
