/*
 * Implements the header line list: lookup by name, reading values that span folded continuation
 * lines, setting values with line breaks turned into blanks, and splitting long lines. A line's
 * name is the text before the first occurrence of the separator with its trailing blanks removed,
 * compared ignoring case. So with ": ", both "Host: x" and "Host:x" are found. SetValue writes
 * through FoldLine when folding is asked for, and FoldLine cuts at the break points
 * FirstPieceLength picks.
 */
#include "http/IdHeaderList.h"

#include <algorithm>

#include "http/IdTextUtils.h"

namespace yl {

// Each CR and each LF becomes its own blank, so "a\r\nb" turns into "a  b" and the length never
// changes.
std::string WithoutLineBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Trailing blanks are dropped, so ": " becomes ":". An all-blank separator becomes empty, and then
// no line has a name.
std::string TIdHeaderList::NameSeparator() const {
  std::string separator = PairSeparator;
  while (!separator.empty() && separator.back() == ' ') separator.pop_back();
  return separator;
}

// An index out of range gives false, which stops the continuation loops at the end of the list; an
// empty line never continues.
bool TIdHeaderList::IsContinuation(int index) const {
  if (index < 0 || index >= Count()) return false;
  const std::string& line = Strings(index);
  return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

void TIdHeaderList::DeleteContinuations(int index) {
  while (IsContinuation(index + 1)) Delete(index + 1);
}

int TIdHeaderList::FindName(std::string_view name) const {
  const std::string separator = NameSeparator();
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = Strings(i);
    const size_t pos = separator.empty() ? std::string::npos : line.find(separator);
    if (pos != std::string::npos && TextIsSame(std::string_view(line).substr(0, pos), name)) return i;
  }
  return -1;
}

// No range check here. ValueAt checks before calling; other callers must pass a valid index.
std::string TIdHeaderList::NameAt(int index) const {
  const std::string& line = Strings(index);
  const std::string separator = NameSeparator();
  const size_t pos = separator.empty() ? std::string::npos : line.find(separator);
  if (pos == std::string::npos) return std::string();
  const std::string name = line.substr(0, pos);
  return KeepNameCase ? name : UpperCase(name);
}

std::string TIdHeaderList::ValueAt(int index) const {
  if (index < 0 || index >= Count()) return std::string();
  const std::string& line = Strings(index);
  // Example: with ": ", the line "Host: a.b" gives name "HOST" (4) plus ":" (1), so skip is 5 and
  // the value is " a.b", trimmed to "a.b". The line "Host:" has skip 5, equal to its size, and
  // gives an empty value.
  const size_t skip = NameAt(index).size() + NameSeparator().size();
  std::string value = skip < line.size() ? line.substr(skip) : std::string();
  if (JoinFoldedLines) {
    // A line "X: a" followed by " b" reads as "a b".
    for (int next = index + 1; IsContinuation(next); ++next) value = Trim(value) + " " + Trim(Strings(next));
  }
  return Trim(value);
}

void TIdHeaderList::SetValue(std::string_view name, std::string_view value, bool fold) {
  if (name.find_first_of("\r\n") != std::string_view::npos) {
    throw EIdHeaderException("Header name contains a line break.");
  }
  int index = FindName(name);
  if (value.empty()) {
    if (index < 0) return;
    if (FoldWhenSetting) DeleteContinuations(index);
    Delete(index);
    return;
  }
  // A missing header is first appended as an empty line, then filled below like an existing one.
  if (index < 0) index = Add(std::string());
  const std::string line = std::string(name) + PairSeparator + WithoutLineBreaks(value);
  // Old continuation lines are removed before writing, or they would be joined onto the new value
  // when read; this happens only when FoldWhenSetting is on.
  if (FoldWhenSetting) DeleteContinuations(index);
  if (!fold) {
    SetStrings(index, line);
    return;
  }
  // The name and its separator are never broken: the first break may follow the separator.
  const TStringList pieces = FoldLine(line, WrapWidth, name.size() + NameSeparator().size() + 1);
  // FoldLine always returns at least one piece, so piece 0 exists; the rest go in right after it,
  // in order.
  SetStrings(index, pieces.Strings(0));
  for (int k = 1; k < pieces.Count(); ++k) Insert(index + k, pieces.Strings(k));
}

void TIdHeaderList::CollectValues(std::string_view name, TStringList* target) const {
  if (target == nullptr) return;
  const std::string separator = NameSeparator();
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = Strings(i);
    const size_t pos = separator.empty() ? std::string::npos : line.find(separator);
    if (pos != std::string::npos && TextIsSame(std::string_view(line).substr(0, pos), name)) {
      target->Add(ValueAt(i));
    }
  }
}

namespace {

std::string WithoutTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(0, end));
}

// The length of the first piece of `line`: the last break point that keeps the piece within
// `width`, else the first break point past it, else the whole line. A break point is the position
// just after a blank or a comma outside double quotes; multi-byte characters are stepped over
// whole, so a break never falls between their bytes. Break points before `minimum` are ignored.
size_t FirstPieceLength(std::string_view line, size_t width, size_t minimum) {
  size_t best = 0;
  bool inQuotes = false;
  size_t i = 0;
  while (i < line.size()) {
    const size_t length = CharByteLength(line, i);
    const char c = line[i];
    i += length;
    if (length != 1) continue;
    if (c == '"') {
      inQuotes = !inQuotes;
    } else if (!inQuotes && (c == ' ' || c == '\t' || c == ',') && i >= minimum && i < line.size()) {
      // Example, width 10: with break points 3, 7 and 11, best is 7 when 11 is reached, so the
      // piece is 7 long. If the first point were 11, the piece would be 11 long, over the width.
      if (i <= width) best = i;
      else return best != 0 ? best : i;
    }
  }
  return best != 0 ? best : line.size();
}

}  // namespace

TStringList TIdHeaderList::FoldLine(std::string_view line, int width, size_t keepWhole) {
  TStringList pieces;
  // A width of zero or less is taken as 1, so each piece runs only to the next allowed break
  // point.
  const size_t limit = width > 0 ? static_cast<size_t>(width) : 1;
  std::string rest(line);
  bool first = true;
  while (true) {
    if (rest.size() <= limit) {
      pieces.Add(WithoutTrailingBlanks(rest));
      break;
    }
    // A continuation piece must keep something after its leading blank.
    const size_t cut = FirstPieceLength(rest, limit, first ? std::max<size_t>(keepWhole, 1) : 2);
    pieces.Add(WithoutTrailingBlanks(std::string_view(rest).substr(0, cut)));
    if (cut >= rest.size()) break;
    std::string tail = rest.substr(cut);
    size_t lead = 0;
    while (lead < tail.size() && (tail[lead] == ' ' || tail[lead] == '\t')) ++lead;
    // A tail of only blanks is dropped instead of becoming a blank continuation line.
    if (lead == tail.size()) break;
    // Whatever blanks followed the cut become exactly one space, which marks the piece as a
    // continuation.
    rest.assign(1, ' ');
    rest.append(tail, lead, std::string::npos);
    first = false;
  }
  return pieces;
}

}  // namespace yl
