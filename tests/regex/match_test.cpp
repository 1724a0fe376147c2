// One table of {pattern, subject, first match and groups}, run through Exec.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/Regex.h"

namespace yl {
namespace {

struct MatchCase {
  const char* pattern;
  std::string subject;
  const char* match;                // nullptr: no match
  std::vector<const char*> groups;  // groups 1..n; nullptr: the group did not take part
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << "/" << c.pattern << "/ on \"" << c.subject << "\""; }

class RegexMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(RegexMatchTest, FirstMatch) {
  const MatchCase& c = GetParam();
  TRegex re;
  re.SetExpression(c.pattern);
  bool found = re.Exec(c.subject);
  if (!c.match) {
    EXPECT_FALSE(found) << "matched \"" << re.MatchText(0) << "\"";
    EXPECT_EQ(re.MatchText(0), "");
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(re.MatchText(0), c.match);
  for (size_t i = 0; i < c.groups.size(); ++i) {
    int n = static_cast<int>(i + 1);
    if (c.groups[i]) {
      EXPECT_EQ(re.MatchText(n), c.groups[i]) << "group " << n;
    } else {
      EXPECT_EQ(re.MatchPos(n), -1) << "group " << n;
      EXPECT_EQ(re.MatchText(n), "") << "group " << n;
    }
  }
}

const MatchCase kMatches[] = {
    // The application's row pattern.
    {R"(>[\d]{1,4}<.*?:\d\d<)", "x>7</td><td>A</td><td>05-06 12:34</td>", ">7</td><td>A</td><td>05-06 12:34<", {}},
    {R"(>[\d]{1,4}<)", ">12345<", nullptr, {}},
    {R"(>[\d]{1,4}<)", ">12345<>2345<", ">2345<", {}},
    {R"(>[\d]{1,4}<.*?:\d\d<)", ">1<a\r\nb:1<c:22<", ">1<a\r\nb:1<c:22<", {}},  // "." crosses line breaks
    // The token pattern.
    {R"(/Book.*?\.aspx)", "/book/1.aspx", nullptr, {}},
    {R"(/Book.*?\.aspx)", "/Book/1.aspx?x=.aspx", "/Book/1.aspx", {}},
    {R"(>.*?<|/Book.*?\.aspx)", "a>b", nullptr, {}},
    // Literals, classes, escapes.
    {"a.c", "a\nc", "a\nc", {}},
    {"(?-s)a.c", "a\nc", nullptr, {}},
    {"(?-s)a.+c", "abbc a\nc", "abbc", {}},
    {"(?-s)a.c", "a\r\nc", nullptr, {}},
    {"[]a]+", "x]a]b", "]a]", {}},
    {"[^]a]+", "]]xyz", "xyz", {}},
    {"[a-c-e]+", "x-eacbf", "-eacb", {}},
    {R"([\D]+)", "dD1D", "D", {}},
    {R"(\d+\D)", "ab12c", "12c", {}},
    {R"(\w+\W\s\S)", "__ab!  x", nullptr, {}},
    {R"(\w+\W\s\S)", "__ab! x", "__ab! x", {}},
    {R"(\x41\x{42}\n\t)", "zAB\n\t", "AB\n\t", {}},
    {R"(\0)", "a0", "0", {}},
    {R"(a\x{}b)", "ab", nullptr, {}},
    {R"([\x00a]+)", "baab", "aa", {}},
    {R"([^\x00]+)", "ab", "ab", {}},
    // Case.
    {"(?i)abc", "xABC", "ABC", {}},
    {"x(?i)y", "XY xY", "xY", {}},
    {"(a(?i)b)c", "aBC aBc", "aBc", {"aB"}},
    {"(?i)[a-c]+", "xAbC", "AbC", {}},
    {"(?i)(a)\\1", "aA", "aA", {"a"}},
    {"(?i)a+", "xAaA", "AaA", {}},
    // Anchors and boundaries.
    {"^b", "a\nb", nullptr, {}},
    {"b$", "b\n", nullptr, {}},
    {"^ab$", "ab", "ab", {}},
    {"(?m)^b$", "a\r\nb\r\n", "b", {}},
    {"(?m)^$", "a\r\n\r\nb", "", {}},
    {"(?m)a$", "a\rb", "a", {}},
    {R"(\bfoo\b)", "afoo foo", "foo", {}},
    {R"(\Bo\B)", "o foo", "o", {}},
    {R"(\Ax|y\Z)", "xy", "x", {}},
    {R"(y\Z)", "yy", "y", {}},
    // Alternatives and groups.
    {"(a|ab)(c|bcd)(d*)", "abcd", "abcd", {"a", "bcd", ""}},
    {"(a|b)*c", "abbac", "abbac", {"a"}},
    {"(ab)+", "xababa", "abab", {"ab"}},
    {"x(ab)?y", "xy", "xy", {nullptr}},
    {"(a)|(b)", "b", "b", {nullptr, "b"}},
    {"()", "abc", "", {""}},
    {"a|", "b", "", {}},
    // Repetitions.
    {"a*", "aaab", "aaa", {}},
    {"a*?b", "aaab", "aaab", {}},
    {"a+?", "aaa", "a", {}},
    {"a??b", "ab", "ab", {}},
    {"a{2}", "aaa", "aa", {}},
    {"a{2,}", "aaaa", "aaaa", {}},
    {"a{2,3}?", "aaaa", "aa", {}},
    {"a{0}b", "ab", "b", {}},
    {"(?-g)a+", "aaa", "a", {}},
    {"(?-g)a+?", "aaa", "a", {}},
    {"x*", "abc", "", {}},
    {"a?", "ba", "", {}},
    {"[ab]*c", "ababc", "ababc", {}},
    // Counted loops.
    {"(ab){2,3}", "abababab", "ababab", {"ab"}},
    {"(ab){2,3}?", "abababab", "abab", {"ab"}},
    {"(ab){2}", "ab", nullptr, {}},
    {"(ab)*?c", "ababc", "ababc", {"ab"}},
    {"((ab){2}?c)+", "ababcababc", "ababcababc", {"ababc", "ab"}},
    // Leaving a lazy inner loop, the outer loop's test reads the outer count, not the inner one.
    {"((ab){2,3}?c){2}", "ababcababc", "ababcababc", {"ababc", "ab"}},
    // A backtrack into the loop body must see the iteration count it left.
    {"(a|ab){1,2}c", "abac", "abac", {"a"}},
    {"(a|ab){2}c", "abac", "abac", {"a"}},
    {"(a|ab){2}?c", "abac", "abac", {"a"}},
    // Back-references.
    {R"((\w+)\s+\1)", "hello hello world", "hello hello", {"hello"}},
    {R"((a)\1*)", "aaab", "aaa", {"a"}},
    {R"((ab)\1*x)", "abababx", "abababx", {"ab"}},
    {R"((ab)\1+?x)", "abababx", "abababx", {"ab"}},
    {R"((ab)\1*b)", "ababb", "ababb", {"ab"}},  // steps back by whole copies
    {R"(()\1*x)", "x", "x", {""}},
    {R"(\1a)", "a", nullptr, {}},  // a reference to a group that never took part
    // Extended syntax.
    {"(?x) a b # comment\n c", "abc", "abc", {}},
    {"(?x)a b*", "abbb", "abbb", {}},
    // Cyrillic ranges (modifier r on by default).
    {"[\xE0-\xFF]+", "a\xB8\xE0\xFFz", "\xB8\xE0\xFF", {}},
    {"(?-r)[\xE0-\xFF]+", "a\xB8\xE0\xFFz", "\xE0\xFF", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, RegexMatchTest, testing::ValuesIn(kMatches));

}  // namespace
}  // namespace yl
