/*
 * Checks ParseListingRow, which turns one row matched by kListingRowPattern into a TListingRecord,
 * against a fixture page and against rows built by hand. ParsePage runs the pattern over a whole
 * page and keeps each row that parses. Row builds a row of the ordinary 25-token shape, or, with
 * marker, the shape that is two tokens longer. The tests pin which token counts parse, how cell
 * text is cleaned and how the book ID is cut from the link.
 */
#include "app/ListingParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "regex/Regex.h"

namespace yl {
namespace {

// The file is read in binary mode. A file that cannot be opened yields an empty string, which the
// fixture test stops on with ASSERT_FALSE(page.empty()).
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Empty fields are kept: "a\t\tb" gives three fields and a trailing TAB adds an empty last one, so
// each line of the expected TSV must split into exactly seven.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// The do-while runs only after Exec found a first match, and ExecNext moves on to the next one.
// Matches that ParseListingRow rejects are skipped without a trace, so a page can give fewer
// records than matches.
std::vector<TListingRecord> ParsePage(const std::string& page) {
  std::vector<TListingRecord> records;
  TRegex rows;
  rows.SetExpression(kListingRowPattern);
  if (rows.Exec(page)) {
    do {
      if (auto r = ParseListingRow(rows.MatchText(0))) records.push_back(*r);
    } while (rows.ExecNext());
  }
  return records;
}

// A row of the ordinary shape with the given cell texts; `marker` adds the two tokens of a marked book.
std::string Row(const std::string& no, const std::string& cat1, const std::string& cat2, const std::string& link,
                const std::string& title, const std::string& words, const std::string& author,
                const std::string& time, bool marker = false) {
  return ">" + no + "</td><td class=\"cat\">[<a href=\"/Channel/1.aspx\">" + cat1 +
         "</a>/<a href=\"/Channel/2.aspx\">" + cat2 + "</a>]</td><td class=\"title\"><b><a href=\"" + link +
         "\" target=\"_blank\">" + title + "</a></b><br> <a href=\"/Chapters/1.aspx\" target=\"_blank\">ch</a>" +
         (marker ? "<em class=\"vip\">VIP</em>" : "") + "</td><td class=\"words\">" + words +
         "</td><td class=\"author\"><a href=\"/Author/1.aspx\">" + author + "</a></td><td class=\"time\">" + time +
         "<";
}

TEST(ListingParser, FixturePageGivesExactlyTheExpectedRecords) {
  const std::string page = ReadFile(std::string(YL_FIXTURES_DIR) + "/listing-page.html");
  const std::string expected = ReadFile(std::string(YL_FIXTURES_DIR) + "/listing-page.expected.tsv");
  ASSERT_FALSE(page.empty());

  std::vector<TListingRecord> want;
  std::istringstream lines(expected);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    const auto f = SplitTabs(line);
    ASSERT_EQ(f.size(), 7u) << line;
    // The seven fields fill the record in file order, the same order as the literals below:
    // number, category, title, word count, author, update time, book ID.
    want.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
  }
  EXPECT_EQ(ParsePage(page), want);
}

TEST(ListingParser, BothShapesPickTheirOwnPositions) {
  // The two category tokens are joined with "/", the space in the update time is removed, and the
  // book ID is the link without its /Book/ prefix and .aspx suffix.
  const auto plain = ParseListingRow(Row("7", "A", "B", "/Book/12345.aspx", "T", "100", "W", "01-02 03:04"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, (TListingRecord{"7", "A/B", "T", "100", "W", "01-0203:04", "12345"}));

  const auto marked =
      ParseListingRow(Row("8", "A", "B", "/Book/54321.aspx", "T", "200", "W", "05-06 07:08", /*marker=*/true));
  ASSERT_TRUE(marked);
  EXPECT_EQ(*marked, (TListingRecord{"8", "A/B", "T", "200", "W", "05-0607:08", "54321"}));
}

TEST(ListingParser, CleaningRemovesOnlyAngleBracketsAndAsciiSpaces) {
  const auto r = ParseListingRow(
      Row("1", "玄 幻", "", "/Book/1.aspx", "Two Words\tTab\xE3\x80\x80" "wide&nbsp;x", "1", "A B", "2009-12-14 23:59"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Category, "玄幻/");  // an empty token 5 leaves the category ending in "/"
  // Only ASCII spaces go from the title. The TAB, the multibyte escape and the HTML entity are
  // kept exactly.
  EXPECT_EQ(r->Title, "TwoWords\tTab\xE3\x80\x80wide&nbsp;x");
  EXPECT_EQ(r->Author, "AB");
  EXPECT_EQ(r->UpdateTime, "2009-12-1423:59");
}

TEST(ListingParser, BookIdDropsEveryBookPrefixAndAspxSuffix) {
  const auto r = ParseListingRow(Row("1", "a", "b", "/Book/ 987 .aspx", "t", "1", "w", "1 1:11"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->BookId, "987");  // spaces inside the link go before the prefix and suffix are removed
}

TEST(ListingParser, OtherTokenCountsGiveNothing) {
  const std::string ok = Row("1", "a", "b", "/Book/1.aspx", "t", "1", "w", "1:11");
  ASSERT_TRUE(ParseListingRow(ok));
  // One token fewer (24) and one more (26) than the ordinary shape.
  std::string fewer = ok;
  // Turning "<br> " into "<br" joins the text after the break to the next tag, which leaves one
  // token fewer. Appending ">x<" adds one token, and the empty string has none.
  fewer.replace(fewer.find("<br> "), 5, "<br");
  EXPECT_FALSE(ParseListingRow(fewer));
  EXPECT_FALSE(ParseListingRow(ok + ">x<"));
  EXPECT_FALSE(ParseListingRow(""));
  // Far more than 31 tokens: never overruns the table, gives nothing.
  std::string many = ok;
  // Each "><" pair adds another token, so the count goes far past what the parser's table holds.
  for (int i = 0; i < 200; ++i) many += "><";
  EXPECT_FALSE(ParseListingRow(many));
}

TEST(ListingParser, EmptyTextBetweenTagsCountsAsAToken) {
  // The words cell left empty still yields the token "><"; the shape stays 25.
  const auto r = ParseListingRow(Row("3", "a", "b", "/Book/3.aspx", "", "", "", "1:11"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Title, "");
  EXPECT_EQ(r->WordCount, "");
}

}  // namespace
}  // namespace yl
