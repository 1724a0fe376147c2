/*
 * Draws the contents of grid cells on a platform canvas: aligned text, a themed or plain check
 * box, and the red hint triangle. PlaceBox turns a column's horizontal and vertical alignment into
 * the top-left corner of a fixed-size box. The check-box painter uses it for both of its box
 * sizes.
 */
#include "grid/ColumnPainters.h"

#include "grid/Column.h"
#include "grid/ColumnDisplay.h"
#include "grid/GridStyles.h"

namespace yl {

using platform::TGridPoint;
using platform::TGridRect;

// Each axis is chosen on its own. For a cell from 0 to 100 and a 13-pixel box, left gives 2, right
// gives 100 - 13 - 2 = 85, and center gives 50 - 6 = 44 because the halving truncates.
TGridPoint PlaceBox(const TGridRect& cell, int w, int h, TAlignment alignment, TVerticalAlignment vertical) {
  const int cx = (cell.Left + cell.Right) / 2;
  const int cy = (cell.Top + cell.Bottom) / 2;
  TGridPoint p;
  switch (alignment) {
    case taLeftJustify: p.X = cell.Left + kCheckBoxMargin; break;
    case taRightJustify: p.X = cell.Right - w - kCheckBoxMargin; break;
    case taCenter: p.X = cx - w / 2; break;
  }
  switch (vertical) {
    case taAlignTop: p.Y = cell.Top + kCheckBoxMargin; break;
    case taAlignBottom: p.Y = cell.Bottom - h - kCheckBoxMargin; break;
    case taVerticalCenter: p.Y = cy - h / 2; break;
  }
  return p;
}

void PaintTextContent(platform::TCanvas& canvas, const TNxCustomColumn& column, const TGridRect& cell,
                      const std::u16string& text) {
  TGridRect r{cell.Left + TColumnDisplay::kContentMargin, cell.Top, cell.Right - TColumnDisplay::kContentMargin,
              cell.Bottom};
  const TColumnDisplay* display = column.Display();
  unsigned format = display ? display->TextFormat(false) : (DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  // Multi-line text is placed by its measured height; single lines are placed by the flags.
  if ((format & DT_SINGLELINE) == 0 && column.VerticalAlignment() != taAlignTop) {
    // The text is measured at the rectangle's width. For a 40-pixel-high rectangle and 16-pixel
    // text, centering adds 12 to the top; text as tall as the rectangle or taller keeps the top
    // where it is.
    const int h = canvas.TextExtent(text, format, r.Width()).Y;
    if (h < r.Height()) {
      if (column.VerticalAlignment() == taAlignBottom)
        r.Top = r.Bottom - h;
      else
        r.Top += (r.Height() - h) / 2;
    }
    // DrawText honours DT_VCENTER and DT_BOTTOM only for single-line text, so both are cleared
    // once the top has been moved by hand.
    format &= ~(DT_VCENTER | DT_BOTTOM);
  }
  canvas.DrawText(text, r, format);
}

void PaintCheckBoxContent(platform::TCanvas& canvas, const TNxCustomColumn& column, const TGridRect& cell,
                          bool checked, bool themed, bool hot, bool pressed) {
  namespace ts = platform::themestate;
  if (themed) {
    const TGridPoint p =
        PlaceBox(cell, kThemedCheckBoxSize, kThemedCheckBoxSize, column.Alignment(), column.VerticalAlignment());
    int state = checked ? ts::kCheckedNormal : ts::kUncheckedNormal;
    // Hot picks the hot or pressed state for the same checked value; pressed without hot keeps the
    // normal state.
    if (hot) state = checked ? (pressed ? ts::kCheckedPressed : ts::kCheckedHot)
                             : (pressed ? ts::kUncheckedPressed : ts::kUncheckedHot);
    canvas.DrawThemePart(platform::TThemePart::CheckBox, state,
                         {p.X, p.Y, p.X + kThemedCheckBoxSize, p.Y + kThemedCheckBoxSize});
    return;
  }
  const TGridPoint p = PlaceBox(cell, kPlainCheckBoxSize, kPlainCheckBoxSize, column.Alignment(), column.VerticalAlignment());
  canvas.SetBrushColor(pressed ? clBtnFace : clWindow);
  canvas.FillRect({p.X, p.Y, p.X + kPlainCheckBoxSize, p.Y + kPlainCheckBoxSize});
  canvas.SetPenColor(clBtnShadow);
  canvas.FrameRect({p.X, p.Y, p.X + kPlainCheckBoxSize, p.Y + kPlainCheckBoxSize});
  if (!checked) return;
  canvas.SetPenColor(clWindowText);
  // Three strokes one pixel apart, each going down two pixels and then up five, draw a tick three
  // pixels thick.
  for (int k = 4; k <= 6; ++k) canvas.Polyline({{p.X + 2, p.Y + k}, {p.X + 4, p.Y + k + 2}, {p.X + 9, p.Y + k - 3}});
}

void PaintHintMark(platform::TCanvas& canvas, const TGridRect& cell) {
  canvas.SetPenColor(clRed);
  canvas.SetBrushColor(clRed);
  canvas.Polygon({{cell.Right - 5, cell.Top}, {cell.Right - 1, cell.Top}, {cell.Right - 1, cell.Top + kHintMarkSize}});
}

}  // namespace yl
