#pragma once
// The floating helpers of a column drag: the box that carries the dragged column's header with the
// pointer, and the two red arrows that mark where the column would go. Both live in the host's
// floating windows; a host without them leaves the helpers invisible, and the drag still works.
#include <functional>
#include <memory>
#include <vector>

#include "grid/GridTypes.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

class TNxCustomGridControl;
class TStyleDisplay;

class TColumnDragBox {
public:
  // The box's bottom edge stays this far below the pointer.
  static constexpr int kBelowPointer = 4;

  explicit TColumnDragBox(TNxCustomGridControl& grid);
  ~TColumnDragBox();
  TColumnDragBox(const TColumnDragBox&) = delete;
  TColumnDragBox& operator=(const TColumnDragBox&) = delete;

  // Shows the header of column `column` (index) over `screenRect`, the header's place on screen.
  void Start(int column, const platform::TGridRect& screenRect);
  // The pointer moved to a screen point: the box follows it (centred, its bottom kBelowPointer
  // below the pointer) and reports the point through OnMove.
  void PointerMoved(const platform::TGridPoint& screen);
  // The left button came up at a screen point: the box hides and reports the drop through OnDrop.
  void PointerReleased(const platform::TGridPoint& screen);
  // Hides without reporting anything (a cancelled drag).
  void Cancel();
  bool Active() const { return fColumn >= 0; }
  int Column() const { return fColumn; }

  std::function<void(const platform::TGridPoint& screen)> OnMove;
  std::function<void(const platform::TGridPoint& screen)> OnDrop;

private:
  void EnsureWindow();
  void Paint(platform::TCanvas& canvas);

  TNxCustomGridControl& fGrid;
  // Its own hsAuto style: the box shows the plain header whatever style the grid uses.
  std::unique_ptr<TStyleDisplay> fStyle;
  platform::TGridHost* fWindowHost = nullptr;
  std::unique_ptr<platform::TGridFlyout> fWindow;
  int fColumn = -1;
  int fWidth = 0;
  int fHeight = 0;
};

class TDragArrow {
public:
  enum TDirection { adDown, adUp };
  static constexpr int kSize = 9;
  // The arrow's tip lies this far right of the window's left edge.
  static constexpr int kTipOffset = 4;
  static constexpr TColor kColor = 0x0000FF;  // red

  TDragArrow(TNxCustomGridControl& grid, TDirection direction);
  ~TDragArrow();
  TDragArrow(const TDragArrow&) = delete;
  TDragArrow& operator=(const TDragArrow&) = delete;

  // Shows the arrow with its window's top-left corner at a screen point.
  void ShowAt(const platform::TGridPoint& screen);
  void Hide();
  bool Visible() const { return fVisible; }
  // The window's outline in its own pixels.
  static std::vector<platform::TGridPoint> Shape(TDirection direction);

private:
  void EnsureWindow();

  TNxCustomGridControl& fGrid;
  TDirection fDirection;
  platform::TGridHost* fWindowHost = nullptr;
  std::unique_ptr<platform::TGridFlyout> fWindow;
  bool fVisible = false;
};

}  // namespace yl
