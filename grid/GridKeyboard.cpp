#include "grid/GridKeyboard.h"

namespace yl {

TGridKeyboard::TGridKeyboard(TNxCustomGrid& grid) : fGrid(grid) {}
TGridKeyboard::~TGridKeyboard() = default;

void TGridKeyboard::KeyDown(int&, TShiftState) {}
void TGridKeyboard::KeyPress(char16_t&) {}
unsigned TGridKeyboard::DialogCode() { return platform::dlgc::kWantArrows | platform::dlgc::kWantChars; }
void TGridKeyboard::FocusGained() {}
void TGridKeyboard::FocusLost() {}
void TGridKeyboard::ApplicationDeactivated() {}
void TGridKeyboard::Entered() {}
void TGridKeyboard::Exited() {}

}  // namespace yl
