#pragma once
// The grid's side of its window: painting, the scroll-bar requests, the mouse wheel, the focus,
// and the hit tests of points in the body. Attaches itself to the grid's host as its paint client.
#include "grid/GridControl.h"
#include "grid/GridPainter.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

class TNxCustomGrid;

class TNxGridView : public platform::TGridPaintClient {
public:
  static constexpr int kResizeZoneAbove = 3;
  // A wider slide view also repaints this much left of the old right edge (the slide frame).
  static constexpr int kSlideExposedExtra = 3;

  // Attaches to the grid's host (when it has one) until destroyed.
  explicit TNxGridView(TNxCustomGridControl& grid);
  ~TNxGridView() override;
  TNxGridView(const TNxGridView&) = delete;
  TNxGridView& operator=(const TNxGridView&) = delete;

  // Moves to another host (null: none).
  void Attach(platform::TGridHost* host);

  TGridPainter& Painter() { return fPainter; }
  bool Focused() const { return fPainter.Focused; }
  TScrollKind LastScrollKind(platform::TGridScrollBarKind kind) const {
    return static_cast<TScrollKind>(fGrid.ScrollBarOf(kind).LastScrollKind());
  }

  // Repaints the current cell (or row): the focus frame moves with a horizontal scroll.
  void RepaintCurrent();

  // The row whose band holds client y (-1: outside the body or below the rows).
  int RowAtPoint(int x, int y);
  // The row whose lower edge is under (x, y) in the indicator strip (-1: none).
  int RowResizeZone(int x, int y);

  // ---- TGridPaintClient
  void PaintGrid(platform::TCanvas& canvas, const platform::TGridRect& dirty) override;
  void ScrollRequest(platform::TGridScrollBarKind kind, int code) override;
  bool WheelTurned(int notches, bool ctrl) override;
  void FocusChanged(bool focused) override;
  bool CellAtPoint(int x, int y, int& column, int& row) override;
  void ClientResized(int oldWidth, int oldHeight) override;
  bool RollStart(int x, int y) override;
  int RollMove(int x, int y) override;
  void RollEnd() override;
  // Input goes on to the grid's pointer and keyboard handling (grid/CustomGrid.h).
  void MouseDown(int button, unsigned shift, int x, int y) override;
  void MouseMove(unsigned shift, int x, int y) override;
  void MouseUp(int button, unsigned shift, int x, int y) override;
  bool KeyDown(int key, unsigned shift) override;
  void CharInput(char16_t c) override;
  unsigned DialogCode() override;
  void FocusEntered(bool entered, bool byKeyboard) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void ApplicationActivated(bool active) override;
  // The current cell's lower left corner, kept inside the body.
  bool MenuPoint(int& x, int& y) override;

private:
  // The grid with input handling (null for a bare control).
  TNxCustomGrid* InputGrid();
  void Detach();
  TNxCustomGridControl& fGrid;
  TGridPainter fPainter;
  platform::TGridHost* fHost;
};

}  // namespace yl
