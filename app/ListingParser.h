#pragma once
// Turns one listing row of a catalogue page (the HTML of one book entry) into a listing record.
//
// The parser knows nothing of HTML: it splits the row into tokens with kListingTokenPattern (every
// run of text from ">" to the next "<", and every book link "/Book....aspx") and picks values by
// token position. Only two row shapes are known: 25 tokens (an ordinary book) and 27 tokens (a book
// with a marker between its title and its word count). Any other count gives no record.
#include <optional>
#include <string>

namespace yl {

// Cuts one listing row out of a page: from the row-number cell up to the minutes of the update time.
inline constexpr const char* kListingRowPattern = ">[\\d]{1,4}<.*?:\\d\\d<";
// Splits a listing row into tokens.
inline constexpr const char* kListingTokenPattern = ">.*?<|/Book.*?\\.aspx";

// Values of one grid row plus the book's ID, as narrow text from the page.
struct TListingRecord {
  std::string RowNumber;
  std::string Category;
  std::string Title;
  std::string WordCount;
  std::string Author;
  std::string UpdateTime;
  std::string BookId;

  bool operator==(const TListingRecord&) const = default;
};

// Engine failures (ERegex) pass through; a row of an unknown shape gives std::nullopt.
std::optional<TListingRecord> ParseListingRow(const std::string& row);

}  // namespace yl
