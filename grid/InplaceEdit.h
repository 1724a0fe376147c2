#pragma once
// The in-place editor: a single-line edit that the grid places over the cell being edited. The
// columns prepare it before it opens; the grid binds it to an edit window of its host, fills it,
// shows it and reads its text back.
//
// Without a window (a grid without a host, or before the first attach) the editor keeps its text,
// selection and visibility itself, so the editing logic behaves the same in both cases. Once bound,
// the window holds the text; the editor forwards the window's changes, keys and focus loss first to
// the hooks of the grid that attached it and then, while its own events are enabled, to its
// published events.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/ColumnParts.h"
#include "grid/GridFont.h"
#include "grid/GridOptions.h"
#include "grid/GridTypes.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

class TNxCustomColumn;
class TNxCustomEdit;

// The left and right text margins of the edit, in pixels.
struct TNxEditMargins {
  int Left = 0;
  int Right = 0;
  bool operator==(const TNxEditMargins&) const = default;
};

using TNxEditNotifyEvent = std::function<void(TNxCustomEdit* Sender)>;
using TNxEditKeyEvent = std::function<void(TNxCustomEdit* Sender, int& Key, TShiftState Shift)>;
using TNxEditKeyPressEvent = std::function<void(TNxCustomEdit* Sender, char16_t& Key)>;
using TNxCustomPreviewDrawEvent =
    std::function<void(TNxCustomEdit* Sender, platform::TCanvas& Canvas, const platform::TGridRect& Rect)>;

class TNxCustomEdit {
public:
  static constexpr int kDefaultWidth = 121;
  static constexpr int kDefaultHeight = 20;
  // A glyph takes its width plus this gap at the left edge; the preview box adds its own width.
  static constexpr int kGlyphGap = 4;
  static constexpr int kPreviewWidth = 20;

  // What the grid that attached the editor wants to hear first. A key or character hook answers
  // true when it used the key up.
  struct TGridHooks {
    std::function<void()> Change;
    std::function<bool(int key, TShiftState shift)> KeyDown;
    std::function<bool(char16_t c)> Char;
    std::function<void()> FocusLost;
    // The editor is being destroyed while attached.
    std::function<void()> Destroyed;
  };

  TNxCustomEdit() = default;
  virtual ~TNxCustomEdit();
  TNxCustomEdit(const TNxCustomEdit&) = delete;
  TNxCustomEdit& operator=(const TNxCustomEdit&) = delete;

  // ---- what the columns prepare (PrepareEditor)
  bool Visible = true;
  TAlignment Alignment = taLeftJustify;
  bool Border = true;  // a single border
  int BorderWidth = 0;
  int MaxLength = 0;
  char16_t PasswordChar = 0;

  // ---- published look
  int Left = 0;
  int Top = 0;
  int Width = kDefaultWidth;
  int Height = kDefaultHeight;
  TColor Color = clWindow;
  TNxFont Font;
  bool AutoSize = true;
  bool TabStop = true;
  bool AutoSelect = true;
  bool PreviewBorder = true;
  bool ShowPreview = false;
  bool WantTabs = false;
  bool RightToLeft = false;
  TNxEditMargins EditMargins;

  // ---- published events (drawing the glyph strip and the preview box is left to the window)
  TNxEditNotifyEvent OnChange;
  TNxEditKeyEvent OnKeyDown;
  TNxEditKeyPressEvent OnKeyPress;
  TNxEditNotifyEvent OnGlyphClick;
  TNxCustomPreviewDrawEvent OnCustomPreviewDraw;

  const TNxBitmap& Glyph() const { return fGlyph; }
  // Its bottom-left pixel becomes the transparent colour; a bound window is made again.
  void SetGlyph(const TNxBitmap& glyph);
  // The margins handed to the edit window: a glyph widens the left one by its width + kGlyphGap.
  TNxEditMargins TextMargins() const;
  // Width of the strip at the left edge that shows the glyph (and the preview box), 0 without glyph.
  int InfoStripWidth() const;

  // ---- value access
  std::u16string Text() const;
  // Replaces the text; change handlers run as for typing.
  void SetText(const std::u16string& text);
  // Raise EConvertError when the text does not convert; the empty text reads as 0 (integer and
  // date-time only).
  bool AsBoolean() const;
  void SetAsBoolean(bool value);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t value);
  double AsDateTime() const;
  void SetAsDateTime(double value);
  void SelectAll();
  void CaretToEnd();
  // The selection while no window is bound (a bound window keeps its own).
  int SelStart() const { return fSelStart; }
  int SelLength() const { return fSelLength; }

  // ---- the window
  // Binds the editor to an edit window of `host` (made on first use; null: no window) and hands
  // it every look property.
  void Bind(platform::TGridHost* host);
  platform::TGridEditWindow* Window() const { return fWindow.get(); }
  // Pushes the look properties to a bound window (after the grid or a column changed them).
  void UpdateWindow();
  void SetBounds(const platform::TGridRect& rect);
  platform::TGridRect BoundsRect() const { return {Left, Top, Left + Width, Top + Height}; }
  void Show();
  void Hide();
  void SetFocus();
  bool Focused() const;

  // ---- attachment to a grid
  void SetGridHooks(TGridHooks hooks) { fHooks = std::move(hooks); }
  void ClearGridHooks() { fHooks = {}; }
  // Off: the published events stay silent (the grid's own handlers do the work).
  void SetOwnEventsEnabled(bool enabled) { fOwnEvents = enabled; }
  bool OwnEventsEnabled() const { return fOwnEvents; }

  // A column that uses this editor is told when it is destroyed.
  void AddUser(TNxCustomColumn* column) {
    if (std::find(fUsers.begin(), fUsers.end(), column) == fUsers.end()) fUsers.push_back(column);
  }
  void RemoveUser(TNxCustomColumn* column) { fUsers.erase(std::remove(fUsers.begin(), fUsers.end(), column), fUsers.end()); }

private:
  void MakeWindow(const std::u16string& text);
  void Changed();
  bool KeyDownFromWindow(int key, unsigned shift);
  bool CharFromWindow(char16_t c);
  void FocusLostFromWindow();

  std::vector<TNxCustomColumn*> fUsers;
  TNxBitmap fGlyph;
  platform::TGridHost* fHost = nullptr;
  std::unique_ptr<platform::TGridEditWindow> fWindow;
  TGridHooks fHooks;
  bool fOwnEvents = true;
  std::u16string fText;
  int fSelStart = 0;
  int fSelLength = 0;
  bool fFocused = false;
};

// The built-in single-line editor of text columns.
class TNxEdit : public TNxCustomEdit {};

}  // namespace yl
