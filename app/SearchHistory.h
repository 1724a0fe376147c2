#pragma once
// What is new since the last search of a catalogue. The program remembers, per catalogue address,
// the book IDs and word counts that its last completed search listed, in a small state file of
// its data folder. The next search compares each book with it: a book not seen before is new, a
// book whose word count rose has grown. A missing, damaged or foreign state file means that there
// was no previous search: nothing is marked, nothing fails.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace yl {

enum TBookNewsKind { bnNone, bnNew, bnGrown };

struct TBookNews {
  TBookNewsKind Kind = bnNone;
  int64_t Growth = 0;  // words added since the last search (bnGrown only)
};

// The hint a marked book's cells carry: "新", or the growth as "+12,345 字"; empty for bnNone.
std::u16string BookNewsHint(const TBookNews& news);

// One book as a search listed it; WordCount is -1 when the listing's text was not a count.
struct TBookSighting {
  std::string Id;
  int64_t WordCount = -1;
};

// The state file's text form, line by line:
//   yarrowleaf last search 1
//   catalogue <address>
//   books <n>
//   <id> TAB <word count or ->      (n lines)
//   end
// Parsing answers nothing unless the whole text is of this form, for this version and address.
std::string FormatSearchState(const std::string& catalogue, const std::vector<TBookSighting>& books);
std::optional<std::vector<TBookSighting>> ParseSearchState(const std::string& text, const std::string& catalogue);

class TSearchHistory {
public:
  // Books kept in one state file; a search that lists more keeps its first ones.
  static constexpr size_t kMaxBooks = 20000;

  // Reads what the last completed search of `catalogue` left in `folder`. An empty folder keeps no
  // history: nothing is read, marked or written.
  TSearchHistory(std::string folder, std::string catalogue);

  // The state file of a catalogue: its name is a hash of the address, never the address itself,
  // so that no text of the address reaches the file system's paths.
  static std::string StateFileName(const std::string& catalogue);
  std::string StatePath() const;

  bool HasPrevious() const { return hasPrevious_; }

  // Compares a book of this search with the last search and notes it for Save. A book listed
  // twice in one search gets the same marks both times and is kept once.
  TBookNews See(const std::string& id, const std::string& wordCountText);

  // Makes this search the last one: its books, followed by the books the last search knew that
  // this one did not reach (a search of fewer pages does not forget the books of the others).
  // False when the file could not be written; the search itself never fails for that.
  bool Save() const;

private:
  std::string folder_;
  std::string catalogue_;
  bool hasPrevious_ = false;
  std::vector<TBookSighting> previous_;
  std::unordered_map<std::string, int64_t> previousWords_;
  std::vector<TBookSighting> seen_;
  std::unordered_set<std::string> seenIds_;
};

}  // namespace yl
