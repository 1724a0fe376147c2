#pragma once
// Header lines as received or about to be sent: each line a name, a colon and a blank, and a value;
// a line that starts with a space or a tab continues the value of the line above it.
//
// A line set through SetValueOf never carries a CR or LF: line breaks inside a value become
// blanks (the meaning a folded line has anyway), and a name holding one is refused, so text that
// comes from outside cannot add header lines of its own.
#include <string>
#include <string_view>

#include "core/StringList.h"
#include "http/IdExceptions.h"

namespace yl {

class EIdHeaderException : public EIdException {
public:
  using EIdException::EIdException;
};

class TIdHeaderList : public TStringList {
public:
  static constexpr int kDefaultWrapWidth = 78;

  explicit TIdHeaderList(int wrapWidth = kDefaultWrapWidth) : WrapWidth(wrapWidth) {}

  // Index of the first line whose name equals `name` ignoring case, or -1.
  int FindName(std::string_view name) const;
  // Upper-cased unless KeepNameCase; empty for a line without the separator.
  std::string NameAt(int index) const;
  // The value joined with its continuation lines (one blank between parts), trimmed; empty for an
  // index outside the list.
  std::string ValueAt(int index) const;
  std::string ValueOf(std::string_view name) const { return ValueAt(FindName(name)); }
  // Replaces the header in place, appends it when missing, or deletes it for an empty value.
  // Raises EIdHeaderException "Header name contains a line break." for a name holding CR or LF.
  void SetValueOf(std::string_view name, std::string_view value) { SetValue(name, value, FoldWhenSetting); }
  // As SetValueOf, but the line is never folded, whatever its length.
  void SetValueOnOneLine(std::string_view name, std::string_view value) { SetValue(name, value, false); }
  // Appends the value of every line called `name`, in list order (nothing without a target).
  void CollectValues(std::string_view name, TStringList* target) const;

  // Splits `line` into pieces of at most `width` characters (see the .cpp for where it may break);
  // no break falls before position `keepWhole`.
  static TStringList FoldLine(std::string_view line, int width, size_t keepWhole = 0);

  // Settings; fixed once the list is in use.
  std::string PairSeparator = ": ";
  bool KeepNameCase = false;
  bool JoinFoldedLines = true;
  bool FoldWhenSetting = true;
  int WrapWidth;

private:
  void SetValue(std::string_view name, std::string_view value, bool fold);
  std::string NameSeparator() const;
  bool IsContinuation(int index) const;
  void DeleteContinuations(int index);
};

// A line break inside a value becomes a blank.
std::string WithoutLineBreaks(std::string_view text);

}  // namespace yl
