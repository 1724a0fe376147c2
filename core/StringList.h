#pragma once
// An ordered list of narrow text lines (the runtime's string list).
#include <string>
#include <string_view>
#include <vector>

namespace yl {

class TStringList {
public:
  virtual ~TStringList() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  // Raise EListError "List index out of bounds (%d)" for a bad index.
  const std::string& Strings(int index) const;
  void SetStrings(int index, std::string value);
  int Add(std::string line);
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear() { items_.clear(); }
  int IndexOf(std::string_view line) const;

  // Lines joined with CR LF after each line.
  std::string Text() const;
  // Splits at CR LF, LF or CR; a trailing line break adds no empty line.
  void SetText(std::string_view text);

  const std::vector<std::string>& Lines() const { return items_; }

private:
  void CheckIndex(int index, int limit) const;
  std::vector<std::string> items_;
};

}  // namespace yl
