#include "app/ListingParser.h"

#include <array>

#include "core/Text.h"
#include "regex/Regex.h"

namespace yl {
namespace {

// 31 slots, not 32: a row with more tokens can have neither known shape, so extra tokens are dropped.
constexpr int kTokenSlots = 31;
constexpr int kOrdinaryRowTokens = 25;
constexpr int kMarkedRowTokens = 27;

// Token positions of the record's fields; the two shapes differ only in the last three.
struct RowShape {
  int wordCount;
  int author;
  int updateTime;
};
constexpr int kRowNumberToken = 0;
constexpr int kMainCategoryToken = 3;
constexpr int kSubCategoryToken = 5;
constexpr int kBookLinkToken = 10;
constexpr int kTitleToken = 11;
constexpr RowShape kOrdinaryShape{18, 21, 24};
constexpr RowShape kMarkedShape{20, 23, 26};

using TokenTable = std::array<std::string, kTokenSlots>;

// Removes the angle brackets of the token and every ASCII space (nothing else counts as a blank).
std::string CleanToken(const std::string& token) {
  std::string out = ReplaceAll(token, ">", "");
  out = ReplaceAll(out, "<", "");
  return ReplaceAll(out, " ", "");
}

TListingRecord BuildRecord(const TokenTable& tokens, const RowShape& shape) {
  TListingRecord record;
  record.RowNumber = tokens[kRowNumberToken];
  record.Category = tokens[kMainCategoryToken] + "/" + tokens[kSubCategoryToken];
  record.Title = tokens[kTitleToken];
  record.WordCount = tokens[shape.wordCount];
  record.Author = tokens[shape.author];
  record.UpdateTime = tokens[shape.updateTime];
  record.BookId = ReplaceAll(ReplaceAll(tokens[kBookLinkToken], "/Book/", ""), ".aspx", "");
  return record;
}

}  // namespace

std::optional<TListingRecord> ParseListingRow(const std::string& row) {
  TokenTable tokens;
  int count = 0;
  {
    // A fresh engine object per row: the search command calls us once per row and caches nothing.
    TRegex regex;
    regex.SetExpression(kListingTokenPattern);
    if (regex.Exec(row)) {
      do {
        if (count < kTokenSlots) tokens[static_cast<size_t>(count)] = regex.MatchText(0);
        ++count;
      } while (regex.ExecNext());
    }
  }
  for (auto& token : tokens) token = CleanToken(token);

  if (count == kOrdinaryRowTokens) return BuildRecord(tokens, kOrdinaryShape);
  if (count == kMarkedRowTokens) return BuildRecord(tokens, kMarkedShape);
  return std::nullopt;
}

}  // namespace yl
