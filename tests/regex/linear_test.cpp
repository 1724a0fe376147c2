// Linear-time search: the engine against the plain backtracker it replaces (same matches and
// groups), hostile subjects at sizes where a quadratic or exponential search could not finish,
// and the limits that remain (back-references, loops that never end, 32-bit sizes).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "regex/Regex.h"
#include "tests/regex/support/ReferenceMatcher.h"

namespace yl {
namespace {

struct TFound {
  int32_t pos;
  std::vector<std::string> groups;  // 0..14, "\x01" for a group that did not take part
  bool operator==(const TFound&) const = default;
};

template <class TEngine>
std::vector<TFound> Walk(TEngine& re, const std::string& subject, int32_t offset, std::string& error) {
  std::vector<TFound> out;
  try {
    bool found = offset == 1 ? re.Exec(subject) : (re.Exec(subject), re.ExecPos(offset));
    for (int guard = 0; found && guard < 1000; ++guard) {
      TFound f{re.MatchPos(0), {}};
      for (int g = 0; g < kRegexGroupSlots; ++g) f.groups.push_back(re.MatchPos(g) < 0 ? "\x01" : re.MatchText(g));
      out.push_back(f);
      found = re.ExecNext();
    }
  } catch (const ERegex& e) {
    error = "error";
  }
  return out;
}

std::string Show(const std::vector<TFound>& found) {
  std::string out;
  for (const auto& f : found) {
    out += std::to_string(f.pos) + ":";
    for (const auto& g : f.groups) out += "[" + (g == "\x01" ? std::string("-") : g) + "]";
    out += " ";
  }
  return out;
}

// Compares every match and group of one walk. Where the plain backtracker stops with an error
// the engine may too (it reports an endless loop sooner, by its own number) or get through (it
// skips starts too close to the end for the shortest match); the matches before agree.
void ExpectSameWalk(TRegex& re, const std::string& subject, int32_t offset = 1) {
  reference::TReferenceRegex plain(re);
  std::string plainError, ownError;
  std::vector<TFound> expected = Walk(plain, subject, offset, plainError);
  std::vector<TFound> actual = Walk(re, subject, offset, ownError);
  const std::string where = "/" + re.Expression() + "/ on \"" + subject + "\"";
  if (plainError.empty()) {
    EXPECT_EQ(ownError, "") << where;
    EXPECT_EQ(Show(actual), Show(expected)) << where;
    return;
  }
  if (actual.size() > expected.size()) actual.resize(expected.size());
  if (!ownError.empty() && expected.size() > actual.size()) expected.resize(actual.size());
  EXPECT_EQ(Show(actual), Show(expected)) << where;
}

const char* const kPatterns[] = {
    R"(>[\d]{1,4}<.*?:\d\d<)", R"(>.*?<|/Book.*?\.aspx)", "(a|ab)(c|bcd)(d*)", "(a|b)*c", "(ab)+", "x(ab)?y",
    "(a)|(b)", "a|", "a*?b", "a+?", "a??b", "a{2,3}?", "(?-g)a+", "(ab){2,3}", "(ab){2,3}?", "(ab)*?c",
    "((ab){2}?c)+", "((ab){2,3}?c){2}", "(a|ab){1,2}c", "(a|ab){2}?c", "(a+)+b", "(a|aa)*c", "(a|a)*b",
    "a?a?a?aaa", "(a*b|b*a)*c", "((a|b)(c|a))*?b", "(?-s)(.*):(.)", "(?m)^(a|b)+$", R"(\b(ab|a)\b)",
    "(a{0,2}b)*", "(a){3,}?b", "((a)|b)+?(c|a)", "([ab]*?)(b+)a", "(a(b)?)+", "(?i)(A|b)+C", "(.)*?a",
    "a(?-s).{2,}?b", "(?-s)(a.|.b){2,4}", "((a){2}|b){1,3}c", "(x|)(a|b){2}",
    // back-references: the engine runs them unrecorded
    R"((a|b)\1)", R"((a*)\1b)", R"(((a)|b)+\2)", R"((ab)\1*b)", R"((a)(b)?\2c)",
};

std::string RandomSubject(std::mt19937& rng, const std::string& alphabet, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += alphabet[rng() % alphabet.size()];
  return s;
}

TEST(RegexLinearTest, SameMatchesAndGroupsAsThePlainBacktracker) {
  std::mt19937 rng(2024);
  const std::string alphabets[] = {"ab", "abc", "ab<>:1/", "a\nb\r:"};
  for (const char* pattern : kPatterns) {
    for (bool eager : {false, true}) {
      TRegex re;
      re.SetExpression(pattern);
      re.SetEagerMemo(eager);
      for (int i = 0; i < 60; ++i) {
        const std::string& alphabet = alphabets[static_cast<size_t>(i) % 4];
        std::string subject = RandomSubject(rng, alphabet, static_cast<int>(rng() % 24));
        ExpectSameWalk(re, subject);
        if (!subject.empty()) ExpectSameWalk(re, subject, 1 + static_cast<int32_t>(rng() % subject.size()));
      }
    }
  }
}

TEST(RegexLinearTest, SameResultsUnderChangedSettings) {
  TRegex re;
  re.SetEagerMemo(true);
  re.SetModifiers(kDefaultModifiers | kModifierM | kModifierI);
  re.SetExpression(R"(^(\w+|;)\s*$|B\b)");
  const std::string subjects[] = {"ab\r\ncd;\n b", "A;b\nB x", ";;\r\r\nb B"};
  for (const auto& s : subjects) ExpectSameWalk(re, s);
  re.SetLineSeparatorList(";");
  re.SetLinePairedSeparator("");
  re.SetWordCharList("ab;");
  re.SetSpaceCharList("x");
  for (const auto& s : subjects) ExpectSameWalk(re, s);
  re.SetInvertCase([](char c) { return c == 'b' ? 'x' : c; });
  for (const auto& s : subjects) ExpectSameWalk(re, s);
}

// --- hostile subjects: each size would take minutes (or forever) searched the plain way ---

TEST(RegexLinearTest, HostilePagesForTheApplicationPatterns) {
  TRegex row;
  row.SetExpression(R"(>[\d]{1,4}<.*?:\d\d<)");
  std::string colons, noTime;
  for (int i = 0; i < 400000; ++i) colons += ">1<:";
  for (int i = 0; i < 400000; ++i) noTime += ">1<";
  EXPECT_FALSE(row.Exec(colons));
  EXPECT_FALSE(row.Exec(noTime));
  // A time after the run ends the row that began at the run's first ">1<".
  std::vector<int32_t> lengths;
  for (bool found = row.Exec(colons + ">2<x:12<" + noTime + ">3<:34<"); found; found = row.ExecNext())
    lengths.push_back(row.MatchLen(0));
  EXPECT_EQ(lengths, (std::vector<int32_t>{400000 * 4 + 8, 400000 * 3 + 7}));

  TRegex token;
  token.SetExpression(R"(>.*?<|/Book.*?\.aspx)");
  std::string links;
  for (int i = 0; i < 300000; ++i) links += "/Book.";
  EXPECT_FALSE(token.Exec(links));
  int count = 0;
  for (bool found = token.Exec(links + ".aspx" + std::string(500000, '>') + "<"); found; found = token.ExecNext())
    ++count;
  EXPECT_EQ(count, 2);
}

TEST(RegexLinearTest, ExponentialShapes) {
  struct Case {
    const char* pattern;
    std::string subject;
    const char* match;  // nullptr: none
  };
  const Case cases[] = {
      {"(a+)+b", std::string(5000, 'a') + "!b", nullptr},
      {"(a|aa)*c", std::string(5000, 'a') + "!c", "c"},
      {"(a|a)*b", std::string(5000, 'a') + "!b", "b"},
      {"(a*b|b*a)*c", std::string(3000, 'a') + std::string(3000, 'b') + "!c", "c"},
      {"a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       std::string(30, 'a'), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {"(.*?,){11}P", "P" + std::string(200000, ','), nullptr},
      {"((a|b)*?c){3}", std::string(200000, 'a') + "!c", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    TRegex re;
    re.SetExpression(c.pattern);
    ASSERT_EQ(re.Exec(c.subject), c.match != nullptr);
    if (c.match) EXPECT_EQ(re.MatchText(0), c.match);
  }
}

// A counted loop that can never reach its minimum is not tried at all.
TEST(RegexLinearTest, UnreachableMinimumIsNotSearched) {
  TRegex re;
  re.SetExpression("(a){99999999}");
  EXPECT_FALSE(re.Exec(std::string(1000000, 'a')));
  re.SetExpression("(ab){3}x");
  EXPECT_FALSE(re.Exec(std::string(200000, 'a') + "ababx"));
  EXPECT_TRUE(re.Exec("abababx"));
}

TEST(RegexLinearTest, LongSubjectsDoNotReachTheStackLimit) {
  TRegex pairs;
  pairs.SetExpression("(ab)*");
  std::string ab;
  for (int i = 0; i < 600000; ++i) ab += "ab";
  ASSERT_TRUE(pairs.Exec(ab));
  EXPECT_EQ(pairs.MatchLen(0), 1200000);
  EXPECT_EQ(pairs.MatchText(1), "ab");

  TRegex line;
  line.SetExpression("(?-s).*");
  ASSERT_TRUE(line.Exec(std::string(1000000, 'x') + "\nrest"));
  EXPECT_EQ(line.MatchLen(0), 1000000);
}

TEST(RegexLinearTest, EndlessEmptyIterationIsReportedAsSuch) {
  for (const char* pattern : {"(a{0,2})*b", "(a{0,2})*?b", "(a{0,2}){2,}b", "()(\\1)*x", "(a?)(\\1{0,2})*x"}) {
    SCOPED_TRACE(pattern);
    TRegex re;
    re.SetExpression(pattern);
    try {
      re.Exec("xb");
      ADD_FAILURE() << "no error raised";
    } catch (const ERegex& e) {
      EXPECT_EQ(e.ErrorNumber, reExecEmptyLoopIteration);
      EXPECT_EQ(e.Message, "TRegex(exec): Loop Iteration Matched Nothing (the loop would never end)");
    }
    EXPECT_EQ(re.MatchText(0), "");
  }
  // An empty iteration that a counted maximum ends is no error.
  TRegex bounded;
  bounded.SetExpression("(a{0,2}){2,5}b");
  ASSERT_TRUE(bounded.Exec("xb"));
  EXPECT_EQ(bounded.MatchText(0), "b");
}

// 2^31 bytes of 'a' without taking 2 GB of memory: one megabyte mapped over and over.
class TRepeatedPage {
public:
  explicit TRepeatedPage(size_t size) : size_(size) {
    const size_t page = size_t{1} << 20;  // few mappings: the process may hold only so many
    fd_ = memfd_create("regex-subject", 0);
    if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(page)) != 0) return;
    void* one = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (one == MAP_FAILED) return;
    std::memset(one, 'a', page);
    munmap(one, page);
    void* area = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED) return;
    base_ = static_cast<char*>(area);
    for (size_t at = 0; at < size_; at += page)
      if (mmap(base_ + at, page, PROT_READ, MAP_SHARED | MAP_FIXED, fd_, 0) == MAP_FAILED) return;
    ok_ = true;
  }
  ~TRepeatedPage() {
    if (base_) munmap(base_, size_);
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return ok_; }
  std::string_view view() const { return {base_, size_}; }

private:
  size_t size_;
  int fd_ = -1;
  char* base_ = nullptr;
  bool ok_ = false;
};

TEST(RegexLinearTest, SubjectPast32BitsIsRefusedBeforeAnyWork) {
  TRepeatedPage subject(size_t{1} << 31);
  if (!subject.ok()) GTEST_SKIP() << "cannot map the subject";
  TRegex re;
  re.SetExpression("a");
  ASSERT_TRUE(re.Exec("xa"));
  try {
    re.Exec(subject.view());
    ADD_FAILURE() << "no error raised";
  } catch (const ERegex& e) {
    EXPECT_EQ(e.ErrorNumber, reExecSubjectTooLong);
    EXPECT_EQ(e.Message, "TRegex(exec): Subject Too Long (2147483646 bytes at most)");
  }
  EXPECT_EQ(re.InputString(), "xa");  // the previous subject is kept
  EXPECT_EQ(re.MatchPos(0), 2);
}

TEST(RegexLinearTest, ProgramPast32BitsIsRefusedWhileCounting) {
  // Every \w is a 37-byte node: 2^31 bytes come after 58 million of them.
  std::string pattern;
  pattern.reserve(120000000);
  for (int i = 0; i < 60000000; ++i) pattern += "\\w";
  TRegex re;
  re.SetExpression(pattern);
  try {
    re.Exec("x");
    ADD_FAILURE() << "no error raised";
  } catch (const ERegex& e) {
    EXPECT_EQ(e.ErrorNumber, reCompProgramTooBig);
    EXPECT_EQ(e.Message.rfind("TRegex(comp): Compiled Program Too Big (2147483647 bytes at most) (pos ", 0), 0u);
  }
}

}  // namespace
}  // namespace yl
