#pragma once
// What the grid control needs from the window it lives in. The grid model, its layout, painting and
// input code call these; the Qt implementation and the recording double below answer them.
#include <functional>
#include <string>

#include "platform/ui/api/GridGeometry.h"

namespace yl::platform {

enum class TGridScrollBarKind { Horizontal, Vertical };

// What a scroll bar shows: the range Min..Max, the visible page and the thumb position.
struct TGridScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Position = 0;
  bool operator==(const TGridScrollInfo&) const = default;
};

// The font facts the grid hands over when it measures text.
struct TGridFontInfo {
  std::u16string Name;
  int Size = 8;
  unsigned Style = 0;  // bit 0 bold, 1 italic, 2 underline, 3 strike-out
};

class TCanvas;

// What paints the grid's window once the grid draws itself, and takes the window's scroll-bar
// requests, wheel turns and focus changes. The host calls it from its own events.
class TGridPaintClient {
public:
  virtual ~TGridPaintClient() = default;
  // Paints every pixel of the client area that meets `dirty`.
  virtual void PaintGrid(TCanvas& canvas, const TGridRect& dirty) = 0;
  // A scroll-bar request: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb position,
  // 5 thumb track, 6 top, 7 bottom, 8 end of scroll.
  virtual void ScrollRequest(TGridScrollBarKind kind, int code) = 0;
  // A wheel turn in notches (positive: away from the user); true when the grid used it.
  virtual bool WheelTurned(int notches, bool ctrl) = 0;
  virtual void FocusChanged(bool focused) = 0;
  // The cell under a client point; false outside the body's rows and columns.
  virtual bool CellAtPoint(int x, int y, int& column, int& row) = 0;
  // The client area changed from oldWidth × oldHeight to its present size.
  virtual void ClientResized(int oldWidth, int oldHeight) {}
  // Middle-button roll scrolling: the button went down at a client point (false: no rolling),
  // the pointer moved (answer: -1 rolling up, 0 resting, 1 rolling down), the button came up.
  virtual bool RollStart(int x, int y) { return false; }
  virtual int RollMove(int x, int y) { return 0; }
  virtual void RollEnd() {}
};

class TGridHost {
public:
  virtual ~TGridHost() = default;

  virtual TGridRect ClientRect() const = 0;

  // Marks a client rectangle for repaint; painting happens later, when the platform asks.
  virtual void InvalidateRect(const TGridRect& rect) = 0;
  // Marks the whole client area for repaint.
  virtual void InvalidateAll() = 0;
  // Moves the pixels inside `clip` by (dx, dy) and invalidates the area the move uncovers.
  virtual void ScrollBand(int dx, int dy, const TGridRect& clip) = 0;

  virtual void SetScrollBar(TGridScrollBarKind kind, const TGridScrollInfo& info) = 0;
  virtual void ShowScrollBar(TGridScrollBarKind kind, bool visible) = 0;
  virtual int ScrollBarTrackPosition(TGridScrollBarKind kind) const = 0;

  // Width and height of `text` drawn with `font` under the DT_* `format` flags; `width` bounds the
  // line length when the format wraps.
  virtual TGridPoint MeasureText(const std::u16string& text, const TGridFontInfo& font, unsigned format,
                                 int width) const = 0;

  // Timers fire on the window's thread. StartTimer returns an id above 0; StopTimer of an unknown
  // or stopped id does nothing.
  virtual int StartTimer(int intervalMs, std::function<void()> onTick) = 0;
  virtual void StopTimer(int id) = 0;

  // Hands painting, scroll requests and focus to `client` (null: back to the host's own look).
  virtual void SetPaintClient(TGridPaintClient* client) {}
  // The client set last (null: none, or a host that keeps no client).
  virtual TGridPaintClient* PaintClient() const { return nullptr; }
};

}  // namespace yl::platform
