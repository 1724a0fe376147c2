/*
 * Keeps the lines in one vector, and each indexed access checks its index through CheckIndex
 * first. Text and SetText convert between the list and a single text with line breaks.
 */
#include "core/StringList.h"

#include "core/Exception.h"
#include "core/Format.h"

namespace yl {

void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit) throw EListError(Format("List index out of bounds (%d)", index));
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<size_t>(index)];
}

void TStringList::SetStrings(int index, std::string value) {
  CheckIndex(index, Count());
  items_[static_cast<size_t>(index)] = std::move(value);
}

int TStringList::Add(std::string line) {
  items_.push_back(std::move(line));
  return Count() - 1;
}

void TStringList::Insert(int index, std::string line) {
  // Insert allows index == Count, which appends at the end, so its limit is one past the limit the
  // other methods use.
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(line));
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(std::string_view line) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == line) return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::Text() const {
  std::string out;
  for (const auto& line : items_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(std::string_view text) {
  items_.clear();
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      items_.emplace_back(text.substr(start, i - start));
      // CR followed by LF is one break, so "a\r\nb" gives two lines while "a\n\rb" gives three,
      // with an empty middle line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  // Text after the last break becomes a final line, and an empty text gives an empty list.
  if (start < text.size()) items_.emplace_back(text.substr(start));
}

}  // namespace yl
