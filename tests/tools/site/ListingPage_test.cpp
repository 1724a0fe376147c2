#include "tools/site/ListingPage.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ListingParser.h"
#include "regex/Regex.h"

namespace yl::site {
namespace {

struct TPageReading {
  int ListingRows = 0;  // matches of the row pattern, records or not
  std::vector<TListingRecord> Records;
};

// Reads a page the way the desktop program's search does: row pattern, then the listing parser.
TPageReading ReadPage(const std::string& html) {
  TPageReading reading;
  TRegex rows;
  rows.SetExpression(kListingRowPattern);
  for (bool found = rows.Exec(html); found; found = rows.ExecNext()) {
    ++reading.ListingRows;
    if (auto record = ParseListingRow(rows.MatchText(0))) reading.Records.push_back(*record);
  }
  return reading;
}

TListingRecord AsRecord(const TExpectedListing& e) {
  return {e.RowNumber, e.Category, e.Title, e.WordCount, e.Author, e.UpdateTime, e.BookId};
}

struct TPageCase {
  int Books;
  uint64_t Seed;
  int Page;
};

class ListingPageTest : public ::testing::TestWithParam<TPageCase> {};

// Every book of the page exactly once, in listing order, with the values the parser reads; the
// advertising rows match the row pattern too but give no record.
TEST_P(ListingPageTest, ParserReadsEveryBookOfThePageOnceInOrder) {
  const TPageCase c = GetParam();
  const TBookCatalogue cat(c.Books, c.Seed);
  const TPageReading reading = ReadPage(RenderListingPage(cat, c.Page));
  const auto books = cat.Page(c.Page);
  ASSERT_EQ(reading.Records.size(), books.size());
  for (size_t i = 0; i < books.size(); ++i)
    EXPECT_EQ(reading.Records[i], AsRecord(ExpectedListing(books[i]))) << "book " << books[i].Id;
  EXPECT_EQ(reading.ListingRows, static_cast<int>(books.size() + books.size() / kAdvertisingInterval));
}

INSTANTIATE_TEST_SUITE_P(Pages, ListingPageTest,
                         ::testing::Values(TPageCase{kDefaultBooks, kDefaultSeed, 1},
                                           TPageCase{kDefaultBooks, kDefaultSeed, 10},
                                           TPageCase{kDefaultBooks, 77, 4},
                                           TPageCase{120, 9, 3},            // a partial last page
                                           TPageCase{kMaxBooks, 2, 200}));  // four-digit row numbers

TEST(ListingPageTest, PagesOutsideTheCatalogueHaveNoListingRows) {
  const TBookCatalogue cat(60, 1);
  for (int page : {3, 99, 0}) {
    const std::string html = RenderListingPage(cat, page);
    EXPECT_EQ(ReadPage(html).ListingRows, 0) << page;
    EXPECT_NE(html.find("</html>"), std::string::npos);
  }
  EXPECT_EQ(ReadPage(RenderListingPage(TBookCatalogue(0, 1), 1)).ListingRows, 0);
}

TEST(ListingPageTest, ExpectedValuesDropSpacesAndJoinTheCategories) {
  TBook b;
  b.RowNumber = 7;
  b.Id = "98765";
  b.Category = "科幻";
  b.SubCategory = "";
  b.Title = "Hello World";
  b.Author = "Anne Lee";
  b.UpdateTime = "2009-12-14 23:59";
  b.Chapters.push_back({"第1章 开端", 1200, 1});
  const TExpectedListing e = ExpectedListing(b);
  EXPECT_EQ(e.Category, "科幻/");
  EXPECT_EQ(e.Title, "HelloWorld");
  EXPECT_EQ(e.Author, "AnneLee");
  EXPECT_EQ(e.UpdateTime, "2009-12-1423:59");
  EXPECT_EQ(e.WordCount, "1200");

  // The same book through its rendered row and the parser, in both row shapes.
  for (bool vip : {false, true}) {
    b.Vip = vip;
    const TPageReading reading = ReadPage(RenderBookRow(b));
    ASSERT_EQ(reading.Records.size(), 1u) << "vip " << vip;
    EXPECT_EQ(reading.Records[0], AsRecord(e));
  }
}

}  // namespace
}  // namespace yl::site
