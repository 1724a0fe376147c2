#include "tools/site/BookCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/site/BookFiles.h"
#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(BookCatalogueTest, SameSeedGivesSameBooksAndOtherSeedsDiffer) {
  const TBookCatalogue a(200, 42), b(200, 42), c(200, 43);
  ASSERT_EQ(a.Books().size(), 200u);
  for (size_t i = 0; i < a.Books().size(); ++i) {
    const TBook &x = a.Books()[i], &y = b.Books()[i];
    EXPECT_EQ(x.Id, y.Id);
    EXPECT_EQ(x.Title, y.Title);
    EXPECT_EQ(x.UpdateTime, y.UpdateTime);
    EXPECT_EQ(x.WordCount(), y.WordCount());
  }
  EXPECT_EQ(BuildTxt(a.Books()[7]), BuildTxt(b.Books()[7]));
  EXPECT_NE(a.Books()[0].Id, c.Books()[0].Id);
}

TEST(BookCatalogueTest, PagesSplitTheListingIntoFiftiesInRowOrder) {
  const TBookCatalogue cat(123, 1);
  ASSERT_EQ(cat.PageCount(), 3);
  EXPECT_EQ(cat.Page(1).size(), 50u);
  EXPECT_EQ(cat.Page(3).size(), 23u);
  EXPECT_TRUE(cat.Page(0).empty());
  EXPECT_TRUE(cat.Page(4).empty());
  EXPECT_TRUE(cat.Page(-1).empty());
  int expectedRow = 1;
  for (int page = 1; page <= cat.PageCount(); ++page)
    for (const TBook& b : cat.Page(page)) EXPECT_EQ(b.RowNumber, expectedRow++);
  EXPECT_EQ(expectedRow, 124);
  EXPECT_EQ(TBookCatalogue(0, 1).PageCount(), 0);
}

TEST(BookCatalogueTest, IdsAreUniqueDigitsAndFindable) {
  const TBookCatalogue cat(kMaxBooks, 5);
  std::set<std::string> ids;
  for (const TBook& b : cat.Books()) {
    EXPECT_EQ(b.Id.find_first_not_of("0123456789"), std::string::npos) << b.Id;
    EXPECT_TRUE(ids.insert(b.Id).second) << "repeated " << b.Id;
  }
  const TBook& last = cat.Books().back();
  EXPECT_EQ(cat.FindBook(last.Id), &last);
  EXPECT_EQ(cat.FindBook("1"), nullptr);
  EXPECT_EQ(cat.FindBook(""), nullptr);
}

TEST(BookCatalogueTest, BookCountOutsideTheRowNumberRangeIsRefused) {
  EXPECT_THROW(TBookCatalogue(kMaxBooks + 1, 1), ESiteError);
  EXPECT_THROW(TBookCatalogue(-1, 1), ESiteError);
}

// Fields go into HTML and XML unescaped in the listing, and a ':' could end a listing row early.
TEST(BookCatalogueTest, TextFieldsHoldNoMarkupOrColons) {
  const TBookCatalogue cat(kDefaultBooks, kDefaultSeed);
  for (const TBook& b : cat.Books())
    for (const std::string& field : {b.Category, b.SubCategory, b.Title, b.Author, b.Chapters.back().Title})
      EXPECT_EQ(field.find_first_of("<>&\":"), std::string::npos) << field;
}

TEST(BookCatalogueTest, WordCountIsTheNumberOfCharactersOfTheChapters) {
  const TBookCatalogue cat(20, 3);
  for (const TBook& b : cat.Books()) {
    int64_t total = 0;
    for (const TChapter& c : b.Chapters) {
      size_t chars = 0;
      for (const std::string& p : ChapterParagraphs(c)) {
        EXPECT_FALSE(p.empty());
        chars += CodePoints(p);
      }
      EXPECT_EQ(chars, static_cast<size_t>(c.CharCount)) << c.Title;
      total += static_cast<int64_t>(chars);
    }
    EXPECT_EQ(total, b.WordCount());
  }
}

// The download command judges files by size (15000 bytes), so the catalogue holds both sides,
// and listing values of every kind the desktop program has to cope with.
TEST(BookCatalogueTest, DefaultCatalogueHoldsSmallAndLargeBooksAndVariedListingValues) {
  constexpr size_t kSizeThreshold = 15000;
  const TBookCatalogue cat(kDefaultBooks, kDefaultSeed);
  bool small = false, large = false, spacedTitle = false, spacedAuthor = false, noSubCategory = false, vip = false,
       plain = false;
  for (const TBook& b : cat.Books()) {
    if (b.WordCount() < 3000) small = small || BuildTxt(b).size() < kSizeThreshold;
    if (b.WordCount() > 500000) large = large || BuildTxt(b).size() > 1000000;
    spacedTitle |= b.Title.find(' ') != std::string::npos;
    spacedAuthor |= b.Author.find(' ') != std::string::npos;
    noSubCategory |= b.SubCategory.empty();
    (b.Vip ? vip : plain) = true;
  }
  EXPECT_TRUE(small);
  EXPECT_TRUE(large);
  EXPECT_TRUE(spacedTitle);
  EXPECT_TRUE(spacedAuthor);
  EXPECT_TRUE(noSubCategory);
  EXPECT_TRUE(vip);
  EXPECT_TRUE(plain);
}

}  // namespace
}  // namespace yl::site
