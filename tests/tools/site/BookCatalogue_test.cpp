/*
 * Tests for TBookCatalogue, the generator of the books a test site serves. Each test builds its
 * own catalogue from a book count, a seed and, where given, a day, then checks one rule: the same
 * arguments give the same books, the listing splits into 1-based pages of fifty rows, ids are
 * unique digit strings that FindBook resolves, out-of-range counts and days throw ESiteError, each
 * later day adds and grows a few books that then lead the listing, text fields avoid markup and
 * colons, word counts equal the chapters' code points, and the default catalogue mixes small,
 * large and oddly shaped books.
 */
#include "tools/site/BookCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/site/BookFiles.h"
#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

// Counts UTF-8 code points by counting every byte that is not a continuation byte (10xxxxxx), so
// "第1" (three bytes plus one) gives 2.
size_t CodePoints(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(BookCatalogueTest, SameSeedGivesSameBooksAndOtherSeedsDiffer) {
  // Seed 43 is checked only through its first id, which is enough to show the seed feeds the ids.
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
  // 123 books fill pages of 50, 50 and 23, so there are three pages; page 0, a negative page and
  // one past the end all come back empty.
  ASSERT_EQ(cat.PageCount(), 3);
  EXPECT_EQ(cat.Page(1).size(), 50u);
  EXPECT_EQ(cat.Page(3).size(), 23u);
  EXPECT_TRUE(cat.Page(0).empty());
  EXPECT_TRUE(cat.Page(4).empty());
  EXPECT_TRUE(cat.Page(-1).empty());
  int expectedRow = 1;
  for (int page = 1; page <= cat.PageCount(); ++page)
    for (const TBook& b : cat.Page(page)) EXPECT_EQ(b.RowNumber, expectedRow++);
  // After walking all pages the counter stands at 124, so rows 1 to 123 each appeared once and in
  // order across page boundaries.
  EXPECT_EQ(expectedRow, 124);
  EXPECT_EQ(TBookCatalogue(0, 1).PageCount(), 0);
}

TEST(BookCatalogueTest, IdsAreUniqueDigitsAndFindable) {
  // The largest allowed catalogue, so uniqueness is checked where id collisions are likeliest.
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
  // The third argument is the day, valid only from 0 to kMaxDay.
  EXPECT_THROW(TBookCatalogue(10, 1, -1), ESiteError);
  EXPECT_THROW(TBookCatalogue(10, 1, kMaxDay + 1), ESiteError);
}

// A later day keeps every book of the day before, adds a few and lets a few gain chapters; what
// changed that day leads the listing, and the same seed and day always give the same catalogue.
TEST(BookCatalogueTest, EachLaterDayAddsAFewBooksAndGrowsAFewAtTheTopOfTheListing) {
  constexpr int kBooks = 120;
  for (uint64_t seed : {1ull, 7ull}) {
    for (int day = 1; day <= 3; ++day) {
      // again rebuilds the same day to check that a day's catalogue depends only on seed and day.
      const TBookCatalogue before(kBooks, seed, day - 1), after(kBooks, seed, day), again(kBooks, seed, day);
      // Every book of the day before is found again below, so the size difference is the number of
      // new books.
      const size_t added = after.Books().size() - before.Books().size();
      EXPECT_GE(added, 2u);
      EXPECT_LE(added, 5u);
      size_t grown = 0, changed = 0;
      for (const TBook& old : before.Books()) {
        const TBook* now = after.FindBook(old.Id);
        ASSERT_NE(now, nullptr) << old.Id;
        EXPECT_EQ(now->Title, old.Title);
        ASSERT_GE(now->Chapters.size(), old.Chapters.size());
        // The first chapter keeps its text seed, so growth appends chapters instead of rewriting
        // old ones.
        EXPECT_EQ(now->Chapters.front().TextSeed, old.Chapters.front().TextSeed);
        if (now->WordCount() > old.WordCount()) ++grown;
        // A book that gained chapters shows the day's update time, in the same form as before.
        if (now->UpdateTime != old.UpdateTime) {
          ++changed;
          EXPECT_EQ(now->UpdateTime.size(), old.UpdateTime.size()) << now->UpdateTime;
        }
      }
      EXPECT_GE(grown, 1u) << "seed " << seed << " day " << day;
      // The update time changes exactly for the books whose word count grew.
      EXPECT_EQ(changed, grown);
      // The day's books, new and grown, stand before every unchanged one.
      const size_t dayBooks = added + grown;
      for (size_t i = 0; i < after.Books().size(); ++i) {
        const TBook& b = after.Books()[i];
        EXPECT_EQ(b.RowNumber, static_cast<int>(i) + 1);
        const TBook* old = before.FindBook(b.Id);
        const bool ofTheDay = old == nullptr || old->WordCount() != b.WordCount();
        EXPECT_EQ(ofTheDay, i < dayBooks) << "row " << i;
        EXPECT_EQ(b.Id, again.Books()[i].Id);
        EXPECT_EQ(b.WordCount(), again.Books()[i].WordCount());
      }
    }
  }
  // A full catalogue still holds exactly kMaxBooks books on a later day, never more.
  EXPECT_EQ(TBookCatalogue(kMaxBooks, 1, 2).Books().size(), static_cast<size_t>(kMaxBooks));
  // Even an empty day-0 catalogue has books by day 3, since each day adds at least two.
  EXPECT_FALSE(TBookCatalogue(0, 1, 3).Books().empty());
}

// Fields go into HTML and XML unescaped in the listing, and a ':' could end a listing row early.
TEST(BookCatalogueTest, TextFieldsHoldNoMarkupOrColons) {
  const TBookCatalogue cat(kDefaultBooks, kDefaultSeed);
  // Only the last chapter's title is checked among the chapter titles.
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
      // CharCount is in code points, not bytes, and no chapter yields an empty paragraph.
      for (const std::string& p : ChapterParagraphs(c)) {
        EXPECT_FALSE(p.empty());
        chars += CodePoints(p);
      }
      EXPECT_EQ(chars, static_cast<size_t>(c.CharCount)) << c.Title;
      total += static_cast<int64_t>(chars);
    }
    // A book's WordCount is the sum of its chapters' character counts.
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
    // The word-count guards keep BuildTxt from running for every book; a small book must give a
    // TXT under the 15000-byte threshold and a large one a TXT over a million bytes.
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
