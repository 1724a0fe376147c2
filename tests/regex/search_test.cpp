// The search interface: Exec / ExecNext / ExecPos, group state between searches, settings that
// change matching, and the bounds that keep hostile patterns and subjects from crashing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/Regex.h"

namespace yl {
namespace {

std::vector<std::string> AllMatches(TRegex& re, const std::string& subject) {
  std::vector<std::string> out;
  for (bool found = re.Exec(subject); found; found = re.ExecNext()) out.push_back(re.MatchText(0));
  return out;
}

TEST(RegexSearchTest, TokenPatternWalksARow) {
  TRegex re;
  re.SetExpression(R"(>.*?<|/Book.*?\.aspx)");
  EXPECT_EQ(AllMatches(re, "<td>Hi</td><a href='/Book/123.aspx'>T</a>"),
            (std::vector<std::string>{">Hi<", "><", "/Book/123.aspx", ">T<"}));
}

TEST(RegexSearchTest, RowPatternFindsEveryRowWithoutOverlap) {
  TRegex re;
  re.SetExpression(R"(>[\d]{1,4}<.*?:\d\d<)");
  std::string page = "<tr><td>1</td><td>a</td><td>01-02 10:11</td></tr>"
                     "<tr><td>12345</td><td>01-02 10:12</td></tr>"
                     "<tr><td>2</td><td>b</td><td>01-02 10:13</td></tr>";
  EXPECT_EQ(AllMatches(re, page),
            (std::vector<std::string>{">1</td><td>a</td><td>01-02 10:11<", ">2</td><td>b</td><td>01-02 10:13<"}));
  EXPECT_EQ(re.MatchText(0), "");  // the final miss unset the groups
}

TEST(RegexSearchTest, PositionsAndLengthsAreOneBased) {
  TRegex re;
  re.SetExpression("b(c)");
  ASSERT_TRUE(re.Exec("abc"));
  EXPECT_EQ(re.MatchPos(0), 2);
  EXPECT_EQ(re.MatchLen(0), 2);
  EXPECT_EQ(re.MatchPos(1), 3);
  EXPECT_EQ(re.MatchLen(1), 1);
  EXPECT_EQ(re.MatchPos(2), -1);
  EXPECT_EQ(re.MatchLen(15), -1);
}

TEST(RegexSearchTest, MatchTextOutOfRangeOrUnsetIsEmpty) {
  TRegex re;
  re.SetExpression("(a)|(b)");
  ASSERT_TRUE(re.Exec("b"));
  EXPECT_EQ(re.MatchText(-1), "");
  EXPECT_EQ(re.MatchText(15), "");
  EXPECT_EQ(re.MatchText(1), "");
  EXPECT_EQ(re.MatchText(2), "b");
}

TEST(RegexSearchTest, EmptySubjectIsNoMatchNotAnError) {
  TRegex re;
  re.SetExpression(">.*?<");
  EXPECT_FALSE(re.Exec(""));
  EXPECT_EQ(re.InputString(), "");
}

TEST(RegexSearchTest, AnchoredPatternMatchesAnEmptySubject) {
  TRegex re;
  re.SetExpression("^$");
  ASSERT_TRUE(re.Exec(""));
  EXPECT_EQ(re.MatchPos(0), 1);
  EXPECT_EQ(re.MatchLen(0), 0);
}

TEST(RegexSearchTest, SubjectEndsAtItsFirstNul) {
  TRegex re;
  re.SetExpression("b");
  std::string subject("a\0b", 3);
  EXPECT_FALSE(re.Exec(subject));
  EXPECT_EQ(re.InputString(), "a");
}

TEST(RegexSearchTest, ExecNextAfterEmptyMatchMovesOn) {
  TRegex re;
  re.SetExpression("x*");
  ASSERT_TRUE(re.Exec("ab"));
  EXPECT_EQ(re.MatchPos(0), 1);
  ASSERT_TRUE(re.ExecNext());
  EXPECT_EQ(re.MatchPos(0), 2);
  EXPECT_FALSE(re.ExecNext());  // the NUL position is never tried
}

TEST(RegexSearchTest, ExecNextWithoutAttemptKeepsPreviousMatch) {
  TRegex re;
  re.SetExpression("ab");  // StartChar "a": no "a" after the match means no attempt
  ASSERT_TRUE(re.Exec("abx"));
  EXPECT_FALSE(re.ExecNext());
  EXPECT_EQ(re.MatchText(0), "ab");
}

TEST(RegexSearchTest, MissWithAttemptsUnsetsGroups) {
  TRegex re;
  re.SetExpression("a(b)");
  ASSERT_TRUE(re.Exec("abac"));
  EXPECT_FALSE(re.ExecNext());  // tried at the second "a"
  EXPECT_EQ(re.MatchText(0), "");
  EXPECT_EQ(re.MatchText(1), "");
}

TEST(RegexSearchTest, ExecPosBeyondTheEndIsNoMatch) {
  TRegex re;
  re.SetExpression("a");
  re.SetInputString("aa");
  EXPECT_TRUE(re.ExecPos(2));
  EXPECT_EQ(re.MatchPos(0), 2);
  EXPECT_FALSE(re.ExecPos(3));
  EXPECT_FALSE(re.ExecPos(4));
  EXPECT_EQ(re.MatchPos(0), 2);  // no attempt made: unchanged
}

TEST(RegexSearchTest, AnchoredPatternOnlyAtTheStart) {
  TRegex re;
  re.SetExpression("^a");
  re.SetInputString("aa");
  EXPECT_TRUE(re.ExecPos(1));
  EXPECT_FALSE(re.ExecNext());
}

TEST(RegexSearchTest, MustTextMissingSkipsTheSearch) {
  TRegex re;
  re.SetExpression("a*bcd");
  EXPECT_EQ(re.MustText(), "");  // not compiled yet
  EXPECT_FALSE(re.Exec("aaaabc"));
  EXPECT_EQ(re.MustText(), "bcd");
  EXPECT_TRUE(re.Exec("aabcd"));
  EXPECT_EQ(re.MatchText(0), "aabcd");
}

TEST(RegexSearchTest, ExpressionChangesTakeEffect) {
  TRegex re;
  EXPECT_THROW(re.Exec("a"), ERegex);  // 1003 before any expression
  re.SetExpression("a");
  EXPECT_TRUE(re.Exec("a"));
  re.SetExpression("b");
  EXPECT_FALSE(re.Exec("a"));
  // An empty expression drops the program: the search reports the missing expression.
  re.SetExpression("");
  try {
    re.Exec("b");
    ADD_FAILURE();
  } catch (const ERegex& e) {
    EXPECT_EQ(e.ErrorNumber, 1003);
  }
}

TEST(RegexSearchTest, ModifiersChangeRecompiles) {
  TRegex re;
  EXPECT_EQ(re.Modifiers(), kModifierR | kModifierS | kModifierG);
  re.SetExpression("abc");
  EXPECT_FALSE(re.Exec("ABC"));
  re.SetModifiers(re.Modifiers() | kModifierI);
  EXPECT_TRUE(re.Exec("ABC"));
}

TEST(RegexSearchTest, MultiLineWithOwnSeparators) {
  TRegex re;
  re.SetModifiers(kDefaultModifiers | kModifierM);
  re.SetExpression("^b");
  EXPECT_TRUE(re.Exec("a\nb"));
  re.SetLineSeparatorList(";");
  re.SetLinePairedSeparator("");
  EXPECT_FALSE(re.Exec("a\nb"));
  EXPECT_TRUE(re.Exec("a;b"));
  // Without any separator "^" is the input start again.
  re.SetLineSeparatorList("");
  EXPECT_FALSE(re.Exec("a;b"));
  EXPECT_TRUE(re.Exec("b"));
}

TEST(RegexSearchTest, PairedSeparatorCountsOnce) {
  TRegex re;
  re.SetModifiers(kDefaultModifiers | kModifierM);
  re.SetExpression("$");
  std::vector<int32_t> ends;
  for (bool found = re.Exec("a\r\nb\nc"); found; found = re.ExecNext()) ends.push_back(re.MatchPos(0));
  // Before CR LF (not between CR and LF) and before LF; the subject's end is never a start position.
  EXPECT_EQ(ends, (std::vector<int32_t>{2, 5}));
}

TEST(RegexSearchTest, WordCharListDrivesBoundaries) {
  TRegex re;
  re.SetExpression(R"(\bb)");
  EXPECT_FALSE(re.Exec("ab"));
  re.SetWordCharList("b");
  EXPECT_TRUE(re.Exec("ab"));
}

TEST(RegexSearchTest, InvertCaseIsReplaceable) {
  TRegex re;
  re.SetModifiers(kDefaultModifiers | kModifierI);
  re.SetExpression("a");
  EXPECT_TRUE(re.Exec("A"));
  re.SetInvertCase([](char c) { return c == 'a' ? '@' : c; });
  EXPECT_FALSE(re.Exec("A"));
  EXPECT_TRUE(re.Exec("@"));
  EXPECT_EQ(TRegex::DefaultInvertCase('q'), 'Q');
  EXPECT_EQ(TRegex::DefaultInvertCase('Q'), 'q');
  EXPECT_EQ(TRegex::DefaultInvertCase('1'), '1');
}

// --- bounds ---

// Without back-references a search needs few choice points per subject byte (a long "(a|b)*"
// match is no problem, see linear_test); with them a search can still need more than the limit.
TEST(RegexSearchTest, LongSubjectOverNestedStarRaisesInsteadOfCrashing) {
  TRegex re;
  re.SetExpression("(a)((((\\1|b))))*c");
  std::string subject(1000000, 'a');
  try {
    re.Exec(subject);
    ADD_FAILURE() << "no error raised";
  } catch (const ERegex& e) {
    EXPECT_EQ(e.ErrorNumber, reExecBacktrackLimitExceeded);
    EXPECT_EQ(e.Message, "TRegex(exec): Backtracking Limit Exceeded (subject too long for this pattern)");
  }
  EXPECT_EQ(re.MatchText(0), "");
  EXPECT_THROW(re.ExecNext(), ERegex);  // no half-made match is left behind
  // The object stays usable.
  EXPECT_TRUE(re.Exec("aabbc"));
  EXPECT_EQ(re.MatchText(0), "aabbc");
}

TEST(RegexSearchTest, EmptyLoopingBodyRaisesInsteadOfHanging) {
  TRegex re;
  re.SetExpression("(a{0,2})*b");  // braces with a maximum count as non-empty, so this compiles
  try {
    re.Exec("xxb");
    ADD_FAILURE() << "no error raised";
  } catch (const ERegex& e) {
    EXPECT_EQ(e.ErrorNumber, reExecEmptyLoopIteration);
  }
}

TEST(RegexSearchTest, ModerateRepetitionOfGroupsStillWorks) {
  TRegex re;
  re.SetExpression("(ab)*c");
  std::string subject;
  for (int i = 0; i < 50000; ++i) subject += "ab";
  subject += "c";
  ASSERT_TRUE(re.Exec(subject));
  EXPECT_EQ(re.MatchLen(0), 100001);
}

TEST(RegexSearchTest, ApplicationPatternsOnABigPage) {
  constexpr size_t kGap = 9 * 1024 * 1024;  // a lazy ".*?" running across a whole page
  std::string page = "<td>1<" + std::string(kGap, 'x') + ":12<";
  TRegex row;
  row.SetExpression(R"(>[\d]{1,4}<.*?:\d\d<)");
  ASSERT_TRUE(row.Exec(page));
  EXPECT_EQ(row.MatchLen(0), static_cast<int32_t>(page.size()) - 3);

  TRegex token;
  token.SetExpression(R"(>.*?<|/Book.*?\.aspx)");
  std::string row2 = "/Book" + std::string(kGap, 'y') + ".aspx>" + std::string(kGap, 'z') + "<";
  EXPECT_EQ(AllMatches(token, row2).size(), 2u);
}

std::string NestedLoops(int depth) {
  std::string p;
  for (int i = 0; i < depth; ++i) p += "(";
  p += "a";
  for (int i = 0; i < depth; ++i) p += "){1,2}";
  return p;
}

TEST(RegexSearchTest, LoopStackHoldsTenLevels) {
  TRegex ten;
  ten.SetExpression(NestedLoops(10));
  EXPECT_TRUE(ten.Exec("aa"));

  TRegex eleven;
  eleven.SetExpression(NestedLoops(11));
  try {
    eleven.Exec("a");
    ADD_FAILURE() << "no error raised";
  } catch (const ERegex& e) {
    EXPECT_EQ(e.ErrorNumber, 1014);
    EXPECT_EQ(e.Message, "TRegex(exec): Loop Stack Exceeded");
  }
}

}  // namespace
}  // namespace yl
