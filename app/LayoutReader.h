#pragma once
// The stored window layout: a tree of objects, each with a name, a class and the property values
// that differ from the class's defaults, in the order they were stored.
//
// Text form, one item per line, indentation free:
//   object NAME: CLASS        opens an object (children follow its properties)
//   end                       closes it
//   KEY = VALUE               a property; KEY may be dotted (Font.Height, Header.Caption)
// VALUE is an integer, an identifier (True, bsSingle, Button1Click), a quoted text ('...', with ''
// for a quote; UTF-8 inside), a set [a, b], or a list of quoted texts in ( ... ) over several lines.
#include <string>
#include <vector>

#include "core/Exception.h"

namespace yl {

class ELayoutError : public Exception {
public:
  using Exception::Exception;
};

struct TLayoutValue {
  enum TKind { lvInteger, lvIdentifier, lvText, lvSet, lvList };
  TKind Kind = lvIdentifier;
  std::string Text;                // integer digits, identifier or text
  std::vector<std::string> Items;  // set members or list texts
};

struct TLayoutObject {
  std::string Name;
  std::string Class;
  std::vector<std::pair<std::string, TLayoutValue>> Properties;
  std::vector<TLayoutObject> Children;

  const TLayoutValue* Find(const std::string& key) const;
};

// Reads one top-level object. Raises ELayoutError "Layout line N: ..." for malformed text.
TLayoutObject ReadLayout(const std::string& text);

}  // namespace yl
