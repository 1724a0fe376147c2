#pragma once
// The display styles that draw the grid's headers, footers, input line, separator strips and
// indicator cells, one kind per THeaderStyle, and the colour arithmetic they share.
#include <functional>
#include <memory>
#include <string>

#include "core/Exception.h"
#include "grid/GridOptions.h"
#include "grid/GridTypes.h"
#include "platform/ui/api/Canvas.h"

namespace yl {

class TNxCustomGridControl;
class TNxCustomColumn;
struct TNxBitmap;

constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnHighlight = SystemColor(20);

// An assertion of the colour arithmetic: a blend weight outside 0..255.
class EBlendWeightError : public Exception {
public:
  using Exception::Exception;
};

// System colours resolved to RGB through the current system palette.
TColor ColorToRGB(TColor color);
// Per channel (245 * c) div 256.
TColor DarkenColor(TColor color);
// Per channel (w * a + (255 - w) * b) div 256; w of 256 or more raises EBlendWeightError.
TColor BlendColor(TColor a, TColor b, int weight);
// Per channel round(0.25 * highlight + 0.75 * cell).
TColor AlphaBlendSelection(TColor highlight, TColor cell);

// The Office palette: 24 entries for each of 7 schemes, indexed scheme * 24 + entry.
constexpr int kOfficeSchemeCount = 7;
constexpr int kOfficeSchemeEntries = 24;
constexpr int kDefaultOfficeScheme = 2;
TColor OfficeColor(int entry, int scheme = kDefaultOfficeScheme);

// Vertical gradient from `top` at r.Top to `bottom` towards r.Bottom, one line per pixel row.
void GradientFillVertical(platform::TCanvas& canvas, const platform::TGridRect& r, TColor top, TColor bottom);

using THeaderDrawEvent = std::function<void(TNxCustomGridControl* Sender, int ACol, platform::TGridRect Rect)>;

class TStyleDisplay {
public:
  static constexpr int kSortedTextShift = 31;   // room kept right of right-aligned captions
  static constexpr int kArrowGap = 19;          // from the end of the caption to the sort arrow
  static constexpr int kArrowWidth = 8;
  static constexpr int kHeaderTextMargin = 2;
  static constexpr int kGlyphMargin = 3;

  explicit TStyleDisplay(TNxCustomGridControl& grid) : fGrid(grid) {}
  virtual ~TStyleDisplay() = default;

  platform::TCanvas* Canvas = nullptr;
  bool Themed = false;
  // The header under the pressed mouse button and the hot one (-1: none), by column index.
  int PressedColumn = -1;
  int HotColumn = -1;
  THeaderDrawEvent OnCustomDrawHeader;
  THeaderDrawEvent OnCustomDrawFooter;

  virtual bool DrawsArrows() const { return true; }
  virtual bool InvertsPressed() const { return false; }

  void DrawHeader(int index, TNxCustomColumn& column, const platform::TGridRect& r);
  virtual void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state);
  virtual void DrawHeaderContent(TNxCustomColumn& column, const platform::TGridRect& r);
  virtual void DrawSortArrow(int x, int y, bool ascending);
  virtual void DrawFooter(int index, TNxCustomColumn& column, const platform::TGridRect& r, bool withGrid);
  virtual void DrawFooterContent(TNxCustomColumn& column, const platform::TGridRect& r);
  virtual void DrawSeparatorStrip(const platform::TGridRect& r);
  // kind 0: header or input line corner and row cells; 1: footer corner.
  virtual void DrawIndicatorCell(const platform::TGridRect& r, int kind);
  virtual void DrawInputCell(TNxCustomColumn& column, const platform::TGridRect& r, bool focused, bool inputActive,
                             bool withGrid);
  virtual void DrawEmptyHeaderArea(const platform::TGridRect& r);

  // The caption text of a footer: the formula value through the mask, or the caption.
  static std::u16string FooterText(const TNxCustomColumn& column);

protected:
  TNxCustomGridControl& fGrid;
  void Fill(const platform::TGridRect& r, TColor color);
  void Raised(const platform::TGridRect& r, TColor face);
  void DrawGlyph(const TNxBitmap& glyph, int x, int y);
};

class TDefaultStyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  bool InvertsPressed() const override { return !Themed; }
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawSortArrow(int x, int y, bool ascending) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
  void DrawEmptyHeaderArea(const platform::TGridRect& r) override;
};

class TFlatStyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
};

class TOldStyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  bool InvertsPressed() const override { return true; }
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
};

class TOutlookStyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  bool InvertsPressed() const override { return true; }
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
};

class TVistaStyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  bool DrawsArrows() const override { return false; }
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
};

class TOffice2007StyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
};

class TOffice2010StyleDisplay : public TStyleDisplay {
public:
  using TStyleDisplay::TStyleDisplay;
  void DrawHeaderBackground(TNxCustomColumn& column, const platform::TGridRect& r, int state) override;
  void DrawSortArrow(int x, int y, bool ascending) override;
  void DrawIndicatorCell(const platform::TGridRect& r, int kind) override;
};

// One object of each kind, by THeaderStyle ordinal.
std::unique_ptr<TStyleDisplay> CreateStyleDisplay(THeaderStyle style, TNxCustomGridControl& grid);

}  // namespace yl
