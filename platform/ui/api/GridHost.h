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
};

}  // namespace yl::platform
