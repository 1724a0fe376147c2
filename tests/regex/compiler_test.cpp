// Compiled programs, compared as listings, and the search hints derived from them.
#include <gtest/gtest.h>

#include <string>

#include "regex/Regex.h"

namespace yl {
namespace {

// One listing case. name becomes the test-name suffix and pattern is the expression to compile.
// listing is the exact text Dump must return: each node's offset, opcode, operands and, after the
// arrow, the offset it continues to.
struct ProgramCase {
  const char* name;
  const char* pattern;
  const char* listing;
};

// Printing a case by its name keeps gtest failure output readable instead of a byte dump of the
// struct.
std::ostream& operator<<(std::ostream& os, const ProgramCase& c) { return os << c.name; }

class RegexProgramTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(RegexProgramTest, DumpMatchesListing) {
  TRegex re;
  // Dump compiles the expression itself when needed, so no Compile call comes first.
  re.SetExpression(GetParam().pattern);
  EXPECT_EQ(re.Dump(), GetParam().listing) << "pattern: " << GetParam().pattern;
}

// In these listings, a node printed without an arrow is the body of the quantifier just above it.
// For "abc*", the literal run is split so that "ab" stays a LITERAL at 6 and only "c" becomes the
// STAR body at 19.
const ProgramCase kPrograms[] = {
    {"RowPattern", R"(>[\d]{1,4}<.*?:\d\d<)",
     "1: ALT -> 104\n"
     "6: LITERAL \">\" -> 13\n"
     "13: BRACES {1,4} -> 63\n"
     "26: IN_SET256 [0-9]\n"
     "63: LITERAL \"<\" -> 70\n"
     "70: STAR_LAZY -> 80\n"
     "75: ANY\n"
     "80: LITERAL \":\" -> 87\n"
     "87: DIGIT -> 92\n"
     "92: DIGIT -> 97\n"
     "97: LITERAL \"<\" -> 104\n"
     "104: END\n"},
    {"TokenPattern", R"(>.*?<|/Book.*?\.aspx)",
     "1: ALT -> 30\n"
     "6: LITERAL \">\" -> 13\n"
     "13: STAR_LAZY -> 23\n"
     "18: ANY\n"
     "23: LITERAL \"<\" -> 73\n"
     "30: ALT -> 73\n"
     "35: LITERAL \"/Book\" -> 46\n"
     "46: STAR_LAZY -> 56\n"
     "51: ANY\n"
     "56: LITERAL \".\" -> 63\n"
     "63: LITERAL \"aspx\" -> 73\n"
     "73: END\n"},
    {"RunGivesLastCharToStar", "abc*",
     "1: ALT -> 26\n"
     "6: LITERAL \"ab\" -> 14\n"
     "14: STAR -> 26\n"
     "19: LITERAL \"c\"\n"
     "26: END\n"},
    {"BracesWithoutNumberAreLiteral", "a{x}",
     "1: ALT -> 22\n"
     "6: LITERAL \"a\" -> 13\n"
     "13: LITERAL \"{x}\" -> 22\n"
     "22: END\n"},
    {"BracesWithBadMaxAreLiteral", "a{2,x}",
     "1: ALT -> 24\n"
     "6: LITERAL \"a\" -> 13\n"
     "13: LITERAL \"{2,x}\" -> 24\n"
     "24: END\n"},
    {"BracesWithoutMinAreLiteral", "a{,3}",
     "1: ALT -> 23\n"
     "6: LITERAL \"a\" -> 13\n"
     "13: LITERAL \"{,3}\" -> 23\n"
     "23: END\n"},
    {"LeadingBraceIsLiteral", "{a",
     "1: ALT -> 14\n"
     "6: LITERAL \"{a\" -> 14\n"
     "14: END\n"},
    {"OpenMaxBraces", "a{3,}",
     "1: ALT -> 26\n"
     "6: BRACES {3,2147483646} -> 26\n"
     "19: LITERAL \"a\"\n"
     "26: END\n"},
    {"LazyOptionalSingleChar", "a??",
     "1: ALT -> 26\n"
     "6: BRACES_LAZY {0,1} -> 26\n"
     "19: LITERAL \"a\"\n"
     "26: END\n"},
    {"EmptyAlternative", "a|",
     "1: ALT -> 13\n"
     "6: LITERAL \"a\" -> 23\n"
     "13: ALT -> 23\n"
     "18: EMPTY -> 23\n"
     "23: END\n"},
    {"GreedyStarOverGroup", "(a|b)*c",
     "1: ALT -> 67\n"
     "6: ALT -> 50\n"
     "11: OPEN 1 -> 16\n"
     "16: ALT -> 28\n"
     "21: LITERAL \"a\" -> 40\n"
     "28: ALT -> 40\n"
     "33: LITERAL \"b\" -> 40\n"
     "40: CLOSE 1 -> 45\n"
     "45: BACK -> 6\n"
     "50: ALT -> 55\n"
     "55: EMPTY -> 60\n"
     "60: LITERAL \"c\" -> 67\n"
     "67: END\n"},
    {"GreedyPlusOverGroup", "(ab)+",
     "1: ALT -> 49\n"
     "6: OPEN 1 -> 11\n"
     "11: ALT -> 24\n"
     "16: LITERAL \"ab\" -> 24\n"
     "24: CLOSE 1 -> 29\n"
     "29: ALT -> 39\n"
     "34: BACK -> 6\n"
     "39: ALT -> 44\n"
     "44: EMPTY -> 49\n"
     "49: END\n"},
    {"GreedyOptionalGroup", "x(ab)?y",
     "1: ALT -> 58\n"
     "6: LITERAL \"x\" -> 13\n"
     "13: ALT -> 41\n"
     "18: OPEN 1 -> 23\n"
     "23: ALT -> 36\n"
     "28: LITERAL \"ab\" -> 36\n"
     "36: CLOSE 1 -> 46\n"
     "41: ALT -> 46\n"
     "46: EMPTY -> 51\n"
     "51: LITERAL \"y\" -> 58\n"
     "58: END\n"},
    {"CountedLoop", "(ab){2,3}",
     "1: ALT -> 51\n"
     "6: LOOP_ENTRY -> 34\n"
     "11: OPEN 1 -> 16\n"
     "16: ALT -> 29\n"
     "21: LITERAL \"ab\" -> 29\n"
     "29: CLOSE 1 -> 34\n"
     "34: LOOP {2,3} body 11 -> 51\n"
     "51: END\n"},
    {"LazyStarOverGroupIsLoop", "(ab)*?",
     "1: ALT -> 51\n"
     "6: LOOP_ENTRY -> 34\n"
     "11: OPEN 1 -> 16\n"
     "16: ALT -> 29\n"
     "21: LITERAL \"ab\" -> 29\n"
     "29: CLOSE 1 -> 34\n"
     "34: LOOP_LAZY {0,2147483646} body 11 -> 51\n"
     "51: END\n"},
    {"DotWithoutSModifierIsNotSingleChar", "(?-s).*",
     "1: ALT -> 36\n"
     "6: NOOP -> 11\n"
     "11: ALT -> 26\n"
     "16: ANY_NOT_SEPARATOR -> 21\n"
     "21: BACK -> 11\n"
     "26: ALT -> 31\n"
     "31: EMPTY -> 36\n"
     "36: END\n"},
    {"ModifierGOffMakesEveryQuantifierLazy", "(?-g)a*",
     "1: ALT -> 23\n"
     "6: NOOP -> 11\n"
     "11: STAR_LAZY -> 23\n"
     "16: LITERAL \"a\"\n"
     "23: END\n"},
    {"EmptyGroup", "()",
     "1: ALT -> 26\n"
     "6: OPEN 1 -> 11\n"
     "11: ALT -> 21\n"
     "16: EMPTY -> 21\n"
     "21: CLOSE 1 -> 26\n"
     "26: END\n"},
    {"ClassWithLeadingBracket", "[]a]",
     "1: ALT -> 14\n"
     "6: IN_SET3 \"]aa\" -> 14\n"
     "14: END\n"},
    {"SmallClassPaddedWithHighest", "[ab]",
     "1: ALT -> 14\n"
     "6: IN_SET3 \"abb\" -> 14\n"
     "14: END\n"},
    {"NegatedSmallClass", "[^a-c]",
     "1: ALT -> 14\n"
     "6: NOT_IN_SET3 \"abc\" -> 14\n"
     "14: END\n"},
    {"ClassEscapedLetterIsItself", R"([\D])",
     "1: ALT -> 14\n"
     "6: IN_SET3 \"DDD\" -> 14\n"
     "14: END\n"},
    {"DashAfterRangeIsMember", "[a-c-e]",
     "1: ALT -> 43\n"
     "6: IN_SET256 [\\-a-ce] -> 43\n"
     "43: END\n"},
    {"DashBeforeClassEscapeIsMember", R"([a-\d])",
     "1: ALT -> 43\n"
     "6: IN_SET256 [\\-0-9a] -> 43\n"
     "43: END\n"},
    {"DashAtEitherEndIsMember", "[a-][-b]",
     "1: ALT -> 22\n"
     "6: IN_SET3 \"-aa\" -> 14\n"
     "14: IN_SET3 \"-bb\" -> 22\n"
     "22: END\n"},
    {"CaseInsensitiveClassAddsOtherCase", "(?i)[a]",
     "1: ALT -> 19\n"
     "6: NOOP -> 11\n"
     "11: IN_SET3 \"Aaa\" -> 19\n"
     "19: END\n"},
    {"CyrillicRangeWidened", R"([\xE0-\xFF])",
     "1: ALT -> 43\n"
     "6: IN_SET256 [\\xB8\\xE0-\\xFF] -> 43\n"
     "43: END\n"},
    {"SpaceClass", R"(\s)",
     "1: ALT -> 43\n"
     "6: IN_SET256 [\\x09\\x0A\\x0C\\x0D ] -> 43\n"
     "43: END\n"},
    {"HexEscapes", R"(\x41\x{41})",
     "1: ALT -> 20\n"
     "6: LITERAL \"A\" -> 13\n"
     "13: LITERAL \"A\" -> 20\n"
     "20: END\n"},
    // A NUL never occurs inside the subject, so it compiles to a set that matches nothing.
    {"NulEscapeMatchesNothing", R"(a\x{}b)",
     "1: ALT -> 57\n"
     "6: LITERAL \"a\" -> 13\n"
     "13: IN_SET256 [] -> 50\n"
     "50: LITERAL \"b\" -> 57\n"
     "57: END\n"},
    {"ZeroWidthEscapes", R"(\1\bx\B\A\Z)",
     "1: ALT -> 39\n"
     "6: BACKREF 1 -> 12\n"
     "12: WORD_BOUNDARY -> 17\n"
     "17: LITERAL \"x\" -> 24\n"
     "24: NOT_WORD_BOUNDARY -> 29\n"
     "29: INPUT_START -> 34\n"
     "34: INPUT_END -> 39\n"
     "39: END\n"},
    {"CaseInsensitiveLiteralAndBackref", R"((?i)ab\1)",
     "1: ALT -> 25\n"
     "6: NOOP -> 11\n"
     "11: LITERAL_CI \"ab\" -> 19\n"
     "19: BACKREF_CI 1 -> 25\n"
     "25: END\n"},
    {"ExtendedSkipsBlanksAndComments", "(?x) a b # c",
     "1: ALT -> 29\n"
     "6: NOOP -> 11\n"
     "11: NOOP -> 16\n"
     "16: LITERAL \"ab\" -> 24\n"
     "24: NOOP -> 29\n"
     "29: END\n"},
    {"MultiLineAnchors", "(?m)^a$",
     "1: ALT -> 28\n"
     "6: NOOP -> 11\n"
     "11: LINE_START -> 16\n"
     "16: LITERAL \"a\" -> 23\n"
     "23: LINE_END -> 28\n"
     "28: END\n"},
};

// The name generator uses each case's name field, so names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Listings, RegexProgramTest, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// Modifiers set through SetModifiers go into the program: with kModifierI the literal compiles to
// LITERAL_CI, and the default modifiers give the plain LITERAL again.
TEST(RegexProgramTest, ModifiersAreCompiledIn) {
  TRegex re;
  re.SetExpression("a");
  re.SetModifiers(kDefaultModifiers | kModifierI);
  EXPECT_EQ(re.Dump(), "1: ALT -> 13\n6: LITERAL_CI \"a\" -> 13\n13: END\n");
  re.SetModifiers(kDefaultModifiers);  // a changed Modifiers value recompiles
  EXPECT_EQ(re.Dump(), "1: ALT -> 13\n6: LITERAL \"a\" -> 13\n13: END\n");
}

TEST(RegexProgramTest, ChangedCharListsRecompile) {
  TRegex re;
  re.SetExpression(R"(\s)");
  // This first Dump compiles with the default space list, so the next Dump shows a recompile, not
  // a first compile.
  re.Dump();
  // A one-member list fits the three-byte set form, which pads itself by repeating its member,
  // giving "___".
  re.SetSpaceCharList("_");
  EXPECT_EQ(re.Dump(), "1: ALT -> 14\n6: IN_SET3 \"___\" -> 14\n14: END\n");
  re.SetSpaceCharList("");  // an empty list leaves a set that matches nothing
  EXPECT_EQ(re.Dump(), "1: ALT -> 43\n6: IN_SET256 [] -> 43\n43: END\n");
}

// A NUL member is dropped from a class, so [\x00a] keeps only 'a'. A negated class that is
// otherwise empty then covers all 256 codes, NUL included.
TEST(RegexProgramTest, ClassWithNulMemberDropsIt) {
  TRegex re;
  re.SetExpression(R"([\x00a])");
  EXPECT_EQ(re.Dump(), "1: ALT -> 14\n6: IN_SET3 \"aaa\" -> 14\n14: END\n");
  re.SetExpression(R"([^\x{}])");  // negated and otherwise empty: every character
  EXPECT_EQ(re.Dump(), "1: ALT -> 43\n6: IN_SET256 [\\x00-\\xFF] -> 43\n43: END\n");
}

// --- hints ---

std::string Members(const TRegexCharSet& set) {
  // A full set is shown as "<all>" to keep rows for patterns that can start anywhere short. Other
  // sets list members in code order, which is why "/>" and "Aa" come out sorted.
  if (set.Count() == 256) return "<all>";
  std::string out;
  for (int c = 0; c < 256; ++c)
    if (set.Has(static_cast<unsigned char>(c))) out += static_cast<char>(c);
  return out;
}

// startChar 0 means the pattern has no single required first character. firstChars nullptr skips
// the set check for a case that is tested separately.
struct HintCase {
  const char* pattern;
  char startChar;
  bool anchored;
  const char* mustText;
  const char* firstChars;
};

TEST(RegexHintsTest, Table) {
  // Worked example for the must text: "a*bc+de" splits into STAR a, LITERAL "b", PLUS c and
  // LITERAL "de", so "de" (length 2) beats "b". In "(ab){1,2}c" the loop must run at least once,
  // so only 'a' can start a match; with {0,2}, 'c' can start one too.
  const HintCase cases[] = {
      {R"(>[\d]{1,4}<.*?:\d\d<)", '>', false, "", ">"},
      {R"(>.*?<|/Book.*?\.aspx)", 0, false, "", "/>"},
      {"^abc", 0, true, "", "a"},
      {"(?m)^abc", 0, false, "", "a"},  // a line start gives no anchor
      {"(?i)abc", 0, false, "", "Aa"},
      {"x*abc", 0, false, "abc", "ax"},
      {"a*bc+de", 0, false, "de", "ab"},   // the longest literal on the top chain
      {"a*bc+d", 0, false, "d", "ab"},     // equal lengths: the later one wins
      {"a*(xyz)b", 0, false, "b", "ax"},   // literals inside groups are not on the top chain
      {"a*bc|de", 0, false, "", "abd"},    // two alternatives: no must text
      {R"(\d+x)", 0, false, "x", "0123456789"},
      {"[^a]", 0, false, "", nullptr},     // every code but "a" (checked below)
      {"a{0,2}b", 0, false, "b", "ab"},
      {"(ab){0,2}c", 0, false, "c", "ac"},
      {"(ab){1,2}c", 0, false, "c", "a"},
      {"(a|b)+", 0, false, "", "ab"},
      {R"(\bx)", 0, false, "", "x"},
      // Patterns that can match empty may start anywhere.
      {"x*", 0, false, "", "<all>"},
      {"a?", 0, false, "", "<all>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    TRegex re;
    re.SetExpression(c.pattern);
    // The hints are read without any Exec or Dump, so Compile runs explicitly first.
    re.Compile();
    EXPECT_EQ(re.StartChar(), c.startChar);
    EXPECT_EQ(re.Anchored(), c.anchored);
    EXPECT_EQ(std::string(re.MustText()), c.mustText);
    if (c.firstChars) {
      EXPECT_EQ(Members(re.FirstChars()), c.firstChars);
    }
  }
  // "[^a]" is checked outside the table because its 255-member first-character set includes NUL,
  // which a C string in the table cannot hold.
  TRegex negated;
  negated.SetExpression("[^a]");
  negated.Compile();
  EXPECT_EQ(negated.FirstChars().Count(), 255);
  EXPECT_FALSE(negated.FirstChars().Has('a'));
}

// Deeply nested optional items stop the first-character walk safely: every start is allowed.
TEST(RegexHintsTest, DeepOptionalChainAllowsEveryStart) {
  std::string pattern;
  for (int i = 0; i < 2000; ++i) pattern += "a?";
  pattern += "b";
  TRegex re;
  re.SetExpression(pattern);
  re.Compile();
  EXPECT_EQ(re.FirstChars().Count(), 256);
  // A full first-character set only widens where a search may start; the match found is still
  // "aab".
  ASSERT_TRUE(re.Exec("xxaab"));
  EXPECT_EQ(re.MatchText(0), "aab");
}

}  // namespace
}  // namespace yl
