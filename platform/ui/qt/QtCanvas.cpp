/*
 * Implements the grid's canvas on a QPainter: grid rects, colours and fonts are turned into Qt
 * types, and pen, brush, font and a clip region are kept by the canvas itself. Every colour passes
 * through ToQColor, which resolves system colours through the shared palette. The first canvas
 * built fills that palette once from Qt's application palette. Clip calls keep fClip within the
 * canvas bounds and push it to the painter; ResetClip switches painter clipping off. Themed header
 * sections and check boxes are drawn by the widget's QStyle.
 */
#include "platform/ui/qt/QtCanvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <mutex>

#include "platform/ui/api/SystemColors.h"

namespace yl::platform {

namespace {
// ClipBox converts back with left + width and top + height, so a rect survives the round trip
// unchanged.
QRect ToQRect(const TGridRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
// Copies the UTF-16 code units by length, so no terminator is needed and embedded nulls are kept.
QString ToQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
// Packs red into the low byte, the same layout the palette uses. For example QColor(0x33, 0x99,
// 0xFF) gives 0xFF9933.
int32_t FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Right wins over centre when both are set, and left is the default. Vertically, kVCenter beats
// kBottom and top is the default. For example kCenter | kBottom gives AlignHCenter | AlignBottom.
Qt::Alignment AlignmentOf(unsigned format) {
  Qt::Alignment a = Qt::AlignLeft;
  if (format & dt::kCenter) a = Qt::AlignHCenter;
  if (format & dt::kRight) a = Qt::AlignRight;
  if (format & dt::kVCenter)
    a |= Qt::AlignVCenter;
  else if (format & dt::kBottom)
    a |= Qt::AlignBottom;
  else
    a |= Qt::AlignTop;
  return a;
}
}  // namespace

void LoadSystemPaletteFromQt() {
  // Without a QApplication the palette keeps its defaults.
  if (QApplication::instance() == nullptr) return;
  const QPalette p = QApplication::palette();
  // Only thirteen entries are overwritten; the other indices keep the classic values.
  TSystemPalette& s = SystemPalette();
  s.Values[syscolor::kWindow] = FromQColor(p.color(QPalette::Base));
  s.Values[syscolor::kWindowText] = FromQColor(p.color(QPalette::Text));
  s.Values[syscolor::kHighlight] = FromQColor(p.color(QPalette::Highlight));
  s.Values[syscolor::kHighlightText] = FromQColor(p.color(QPalette::HighlightedText));
  s.Values[syscolor::kBtnFace] = FromQColor(p.color(QPalette::Button));
  s.Values[syscolor::kBtnText] = FromQColor(p.color(QPalette::ButtonText));
  s.Values[syscolor::kBtnShadow] = FromQColor(p.color(QPalette::Mid));
  s.Values[syscolor::kBtnHighlight] = FromQColor(p.color(QPalette::Light));
  s.Values[syscolor::k3DDkShadow] = FromQColor(p.color(QPalette::Shadow));
  s.Values[syscolor::k3DLight] = FromQColor(p.color(QPalette::Midlight));
  // Gray text is taken from the Disabled group's text colour rather than from the active group.
  s.Values[syscolor::kGrayText] = FromQColor(p.color(QPalette::Disabled, QPalette::Text));
  s.Values[syscolor::kInfoBk] = FromQColor(p.color(QPalette::ToolTipBase));
  s.Values[syscolor::kInfoText] = FromQColor(p.color(QPalette::ToolTipText));
}

QColor ToQColor(TCanvasColor color) {
  // Resolve gives RGB with red in the low byte, which is split into channels here. For example the
  // default kHighlight value 0xFF9933 becomes QColor(0x33, 0x99, 0xFF).
  const int32_t rgb = SystemPalette().Resolve(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont ToQFont(const TCanvasFont& font) {
  QFont f(ToQString(font.Name));
  // A size of zero or less falls back to 8 points. The style bits are 1 bold, 2 italic, 4
  // underline and 8 strike-out, so a style of 5 gives bold underlined text.
  f.setPointSize(font.Size > 0 ? font.Size : 8);
  f.setBold((font.Style & 1u) != 0);
  f.setItalic((font.Style & 2u) != 0);
  f.setUnderline((font.Style & 4u) != 0);
  f.setStrikeOut((font.Style & 8u) != 0);
  return f;
}

TQtCanvas::TQtCanvas(QPainter& painter, const TGridRect& bounds, QWidget* widget)
    : fPainter(painter), fBounds(bounds), fWidget(widget), fClip(ToQRect(bounds)) {
  static std::once_flag loaded;
  // The once flag is spent even if no QApplication exists at that moment, so later canvases do not
  // try the load again.
  std::call_once(loaded, LoadSystemPaletteFromQt);
  // Sets the painter font from the default fFont, so text drawn before any SetFont still has a
  // defined font.
  fQFont = ToQFont(fFont);
  fPainter.setFont(fQFont);
}

void TQtCanvas::SetFont(const TCanvasFont& f) {
  // The QFont is rebuilt only when name, size or style change. Colour is not part of the QFont,
  // but it is stored in fFont below and DrawText uses it as the pen colour.
  if (!(f.Name == fFont.Name && f.Size == fFont.Size && f.Style == fFont.Style)) {
    fQFont = ToQFont(f);
    fPainter.setFont(fQFont);
  }
  fFont = f;
}

void TQtCanvas::FillRect(const TGridRect& r) {
  if (r.IsEmpty()) return;
  fPainter.fillRect(ToQRect(r), ToQColor(fBrush));
}

void TQtCanvas::FrameRect(const TGridRect& r) {
  if (r.IsEmpty()) return;
  fPainter.setPen(ToQColor(fPen));
  fPainter.setBrush(Qt::NoBrush);
  // The pen outline covers one pixel more than the rect's width, so width and height are reduced
  // by one to keep the frame inside r. For example a rect 10 wide is drawn over x 0..9.
  fPainter.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TQtCanvas::Polyline(const std::vector<TGridPoint>& points) {
  if (points.size() < 2) return;
  // A width of 0 gives a one-pixel cosmetic pen regardless of the painter's transform.
  fPainter.setPen(QPen(ToQColor(fPen), 0));
  // Each segment covers its start but not its end: straight segments are shortened by one pixel.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const TGridPoint a = points[i];
    const TGridPoint b = points[i + 1];
    // dx and dy are the signs (-1, 0 or 1) of each axis step, and the end point is pulled back one
    // step toward the start. For example (0,0)->(5,0) draws x 0..4, and (0,0)->(3,3) stops at
    // (2,2). A segment of zero length is skipped.
    const int dx = (b.X > a.X) - (b.X < a.X);
    const int dy = (b.Y > a.Y) - (b.Y < a.Y);
    if (dx == 0 && dy == 0) continue;
    fPainter.drawLine(a.X, a.Y, b.X - dx, b.Y - dy);
  }
}

void TQtCanvas::Polygon(const std::vector<TGridPoint>& points) {
  // Fewer than three points draw nothing. The fill uses fBrush and the outline fPen; the brush is
  // cleared afterwards so later painter calls do not inherit the fill.
  if (points.size() < 3) return;
  QPolygon poly;
  for (const TGridPoint& p : points) poly << QPoint(p.X, p.Y);
  fPainter.setPen(QPen(ToQColor(fPen), 0));
  fPainter.setBrush(ToQColor(fBrush));
  fPainter.drawPolygon(poly);
  fPainter.setBrush(Qt::NoBrush);
}

void TQtCanvas::SetPixel(int x, int y, TCanvasColor color) {
  // The pen is not restored afterwards; every drawing method sets its own pen before drawing.
  fPainter.setPen(QPen(ToQColor(color), 0));
  fPainter.drawPoint(x, y);
}

void TQtCanvas::DrawText(const std::u16string& text, const TGridRect& r, unsigned format) {
  QString s = ToQString(text);
  const QFontMetrics metrics(fQFont);
  int flags = AlignmentOf(format);
  // Word breaking is ignored when kSingleLine is also set. On the wrapping path no elision is
  // applied.
  const bool wrap = (format & dt::kWordBreak) != 0 && (format & dt::kSingleLine) == 0;
  if (wrap) {
    flags |= Qt::TextWordWrap;
  } else {
    // In single-line mode newlines become spaces. If both ellipsis flags are set, the end-elided
    // text is elided again in the middle.
    if (format & dt::kSingleLine) s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (format & dt::kEndEllipsis) s = metrics.elidedText(s, Qt::ElideRight, r.Width());
    if (format & dt::kPathEllipsis) s = metrics.elidedText(s, Qt::ElideMiddle, r.Width());
  }
  // Without kNoPrefix an '&' marks a mnemonic: Qt hides the '&' and underlines the next character.
  if ((format & dt::kNoPrefix) == 0) flags |= Qt::TextShowMnemonic;
  fPainter.setPen(ToQColor(fFont.Color));
  // The layout direction is saved outside save/restore, so it is put back even when no clip is
  // pushed.
  const Qt::LayoutDirection old = fPainter.layoutDirection();
  if (format & dt::kRtlReading) fPainter.setLayoutDirection(Qt::RightToLeft);
  const bool clip = (format & dt::kNoClip) == 0;
  // The text clip is intersected with the current clip inside save/restore, so the canvas's own
  // clip region returns after the call.
  if (clip) {
    fPainter.save();
    fPainter.setClipRect(ToQRect(r), Qt::IntersectClip);
  }
  fPainter.drawText(ToQRect(r), flags, s);
  if (clip) fPainter.restore();
  fPainter.setLayoutDirection(old);
}

void TQtCanvas::DrawTextUp(const std::u16string& text, const TGridRect& r, unsigned format) {
  fPainter.save();
  // Moves the origin to the bottom-left corner and turns the axes by -90 degrees, so the text runs
  // upward. A temporary canvas with width and height swapped does the drawing. For example a
  // 20-wide, 100-tall rect becomes a 100x20 box.
  fPainter.translate(r.Left, r.Bottom);
  fPainter.rotate(-90);
  TQtCanvas turned(fPainter, {0, 0, r.Height(), r.Width()}, fWidget);
  turned.SetFont(fFont);
  turned.DrawText(text, {0, 0, r.Height(), r.Width()}, format);
  fPainter.restore();
}

TGridPoint TQtCanvas::TextExtent(const std::u16string& text, unsigned format, int width) {
  const QFontMetrics metrics(fQFont);
  const QString s = ToQString(text);
  if ((format & dt::kWordBreak) != 0 && (format & dt::kSingleLine) == 0 && width > 0) {
    // A height of 1 << 20 leaves the wrapped layout practically unbounded. Without wrapping, the
    // result is the single-line advance and the font height.
    const QRect r = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, s);
    return {r.width(), r.height()};
  }
  return {metrics.horizontalAdvance(s), metrics.height()};
}

void TQtCanvas::InvertRect(const TGridRect& r) {
  if (r.IsEmpty()) return;
  fPainter.save();
  // XOR with white inverts every RGB channel, so a second call on the same rect restores the
  // pixels.
  fPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  fPainter.fillRect(ToQRect(r), Qt::white);
  fPainter.restore();
}

void TQtCanvas::DrawFocusRect(const TGridRect& r) {
  if (r.IsEmpty()) return;
  fPainter.save();
  fPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // Every second pixel of the outline, so that two draws cancel exactly.
  fPainter.setPen(QPen(Qt::white, 0));
  // Only pixels with an even x + y are drawn, giving the dotted look. Each pixel is XORed at most
  // once per call, so a second call clears it.
  const auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) fPainter.drawPoint(x, y);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    // The bottom row and the right column are skipped for rects one pixel tall or wide; otherwise
    // the same pixel would be XORed twice and cancel itself.
    if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
  }
  fPainter.restore();
}

void TQtCanvas::ApplyClip() { fPainter.setClipRegion(fClip); }

void TQtCanvas::SetClipRect(const TGridRect& r) {
  // The clip is built from r, not from the current region, so a new SetClipRect replaces earlier
  // clips. It never reaches past the canvas bounds.
  fClip = QRegion(ToQRect(r)).intersected(QRegion(ToQRect(fBounds)));
  ApplyClip();
}

void TQtCanvas::ExcludeClipRect(const TGridRect& r) {
  // Exclusions accumulate on the current region until the next SetClipRect or ResetClip.
  fClip = fClip.subtracted(QRegion(ToQRect(r)));
  ApplyClip();
}

void TQtCanvas::ResetClip() {
  fClip = QRegion(ToQRect(fBounds));
  // The painter draws unclipped afterwards; fClip goes back to the bounds so ClipBox still reports
  // them.
  fPainter.setClipping(false);
}

TGridRect TQtCanvas::ClipBox() const {
  // This is the bounding rect of the region, so holes cut by ExcludeClipRect still lie inside it.
  // Right and bottom are left + width and top + height.
  const QRect b = fClip.boundingRect();
  return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

void TQtCanvas::DrawThemePart(TThemePart part, int state, const TGridRect& r) {
  // The widget's style is used when there is a widget; otherwise the application style. Nothing is
  // drawn without a style or for an empty rect.
  QStyle* style = fWidget ? fWidget->style() : QApplication::style();
  if (style == nullptr || r.IsEmpty()) return;
  switch (part) {
    case TThemePart::HeaderItem:
    case TThemePart::HeaderEmpty: {
      QStyleOptionHeader option;
      if (fWidget) option.initFrom(fWidget);
      option.rect = ToQRect(r);
      // Header items and the empty header area are drawn the same way, always enabled, horizontal
      // and raised. State 2 adds hover, 3 adds sunken, and any other value looks normal.
      option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
      if (state == themestate::kHeaderHot) option.state |= QStyle::State_MouseOver;
      if (state == themestate::kHeaderPressed) option.state |= QStyle::State_Sunken;
      option.position = QStyleOptionHeader::Middle;
      style->drawControl(QStyle::CE_HeaderSection, &option, &fPainter, fWidget);
      break;
    }
    case TThemePart::CheckBox: {
      QStyleOptionButton option;
      if (fWidget) option.initFrom(fWidget);
      option.rect = ToQRect(r);
      option.state = QStyle::State_Enabled;
      // States from 5 up count as checked. For example 6 gives On plus MouseOver, and 3 gives Off
      // plus Sunken.
      option.state |= state >= themestate::kCheckedNormal ? QStyle::State_On : QStyle::State_Off;
      if (state == themestate::kCheckedHot || state == themestate::kUncheckedHot) option.state |= QStyle::State_MouseOver;
      if (state == themestate::kCheckedPressed || state == themestate::kUncheckedPressed)
        option.state |= QStyle::State_Sunken;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &fPainter, fWidget);
      break;
    }
  }
}

}  // namespace yl::platform
