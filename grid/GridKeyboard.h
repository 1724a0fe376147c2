#pragma once
// The grid's keyboard handling: the key table (arrows, Tab, Page Up/Down, Home/End, Enter,
// Escape), character input with type-ahead search, dialog codes, focus and activation.
#include <string>

#include "grid/CustomGrid.h"

namespace yl {

class TGridKeyboard {
public:
  explicit TGridKeyboard(TNxCustomGrid& grid);
  ~TGridKeyboard();
  TGridKeyboard(const TGridKeyboard&) = delete;
  TGridKeyboard& operator=(const TGridKeyboard&) = delete;

  void KeyDown(int& key, TShiftState shift);
  void KeyPress(char16_t& key);
  unsigned DialogCode();
  void FocusGained();
  void FocusLost();
  void ApplicationDeactivated();
  void Entered();
  void Exited();

  // The characters typed for the incremental search (cleared by the timer).
  const std::u16string& TypeAheadText() const { return fTypeAhead; }

private:
  TNxCustomGrid& fGrid;
  std::u16string fTypeAhead;
};

}  // namespace yl
