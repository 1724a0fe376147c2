/*
 * An in-place editor that keeps its text, selection, focus, bounds and look in its own fields, or
 * in a platform edit window once it is bound to a host that makes one. Value, selection and focus
 * calls go to the window when there is one and to the fields otherwise. Bind and SetGlyph rebuild
 * the window around the current text. Window events run the grid's hooks and then, with fOwnEvents
 * set, the editor's own handlers; a hook that handles a key or a character stops it there.
 */
#include "grid/InplaceEdit.h"

#include "grid/CellConvert.h"
#include "grid/Column.h"

namespace yl {
namespace {
platform::TCanvasFont CanvasFont(const TNxFont& f) { return {f.Name(), f.Size(), f.Style().Mask, f.Color()}; }
}  // namespace

TNxCustomEdit::~TNxCustomEdit() {
  // Destroyed runs first. The column list is looped from a copy, so a column can leave it in
  // EditorDestroyed without upsetting the loop.
  if (auto destroyed = fHooks.Destroyed) destroyed();
  for (TNxCustomColumn* c : std::vector<TNxCustomColumn*>(fUsers)) c->EditorDestroyed(this);
}

// ---- glyph and margins

void TNxCustomEdit::SetGlyph(const TNxBitmap& glyph) {
  fGlyph = glyph;
  // The transparent colour is the first pixel of the last row, index 240 for a 16 by 16 glyph.
  // With too few pixels, the transparency stays as copied.
  if (fGlyph.Width > 0 && fGlyph.Height > 0 &&
      fGlyph.Pixels.size() >= static_cast<size_t>(fGlyph.Width) * static_cast<size_t>(fGlyph.Height)) {
    fGlyph.TransparentColor = fGlyph.Pixels[static_cast<size_t>(fGlyph.Height - 1) * static_cast<size_t>(fGlyph.Width)];
    fGlyph.Transparent = true;
  }
  if (!fWindow) return;
  // The glyph strip is part of the window: it is made again around the same text.
  const std::u16string text = fWindow->Text();
  const bool shown = fWindow->Visible();
  fWindow.reset();
  MakeWindow(text);
  // The new window is shown only if the old one was visible.
  if (shown && fWindow) fWindow->Show();
}

TNxEditMargins TNxCustomEdit::TextMargins() const {
  TNxEditMargins m = EditMargins;
  // A glyph moves the text right by its width plus kGlyphGap.
  if (fGlyph.Width > 0) m.Left += fGlyph.Width + kGlyphGap;
  return m;
}

int TNxCustomEdit::InfoStripWidth() const {
  if (fGlyph.Width <= 0) return 0;
  // The preview width counts only when there is a glyph.
  return fGlyph.Width + kGlyphGap + (ShowPreview ? kPreviewWidth : 0);
}

// ---- value access

std::u16string TNxCustomEdit::Text() const { return fWindow ? fWindow->Text() : fText; }

void TNxCustomEdit::SetText(const std::u16string& text) {
  if (fWindow) {
    fWindow->SetText(text);  // the window reports the change
    return;
  }
  // Without a window, the selection is reset and Changed is called here, in place of the window's
  // report.
  fText = text;
  fSelStart = fSelLength = 0;
  Changed();
}

bool TNxCustomEdit::AsBoolean() const { return cellconv::TextToBool(Text()); }
void TNxCustomEdit::SetAsBoolean(bool value) { SetText(cellconv::BoolToText(value)); }

int32_t TNxCustomEdit::AsInteger() const {
  const std::u16string text = Text();
  // Empty text reads as 0 without going through the converter.
  return text.empty() ? 0 : cellconv::TextToInt(text);
}
void TNxCustomEdit::SetAsInteger(int32_t value) { SetText(cellconv::IntToText(value)); }

double TNxCustomEdit::AsDateTime() const {
  const std::u16string text = Text();
  return text.empty() ? 0 : cellconv::TextToDateTime(text);
}
void TNxCustomEdit::SetAsDateTime(double value) { SetText(cellconv::DateTimeToText(value)); }

void TNxCustomEdit::SelectAll() {
  if (fWindow) {
    fWindow->SelectAll();
    return;
  }
  fSelStart = 0;
  fSelLength = static_cast<int>(fText.size());
}

void TNxCustomEdit::CaretToEnd() {
  if (fWindow) {
    fWindow->CaretToEnd();
    return;
  }
  fSelStart = static_cast<int>(fText.size());
  fSelLength = 0;
}

// ---- the window

void TNxCustomEdit::Bind(platform::TGridHost* host) {
  // With the same host and a window, or with no host at all, only the look of the window is
  // refreshed.
  if (host == fHost && (fWindow || !host)) {
    UpdateWindow();
    return;
  }
  // The text is read before the old window goes, so it survives the move; it is stored in fText
  // only when no new window is made.
  const std::u16string text = Text();
  fWindow.reset();
  fHost = host;
  MakeWindow(text);
  if (!fWindow) fText = text;
}

// The text moves into a new window before its handlers are wired: moving it is no change.
void TNxCustomEdit::MakeWindow(const std::u16string& text) {
  fWindow = fHost ? fHost->CreateEditWindow() : nullptr;
  if (!fWindow) return;
  fWindow->SetText(text);
  fWindow->OnChange = [this] { Changed(); };
  fWindow->OnKeyDown = [this](int key, unsigned shift) { return KeyDownFromWindow(key, shift); };
  fWindow->OnChar = [this](char16_t c) { return CharFromWindow(c); };
  fWindow->OnFocusLost = [this] { FocusLostFromWindow(); };
  UpdateWindow();
  fWindow->SetBounds(BoundsRect());
}

void TNxCustomEdit::UpdateWindow() {
  if (!fWindow) return;
  fWindow->SetColor(Color);
  fWindow->SetFont(CanvasFont(Font));
  fWindow->SetAlignment(static_cast<int>(Alignment));
  const TNxEditMargins m = TextMargins();
  fWindow->SetMargins(m.Left, m.Right);
  fWindow->SetRightToLeft(RightToLeft);
}

void TNxCustomEdit::SetBounds(const platform::TGridRect& rect) {
  // The bounds are kept even without a window.
  Left = rect.Left;
  Top = rect.Top;
  Width = rect.Width();
  Height = rect.Height();
  if (fWindow) fWindow->SetBounds(rect);
}

void TNxCustomEdit::Show() {
  Visible = true;
  if (fWindow) fWindow->Show();
}

void TNxCustomEdit::Hide() {
  Visible = false;
  // Hiding also drops the focus the editor recorded.
  fFocused = false;
  if (fWindow) fWindow->Hide();
}

void TNxCustomEdit::SetFocus() {
  // Without a window, focus is only a flag.
  if (fWindow) fWindow->SetFocus();
  else fFocused = true;
}

bool TNxCustomEdit::Focused() const { return fWindow ? fWindow->Focused() : fFocused; }

// ---- events from the window

// The grid's hooks may detach the editor (clearing them) while they run: each is called from a copy.

void TNxCustomEdit::Changed() {
  // Hooks run first, and the editor's own OnChange runs only with fOwnEvents set.
  if (auto change = fHooks.Change) change();
  if (fOwnEvents && OnChange) OnChange(this);
}

bool TNxCustomEdit::KeyDownFromWindow(int key, unsigned shift) {
  // A hook that returns true handles the key. Otherwise the own handler decides, and the key
  // counts as handled when it is 0 afterwards.
  if (auto keyDown = fHooks.KeyDown; keyDown && keyDown(key, shift)) return true;
  if (fOwnEvents && OnKeyDown) {
    OnKeyDown(this, key, shift);
    return key == 0;
  }
  return false;
}

bool TNxCustomEdit::CharFromWindow(char16_t c) {
  if (auto onChar = fHooks.Char; onChar && onChar(c)) return true;
  if (fOwnEvents && OnKeyPress) {
    OnKeyPress(this, c);
    return c == 0;
  }
  return false;
}

void TNxCustomEdit::FocusLostFromWindow() {
  // Focus loss goes only to the hook and never to an own event.
  if (auto focusLost = fHooks.FocusLost) focusLost();
}

}  // namespace yl
