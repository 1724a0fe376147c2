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
  bool Vip = false;         // listed with a marker between the latest chapter and the word count
  int AuthorNumber = 0;
  int CategoryNumber = 0;
  int SubCategoryNumber = 0;
  std::vector<TChapter> Chapters;

  int64_t WordCount() const;
};

class TBookCatalogue {
public:
  // bookCount in 0..kMaxBooks; books are listed newest update first.
  TBookCatalogue(int bookCount, uint64_t seed);

  const std::vector<TBook>& Books() const { return FBooks; }
  uint64_t Seed() const { return FSeed; }
  int PageCount() const;
  // The books of a 1-based listing page; empty for pages outside 1..PageCount().
  std::span<const TBook> Page(int pageIndex) const;
  // nullptr when no book has this ID.
  const TBook* FindBook(std::string_view id) const;

private:
  uint64_t FSeed;
  std::vector<TBook> FBooks;
  std::unordered_map<std::string, size_t> FIndex;  // book ID -> index in FBooks
};

// The chapter's text as paragraphs; together they hold exactly chapter.CharCount characters.
std::vector<std::string> ChapterParagraphs(const TChapter& chapter);

}  // namespace yl::site
