#pragma once
// The catalogue's listing pages. Each book stands in one table row whose text pieces between tags
// come in a fixed order: 25 of them for an ordinary book, 27 for a book listed with a marker.
// Pages also carry a header row and advertising rows of other shapes.
#include <string>

#include "tools/site/BookCatalogue.h"

namespace yl::site {

// Advertising rows stand between book rows after every this many books.
constexpr int kAdvertisingInterval = 17;

// The values a client that splits a row into its text pieces and drops every ASCII space reads
// from the book's row.
struct TExpectedListing {
  std::string RowNumber, Category, Title, WordCount, Author, UpdateTime, BookId;
};

TExpectedListing ExpectedListing(const TBook& book);

// One book's table row (one line of HTML); the book needs at least one chapter.
std::string RenderBookRow(const TBook& book);

// The HTML page (UTF-8) for a 1-based page index; pages outside the catalogue have no book rows.
std::string RenderListingPage(const TBookCatalogue& catalogue, int pageIndex);

}  // namespace yl::site
