#pragma once
// The grid's pointer handling: presses, moves and releases of the mouse buttons. Selecting cells,
// header clicks and sorting, column and row resizing, column dragging with the drag box and the
// drop arrows, row moving, check-box cells, double clicks, hints and cursors.
//
// At most one drag runs at a time: a column resize, a row resize, a column drag or a row move. Each
// starts at a press, follows the moves and ends at the release (or at CancelDrag). The resize guide
// lines and the row drop marker are drawn over the painted grid by PaintOverlay; starting, moving
// and ending them invalidates the strips they cover, so the next paint shows them (inverted, like
// an XOR line, for the guides) or takes them away.
#include <memory>
#include <vector>

#include "grid/CustomGrid.h"
#include "grid/DragFlyouts.h"

namespace yl {

class TColumnPlay;

class TGridPointer {
public:
  // A column drag starts once the pointer leaves this square (half width) around the press; a row
  // move once it leaves a larger one.
  static constexpr int kColumnDragThreshold = 3;
  static constexpr int kRowMoveThreshold = 5;
  // Dragging a row's lower edge never makes it lower than this.
  static constexpr int kMinRowHeight = 8;
  // Auto-fit: a column is as wide as its widest text plus this, and at least kAutoFitMinWidth.
  static constexpr int kAutoFitTextExtra = 5;
  static constexpr int kAutoFitMinWidth = 8;
  // Auto-fit of a row: room above and below the tallest text.
  static constexpr int kRowFitMargin = 1;
  // Hints below the header or the client area keep this gap.
  static constexpr int kHintGap = 2;
  // The row drop marker: end marks this wide at both ends, the line kept this far from the ends.
  static constexpr int kDropMarkWidth = 3;
  static constexpr int kDropMarkHalfHeight = 2;
  static constexpr int kDropLineInset = 8;
  static constexpr TColor kDropMarkerColor = 0x0000FF;  // red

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

  // Draws the resize guides and the row drop marker over a paint of `dirty` (empty: everything).
  void PaintOverlay(platform::TCanvas& canvas, const platform::TGridRect& dirty);

  // ---- the interaction state (-1: none)
  int MouseDownColumn() const { return fDownColumn; }
  int MouseDownRow() const { return fDownRow; }
  int ResizingColumn() const { return fResizeColumn; }
  int ResizeDelta() const { return fResizeDelta; }
  int ResizingRow() const { return fResizeRow; }
  int RowGuideY() const { return fRowGuideY; }
  int MovingRow() const { return fMovingRow; }
  int DropRow() const { return fDropRow; }
  int DraggedColumn() const { return fDragBox.Column(); }
  // Display position the dragged column would drop at (-1: nowhere allowed).
  int DropPosition() const { return fDropPosition; }
  int PressedHeader() const { return fPressedHeader; }
  int HotHeader() const { return fHotHeader; }
  int LastRowClicked() const { return fLastRowClicked; }
  // The guide strips now drawn over the grid.
  const std::vector<platform::TGridRect>& Guides() const { return fGuides; }
  const TDragArrow& DownArrow() const { return fDownArrow; }
  const TDragArrow& UpArrow() const { return fUpArrow; }

private:
  struct TCellPos {
    int Column = -1;
    int Row = -1;
    bool operator==(const TCellPos&) const = default;
  };

  // ---- geometry
  TNxCustomColumn* ColumnOf(int index) const;
  int ColumnLeft(const TNxCustomColumn& column) const;
  int RowAt(int x, int y);
  int HeaderResizeZoneAt(int x, int y);
  std::u16string DisplayText(int column, int row);
  int TextWidth(TNxCustomColumn& column, const std::u16string& text);

  // ---- presses
  void DoubleClick(TGridPart part, int x, int y);
  void CellPress(TMouseButton button, TShiftState shift, int x, int y);
  void HeaderPress(TMouseButton button, int x);
  void IndicatorPress(int x, int y);
  void CloseEditor();
  void AutoFitColumn(int column);
  void FitRowHeight(int row);

  // ---- moves
  void HeaderMove(TGridPart part, int x, int y, int zone);
  void FooterMove(int x);
  void BodyMove(int x, int y);
  void IndicatorMove(int x, int y);
  void CellHint(int column, int row);
  void SetHotHeader(int column);

  // ---- releases
  void CellRelease(int x, int y);

  // ---- cell behaviours
  bool Interactive(int column) const;
  bool BeforeEdit(int column, int row);
  TColumnPlay* PreparePlay(int column, int row);
  void ApplyPlayValue(TColumnPlay& play);
  void PlayLeave();

  // ---- drags
  void StartColumnResize(int column);
  void MoveColumnGuide(int x);
  void FinishColumnResize();
  void StartRowResize(int row);
  void MoveRowGuide(int y);
  void FinishRowResize();
  void StartColumnDrag();
  void ColumnDragMoved(const platform::TGridPoint& screen);
  void ColumnDropped(const platform::TGridPoint& screen);
  void EndColumnDrag();
  bool DropTarget(const platform::TGridPoint& client, int& position);
  void StartRowMove();
  void TrackRowMove(int x, int y, bool scroll);
  void FinishRowMove(int x, int y);
  void EndRowMove();
  platform::TGridRect DropMarkerRect();
  int DropMarkerY();
  void ReleasePressedHeader();

  // ---- overlay and repaint
  void ShowGuide(const platform::TGridRect& strip);
  void EraseGuide(size_t index);
  void EraseGuides();
  void Invalidate(const platform::TGridRect& r);
  void RepaintHeader(int column);
  void SetCursor(int id);
  void SetGlobalCursor(int id);
  bool TracksHotHeaders();

  TNxCustomGrid& fGrid;

  // The last press.
  int fDownColumn = -1;
  int fDownRow = -1;
  TGridPart fDownPart = gpNone;
  platform::TGridPoint fPressPoint{-1, -1};
  bool fLeftDown = false;
  bool fClickedCurrent = false;
  int fLastRowClicked = -1;

  int fResizeColumn = -1;
  int fResizeDelta = 0;
  int fResizeRow = -1;
  int fRowGuideY = 0;
  int fMovingRow = -1;
  int fDropRow = -1;
  int fDragCandidate = -1;
  int fPressedHeader = -1;
  int fHotHeader = -1;
  int fDropPosition = -1;
  std::vector<platform::TGridRect> fGuides;

  TColumnDragBox fDragBox;
  TDragArrow fDownArrow;
  TDragArrow fUpArrow;

  // What the hint window shows now: a header's, a footer's or a cell's hint (-1: none).
  int fHintHeader = -1;
  int fHintFooter = -1;
  TCellPos fHintCell;
  // The cell whose behaviour last saw the pointer move.
  TCellPos fPlayCell;
};

}  // namespace yl
