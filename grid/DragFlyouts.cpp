/*
 * Shows two kinds of floating window during a column drag: a box painted with the dragged column's
 * header that follows the pointer, and small arrows cut to an arrow outline and filled red. Each
 * helper gets its window lazily through FollowHost from the grid's present host, and hooks up
 * painting only when a window is newly made. The box runs Start, then any number of PointerMoved
 * calls, then PointerReleased or Cancel. A column index of zero or more marks it active, and its
 * callbacks still fire when no window could be made.
 */
#include "grid/DragFlyouts.h"

#include "grid/Column.h"
#include "grid/GridControl.h"
#include "grid/GridStyles.h"

namespace yl {

using platform::TGridPoint;
using platform::TGridRect;

namespace {
// A helper's window comes from the grid's present host; a grid moved to another host gets a new
// one. True when a new window was made, for the caller to set up.
bool FollowHost(platform::TGridHost* host, platform::TGridHost*& windowHost,
                std::unique_ptr<platform::TGridFlyout>& window) {
  // An existing window on the same host is kept, and false stops the caller from setting it up a
  // second time.
  if (window && windowHost == host) return false;
  window.reset();
  windowHost = host;
  // With no host the window stays empty and false is returned, so the helpers skip every window
  // call.
  if (host) window = host->CreateFlyout();
  return window != nullptr;
}
}  // namespace

// ---- TColumnDragBox

TColumnDragBox::TColumnDragBox(TNxCustomGridControl& grid)
    : fGrid(grid), fStyle(CreateStyleDisplay(hsAuto, grid)) {}

TColumnDragBox::~TColumnDragBox() = default;

void TColumnDragBox::EnsureWindow() {
  if (FollowHost(fGrid.Host(), fWindowHost, fWindow))
    fWindow->OnPaint = [this](platform::TCanvas& canvas) { Paint(canvas); };
}

void TColumnDragBox::Start(int column, const TGridRect& screenRect) {
  fColumn = column;
  fWidth = screenRect.Width();
  fHeight = screenRect.Height();
  EnsureWindow();
  if (!fWindow) return;
  fWindow->SetBounds(screenRect);
  // Repaint comes after fColumn is set, so the window draws the newly dragged column before it
  // appears.
  fWindow->Repaint();
  fWindow->Show();
}

void TColumnDragBox::PointerMoved(const TGridPoint& screen) {
  if (!Active()) return;
  if (fWindow) {
    // Centred on the pointer, with the bottom kBelowPointer below it: width 80, height 20, pointer
    // (300, 200) gives left 260, top 184, bottom 204.
    const int left = screen.X - fWidth / 2;
    const int top = screen.Y + kBelowPointer - fHeight;
    fWindow->SetBounds({left, top, left + fWidth, top + fHeight});
  }
  if (OnMove) OnMove(screen);
}

void TColumnDragBox::PointerReleased(const TGridPoint& screen) {
  if (!Active()) return;
  if (fWindow) fWindow->Hide();
  // The column stays known while the drop is handled.
  if (OnDrop) OnDrop(screen);
  fColumn = -1;
}

void TColumnDragBox::Cancel() {
  fColumn = -1;
  if (fWindow) fWindow->Hide();
}

void TColumnDragBox::Paint(platform::TCanvas& canvas) {
  // The column index is checked again because the column list may have changed during the drag.
  if (!Active() || !fGrid.Columns().ValidIndex(fColumn)) return;
  TNxCustomColumn& column = *fGrid.Columns().Item(fColumn);
  const TGridRect r{0, 0, fWidth, fHeight};
  fStyle->Canvas = &canvas;
  fStyle->Themed = fGrid.EnableVisualStyles() && canvas.ThemeActive();
  fStyle->DrawHeader(fColumn, column, r);
  canvas.SetPenColor(clBlack);
  // Draws the box's right edge and its bottom edge in black.
  canvas.Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
  // The canvas is only lent for this paint, so the style keeps no pointer to it afterwards.
  fStyle->Canvas = nullptr;
}

// ---- TDragArrow

TDragArrow::TDragArrow(TNxCustomGridControl& grid, TDirection direction) : fGrid(grid), fDirection(direction) {}

TDragArrow::~TDragArrow() = default;

std::vector<TGridPoint> TDragArrow::Shape(TDirection direction) {
  // Outlines in the 9×9 window: the down arrow's tip is at (4, 9) and the up arrow's tip is at (4,
  // -1), matching kTipOffset.
  if (direction == adDown) return {{5, 0}, {3, 0}, {3, 4}, {0, 4}, {4, 9}, {9, 4}, {6, 4}, {6, 0}};
  return {{-1, 5}, {4, -1}, {9, 5}, {6, 5}, {6, 9}, {3, 9}, {3, 4}, {0, 5}};
}

void TDragArrow::EnsureWindow() {
  if (!FollowHost(fGrid.Host(), fWindowHost, fWindow)) return;
  fWindow->SetShape(Shape(fDirection));
  // The whole square is filled, and the window's shape leaves only the arrow visible.
  fWindow->OnPaint = [](platform::TCanvas& canvas) {
    canvas.SetBrushColor(kColor);
    canvas.FillRect({0, 0, kSize, kSize});
  };
}

void TDragArrow::ShowAt(const TGridPoint& screen) {
  // Set even when no window exists, so Visible reports what the caller asked for.
  fVisible = true;
  EnsureWindow();
  if (!fWindow) return;
  fWindow->SetBounds({screen.X, screen.Y, screen.X + kSize, screen.Y + kSize});
  fWindow->Show();
}

void TDragArrow::Hide() {
  fVisible = false;
  if (fWindow) fWindow->Hide();
}

}  // namespace yl
