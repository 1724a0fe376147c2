/*
 * Parses the layout text into a TLayoutObject tree by recursive descent over trimmed lines. The
 * constructor splits the text into lines and trims each, so indentation carries no meaning. at_ is
 * the single cursor that ReadObject, ReadValue and the list reader all advance, and Fail reports
 * it as a 1-based line number. ReadTop reads exactly one object and then allows nothing but blank
 * lines. A value's kind is chosen by its first character: a quote, a bracket, a lone '(', or else
 * integer or identifier.
 */
#include "app/LayoutReader.h"

#include <cctype>
#include <sstream>

namespace yl {
namespace {

std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

class TLayoutParser {
public:
  explicit TLayoutParser(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines_.push_back(Trim(line));
  }

  TLayoutObject ReadTop() {
    SkipBlank();
    if (at_ >= lines_.size()) Fail("no object");
    TLayoutObject top = ReadObject();
    SkipBlank();
    if (at_ < lines_.size()) Fail("text after the last end");
    return top;
  }

private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ELayoutError("Layout line " + std::to_string(at_ + 1) + ": " + what);
  }

  void SkipBlank() {
    while (at_ < lines_.size() && lines_[at_].empty()) ++at_;
  }

  TLayoutObject ReadObject() {
    const std::string& head = lines_[at_];
    static const std::string kObject = "object ";
    // rfind with position 0 is a starts-with test.
    if (head.rfind(kObject, 0) != 0) Fail("'object' expected");
    // The first colon splits the head: "object Form1: TForm1" gives Name "Form1" and Class
    // "TForm1".
    const size_t colon = head.find(':');
    if (colon == std::string::npos) Fail("':' expected");
    TLayoutObject object;
    object.Name = Trim(head.substr(kObject.size(), colon - kObject.size()));
    object.Class = Trim(head.substr(colon + 1));
    if (object.Name.empty() || object.Class.empty()) Fail("object name and class expected");
    ++at_;
    for (;;) {
      SkipBlank();
      if (at_ >= lines_.size()) Fail("'end' of " + object.Name + " missing");
      const std::string& line = lines_[at_];
      if (line == "end") {
        ++at_;
        return object;
      }
      // A nested object may stand anywhere before this object's 'end'; it is read recursively, and
      // the cursor continues after the child's own 'end'.
      if (line.rfind(kObject, 0) == 0) {
        object.Children.push_back(ReadObject());
        continue;
      }
      // The first '=' splits the line, so an '=' inside a quoted value stays in the value:
      // "Caption = 'a=b'" gives key Caption and text a=b.
      const size_t eq = line.find('=');
      if (eq == std::string::npos) Fail("'KEY = VALUE' expected");
      std::string key = Trim(line.substr(0, eq));
      std::string rest = Trim(line.substr(eq + 1));
      TLayoutValue value = ReadValue(rest);
      object.Properties.emplace_back(std::move(key), std::move(value));
    }
  }

  // A quoted text starting at rest[pos]; pos ends after the closing quote.
  std::string ReadQuoted(const std::string& rest, size_t& pos) const {
    std::string text;
    ++pos;  // the opening quote
    for (;;) {
      if (pos >= rest.size()) Fail("unterminated text");
      if (rest[pos] == '\'') {
        // A doubled quote is one literal quote: 'it''s' reads as it's.
        if (pos + 1 < rest.size() && rest[pos + 1] == '\'') {
          text += '\'';
          pos += 2;
          continue;
        }
        ++pos;
        return text;
      }
      text += rest[pos++];
    }
  }

  // Reads the value on the current line (and, for a list, the lines after it); moves past them.
  TLayoutValue ReadValue(const std::string& rest) {
    TLayoutValue value = ReadSingleValue(rest);
    // A list has already moved the cursor past its closing line; every other value fills one line,
    // so the cursor steps over it here.
    if (value.Kind != TLayoutValue::lvList) ++at_;
    return value;
  }

  TLayoutValue ReadSingleValue(const std::string& rest) {
    TLayoutValue value;
    if (rest.empty()) Fail("value expected");
    if (rest[0] == '\'') {
      size_t pos = 0;
      value.Kind = TLayoutValue::lvText;
      value.Text = ReadQuoted(rest, pos);
      if (pos != rest.size()) Fail("text after the value");
      return value;
    }
    if (rest[0] == '[') {
      // "[biSystemMenu, biMinimize]" gives two members; empty members are skipped, so "[]" gives
      // none.
      if (rest.back() != ']') Fail("']' expected");
      value.Kind = TLayoutValue::lvSet;
      std::istringstream members(rest.substr(1, rest.size() - 2));
      std::string member;
      while (std::getline(members, member, ',')) {
        member = Trim(member);
        if (!member.empty()) value.Items.push_back(member);
      }
      return value;
    }
    if (rest == "(") {
      value.Kind = TLayoutValue::lvList;
      ++at_;
      for (;;) {
        if (at_ >= lines_.size()) Fail("')' expected");
        std::string item = lines_[at_++];
        bool last = false;
        // The closing ')' may end the last item line: "'10')" gives the item 10 and ends the list,
        // and a line holding only ')' ends it with no item.
        if (!item.empty() && item.back() == ')') {
          last = true;
          item = Trim(item.substr(0, item.size() - 1));
        }
        if (!item.empty()) {
          if (item[0] != '\'') Fail("quoted text expected in list");
          size_t pos = 0;
          value.Items.push_back(ReadQuoted(item, pos));
          if (pos != item.size()) Fail("one text per list line");
        }
        if (last) return value;
      }
    }
    // Any text made only of digits and '-' counts as an integer, e.g. -11; anything else, such as
    // True or clBtnFace, is an identifier.
    const bool integer = rest.find_first_not_of("-0123456789") == std::string::npos;
    value.Kind = integer ? TLayoutValue::lvInteger : TLayoutValue::lvIdentifier;
    value.Text = rest;
    return value;
  }

  std::vector<std::string> lines_;
  size_t at_ = 0;
};

}  // namespace

// A linear scan in stored order; with a repeated key the first one wins.
const TLayoutValue* TLayoutObject::Find(const std::string& key) const {
  for (const auto& [k, v] : Properties) {
    if (k == key) return &v;
  }
  return nullptr;
}

TLayoutObject ReadLayout(const std::string& text) { return TLayoutParser(text).ReadTop(); }

}  // namespace yl
