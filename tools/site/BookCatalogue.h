#pragma once
// The site's books: a catalogue generated from a seed, identical for the same seed and book count,
// so that tests can compute what the site serves without asking it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace yl::site {

constexpr int kBooksPerPage = 50;
// Row numbers are printed as the listing's first cell, which holds at most four digits.
constexpr int kMaxBooks = 9999;
constexpr int kDefaultBooks = 500;
constexpr uint64_t kDefaultSeed = 1;
// Ten years of a living catalogue; each day is computed from all the days before it.
constexpr int kMaxDay = 3650;

struct TChapter {
  std::string Title;    // "第12章 ..." without line breaks
  int CharCount = 0;    // characters of the chapter's text, line breaks not counted
  uint64_t TextSeed = 0;
};

// Every text field is free of '<', '>', '&', '"' and ':' so that it can stand in HTML and XML as it
// is and can never end a listing row early (a row ends at the first ':' followed by two digits).
struct TBook {
  int RowNumber = 0;  // 1-based position in the listing
  std::string Id;     // decimal digits, unique within the catalogue
  std::string Category;
  std::string SubCategory;  // may be empty
  std::string Title;        // may hold ASCII spaces
  std::string Author;       // may hold ASCII spaces
  std::string UpdateTime;   // as the listing shows it: a date, a space and "HH:MM"
  int64_t UpdateMinute = 0; // the update time in minutes since 1970-01-01
  int UpdateForm = 0;       // which of the listing's date forms this book is shown in
  bool Vip = false;         // listed with a marker between the latest chapter and the word count
  int AuthorNumber = 0;
  int CategoryNumber = 0;
  int SubCategoryNumber = 0;
  std::vector<TChapter> Chapters;

  int64_t WordCount() const;
};

// A catalogue lives: on every day after day 0 a few books are added and a few existing books gain
// chapters, both updated that day, so that they move to the top of the listing. Day 0 holds
// bookCount books; later days hold more, up to kMaxBooks.
class TBookCatalogue {
public:
  // bookCount in 0..kMaxBooks, day in 0..kMaxDay; books are listed newest update first.
  TBookCatalogue(int bookCount, uint64_t seed, int day = 0);

  const std::vector<TBook>& Books() const { return FBooks; }
  uint64_t Seed() const { return FSeed; }
  int Day() const { return FDay; }
  int PageCount() const;
  // The books of a 1-based listing page; empty for pages outside 1..PageCount().
  std::span<const TBook> Page(int pageIndex) const;
  // nullptr when no book has this ID.
  const TBook* FindBook(std::string_view id) const;

private:
  struct TMaker;
  void LiveDay(TMaker& maker, int day);

  uint64_t FSeed;
  int FDay;
  std::vector<TBook> FBooks;
  std::unordered_map<std::string, size_t> FIndex;  // book ID -> index in FBooks
};

// The chapter's text as paragraphs; together they hold exactly chapter.CharCount characters.
std::vector<std::string> ChapterParagraphs(const TChapter& chapter);

}  // namespace yl::site
