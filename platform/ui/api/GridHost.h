#pragma once
// What the grid control needs from the window it lives in. The grid model, its layout, painting and
// input code call these; the Qt implementation and the recording double below answer them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/api/Canvas.h"
#include "platform/ui/api/GridGeometry.h"
#include "platform/ui/api/Input.h"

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

  // ---- input (client pixels; buttons and shift bits as in Input.h)
  virtual void MouseDown(int button, unsigned shift, int x, int y) {}
  virtual void MouseMove(unsigned shift, int x, int y) {}
  virtual void MouseUp(int button, unsigned shift, int x, int y) {}
  // A key went down (virtual-key code); true when the grid used it.
  virtual bool KeyDown(int key, unsigned shift) { return false; }
  // A character was typed (after KeyDown of its key).
  virtual void CharInput(char16_t c) {}
  // Which keys the window wants for itself (dlgc bits, Input.h); the others (Tab) move the focus.
  virtual unsigned DialogCode() { return 0; }
  // The keyboard focus entered (true) or left the window; `byKeyboard` when Tab moved it.
  virtual void FocusEntered(bool entered, bool byKeyboard) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // The application became active (true) or another application did.
  virtual void ApplicationActivated(bool active) {}
  // Where a pop-up menu asked for from the keyboard opens, in client pixels: at the current cell.
  // False when there is no current cell to show it at.
  virtual bool MenuPoint(int& x, int& y) { return false; }
};

// The single-line edit control the grid places over a cell while it is being edited. Its text is
// wide text; the host converts to and from what the control keeps.
class TGridEditWindow {
public:
  virtual ~TGridEditWindow() = default;
  virtual std::u16string Text() const = 0;
  // Sets the text; OnChange fires as for typing.
  virtual void SetText(const std::u16string& text) = 0;
  virtual void SelectAll() = 0;
  virtual void CaretToEnd() = 0;
  // Client pixels of the grid's window.
  virtual void SetBounds(const TGridRect& rect) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  virtual void SetColor(TCanvasColor color) = 0;
  virtual void SetFont(const TCanvasFont& font) = 0;
  // 0 left, 1 right, 2 centre.
  virtual void SetAlignment(int alignment) = 0;
  virtual void SetMargins(int left, int right) = 0;
  virtual void SetRightToLeft(bool rtl) = 0;

  // Every change of the text, typed or set.
  std::function<void()> OnChange;
  // Keys reach the grid before the control: answer true to keep the key from the control.
  std::function<bool(int key, unsigned shift)> OnKeyDown;
  // Characters likewise (Enter and Escape arrive here too); true keeps it from the control.
  std::function<bool(char16_t c)> OnChar;
  // The control lost the keyboard focus to another window than the grid's.
  std::function<void()> OnFocusLost;
};

// A borderless floating window above everything (the column drag box and the drop arrows). It
// paints through `OnPaint` and may have a polygonal shape.
class TGridFlyout {
public:
  virtual ~TGridFlyout() = default;
  // Screen pixels.
  virtual void SetBounds(const TGridRect& screenRect) = 0;
  virtual TGridRect Bounds() const = 0;
  // The window's region as a polygon in its own pixels; empty: the whole rectangle.
  virtual void SetShape(const std::vector<TGridPoint>& polygon) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  virtual void Repaint() = 0;

  std::function<void(TCanvas& canvas)> OnPaint;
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

  // ---- input services
  // Cursor ids as in Input.h (0: the default arrow). The global cursor overrides every window's
  // while it is not 0.
  virtual void SetCursor(int cursorId) {}
  virtual void SetGlobalCursor(int cursorId) {}
  virtual void CaptureMouse() {}
  virtual void ReleaseMouse() {}
  virtual TGridPoint ClientToScreen(const TGridPoint& p) const { return p; }
  virtual TGridPoint ScreenToClient(const TGridPoint& p) const { return p; }
  // Asks the parent window to handle the key later (Tab / Shift+Tab: move the focus on or back).
  virtual void PostKeyToParent(int key, unsigned shift) {}
  virtual void SetFocus() {}
  virtual bool Focused() const { return false; }
  // The hint window: `text` shown with its top-left corner at a client point; HideHint removes it.
  virtual void ShowHint(const std::u16string& text, const TGridPoint& clientPoint) {}
  virtual void HideHint() {}
  // Child and floating windows; null when the host has none (the grid then works without them).
  virtual std::unique_ptr<TGridEditWindow> CreateEditWindow() { return nullptr; }
  virtual std::unique_ptr<TGridFlyout> CreateFlyout() { return nullptr; }

  // Hands painting, scroll requests and focus to `client` (null: back to the host's own look).
  virtual void SetPaintClient(TGridPaintClient* client) {}
  // The client set last (null: none, or a host that keeps no client).
  virtual TGridPaintClient* PaintClient() const { return nullptr; }
};

}  // namespace yl::platform
