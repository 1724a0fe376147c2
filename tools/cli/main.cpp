// yarrowleaf-cli: a headless companion to the desktop program, built from the same libraries.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/cli/Commands.h"

namespace {

constexpr int kUsageStatus = 64;

void PrintUsage() {
  std::fputs(
      "usage: yarrowleaf-cli COMMAND [ARGS]\n"
      "  match [-g] PATTERN [FILE]  every non-overlapping match: OFFSET<TAB>LENGTH<TAB>TEXT\n"
      "                             (-g: each group's text follows, tab-separated)\n"
      "                             exit 1 when nothing matches, 2 for a bad pattern,\n"
      "                             3 when the search stops with an error (the matches before it are printed)\n"
      "  parse [FILE]               the listing records of a catalogue page as TSV:\n"
      "                             row number, category, title, word count, author, update time, book ID\n"
      "  fetch [-v] URL             one GET; the body to stdout byte for byte (-v: the exchange on stderr)\n"
      "                             exit 2 for an unusable address, 3 for an HTTP error status,\n"
      "                             4 for a network failure\n"
      "  search [--host H:P] N      the catalogue search of N pages: grid rows as TSV, then the book IDs\n"
      "  download [--host H:P] ID TXT|CHM|EPUB\n"
      "                             downloads one book into the form's folder of the working folder\n"
      "FILE defaults to standard input.\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0) {
    PrintUsage();
    return argc < 2 ? kUsageStatus : 0;
  }
  const std::string command = argv[1];
  const yl::cli::Args args(argv + 2, argv + argc);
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
  std::fprintf(stderr, "unknown command: %s\n", command.c_str());
  PrintUsage();
  return kUsageStatus;
}
