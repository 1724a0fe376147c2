/*
 * Compares one search's listing with the last complete search of the same catalogue and stores the
 * result for the next one. The constructor reads the catalogue's state file, whose name hashes the
 * catalogue, and keeps its books only if ParseSearchState accepts the whole text. See is then
 * called per listing row, collecting each ID once and returning what is new, and Save writes the
 * merged list back. An empty folder turns the history off: nothing is read, See reports nothing
 * and Save returns false.
 */
#include "app/SearchHistory.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "core/Text.h"
#include "platform/sys/DataFiles.h"

namespace yl {
namespace {

constexpr std::string_view kStateHeader = "yarrowleaf last search 1";
constexpr std::string_view kCatalogueKey = "catalogue ";
constexpr std::string_view kBooksKey = "books ";
constexpr std::string_view kStateEnd = "end";
// Written in place of a word count that was not plain digits, and read back as -1.
constexpr char kUnknownWords = '-';
// A book ID longer than this is not kept: a listing that yields one is not a catalogue we know.
constexpr size_t kMaxIdLength = 64;
// Large enough for kMaxBooks lines of the longest IDs and counts.
constexpr size_t kMaxStateBytes = 4u << 20;

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A count of plain decimal digits; -1 for anything else (empty, signs, separators, overflow).
int64_t WordCountOf(std::string_view text) {
  int64_t value = -1;
  if (!IsDigits(text)) return -1;
  // Too many digits for int64 make from_chars fail, so the count is -1: "12345" gives 12345,
  // "1,234" gives -1 already at IsDigits.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

// IDs stand in the file one per line before a TAB, so they must hold neither.
bool StorableId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string GroupThousands(int64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit whose remaining count is a multiple of three: 1234567 has 7
    // digits, so commas precede the second and fifth, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Splits off the next line (without its LF); false when no LF is left, so that a text cut short
// inside its last line is not taken for a whole one.
bool NextLine(std::string_view& rest, std::string_view& line) {
  const size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) return false;
  line = rest.substr(0, lf);
  rest.remove_prefix(lf + 1);
  return true;
}

}  // namespace

std::u16string BookNewsHint(const TBookNews& news) {
  switch (news.Kind) {
    case bnNew: return u"新";
    // A growth of 12345 reads "+12,345 字".
    case bnGrown: return NarrowToWide("+" + GroupThousands(news.Growth) + " 字");
    case bnNone: break;
  }
  return {};
}

std::string FormatSearchState(const std::string& catalogue, const std::vector<TBookSighting>& books) {
  std::string text;
  text.reserve(64 + books.size() * 24);
  // The whole file, e.g. for one known and one unknown count: the header, "catalogue HOST", "books
  // 2", "ID1<TAB>5000", "ID2<TAB>-", then "end", each ended by LF.
  text.append(kStateHeader).append("\n");
  text.append(kCatalogueKey).append(catalogue).append("\n");
  text.append(kBooksKey).append(std::to_string(books.size())).append("\n");
  for (const TBookSighting& book : books) {
    text.append(book.Id).append("\t");
    if (book.WordCount >= 0)
      text.append(std::to_string(book.WordCount));
    else
      text += kUnknownWords;
    text.append("\n");
  }
  text.append(kStateEnd).append("\n");
  return text;
}

std::optional<std::vector<TBookSighting>> ParseSearchState(const std::string& text, const std::string& catalogue) {
  std::string_view rest = text, line;
  if (!NextLine(rest, line) || line != kStateHeader) return std::nullopt;
  if (!NextLine(rest, line) || line.substr(0, kCatalogueKey.size()) != kCatalogueKey ||
      line.substr(kCatalogueKey.size()) != catalogue)
    return std::nullopt;
  if (!NextLine(rest, line) || line.substr(0, kBooksKey.size()) != kBooksKey) return std::nullopt;
  const int64_t count = WordCountOf(line.substr(kBooksKey.size()));
  // The count is bounded before reserve, so a damaged count cannot ask for a huge allocation.
  if (count < 0 || static_cast<uint64_t>(count) > TSearchHistory::kMaxBooks) return std::nullopt;

  std::vector<TBookSighting> books;
  books.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    if (!NextLine(rest, line)) return std::nullopt;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view id = line.substr(0, tab), words = line.substr(tab + 1);
    if (!StorableId(id)) return std::nullopt;
    TBookSighting book{std::string(id), -1};
    if (words != std::string_view(&kUnknownWords, 1)) {
      book.WordCount = WordCountOf(words);
      if (book.WordCount < 0) return std::nullopt;
    }
    books.push_back(std::move(book));
  }
  // Any failure here or above rejects the whole file, including text after "end"; the history then
  // has no previous search.
  if (!NextLine(rest, line) || line != kStateEnd || !rest.empty()) return std::nullopt;
  return books;
}

TSearchHistory::TSearchHistory(std::string folder, std::string catalogue)
    : folder_(std::move(folder)), catalogue_(std::move(catalogue)) {
  if (folder_.empty()) return;
  const std::optional<std::string> text = platform::ReadSmallFile(StatePath(), kMaxStateBytes);
  if (!text) return;
  std::optional<std::vector<TBookSighting>> books = ParseSearchState(*text, catalogue_);
  if (!books) return;
  // Set only for a fully accepted file; without it See reports neither new nor grown books.
  hasPrevious_ = true;
  previous_ = std::move(*books);
  for (const TBookSighting& book : previous_) previousWords_.emplace(book.Id, book.WordCount);
}

std::string TSearchHistory::StateFileName(const std::string& catalogue) {
  // FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
  uint64_t hash = 0xCBF29CE484222325ull;
  for (unsigned char c : catalogue) hash = (hash ^ c) * 0x100000001B3ull;
  char name[48];
  // "last-search-" plus 16 hex digits plus ".txt" is 32 characters, well inside the 48-byte
  // buffer.
  std::snprintf(name, sizeof name, "last-search-%016llx.txt", static_cast<unsigned long long>(hash));
  return name;
}

std::string TSearchHistory::StatePath() const { return folder_ + "/" + StateFileName(catalogue_); }

TBookNews TSearchHistory::See(const std::string& id, const std::string& wordCountText) {
  if (folder_.empty() || !StorableId(id)) return {};
  const int64_t words = WordCountOf(wordCountText);
  // A repeated ID keeps the word count of its first sighting, and no more than kMaxBooks sightings
  // are kept.
  if (seenIds_.insert(id).second && seen_.size() < kMaxBooks) seen_.push_back({id, words});
  if (!hasPrevious_) return {};
  auto it = previousWords_.find(id);
  if (it == previousWords_.end()) return {bnNew, 0};
  // Growth needs both counts known and the new one larger: 1000 before and 1500 now give bnGrown
  // with 500; an equal, smaller or unknown count gives no news.
  if (it->second >= 0 && words > it->second) return {bnGrown, words - it->second};
  return {};
}

bool TSearchHistory::Save() const {
  if (folder_.empty() || !platform::CreateFolderPath(folder_)) return false;
  // This search's books come first, then earlier books not seen this time, so a book missing from
  // these pages keeps its last count; with more than kMaxBooks the earlier ones are dropped first.
  std::vector<TBookSighting> books = seen_;
  for (const TBookSighting& book : previous_) {
    if (books.size() >= kMaxBooks) break;
    if (seenIds_.count(book.Id) == 0) books.push_back(book);
  }
  return platform::ReplaceFileAtomically(StatePath(), FormatSearchState(catalogue_, books));
}

}  // namespace yl
