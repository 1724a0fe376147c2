// Every compile error a pattern can provoke: number, message (with position) and position.
#include <gtest/gtest.h>

#include <string>

#include "regex/Regex.h"

namespace yl {
namespace {

// pattern is a std::string so NestedGroups can build one at run time. position is a zero-based
// offset into the pattern, repeated in the message's "(pos N)". For example, the ')' of "a)" is at
// 1.
struct ErrorCase {
  std::string pattern;
  int32_t number;
  const char* message;
  int32_t position;
};

// NestedGroups(2) gives "((a))". Fifteen levels fail at pos 15, the 'a' after the last '(', while
// fourteen compile (see below).
std::string NestedGroups(int count) {
  std::string p;
  for (int i = 0; i < count; ++i) p += "(";
  p += "a";
  for (int i = 0; i < count; ++i) p += ")";
  return p;
}

TEST(RegexErrorsTest, CompileErrors) {
  // The pattern compiles on the first search, so each error here comes out of Exec("abc"). In
  // "[z-\x41]" the upper end is hex 'A', below 'z', and the error points at offset 3, where that
  // end begins. "(?i" fails at 3, the end of the pattern.
  const ErrorCase cases[] = {
      {NestedGroups(15), 102, "TRegex(comp): ParseReg Too Many () (pos 15)", 15},
      {"(a", 103, "TRegex(comp): ParseReg Unmatched () (pos 2)", 2},
      {"a)", 104, "TRegex(comp): ParseReg Unmatched () (pos 1)", 1},
      {"^*", 106, "TRegex(comp): *+ Operand Could Be Empty (pos 1)", 1},
      {"^{", 106, "TRegex(comp): *+ Operand Could Be Empty (pos 1)", 1},  // before the braces are read
      {"(a*)*", 106, "TRegex(comp): *+ Operand Could Be Empty (pos 4)", 4},
      {"()+", 106, "TRegex(comp): *+ Operand Could Be Empty (pos 2)", 2},
      {"a**", 107, "TRegex(comp): Nested *?+ (pos 2)", 2},
      {"a*??", 107, "TRegex(comp): Nested *?+ (pos 3)", 3},
      {"a{2}{3}", 107, "TRegex(comp): Nested *?+ (pos 4)", 4},
      {R"(\xg1)", 108, "TRegex(comp): Bad Hex Digit (pos 2)", 2},
      {R"(\x{4z})", 108, "TRegex(comp): Bad Hex Digit (pos 4)", 4},
      {"[z-a]", 109, "TRegex(comp): Invalid [] Range (pos 3)", 3},
      {R"([z-\x41])", 109, "TRegex(comp): Invalid [] Range (pos 3)", 3},
      {"[a\\", 110, "TRegex(comp): Parse Atom Trailing \\ (pos 3)", 3},
      {R"(\x)", 111, "TRegex(comp): No Hex Code After \\x (pos 2)", 2},
      {R"(\x4)", 111, "TRegex(comp): No Hex Code After \\x (pos 3)", 3},
      {R"(\x{41)", 111, "TRegex(comp): No Hex Code After \\x (pos 5)", 5},
      {R"(\x{100})", 112, "TRegex(comp): Hex Code After \\x Is Too Big (pos 5)", 5},
      {"[ab", 113, "TRegex(comp): Unmatched [] (pos 3)", 3},
      {"*x", 115, "TRegex(comp): ?+*{ Follows Nothing (pos 0)", 0},
      {"a|?", 115, "TRegex(comp): ?+*{ Follows Nothing (pos 2)", 2},
      {"ab\\", 116, "TRegex(comp): Trailing \\ (pos 3)", 3},
      {"a{123456789}", 122, "TRegex(comp): BRACES Argument Too Big (pos 2)", 2},
      {"a{1,123456789}", 122, "TRegex(comp): BRACES Argument Too Big (pos 4)", 4},
      {"a{3,2}", 124, "TRegex(comp): BRACE Min Param Greater then Max (pos 4)", 4},
      {"(?#abc", 125, "TRegex(comp): Unclosed (?#Comment) (pos 6)", 6},
      {"(?i:abc)", 127, "TRegex(comp): Urecognized Modifier (pos 3)", 3},
      {"(?iq)", 127, "TRegex(comp): Urecognized Modifier (pos 3)", 3},
      {"(?i", 127, "TRegex(comp): Urecognized Modifier (pos 3)", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    TRegex re;
    re.SetExpression(c.pattern);
    try {
      re.Exec("abc");
      ADD_FAILURE() << "no error raised";
    } catch (const ERegex& e) {
      EXPECT_EQ(e.ErrorNumber, c.number);
      EXPECT_EQ(e.Message, c.message);
      EXPECT_EQ(e.ErrorPosition, c.position);
      // LastErrorNumber still holds the number after the exception, for callers that catch without
      // reading it.
      EXPECT_EQ(re.LastErrorNumber(), c.number);
    }
  }
}

TEST(RegexErrorsTest, FourteenGroupsCompile) {
  TRegex re;
  re.SetExpression(NestedGroups(14));
  ASSERT_TRUE(re.Exec("xa"));
  // Group 14 is the innermost of the fourteen nested groups and captures the 'a'.
  EXPECT_EQ(re.MatchText(14), "a");
}

TEST(RegexErrorsTest, FailedCompileLeavesNoProgramAndRetries) {
  TRegex re;
  // A failed compile leaves no program, so every later call that needs one compiles again and
  // raises again until a valid expression is set.
  re.SetExpression("a**");
  EXPECT_THROW(re.Exec("a"), ERegex);
  EXPECT_THROW(re.Dump(), ERegex);  // compiled again, fails again
  re.SetExpression("a*");
  EXPECT_TRUE(re.Exec("aa"));
}

TEST(RegexErrorsTest, LinePairedSeparatorMustBeTwoDifferentCharsOrNone) {
  TRegex re;
  // "aa" fails because the two characters must differ; "a" and "abc" fail on length. An empty
  // string is accepted below and clears the pair.
  for (const char* bad : {"a", "aa", "abc"}) {
    try {
      re.SetLinePairedSeparator(bad);
      ADD_FAILURE() << bad;
    } catch (const ERegex& e) {
      EXPECT_EQ(e.ErrorNumber, 128);
      EXPECT_EQ(e.Message,
                "TRegex(comp): LinePairedSeparator must countain two different chars or no chars at all (pos 0)");
    }
  }
  EXPECT_EQ(re.LinePairedSeparator(), "\r\n");  // unchanged
  re.SetLinePairedSeparator("");
  EXPECT_EQ(re.LinePairedSeparator(), "");
}

// Search errors carry no "(pos N)" suffix and report position 0. Each case starts from a fresh
// TRegex, so one case's state cannot hide another's error.
TEST(RegexErrorsTest, SearchErrors) {
  struct Case {
    const char* name;
    void (*run)(TRegex&);
    int32_t number;
    const char* message;
  };
  const Case cases[] = {
      {"no expression", [](TRegex& re) { re.Exec("a"); }, 1003, "TRegex(exec): Not Assigned Expression Property"},
      {"no subject",
       [](TRegex& re) {
         re.SetExpression("a");
         // No input string was set. Offset 1 is the first valid offset, since 0 raises 1006, so
         // only the missing subject is at fault here.
         re.ExecPos(1);
       },
       1005, "TRegex(exec): No Inpit String Specified"},
      {"offset 0",
       [](TRegex& re) {
         re.SetExpression("a");
         re.SetInputString("a");
         re.ExecPos(0);
       },
       1006, "TRegex(exec): Offset Must Be Greater Then 0"},
      {"ExecNext first",
       [](TRegex& re) {
         re.SetExpression("a");
         re.ExecNext();
       },
       1007, "TRegex(exec): ExecNext Without Exec[Pos]"},
      {"ExecNext after a miss",
       [](TRegex& re) {
         re.SetExpression("a");
         re.Exec("b");
         // A missed Exec leaves nothing to continue from, the same as never calling Exec.
         re.ExecNext();
       },
       1007, "TRegex(exec): ExecNext Without Exec[Pos]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRegex re;
    try {
      c.run(re);
      ADD_FAILURE() << "no error raised";
    } catch (const ERegex& e) {
      EXPECT_EQ(e.ErrorNumber, c.number);
      EXPECT_EQ(e.Message, c.message);
      EXPECT_EQ(e.ErrorPosition, 0);
    }
  }
}

TEST(RegexErrorsTest, ErrorTextOfUnlistedNumbers) {
  TRegex re;
  // 0 gives "No errors", a number with no entry such as 101 gives "Unknown error", and 103 and 104
  // share the "Unmatched ()" text seen in the compile table.
  EXPECT_EQ(re.ErrorText(0), "No errors");
  EXPECT_EQ(re.ErrorText(101), "Unknown error");
  EXPECT_EQ(re.ErrorText(104), re.ErrorText(103));
}

// An override of RaiseError sees every failure, compile-time and search-time.
TEST(RegexErrorsTest, RaiseErrorIsTheSingleExit) {
  struct TCountingRegex : TRegex {
    int raised = 0;
    // Counts the call, then forwards to the base, which throws.
    void RaiseError(int32_t number) override {
      ++raised;
      TRegex::RaiseError(number);
    }
  } re;
  re.SetExpression("(");
  EXPECT_THROW(re.Exec("x"), ERegex);
  EXPECT_THROW(re.ExecNext(), ERegex);
  // One compile failure inside Exec plus one ExecNext without a successful Exec makes two calls,
  // so both paths reach the virtual RaiseError.
  EXPECT_EQ(re.raised, 2);
}

}  // namespace
}  // namespace yl
