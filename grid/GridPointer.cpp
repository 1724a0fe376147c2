#include "grid/GridPointer.h"

namespace yl {

TGridPointer::TGridPointer(TNxCustomGrid& grid) : fGrid(grid) {}
TGridPointer::~TGridPointer() = default;

void TGridPointer::MouseDown(TMouseButton, TShiftState, int, int) {}
void TGridPointer::MouseMove(TShiftState, int, int) {}
void TGridPointer::MouseUp(TMouseButton, TShiftState, int, int) {}
void TGridPointer::MouseEntered() {}
void TGridPointer::MouseLeft() {}
TGridPart TGridPointer::PartAt(int, int) { return gpNone; }
int TGridPointer::ColumnAtX(int) { return -1; }
int TGridPointer::ColumnResizeZoneAt(int) { return -1; }
void TGridPointer::CancelDrag() {}
void TGridPointer::HideHint() {}
void TGridPointer::EndHotTracking() {}
bool TGridPointer::PlayKey(int, int, char16_t) { return false; }

}  // namespace yl
