// The text commands: match (the engine over a file) and parse (a catalogue page into records).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/ListingParser.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "regex/Regex.h"
#include "tools/cli/Commands.h"

namespace yl::cli {
namespace {

constexpr int kNoMatchStatus = 1;
constexpr int kBadPatternStatus = 2;
constexpr int kSearchFailedStatus = 3;  // a run-time error of the engine (a limit of the search)
constexpr int32_t kFirstSearchError = 1000;  // engine error numbers below it are compile errors
constexpr int kUsageStatus = 64;
// The highest group number -g looks at; groups above it are never printed.
constexpr int kMaxGroup = 14;

void WriteLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

// An empty path or "-" reads all of standard input; a file is read in binary so its bytes reach
// the engine unchanged, and one that cannot be opened throws.
std::string ReadInput(const std::string& path) {
  if (path.empty() || path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception(Format("cannot read %s", path.c_str()));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Backslash escapes keep a field on one line and free of tabs, and doubling the backslash keeps
// the escaping reversible: a tab becomes the two characters \t, a backslash becomes \\.
std::string EscapeField(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

int MatchCommand(const Args& args) {
  bool groups = false;
  std::vector<std::string> rest;
  for (const auto& a : args) {
    // -g counts only before the first other argument; after it, "-g" is taken as the pattern or
    // the file.
    if (a == "-g" && rest.empty()) {
      groups = true;
    } else {
      rest.push_back(a);
    }
  }
  if (rest.empty() || rest.size() > 2) {
    std::fputs("usage: yarrowleaf-cli match [-g] PATTERN [FILE]\n", stderr);
    return kUsageStatus;
  }
  const std::string subject = ReadInput(rest.size() == 2 ? rest[1] : std::string());

  TRegex regex;
  regex.SetExpression(rest[0]);
  int found = 0;
  try {
    if (regex.Exec(subject)) {
      do {
        ++found;
        std::string line = Format("%d\t%d\t", regex.MatchPos(0) - 1, regex.MatchLen(0));
        line += EscapeField(regex.MatchText(0));
        if (groups) {
          // Groups 1 up to the last one that took part; the ones between that did not are empty fields.
          int last = kMaxGroup;
          while (last > 0 && regex.MatchPos(last) < 0) --last;
          for (int g = 1; g <= last; ++g) line += "\t" + EscapeField(regex.MatchText(g));
        }
        WriteLine(line);
      } while (regex.ExecNext());
    }
  } catch (const ERegex& e) {
    // Flushed first so the matches already printed reach standard output before the error text
    // appears.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    // The engine's error number picks the status: below kFirstSearchError the pattern failed to
    // compile (2), otherwise the search itself stopped (3).
    return e.ErrorNumber < kFirstSearchError ? kBadPatternStatus : kSearchFailedStatus;
  }
  return found > 0 ? 0 : kNoMatchStatus;
}

int ParseCommand(const Args& args) {
  if (args.size() > 1) {
    std::fputs("usage: yarrowleaf-cli parse [FILE]\n", stderr);
    return kUsageStatus;
  }
  const std::string page = ReadInput(args.empty() ? std::string() : args[0]);
  TRegex rows;
  rows.SetExpression(kListingRowPattern);
  // Rows that ParseListingRow rejects are skipped without a message, and the status is 0 even when
  // the page yields no record.
  if (rows.Exec(page)) {
    do {
      if (const auto r = ParseListingRow(rows.MatchText(0))) {
        std::string line;
        for (const std::string* field :
             {&r->RowNumber, &r->Category, &r->Title, &r->WordCount, &r->Author, &r->UpdateTime, &r->BookId}) {
          // A tab goes before every field except the first, RowNumber, giving seven columns in the
          // order the usage text lists.
          if (field != &r->RowNumber) line += '\t';
          line += EscapeField(*field);
        }
        WriteLine(line);
      }
    } while (rows.ExecNext());
  }
  return 0;
}

}  // namespace yl::cli
