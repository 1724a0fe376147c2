#pragma once
// A font description owned by the grid or a column. Every change is reported through OnChange,
// which is how a column learns that its font was changed from outside.
#include <functional>
#include <string>

#include "grid/GridTypes.h"

namespace yl {

class TNxFont {
public:
  const std::u16string& Name() const { return fName; }
  int Size() const { return fSize; }
  TFontStyles Style() const { return fStyle; }
  TColor Color() const { return fColor; }

  void SetName(const std::u16string& v) { Set(fName, v); }
  void SetSize(int v) { Set(fSize, v); }
  void SetStyle(TFontStyles v) { Set(fStyle, v); }
  void SetColor(TColor v) { Set(fColor, v); }

  // Copies every value; reports one change when anything differed.
  void Assign(const TNxFont& other) {
    if (SameAs(other)) return;
    fName = other.fName;
    fSize = other.fSize;
    fStyle = other.fStyle;
    fColor = other.fColor;
    if (OnChange) OnChange();
  }
  bool SameAs(const TNxFont& o) const {
    return fName == o.fName && fSize == o.fSize && fStyle == o.fStyle && fColor == o.fColor;
  }

  std::function<void()> OnChange;

private:
  template <typename T>
  void Set(T& field, const T& v) {
    if (field == v) return;
    field = v;
    if (OnChange) OnChange();
  }

  std::u16string fName = u"Tahoma";
  int fSize = 8;
  TFontStyles fStyle;
  TColor fColor = clWindowText;
};

}  // namespace yl
