/*
 * Paints the grid's headers, footers, indicator cells, input cells and empty header area in one of
 * several header looks, on top of colour helpers that work on resolved RGB values. TStyleDisplay
 * holds the shared paths. DrawHeader picks a theme state from the pressed and hot columns, then,
 * by the drawing options, calls the background, the caption, glyph and sort-arrow content, an
 * inversion and the custom-draw event. The style subclasses override the header background and the
 * indicator cell, and some also the sort arrow or the empty area. CreateStyleDisplay maps a
 * THeaderStyle to its subclass.
 */
#include "grid/GridStyles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "core/Text.h"
#include "grid/Column.h"
#include "grid/ColumnParts.h"
#include "grid/GridControl.h"
#include "platform/ui/api/SystemColors.h"

namespace yl {

using platform::TGridRect;

namespace {
// TColor keeps red in the low byte, green in the next and blue in the third; RGB packs them back,
// so RGB(0x12, 0x34, 0x56) is 0x563412.
int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }
TColor RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Header-colour blend weights of the Outlook look's bottom lines, from the lowest line up.
constexpr int kOutlookWeights[] = {50, 100, 150};
// Fill of the Office 2010 sort arrow, which is outlined in black.
constexpr TColor kOffice2010ArrowFill = 0xB5ACA5;

// Carries the font's style set as its bit mask.
platform::TCanvasFont CanvasFont(const TNxFont& f) {
  return {f.Name(), f.Size(), f.Style().Mask, f.Color()};
}
}  // namespace

// Resolves system colours through the palette so the channel arithmetic below works on real RGB
// values.
TColor ColorToRGB(TColor color) { return platform::SystemPalette().Resolve(color); }

TColor DarkenColor(TColor color) {
  const TColor c = ColorToRGB(color);
  // Scales each channel by 245/256: a channel of 200 becomes 191.
  return RGB(245 * Red(c) / 256, 245 * Green(c) / 256, 245 * Blue(c) / 256);
}

TColor BlendColor(TColor a, TColor b, int weight) {
  // Weights outside 0..255 throw instead of mixing.
  if (weight < 0 || weight >= 256) throw EBlendWeightError("Assertion failed: blend weight " + std::to_string(weight));
  const TColor x = ColorToRGB(a), y = ColorToRGB(b);
  // weight is a's share out of 256: weight 128 with a channel of 255 over 0 gives 127, and even
  // weight 255 gives 254, since the shares never sum to 256.
  const auto mix = [weight](int p, int q) { return (weight * p + (255 - weight) * q) / 256; };
  return RGB(mix(Red(x), Red(y)), mix(Green(x), Green(y)), mix(Blue(x), Blue(y)));
}

TColor AlphaBlendSelection(TColor highlight, TColor cell) {
  const TColor h = ColorToRGB(highlight), c = ColorToRGB(cell);
  // A quarter highlight and three quarters cell, rounded: a highlight channel of 255 over a cell
  // channel of 0 gives 64.
  const auto mix = [](int p, int q) { return static_cast<int>(std::lround(0.25 * p + 0.75 * q)); };
  return RGB(mix(Red(h), Red(c)), mix(Green(h), Green(c)), mix(Blue(h), Blue(c)));
}

TColor OfficeColor(int entry, int scheme) {
  // Each scheme is a base hue (R, G, B) shaded into 24 steps from near white to a deep tone; the
  // entries the styles use: 2 border, 6 and 7 gradient ends, 10 hot, 11 header face.
  static const std::array<TColor, kOfficeSchemeCount * kOfficeSchemeEntries> table = [] {
    static constexpr int kBases[kOfficeSchemeCount][3] = {
        {0x4F, 0x6B, 0x8F}, {0x6B, 0x6B, 0x6B}, {0x65, 0x8B, 0xC5}, {0x52, 0x7A, 0x3C},
        {0x8A, 0x5A, 0x9E}, {0x3B, 0x3B, 0x3B}, {0xB0, 0x7A, 0x3C}};
    std::array<TColor, kOfficeSchemeCount * kOfficeSchemeEntries> t{};
    for (int s = 0; s < kOfficeSchemeCount; ++s)
      for (int e = 0; e < kOfficeSchemeEntries; ++e) {
        const int w = 255 - e * 10;  // weight of white: 255 for entry 0 down to 25
        // Mixes each channel with white: w 255 turns a base of 100 into 254 and w 25 into 114, so
        // higher entries come nearer the base.
        const auto ch = [&](int base) { return (w * 255 + (255 - w) * base) / 256; };
        t[static_cast<size_t>(s * kOfficeSchemeEntries + e)] = RGB(ch(kBases[s][0]), ch(kBases[s][1]), ch(kBases[s][2]));
      }
    return t;
  }();
  // Unknown schemes or entries give clBlack instead of reading past the table.
  if (scheme < 0 || scheme >= kOfficeSchemeCount || entry < 0 || entry >= kOfficeSchemeEntries) return clBlack;
  return table[static_cast<size_t>(scheme * kOfficeSchemeEntries + entry)];
}

void GradientFillVertical(platform::TCanvas& canvas, const TGridRect& r, TColor top, TColor bottom) {
  // Empty or inverted rects draw nothing; otherwise one horizontal line is drawn per pixel row.
  const int height = r.Height();
  if (height <= 0 || r.Width() <= 0) return;
  const TColor a = ColorToRGB(top), b = ColorToRGB(bottom);
  for (int y = r.Top; y < r.Bottom; ++y) {
    // f runs from 0 to (height-1)/height, so the last line only nears the bottom colour: height 4,
    // top 0 and bottom 200 give channels 0, 50, 100 and 150.
    const double f = static_cast<double>(y - r.Top) / height;
    const auto mix = [f](int p, int q) { return static_cast<int>(p + (q - p) * f); };
    canvas.SetPenColor(RGB(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b))));
    canvas.Line(r.Left, y, r.Right, y);
  }
}

// ---- TStyleDisplay: the shared paths

void TStyleDisplay::Fill(const TGridRect& r, TColor color) {
  Canvas->SetBrushColor(color);
  Canvas->FillRect(r);
}

void TStyleDisplay::Raised(const TGridRect& r, TColor face) {
  // Fills the face, frames it with highlight and shadow, then paints the face over the top-right
  // and bottom-left corner pixels where the two frame colours meet.
  Fill(r, face);
  Canvas->Frame3D(r, clBtnHighlight, clBtnShadow);
  Canvas->SetPixel(r.Right - 1, r.Top, face);
  Canvas->SetPixel(r.Left, r.Bottom - 1, face);
}

void TStyleDisplay::DrawGlyph(const TNxBitmap& glyph, int x, int y) {
  // Pixels are row-major, Width per row; a pixel vector shorter than Width×Height ends the drawing
  // at its last pixel.
  for (int gy = 0; gy < glyph.Height; ++gy)
    for (int gx = 0; gx < glyph.Width; ++gx) {
      const size_t i = static_cast<size_t>(gy * glyph.Width + gx);
      if (i >= glyph.Pixels.size()) return;
      if (glyph.Pixels[i] == glyph.TransparentColor) continue;  // drawn transparent
      Canvas->SetPixel(x + gx, y + gy, glyph.Pixels[i]);
    }
}

void TStyleDisplay::DrawHeader(int index, TNxCustomColumn& column, const TGridRect& r) {
  const TColumnHeader& header = column.Header();
  // A column that is both pressed and hot is drawn pressed.
  const int state = index == PressedColumn ? platform::themestate::kHeaderPressed
                    : index == HotColumn   ? platform::themestate::kHeaderHot
                                           : platform::themestate::kHeaderNormal;
  // doCustomOnly skips the background, and only doNormal and doCustom draw the content; the
  // custom-draw event fires for every option.
  if (header.DrawingOptions() != doCustomOnly) DrawHeaderBackground(column, r, state);
  if (header.DrawingOptions() == doNormal || header.DrawingOptions() == doCustom) DrawHeaderContent(column, r);
  // The inversion comes after the content, so the whole header, caption included, shows as pressed
  // in looks whose InvertsPressed says so.
  if (index == PressedColumn && InvertsPressed()) Canvas->InvertRect(r);
  if (OnCustomDrawHeader) OnCustomDrawHeader(&fGrid, index, r);
}

void TStyleDisplay::DrawHeaderBackground(TNxCustomColumn& column, const TGridRect& r, int) {
  Fill(r, column.Header().Color());
}

void TStyleDisplay::DrawHeaderContent(TNxCustomColumn& column, const TGridRect& r) {
  const TColumnHeader& header = column.Header();
  platform::TCanvasFont font = CanvasFont(fGrid.Font());
  Canvas->SetFont(font);
  const std::u16string& caption = header.Caption();
  unsigned format = platform::dt::kVCenter | platform::dt::kEndEllipsis | platform::dt::kNoPrefix;
  if (!header.MultiLine()) format |= platform::dt::kSingleLine;
  if (column.BiDiMode() != bdLeftToRight) format |= platform::dt::kRtlReading;
  int tw = 0;
  // Vertical captions draw text only: no glyph and no sort arrow.
  if (header.Orientation() == hoVertical) {
    // Along the cell's height: left alignment starts at the bottom.
    Canvas->DrawTextUp(caption, {r.Left, r.Top + kHeaderTextMargin, r.Right, r.Bottom - kHeaderTextMargin},
                       (format & ~platform::dt::kVCenter) | platform::dt::kVCenter |
                           (header.Alignment() == taRightJustify ? platform::dt::kRight
                            : header.Alignment() == taCenter     ? platform::dt::kCenter
                                                                 : 0u));
    return;
  }
  if (header.MultiLine()) {
    size_t start = 0;
    // Measures each '\n'-separated line and keeps the widest. The <= lets the piece after the last
    // newline be measured too, so "Ab\nLonger" measures "Ab" then "Longer"; the loop ends once
    // start passes the size.
    while (start <= caption.size()) {
      const size_t end = std::min(caption.find(u'\n', start), caption.size());
      tw = std::max(tw, Canvas->TextExtent(caption.substr(start, end - start), format, 0).X);
      start = end + 1;
    }
  } else {
    tw = Canvas->TextExtent(caption, format, 0).X;
  }
  // tw now includes one margin, and every placement below uses it.
  tw += kHeaderTextMargin;
  const bool sorted = column.Sorted();
  const TNxBitmap& glyph = header.Glyph();
  // The glyph counts only when it has a width and the mode is not text-only; in image-only mode
  // the text adds no width to the glyph's placement.
  const bool withGlyph = glyph.Width > 0 && header.DisplayMode() != dmTextOnly;
  const bool withText = header.DisplayMode() != dmImageOnly;
  const int textWidth = withText ? tw : 0;
  int x = r.Left + kHeaderTextMargin;
  if (!withGlyph) {
    // Without a glyph, right alignment leaves kSortedTextShift for the arrow when sorted. Centring
    // happens only when the text fits: width 100 and tw 40 start at Left+30, while wider text
    // stays at the left.
    if (header.Alignment() == taRightJustify)
      x = r.Right - tw - (sorted ? kSortedTextShift : 0);
    else if (header.Alignment() == taCenter && tw < r.Width())
      x = r.Left + (r.Width() - tw) / 2;
  } else {
    // With a glyph, glyph and text are placed as one block, either from kGlyphMargin on the left,
    // ending at the right edge less the arrow room, or centred. The text then follows the glyph
    // after a margin.
    const int gy = r.Top + (r.Height() - glyph.Height) / 2;
    int gx = r.Left + kGlyphMargin;
    if (header.Alignment() == taRightJustify)
      gx = r.Right - glyph.Width - textWidth - kHeaderTextMargin - (sorted ? kSortedTextShift : 0);
    else if (header.Alignment() == taCenter)
      gx = r.Left + (r.Width() - glyph.Width - textWidth - kHeaderTextMargin) / 2;
    DrawGlyph(glyph, gx, gy);
    x = gx + glyph.Width + kHeaderTextMargin;
  }
  if (withText) Canvas->DrawText(caption, {x, r.Top, r.Right, r.Bottom}, format);
  if (DrawsArrows() && sorted) {
    // The arrow follows the text after kArrowGap; the default shapes span eight rows down from ay,
    // hence the -4 that centres them.
    const int ax = x + textWidth + kArrowGap;
    const int ay = r.Top + r.Height() / 2 - 4;
    // Drawn when it fits left of the right edge, and always when HideArrow is off.
    if (ax + kArrowWidth < r.Right || !header.HideArrow()) DrawSortArrow(ax, ay, column.SortKind() == skAscending);
  }
}

void TStyleDisplay::DrawSortArrow(int x, int y, bool ascending) {
  // The raised look: a light edge on the right, a shadow on the left.
  if (ascending) {
    Canvas->SetPenColor(clBtnShadow);
    Canvas->Polyline({{x + 4, y}, {x, y + 7}});
    Canvas->SetPenColor(clBtnHighlight);
    Canvas->Polyline({{x + 4, y}, {x + 8, y + 7}, {x - 1, y + 7}});
  } else {
    Canvas->SetPenColor(clBtnShadow);
    Canvas->Polyline({{x + 8, y}, {x, y}, {x + 4, y + 7}});
    Canvas->SetPenColor(clBtnHighlight);
    Canvas->Polyline({{x + 8, y}, {x + 4, y + 7}});
  }
}

std::u16string TStyleDisplay::FooterText(const TNxCustomColumn& column) {
  const TColumnFooter& footer = column.Footer();
  // Without a formula the footer shows its caption as is.
  if (footer.FormulaKind() == fkNone) return footer.Caption();
  const std::string mask = WideToNarrow(footer.FormatMask());
  char buffer[64];
  const double value = footer.FormulaValue();
  if (footer.FormatMaskKind() == mkFloat && !mask.empty()) {
    // The digits after the mask's decimal point give the precision ("0.00" → 2).
    const size_t dot = mask.find('.');
    // No dot means zero decimals, and "#0.000" gives 3.
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  } else {
    // Otherwise up to 15 significant digits without trailing zeros: 1234.5 prints as "1234.5".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
  }
  return footer.TextBefore() + NarrowToWide(buffer) + footer.TextAfter();
}

void TStyleDisplay::DrawFooter(int index, TNxCustomColumn& column, const TGridRect& rect, bool withGrid) {
  TGridRect r = rect;
  // With grid lines, the content rect loses its last column and row, where the lines are drawn in
  // clBtnFace; the custom-draw event still gets the full rect.
  if (withGrid) {
    r.Right -= 1;
    r.Bottom -= 1;
  }
  const TColumnFooter& footer = column.Footer();
  if (footer.DrawingOptions() != doCustomOnly) {
    // Font, fill and lines are skipped for doCustomOnly.
    Canvas->SetFont(CanvasFont(column.Font()));
    Fill(r, footer.Color());
    if (withGrid) {
      Canvas->SetPenColor(clBtnFace);
      Canvas->Line(rect.Left, r.Bottom, rect.Right, r.Bottom);
      Canvas->Line(r.Right, rect.Top, r.Right, rect.Bottom);
    }
  }
  if (footer.DrawingOptions() == doNormal || footer.DrawingOptions() == doCustom) DrawFooterContent(column, r);
  if (OnCustomDrawFooter) OnCustomDrawFooter(&fGrid, index, rect);
}

void TStyleDisplay::DrawFooterContent(TNxCustomColumn& column, const TGridRect& r) {
  const TColumnFooter& footer = column.Footer();
  unsigned format = platform::dt::kSingleLine | platform::dt::kVCenter | platform::dt::kEndEllipsis |
                    platform::dt::kNoPrefix;
  if (footer.Alignment() == taRightJustify) format |= platform::dt::kRight;
  if (footer.Alignment() == taCenter) format |= platform::dt::kCenter;
  int left = r.Left + kHeaderTextMargin;
  const TNxBitmap& glyph = footer.Glyph();
  // A glyph sits at the left, vertically centred, and the text box starts after it; the alignment
  // applies within the space that is left.
  if (glyph.Width > 0) {
    DrawGlyph(glyph, r.Left + kGlyphMargin, r.Top + (r.Height() - glyph.Height) / 2);
    left = r.Left + kGlyphMargin + glyph.Width + kHeaderTextMargin;
  }
  Canvas->DrawText(FooterText(column), {left, r.Top, r.Right - kHeaderTextMargin, r.Bottom}, format);
}

void TStyleDisplay::DrawSeparatorStrip(const TGridRect& r) { Fill(r, clBtnFace); }

void TStyleDisplay::DrawIndicatorCell(const TGridRect& r, int) { Raised(r, clBtnFace); }

void TStyleDisplay::DrawInputCell(TNxCustomColumn& column, const TGridRect& r, bool focused, bool inputActive,
                                  bool withGrid) {
  Fill(r, fGrid.Color());
  if (withGrid) {
    Canvas->SetPenColor(fGrid.GridLinesColor());
    Canvas->Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom);
  }
  // The cell counts as current only while input is active, the grid's current column index is
  // valid and that index names this very column object.
  const bool current = inputActive && fGrid.CurrentColumn() >= 0 && fGrid.Columns().ValidIndex(fGrid.CurrentColumn()) &&
                       fGrid.Columns().Item(fGrid.CurrentColumn()) == &column;
  // An empty input value shows the input caption in clGrayText as a placeholder.
  std::u16string text = column.InputValue().empty() ? column.InputCaption() : column.InputValue();
  platform::TCanvasFont font = CanvasFont(column.Font());
  if (column.InputValue().empty()) font.Color = clGrayText;
  // The focused current cell takes the selection colour, stopping short of the grid line, and its
  // text colour overrides the gray.
  if (current && focused) {
    Fill({r.Left, r.Top, r.Right - (withGrid ? 1 : 0), r.Bottom}, fGrid.SelectionColor());
    font.Color = fGrid.HighlightedTextColor();
  }
  Canvas->SetFont(font);
  Canvas->DrawText(text, {r.Left + kHeaderTextMargin, r.Top, r.Right - kHeaderTextMargin, r.Bottom},
                   platform::dt::kSingleLine | platform::dt::kVCenter | platform::dt::kEndEllipsis | platform::dt::kNoPrefix);
}

void TStyleDisplay::DrawEmptyHeaderArea(const TGridRect& r) { Fill(r, fGrid.Color()); }

// ---- hsAuto

void TDefaultStyleDisplay::DrawHeaderBackground(TNxCustomColumn& column, const TGridRect& r, int state) {
  // Themed drawing uses the platform's header item part in the state DrawHeader chose; the
  // unthemed path ignores the state.
  if (Themed) {
    Canvas->DrawThemePart(platform::TThemePart::HeaderItem, state, r);
    return;
  }
  const TColor face = column.Header().Color();
  // The fill leaves the last column and row for Frame3D's shadow.
  Fill({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, face);
  Canvas->Frame3D(r, clBtnHighlight, clBtnShadow);
  Canvas->SetPixel(r.Right - 1, r.Top, face);
  Canvas->SetPixel(r.Left, r.Bottom - 1, face);
}

void TDefaultStyleDisplay::DrawSortArrow(int x, int y, bool ascending) {
  if (!Themed) {
    TStyleDisplay::DrawSortArrow(x, y, ascending);
    return;
  }
  // Themed arrows are filled gray triangles four pixels high; ascending ones point up.
  Canvas->SetPenColor(clGrayText);
  Canvas->SetBrushColor(clGrayText);
  if (ascending)
    Canvas->Polygon({{x, y + 4}, {x + 4, y}, {x + 8, y + 4}});
  else
    Canvas->Polygon({{x, y}, {x + 4, y + 4}, {x + 8, y}});
}

void TDefaultStyleDisplay::DrawIndicatorCell(const TGridRect& r, int kind) {
  if (Themed) {
    Canvas->DrawThemePart(platform::TThemePart::HeaderItem, platform::themestate::kHeaderNormal, r);
    return;
  }
  Raised(r, clBtnFace);
  (void)kind;
}

void TDefaultStyleDisplay::DrawEmptyHeaderArea(const TGridRect& r) {
  // Without a theme, the plain grid-colour fill is used.
  if (Themed)
    Canvas->DrawThemePart(platform::TThemePart::HeaderEmpty, platform::themestate::kHeaderNormal, r);
  else
    TStyleDisplay::DrawEmptyHeaderArea(r);
}

// ---- hsFlatBorders

void TFlatStyleDisplay::DrawHeaderBackground(TNxCustomColumn& column, const TGridRect& r, int) {
  Fill(r, column.Header().Color());
  Canvas->SetPenColor(clGrayText);
  // Draws the right edge and then the bottom edge in gray; the top and left stay plain.
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

void TFlatStyleDisplay::DrawIndicatorCell(const TGridRect& r, int) {
  Fill(r, clBtnFace);
  Canvas->SetPenColor(clGrayText);
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

// ---- hsOldStyle

void TOldStyleDisplay::DrawHeaderBackground(TNxCustomColumn&, const TGridRect& r, int) {
  Fill(r, clBtnFace);
  // Frame3D with the window-frame colour gives a darker lower-right edge than the shadow the other
  // looks use.
  Canvas->Frame3D(r, clBtnHighlight, clWindowFrame);
}

void TOldStyleDisplay::DrawIndicatorCell(const TGridRect& r, int) {
  Fill(r, clBtnFace);
  Canvas->Frame3D(r, clBtnHighlight, clWindowFrame);
}

// ---- hsOutlook

void TOutlookStyleDisplay::DrawHeaderBackground(TNxCustomColumn& column, const TGridRect& r, int) {
  const TColor face = column.Header().Color();
  Fill(r, face);
  Canvas->SetPenColor(clBtnHighlight);
  Canvas->Polyline({{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {r.Right, r.Top}});
  // Three shadow lines at the bottom, fading into the face towards the top.
  for (int i = 0; i < 3; ++i) {
    // Shadow shares of 255-50, 255-100 and 255-150 from the bottom line up: the lowest line is
    // about 80% shadow, the third about 41%.
    Canvas->SetPenColor(BlendColor(clBtnShadow, face, 255 - kOutlookWeights[i]));
    Canvas->Line(r.Left, r.Bottom - 1 - i, r.Right, r.Bottom - 1 - i);
  }
  Canvas->SetPenColor(clBtnShadow);
  // A shadow separator on the right edge, kept two pixels off the top and three off the bottom.
  Canvas->Line(r.Right - 1, r.Top + 2, r.Right - 1, r.Bottom - 3);
}

void TOutlookStyleDisplay::DrawIndicatorCell(const TGridRect& r, int) {
  Fill(r, clBtnFace);
  Canvas->SetPenColor(clBtnShadow);
  Canvas->Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
}

// ---- hsVista

void TVistaStyleDisplay::DrawHeaderBackground(TNxCustomColumn&, const TGridRect& r, int state) {
  Canvas->SetPenColor(clWhite);
  Fill(r, clWhite);
  // Hot and pressed share one tinted top; the gradient covers only the lower half, so the upper
  // half stays white.
  const TColor top = state == platform::themestate::kHeaderNormal ? 0xF7F7F7 : 0xF2E4D7;
  GradientFillVertical(*Canvas, {r.Left, r.Top + r.Height() / 2, r.Right, r.Bottom}, top, clWhite);
  Canvas->SetPenColor(clBtnFace);
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

void TVistaStyleDisplay::DrawIndicatorCell(const TGridRect& r, int) {
  Fill(r, clWhite);
  Canvas->SetPenColor(clBtnFace);
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

// ---- hsOffice2007 and hsOffice2010

void TOffice2007StyleDisplay::DrawHeaderBackground(TNxCustomColumn&, const TGridRect& r, int state) {
  // Hot uses entry 10 for the face and the other states use 11. Pressed runs the gradient from the
  // face at the top down to white, the others from white down to the face.
  const bool pressed = state == platform::themestate::kHeaderPressed;
  const TColor face = state == platform::themestate::kHeaderHot ? OfficeColor(10) : OfficeColor(11);
  if (pressed)
    GradientFillVertical(*Canvas, r, face, clWhite);
  else
    GradientFillVertical(*Canvas, r, clWhite, face);
  Canvas->SetPenColor(OfficeColor(2));
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

void TOffice2007StyleDisplay::DrawIndicatorCell(const TGridRect& r, int) {
  Fill(r, OfficeColor(11));
  Canvas->SetPenColor(OfficeColor(2));
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

void TOffice2010StyleDisplay::DrawHeaderBackground(TNxCustomColumn&, const TGridRect& r, int state) {
  const bool pressed = state == platform::themestate::kHeaderPressed;
  // Hot runs from entry 6 to 10, and pressed reverses the normal 6-to-7 gradient.
  if (state == platform::themestate::kHeaderHot)
    GradientFillVertical(*Canvas, r, OfficeColor(6), OfficeColor(10));
  else if (pressed)
    GradientFillVertical(*Canvas, r, OfficeColor(7), OfficeColor(6));
  else
    GradientFillVertical(*Canvas, r, OfficeColor(6), OfficeColor(7));
  Canvas->SetPenColor(OfficeColor(2));
  Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
}

void TOffice2010StyleDisplay::DrawSortArrow(int x, int y, bool ascending) {
  Canvas->SetPenColor(clBlack);
  Canvas->SetBrushColor(kOffice2010ArrowFill);
  if (ascending)
    Canvas->Polygon({{x, y + 4}, {x + 4, y}, {x + 8, y + 4}});
  else
    Canvas->Polygon({{x, y}, {x + 4, y + 4}, {x + 8, y}});
}

void TOffice2010StyleDisplay::DrawIndicatorCell(const TGridRect& r, int) { Fill(r, OfficeColor(11)); }

std::unique_ptr<TStyleDisplay> CreateStyleDisplay(THeaderStyle style, TNxCustomGridControl& grid) {
  switch (style) {
    case hsAuto: return std::make_unique<TDefaultStyleDisplay>(grid);
    case hsFlatBorders: return std::make_unique<TFlatStyleDisplay>(grid);
    case hsOffice2007: return std::make_unique<TOffice2007StyleDisplay>(grid);
    case hsOffice2010: return std::make_unique<TOffice2010StyleDisplay>(grid);
    case hsOldStyle: return std::make_unique<TOldStyleDisplay>(grid);
    case hsOutlook: return std::make_unique<TOutlookStyleDisplay>(grid);
    case hsVista: return std::make_unique<TVistaStyleDisplay>(grid);
  }
  // Values outside the listed styles fall back to the default look.
  return std::make_unique<TDefaultStyleDisplay>(grid);
}

}  // namespace yl
