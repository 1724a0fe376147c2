// yarrowleaf-cli: a headless companion to the desktop program, built from the same libraries.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/cli/Commands.h"

namespace {

// The status for any misuse of the command line, the same value each command returns for its own
// usage errors.
constexpr int kUsageStatus = 64;

void PrintUsage() {
  std::fputs(
      "usage: yarrowleaf-cli [--timeout SECONDS] COMMAND [ARGS]\n"
      "  match [-g] PATTERN [FILE]  every non-overlapping match: OFFSET<TAB>LENGTH<TAB>TEXT\n"
      "                             (-g: each group's text follows, tab-separated)\n"
      "                             exit 1 when nothing matches, 2 for a bad pattern,\n"
      "                             3 when the search stops with an error (the matches before it are printed)\n"
      "  parse [FILE]               the listing records of a catalogue page as TSV:\n"
      "                             row number, category, title, word count, author, update time, book ID\n"
      "  fetch [-v] URL             one GET; the body to stdout byte for byte (-v: the exchange on stderr)\n"
      "                             exit 2 for an unusable address, 3 for an HTTP error status,\n"
      "                             4 for a network or protocol failure (a body cut short included)\n"
      "  search [--host H:P] [--new] N\n"
      "                             the catalogue search of N pages: grid rows as TSV, then the book IDs\n"
      "                             (--new: only books new or grown since the last search, with a column\n"
      "                             \"新\" or \"+WORDS\"; the search is remembered in $XDG_DATA_HOME/yarrowleaf)\n"
      "  download [--host H:P] ID TXT|CHM|EPUB\n"
      "                             downloads one book into the form's folder of the working folder\n"
      "                             exit 0 only when this download saved the book; 1 when it could\n"
      "                             not be saved, 4 for a failed download, 5 for a book too small\n"
      "                             to keep (an earlier file of the name then stays as it was)\n"
      "FILE defaults to standard input.\n"
      "--timeout SECONDS (fetch, search, download): fail when no byte arrives for that long, or a\n"
      "connect takes longer; 0 means no limit. Default: 60 s idle, 30 s connect.\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised only as the first argument: no arguments at all prints the usage with
  // status 64, while -h or --help prints it with status 0.
  if (argc < 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
    PrintUsage();
    return argc < 2 ? kUsageStatus : 0;
  }
  // The program name is left out; everything after it, options included, goes into all.
  yl::cli::Args all(argv + 1, argv + argc);
  // The timeout option is taken out wherever it stands, even after the command name, before any
  // command runs, so NetworkLimits and NetworkServices already hold the new limits; a bad value,
  // or nothing left once the option is removed, prints the usage.
  if (!yl::cli::TakeTimeoutOption(all) || all.empty()) {
    PrintUsage();
    return kUsageStatus;
  }
  // The first remaining word picks the command, and only the words after it are passed to that
  // command.
  const std::string command = all[0];
  const yl::cli::Args args(all.begin() + 1, all.end());
  // A std::exception escaping any command prints its text and ends with status 1, whatever status
  // codes that command defines for itself.
  try {
    if (command == "match") return yl::cli::MatchCommand(args);
    if (command == "parse") return yl::cli::ParseCommand(args);
    if (command == "fetch") return yl::cli::FetchCommand(args);
    if (command == "search") return yl::cli::SearchCommand(args);
    if (command == "download") return yl::cli::DownloadCommand(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  // Reached only when no command name matched, since each matched command returns its own status.
  std::fprintf(stderr, "unknown command: %s\n", command.c_str());
  PrintUsage();
  return kUsageStatus;
}
