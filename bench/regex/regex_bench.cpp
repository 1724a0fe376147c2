// Compares our engine with PCRE2 (interpreter and JIT) and std::regex on the program's own work:
//   (a) every row-pattern match over a generated ~9 MB catalogue page;
//   (b) per listing row, a fresh token-pattern object and all its matches;
//   (b') the token pattern compiled once and reused for every row;
// then hostile pages at n and 4n bytes (time growth for 4x the input: linear is 4), and the peak
// memory of searching a 50 MB page the way the search command does.
// All engines must agree on the counts; speeds are MB/s of input, ratios are relative to ours.
//
//   regex_bench            everything
//   regex_bench app        (a), (b), (b') only
//   regex_bench hostile    the hostile pages only
//   regex_bench memory     the memory measurement only
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ListingParser.h"
#include "regex/Regex.h"

namespace {

// Each generated page has this many book rows, plus one advertising row after every 50th; Measure
// and TimeWalk keep the best of kRuns timings.
constexpr int kRows = 10000;
constexpr int kRuns = 3;

// Attribute text inside a tag: it adds bytes to scan without adding tokens.
const std::string kSummary =
    "A young man leaves his village in the hills, finds an old sword in a river bed and learns that the "
    "sword remembers every hand that ever held it; what follows is a long journey across seven kingdoms, "
    "three wars and one very patient teacher who speaks only in riddles and always asks for tea first.";

// A catalogue page like the site's: header rows, 25- and 27-token book rows, advertising rows.
std::string MakePage() {
  // A fixed seed gives the same page on every run, so match counts can be compared between runs,
  // and the copies joined in MeasurePageSearch are identical.
  std::mt19937 rng(12345);
  const char* cats[] = {"玄幻", "仙侠", "都市", "科幻", "历史", "游戏"};
  const char* subs[] = {"东方玄幻", "古典仙侠", "都市生活", "星际文明", "架空历史", ""};
  std::string page = "<html><head><meta charset=\"utf-8\"><title>书库</title></head><body>\n<table class=\"list\">\n";
  page += "<tr><th>序号</th><th>类别</th><th>书名</th><th>字数</th><th>作者</th><th>更新时间</th></tr>\n";
  for (int i = 1; i <= kRows; ++i) {
    const int id = 100000 + static_cast<int>(rng() % 9000000);
    const bool marked = rng() % 3 == 0;
    // Row numbers cycle 1 to 50, so the first cell is always one or two digits, inside the {1,4}
    // digit range the row patterns start on.
    const int no = (i - 1) % 50 + 1;
    char time[32];
    // The time ends in ":MM" followed by "</td>", which is the ":\d\d<" the row patterns stop at.
    std::snprintf(time, sizeof time, "09-12-%02u %02u:%02u", static_cast<unsigned>(1 + rng() % 28),
                  static_cast<unsigned>(rng() % 24), static_cast<unsigned>(rng() % 60));
    page += "<tr><td class=\"no\">" + std::to_string(no) + "</td><td class=\"cat\">[<a href=\"/Channel/" +
            std::to_string(rng() % 90) + ".aspx\">" + cats[rng() % 6] + "</a>/<a href=\"/Channel/" +
            std::to_string(rng() % 90) + ".aspx\">" + subs[rng() % 6] +
            "</a>]</td><td class=\"title\" data-summary=\"" + kSummary + "\"><b><a href=\"/Book/" + std::to_string(id) +
            ".aspx\" target=\"_blank\">书名 " + std::to_string(i) +
            " of a long and winding road through the mountains of the east</a></b><br> <a href=\"/Chapters/" +
            std::to_string(id) + ".aspx\" target=\"_blank\">第" + std::to_string(rng() % 2000) +
            "章 the chapter where everything happens at last, and then some more happens after it</a>" +
            (marked ? "<em class=\"vip\">VIP</em>" : "") + "</td><td class=\"words\">" +
            std::to_string(rng() % 9000000) + "</td><td class=\"author\"><a href=\"/Author/" +
            std::to_string(rng() % 1000) + ".aspx\">作者 " + std::to_string(rng() % 500) +
            "</a></td><td class=\"time\">" + time + "</td></tr>\n";
    if (i % 50 == 0) {
      // The advertising row also has a digits-only first cell (99) and a time "12:00" followed by
      // "<", so the row patterns match it as well as the book rows.
      page += "<tr><td class=\"no\">99</td><td colspan=\"5\"><a href=\"/Promo/1.aspx\">限时免费</a> 截止 12:00</td></tr>\n";
    }
  }
  page += "</table>\n</body></html>\n";
  return page;
}

struct Result {
  size_t matches = 0;
  // Counting only matches would miss two engines that find the same number of matches with
  // different lengths.
  size_t bytes = 0;  // total length of the matched texts, to be sure every engine did the same work
};

// ---- our engine ----
Result OursRows(const std::string& page, std::vector<std::string>* rows) {
  Result r;
  yl::TRegex re;
  re.SetExpression(yl::kListingRowPattern);
  if (re.Exec(page)) {
    do {
      std::string m = re.MatchText(0);
      ++r.matches;
      r.bytes += m.size();
      if (rows) rows->push_back(std::move(m));
    } while (re.ExecNext());
  }
  return r;
}

Result OursTokens(const std::vector<std::string>& rows) {
  Result r;
  for (const auto& row : rows) {
    // The pattern is set inside the loop, so each row pays for a new object and its compile;
    // OursTokensReused moves this out of the loop.
    yl::TRegex re;
    re.SetExpression(yl::kListingTokenPattern);
    if (re.Exec(row)) {
      do {
        std::string m = re.MatchText(0);
        ++r.matches;
        r.bytes += m.size();
      } while (re.ExecNext());
    }
  }
  return r;
}

Result OursTokensReused(const std::vector<std::string>& rows) {
  Result r;
  yl::TRegex re;
  re.SetExpression(yl::kListingTokenPattern);
  for (const auto& row : rows) {
    if (re.Exec(row)) {
      do {
        std::string m = re.MatchText(0);
        ++r.matches;
        r.bytes += m.size();
      } while (re.ExecNext());
    }
  }
  return r;
}

// ---- PCRE2 ----
const char* kPcreRow = ">[\\d]{1,4}<.*?:\\d\\d<";
const char* kPcreToken = ">.*?<|/Book.*?\\.aspx";

pcre2_code* PcreCompile(const char* pattern, bool jit) {
  int err = 0;
  PCRE2_SIZE off = 0;
  // PCRE2_DOTALL lets "." cross the page's newlines; a failed compile or JIT compile aborts the
  // run instead of timing a broken engine.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_DOTALL, &err,
                                   &off, nullptr);
  if (!code) std::abort();
  if (jit && pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) std::abort();
  return code;
}

void PcreAll(pcre2_code* code, pcre2_match_data* md, const std::string& s, bool jit, Result& r) {
  PCRE2_SIZE start = 0;
  // The bound allows one last empty match at the very end of the subject.
  while (start <= s.size()) {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(s.data());
    const int rc = jit ? pcre2_jit_match(code, subject, s.size(), start, 0, md, nullptr)
                       : pcre2_match(code, subject, s.size(), start, 0, md, nullptr);
    // A negative code ends the walk both on no match and on a match error.
    if (rc < 0) break;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    std::string m = s.substr(ov[0], ov[1] - ov[0]);
    ++r.matches;
    r.bytes += m.size();
    // After an empty match the next search starts one byte later; without this an empty match at
    // offset 5 would be found again at 5 forever.
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
}

// The compile is inside the timed work, as SetExpression is in OursRows.
Result PcreRows(const std::string& page, bool jit) {
  Result r;
  pcre2_code* code = PcreCompile(kPcreRow, jit);
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  PcreAll(code, md, page, jit, r);
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return r;
}

Result PcreTokens(const std::vector<std::string>& rows, bool jit) {
  Result r;
  for (const auto& row : rows) {
    pcre2_code* code = PcreCompile(kPcreToken, jit);
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
    PcreAll(code, md, row, jit, r);
    pcre2_match_data_free(md);
    pcre2_code_free(code);
  }
  return r;
}

Result PcreTokensReused(const std::vector<std::string>& rows, bool jit) {
  Result r;
  pcre2_code* code = PcreCompile(kPcreToken, jit);
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  for (const auto& row : rows) PcreAll(code, md, row, jit, r);
  pcre2_match_data_free(md);
  pcre2_code_free(code);
  return r;
}

// ---- std::regex (ECMAScript has no dot-all: [\s\S] stands in for ".") ----
Result StdAll(const std::regex& re, const std::string& s) {
  Result r;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
    std::string m = it->str();
    ++r.matches;
    r.bytes += m.size();
  }
  return r;
}

Result StdRows(const std::string& page) { return StdAll(std::regex(">[\\d]{1,4}<[\\s\\S]*?:\\d\\d<"), page); }

// std::regex has only this per-row variant; (b') compares three engines.
Result StdTokens(const std::vector<std::string>& rows) {
  Result r;
  for (const auto& row : rows) {
    const Result one = StdAll(std::regex(">[\\s\\S]*?<|/Book[\\s\\S]*?\\.aspx"), row);
    r.matches += one.matches;
    r.bytes += one.bytes;
  }
  return r;
}

struct Timing {
  const char* engine;
  double seconds;
  Result result;
};

Timing Measure(const char* engine, const std::function<Result()>& work) {
  // Starting at 1e30 makes the first run always the best so far; the result kept is that of the
  // last run.
  Timing best{engine, 1e30, {}};
  for (int i = 0; i < kRuns; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    best.result = work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best.seconds = std::min(best.seconds, s);
  }
  return best;
}

// The first timing is taken as ours. Example: ours 0.02 s and another engine 0.05 s over 9 MB give
// 450 MB/s for ours and a ratio of 2.50x for the other.
bool Report(const char* title, size_t inputBytes, const std::vector<Timing>& timings) {
  std::printf("\n%s (%.2f MB input, best of %d runs)\n", title, inputBytes / 1e6, kRuns);
  std::printf("  %-16s %10s %12s %10s %14s\n", "engine", "matches", "MB/s", "seconds", "ours/engine");
  bool agree = true;
  const double ours = timings.front().seconds;
  for (const auto& t : timings) {
    std::printf("  %-16s %10zu %12.1f %10.4f %13.2fx\n", t.engine, t.result.matches, inputBytes / 1e6 / t.seconds,
                t.seconds, t.seconds / ours);
    // Each engine is checked against the first, so a mismatch in ours shows as every other engine
    // disagreeing.
    agree = agree && t.result.matches == timings.front().result.matches && t.result.bytes == timings.front().result.bytes;
  }
  if (!agree) std::printf("  MISMATCH: the engines disagree on the matches\n");
  return agree;
}


// ---- hostile pages ----

struct Hostile {
  const char* name;
  const char* pattern;
  const char* unit;  // repeated up to the size
};

// Each unit repeats something that opens a match whose closing text never comes (two digits after
// ":", ".aspx", any ":"), so every start can look far ahead; the walk's growth for 4x the input
// shows how that cost scales.
const Hostile kHostile[] = {
    {"\">1<:\" runs, row pattern", yl::kListingRowPattern, ">1<:"},
    {"\"/Book.\" runs, token pattern", yl::kListingTokenPattern, "/Book."},
    {"\">1<\" runs without a time, row pattern", yl::kListingRowPattern, ">1<"},
};

std::string Repeat(const char* unit, size_t bytes) {
  std::string s;
  const size_t n = std::strlen(unit);
  // The last append can pass bytes by up to one unit minus one byte; for "/Book." (6 bytes) and
  // 1000000 the string ends at 1000002 bytes.
  s.reserve(bytes + n);
  while (s.size() < bytes) s += unit;
  return s;
}

double TimeWalk(const char* pattern, const std::string& subject, size_t& matches) {
  double best = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    yl::TRegex re;
    // The compile is timed together with the walk.
    re.SetExpression(pattern);
    // Reset on each run, so the caller gets the count of the last run.
    matches = 0;
    for (bool found = re.Exec(subject); found; found = re.ExecNext()) ++matches;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

bool ReportHostile(size_t bytes) {
  std::printf("\n(h) hostile pages: the whole Exec/ExecNext walk at n = %.1f MB and 4n (best of %d runs)\n",
              bytes / 1e6, kRuns);
  std::printf("  %-40s %12s %12s %10s\n", "page", "n (s)", "4n (s)", "growth");
  bool ok = true;
  for (const Hostile& h : kHostile) {
    size_t m1 = 0, m4 = 0;
    const double t1 = TimeWalk(h.pattern, Repeat(h.unit, bytes), m1);
    const double t4 = TimeWalk(h.pattern, Repeat(h.unit, 4 * bytes), m4);
    // Linear work gives about 4 and quadratic work about 16; for example 0.010 s and 0.045 s give
    // 4.5x, under the goal of 6.
    const double growth = t4 / t1;
    std::printf("  %-40s %12.4f %12.4f %9.2fx%s\n", h.name, t1, t4, growth, growth < 6 ? "" : "  (goal: under 6)");
    ok = ok && growth < 6;
  }
  return ok;
}

// ---- memory of one page's search ----

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is a high-water mark in kilobytes, not the current level.
  return usage.ru_maxrss;
}

long CurrentKilobytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // A missing or short /proc/self/statm gives 0 rather than a partial figure.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // The second statm field is resident pages; multiplying by page size in KiB turns it into
  // kilobytes.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The search command's work on one page: the row pattern walks the page it was handed (taken
// over, not copied) and every row becomes a record. Runs in a child so the peak is its own.
void MeasurePageSearch(size_t pageBytes) {
  // Without this flush, output still buffered before the fork would be written by both processes.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child != 0) {
    int status = 0;
    waitpid(child, &status, 0);
    return;
  }
  std::string page;
  {
    const std::string one = MakePage();
    // Reserving past the final size means the appends never reallocate, so no freed earlier block
    // is left resident; the page stops at the first whole copy at or past pageBytes.
    page.reserve(pageBytes + one.size());
    while (page.size() < pageBytes) page += one;
  }
  // Taken after the scope above, so `one` is freed and the baseline is the page alone.
  const long before = CurrentKilobytes();
  std::vector<yl::TListingRecord> records;
  size_t recordBytes = 0;
  // Computed before the page is moved into Exec, after which `page` no longer holds it.
  const double pageMb = page.size() / 1e6;
  {
    yl::TRegex regex;
    regex.SetExpression(yl::kListingRowPattern);
    for (bool found = regex.Exec(std::move(page)); found; found = regex.ExecNext()) {
      if (auto r = yl::ParseListingRow(regex.MatchText(0))) {
        // Only the seven strings' capacities and objects are counted, not the record structs or
        // the vector's own buffer.
        for (const std::string* f : {&r->RowNumber, &r->Category, &r->Title, &r->WordCount, &r->Author,
                                     &r->UpdateTime, &r->BookId})
          recordBytes += f->capacity() + sizeof(std::string);
        records.push_back(std::move(*r));
      }
    }
  }
  // Read after the regex is destroyed; the high-water mark still holds its peak during the walk.
  const long peak = PeakKilobytes();
  std::printf("\n(m) search of one %.1f MB page: %zu records (%.1f MB)\n", pageMb, records.size(), recordBytes / 1e6);
  std::printf("  resident before the search %.1f MB (the page), peak %.1f MB: %.2fx the page + the records"
              " (goal: at most 2x)\n",
              before / 1024.0, peak / 1024.0, (peak / 1024.0 - recordBytes / 1048576.0) / (pageMb / 1.048576));
  std::fflush(stdout);
  // _exit keeps the child from going back into main and running the remaining sections and the
  // exit code a second time; it skips stdio flushing, hence the flush above.
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // An argument other than app, hostile or memory runs nothing and returns 0.
  const std::string only = argc > 1 ? argv[1] : "";
  bool ok = true;
  if (only.empty() || only == "app") {
    const std::string page = MakePage();
    std::vector<std::string> rows;
    OursRows(page, &rows);
    size_t rowBytes = 0;
    for (const auto& r : rows) rowBytes += r.size();
    std::printf("generated page: %.2f MB, %zu listing rows\n", page.size() / 1e6, rows.size());
    std::printf("ratio column: time of that engine / time of ours (above 1 means ours is faster)\n");

    // Report is called before `&& ok`, so every section runs and prints even after an earlier
    // failure.
    ok = Report("(a) row pattern over the whole page", page.size(),
                {Measure("yarrowleaf", [&] { return OursRows(page, nullptr); }),
                 Measure("pcre2-interp", [&] { return PcreRows(page, false); }),
                 Measure("pcre2-jit", [&] { return PcreRows(page, true); }),
                 Measure("std::regex", [&] { return StdRows(page); })}) && ok;
    ok = Report("(b) fresh token-pattern object per listing row", rowBytes,
                {Measure("yarrowleaf", [&] { return OursTokens(rows); }),
                 Measure("pcre2-interp", [&] { return PcreTokens(rows, false); }),
                 Measure("pcre2-jit", [&] { return PcreTokens(rows, true); }),
                 Measure("std::regex", [&] { return StdTokens(rows); })}) && ok;
    ok = Report("(b') token pattern compiled once, reused for every row", rowBytes,
                {Measure("yarrowleaf", [&] { return OursTokensReused(rows); }),
                 Measure("pcre2-interp", [&] { return PcreTokensReused(rows, false); }),
                 Measure("pcre2-jit", [&] { return PcreTokensReused(rows, true); })}) && ok;
  }
  // n is 1 MB and 4n is 4 MB for each hostile page.
  if (only.empty() || only == "hostile") ok = ReportHostile(1000000) && ok;
  // The memory figure is printed only and never changes the exit code.
  if (only.empty() || only == "memory") MeasurePageSearch(50000000);
  return ok ? 0 : 1;
}
