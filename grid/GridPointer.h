#pragma once
// The grid's pointer handling: presses, moves and releases of the mouse buttons. Selecting cells,
// header clicks and sorting, column and row resizing, column dragging with the drag box and the
// drop arrows, row moving, check-box cells, double clicks, hints and cursors.
#include "grid/CustomGrid.h"

namespace yl {

class TGridPointer {
public:
  explicit TGridPointer(TNxCustomGrid& grid);
  ~TGridPointer();
  TGridPointer(const TGridPointer&) = delete;
  TGridPointer& operator=(const TGridPointer&) = delete;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void MouseEntered();
  void MouseLeft();

  TGridPart PartAt(int x, int y);
  int ColumnAtX(int x);
  int ColumnResizeZoneAt(int x);

  // Ends any column resize, column drag, row resize or row move and forgets the pressed header
  // (focus loss, application deactivation).
  void CancelDrag();
  void HideHint();
  void EndHotTracking();
  // Hands a typed character to the interactive behaviour of the cell's column (Space toggles a
  // check box) after OnBeforeEdit accepts; false when the column has no such behaviour or the
  // grid is read-only.
  bool PlayKey(int column, int row, char16_t key);

private:
  TNxCustomGrid& fGrid;
};

}  // namespace yl
