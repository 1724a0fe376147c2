#include "grid/ColumnDisplay.h"

#include "grid/Column.h"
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
  if (!forMeasuring && c->WrapKind() == wkEllipsis) f |= DT_END_ELLIPSIS;
  if (!forMeasuring && c->WrapKind() == wkPathEllipsis) f |= DT_PATH_ELLIPSIS;
  if (c->WrapKind() == wkWordWrap) f |= DT_WORDBREAK | DT_EDITCONTROL;
  if (c->WrapKind() != wkWordWrap && !(c->MultiLineHook() & 1)) f |= DT_SINGLELINE;
  return f;
}

platform::TGridPoint TColumnDisplay::MeasureText(const std::u16string& text) const {
  const TNxCustomColumn* c = Column();
  const platform::TGridHost* host = c->Columns() && c->Columns()->Owner() ? c->Columns()->Owner()->ColumnsHost() : nullptr;
  if (!host) return {};
  platform::TGridFontInfo font{c->Font().Name(), c->Font().Size(), c->Font().Style().Mask};
  return host->MeasureText(text, font, TextFormat(true) | DT_CALCRECT | DT_NOCLIP, ContentRect().Width());
}

int TColumnDisplay::TextWidth(const std::u16string& text) const { return MeasureText(text).X; }

}  // namespace yl
