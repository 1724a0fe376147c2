#pragma once
// The grid's side of its window: painting, the scroll-bar requests, the mouse wheel, the focus,
// and the hit tests of points in the body. Attaches itself to the grid's host as its paint client.
#include "grid/GridControl.h"
#include "grid/GridPainter.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

// Scroll request codes of the window's scroll bars.
enum TScrollCode : int {
  scLineUp = 0, scLineDown = 1, scPageUp = 2, scPageDown = 3, scPosition = 4, scTrack = 5, scTop = 6,
  scBottom = 7, scEndScroll = 8
};
// The kind of the last scroll request: 1 line, 2 page, 3 thumb, 4 top/bottom (0: none yet).
enum TScrollKind : int { skNone = 0, skLine = 1, skPage = 2, skThumb = 3, skTopBottom = 4 };

class TNxGridView : public platform::TGridPaintClient {
public:
  static constexpr int kHorzSmallChange = 5;
  static constexpr int kVertSmallChange = 1;
  static constexpr int kLargeChangeMargin = 10;  // horizontal large change: page minus this
  static constexpr int kResizeZoneAbove = 3;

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
    return fLastKind[kind == platform::TGridScrollBarKind::Vertical];
  }

  // Range, page and steps of a bar as the grid computes them.
  struct TBarModel {
    int Max = 0, Page = 0, SmallChange = 1, LargeChange = 1, Position = 0;
  };
  TBarModel BarModel(platform::TGridScrollBarKind kind);

  // Moves the horizontal view to `position` pixels (clamped to the range), scrolling the
  // non-fixed strip; fires OnHorizontalScroll.
  void SetHorzPosition(int position);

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

  // ---- roll scrolling
  static constexpr int kRollFirstInterval = 1;  // ms
  static constexpr int kRollSlowest = 100;      // ms between rows when the pointer rests at the origin
  static constexpr int kRollDeadAbove = 5;      // up only when more than this above the origin
  static constexpr int kRollDeadBelow = 6;      // down from this far below the origin
  bool RollEnabled = true;
  bool Rolling() const { return fRolling; }
  // -1 up, 0 none, 1 down.
  int RollDirection() const { return fRollDirection; }

private:
  void RepaintCurrent();
  void RollTick();
  static int DirectionOf(int dy);
  void StartRollTimer(int interval);
  bool fRolling = false;
  int fRollOriginY = 0;
  int fRollPointerY = 0;
  int fRollDirection = 0;
  int fRollTimer = 0;
  int fRollInterval = 0;
  TNxCustomGridControl& fGrid;
  TGridPainter fPainter;
  platform::TGridHost* fHost;
  TScrollKind fLastKind[2] = {skNone, skNone};
};

}  // namespace yl
