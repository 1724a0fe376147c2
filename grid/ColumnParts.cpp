/*
 * Setters of a column's header, footer and slide bounds store the new value and then report it in
 * one of three ways. A setter either repaints the part through the owning column, calls the part's
 * own OnChange callback, or, for slide bounds, sends a ccSlide change report to the column. The
 * Assign methods copy through those setters, so every copied property sends its own report.
 */
#include "grid/ColumnParts.h"

#include "grid/Column.h"

namespace yl {

// ---- TColumnPart

void TColumnPart::Repaint(int partRepaintCode) {
  // A part built with no column skips the repaint without any effect.
  if (fColumn) fColumn->RepaintPart(partRepaintCode);
}

void TColumnPart::SetCaption(const std::u16string& v) {
  fCaption = v;
  Repaint(rpCaption);
  // The caption is the only property here that also notifies the column's listeners, and it does
  // so after the repaint.
  if (fColumn) fColumn->NotifyListeners(lcCaption);
}

void TColumnPart::SetColor(TColor v) {
  fColor = v;
  Repaint(rpCaption);
}

void TColumnPart::SetDisplayMode(TDisplayMode v) {
  fDisplayMode = v;
  Changed();
}

void TColumnPart::SetDrawingOptions(TDrawingOptions v) {
  fDrawingOptions = v;
  Changed();
}

void TColumnPart::SetGlyph(const TNxBitmap& v) {
  fGlyph = v;
  if (fGlyph.Width > 0 && fGlyph.Height > 0 &&
      fGlyph.Pixels.size() >= static_cast<size_t>(fGlyph.Width) * static_cast<size_t>(fGlyph.Height)) {
    // Pixels are row-major from the top, so index (Height - 1) * Width is the first pixel of the
    // last row, the bottom-left one; a 4 × 3 glyph reads index 8. The size check stops empty or
    // short pixel lists from being read, and such a glyph keeps the transparency it came with.
    fGlyph.TransparentColor = fGlyph.Pixels[static_cast<size_t>(fGlyph.Height - 1) * static_cast<size_t>(fGlyph.Width)];
    fGlyph.Transparent = true;
  }
  Changed();
}

// ---- TColumnHeader

void TColumnHeader::SetAlignment(TAlignment v) {
  fAlignment = v;
  Repaint(rpHeader);
}
void TColumnHeader::SetHideArrow(bool v) {
  fHideArrow = v;
  Repaint(rpHeader);
}
void TColumnHeader::SetMultiLine(bool v) {
  fMultiLine = v;
  Repaint(rpHeader);
}
void TColumnHeader::SetOrientation(THeaderOrientation v) {
  fOrientation = v;
  Repaint(rpHeader);
}

void TColumnHeader::Assign(const TColumnHeader& o) {
  SetAlignment(o.Alignment());
  SetCaption(o.Caption());
  SetColor(o.Color());
  SetDisplayMode(o.DisplayMode());
  SetGlyph(o.Glyph());
  SetHint(o.Hint());
  SetMultiLine(o.MultiLine());
  SetOrientation(o.Orientation());
}

// ---- TColumnFooter

void TColumnFooter::SetAlignment(TAlignment v) {
  fAlignment = v;
  Repaint(rpFooter);
}
void TColumnFooter::SetFormulaKind(TFormulaKind v) {
  fFormulaKind = v;
  Changed();
}
void TColumnFooter::SetFormatMask(const std::u16string& v) {
  fFormatMask = v;
  Changed();
}
void TColumnFooter::SetFormatMaskKind(TFormatMaskKind v) {
  fFormatMaskKind = v;
  Changed();
}
void TColumnFooter::SetTextAfter(const std::u16string& v) {
  fTextAfter = v;
  Changed();
}
void TColumnFooter::SetTextBefore(const std::u16string& v) {
  fTextBefore = v;
  Changed();
}
void TColumnFooter::SetFormulaValue(double v) {
  fFormulaValue = v;
  Changed();
}

void TColumnFooter::Assign(const TColumnFooter& o) {
  SetAlignment(o.Alignment());
  SetDrawingOptions(o.DrawingOptions());
  SetFormulaKind(o.FormulaKind());
  SetFormatMask(o.FormatMask());
  SetTextAfter(o.TextAfter());
  SetTextBefore(o.TextBefore());
}

// ---- TNxSlideBounds

void TNxSlideBounds::Changed() {
  if (fColumn) fColumn->ReportChange(ccSlide);
}
// Left and top report on every call, even when the value does not change.
void TNxSlideBounds::SetLeft(int v) {
  fLeft = v;
  Changed();
}
void TNxSlideBounds::SetTop(int v) {
  fTop = v;
  Changed();
}
void TNxSlideBounds::SetWidth(int v) {
  if (fWidth == v) return;
  fWidth = v;
  Changed();
}
void TNxSlideBounds::SetHeight(int v) {
  if (fHeight == v) return;
  fHeight = v;
  Changed();
}
void TNxSlideBounds::Assign(const TNxSlideBounds& o) {
  SetLeft(o.Left());
  SetTop(o.Top());
  SetWidth(o.Width());
  SetHeight(o.Height());
}

}  // namespace yl
