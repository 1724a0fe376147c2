/*
 * Derives text-format flags from a column's alignment, reading direction and wrap settings,
 * measures text through the grid's host, and handles clicks and keys for check-box cells.
 * MeasureText reaches the host through the column's collection and its owner, measuring in the
 * column's font within the content width; TextWidth is the X part of that result. A check-box
 * toggle flips Value, updates Text, and then fires the behaviour's callbacks followed by the
 * column's.
 */
#include "grid/ColumnDisplay.h"

#include "grid/Column.h"
#include "grid/ColumnClasses.h"
#include "grid/ColumnPainters.h"
#include "grid/Columns.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

platform::TGridRect TColumnDisplay::ContentRect() const {
  platform::TGridRect r = ClientRect;
  r.Left += kContentMargin;
  r.Right -= kContentMargin;
  return r;
}

unsigned TColumnDisplay::TextFormat(bool forMeasuring) const {
  const TNxCustomColumn* c = Column();
  unsigned f = DT_NOPREFIX;
  if (c->BiDiMode() != bdLeftToRight) f |= DT_RTLREADING;
  if (c->Alignment() == taRightJustify) f |= DT_RIGHT;
  if (c->Alignment() == taCenter) f |= DT_CENTER;
  if (c->VerticalAlignment() == taAlignBottom) f |= DT_BOTTOM;
  if (c->VerticalAlignment() == taVerticalCenter) f |= DT_VCENTER;
  // Ellipses are left out when measuring, so the size is that of the whole text. Example: drawing
  // a right-aligned, vertically centred ellipsis column gives DT_NOPREFIX | DT_RIGHT | DT_VCENTER
  // | DT_END_ELLIPSIS | DT_SINGLELINE.
  if (!forMeasuring && c->WrapKind() == wkEllipsis) f |= DT_END_ELLIPSIS;
  if (!forMeasuring && c->WrapKind() == wkPathEllipsis) f |= DT_PATH_ELLIPSIS;
  if (c->WrapKind() == wkWordWrap) f |= DT_WORDBREAK | DT_EDITCONTROL;
  // Text is single-line unless the column word-wraps or the class's MultiLineHook sets bit 0.
  if (c->WrapKind() != wkWordWrap && !(c->MultiLineHook() & 1)) f |= DT_SINGLELINE;
  return f;
}

platform::TGridPoint TColumnDisplay::MeasureText(const std::u16string& text) const {
  const TNxCustomColumn* c = Column();
  const platform::TGridHost* host = c->Columns() && c->Columns()->Owner() ? c->Columns()->Owner()->ColumnsHost() : nullptr;
  // Without a collection, an owner or a host, the size is (0, 0), which makes TextWidth 0.
  if (!host) return {};
  platform::TGridFontInfo font{c->Font().Name(), c->Font().Size(), c->Font().Style().Mask};
  // Measuring within the content width makes word-wrapped text break where it would when drawn.
  return host->MeasureText(text, font, TextFormat(true) | DT_CALCRECT | DT_NOCLIP, ContentRect().Width());
}

int TColumnDisplay::TextWidth(const std::u16string& text) const { return MeasureText(text).X; }

}  // namespace yl

namespace yl {

platform::TGridRect TCheckBoxColumnPlay::BoxRect() const {
  // The cell spans -1 to size + 1 in both directions, and PlaceBox positions the square box inside
  // it.
  const platform::TGridRect cell{-1, -1, CellWidth + 1, CellHeight + 1};
  const int size = Themed ? kThemedCheckBoxSize : kPlainCheckBoxSize;
  const platform::TGridPoint p = PlaceBox(cell, size, size, Column()->Alignment(), Column()->VerticalAlignment());
  return {p.X, p.Y, p.X + size, p.Y + size};
}

void TCheckBoxColumnPlay::MouseUp(int x, int y) {
  const platform::TGridRect box = BoxRect();
  // The right and bottom edges are excluded from the hit test.
  if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) Toggle();
}

void TCheckBoxColumnPlay::KeyPress(char16_t key) {
  if (key == kToggleKey) Toggle();
}

void TCheckBoxColumnPlay::Toggle() {
  Value = !Value;
  Text = Value ? u"True" : u"False";
  // The callbacks run after Value and Text are updated, in this order: value change, the
  // behaviour's OnChange, then the column's OnChange.
  if (OnValueChange) OnValueChange(this, Value ? 1 : 0);
  if (OnChange) OnChange(this);
  if (auto* column = dynamic_cast<TNxCheckBoxColumn*>(Column()); column && column->OnChange) column->OnChange(column);
}

}  // namespace yl
