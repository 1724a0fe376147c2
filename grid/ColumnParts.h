/*
 * Holds the parts a column owns: a header and a footer, which share caption, colour, display mode,
 * drawing options, glyph and hint through TColumnPart, plus the column's box in slide layout.
 * Parts keep a raw pointer to their column and use it to forward repaints and change reports; with
 * a null column those reports are dropped. The header and footer each add their own properties and
 * setters, and the footer also stores a formula value.
 */
#pragma once
// The owned parts of a column: its header and footer (both TColumnPart) and its slide bounds.
// Each setter reports to its column in the way the column's setters table fixes.
#include <functional>
#include <string>
#include <vector>

#include "grid/GridTypes.h"

namespace yl {

class TNxCustomColumn;

// A small bitmap: the header's glyph. Pixels are row-major from the top.
struct TNxBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;
  bool Transparent = false;
  TColor TransparentColor = 0;
  // The defaulted comparison compares every field, pixels included, so two glyphs that differ only
  // in transparency are unequal.
  bool operator==(const TNxBitmap&) const = default;
};

class TColumnPart {
public:
  // The colour comes from the subclass: button face for headers and window colour for footers.
  explicit TColumnPart(TNxCustomColumn* column, TColor color) : fColumn(column), fColor(color) {}
  virtual ~TColumnPart() = default;

  const std::u16string& Caption() const { return fCaption; }
  TColor Color() const { return fColor; }
  TDisplayMode DisplayMode() const { return fDisplayMode; }
  TDrawingOptions DrawingOptions() const { return fDrawingOptions; }
  const TNxBitmap& Glyph() const { return fGlyph; }
  const std::u16string& Hint() const { return fHint; }

  void SetCaption(const std::u16string& v);
  void SetColor(TColor v);
  void SetDisplayMode(TDisplayMode v);
  void SetDrawingOptions(TDrawingOptions v);
  // The bottom-left pixel becomes the transparent colour and the bitmap is made transparent.
  void SetGlyph(const TNxBitmap& v);
  // Unlike the other setters, the hint setter neither repaints nor reports a change.
  void SetHint(const std::u16string& v) { fHint = v; }

  // Changed calls this with the part itself, for the setters that do not repaint directly; when it
  // is unset, those changes go unreported.
  std::function<void(TColumnPart* sender)> OnChange;

protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  void Repaint(int partRepaintCode);
  // Not owned, and may be null.
  TNxCustomColumn* fColumn;

private:
  std::u16string fCaption;
  TColor fColor;
  TDisplayMode fDisplayMode = dmTextOnly;
  TDrawingOptions fDrawingOptions = doNormal;
  TNxBitmap fGlyph;
  std::u16string fHint;
};

class TColumnHeader : public TColumnPart {
public:
  explicit TColumnHeader(TNxCustomColumn* column) : TColumnPart(column, clBtnFace) {}

  TAlignment Alignment() const { return fAlignment; }
  bool HideArrow() const { return fHideArrow; }
  bool MultiLine() const { return fMultiLine; }
  THeaderOrientation Orientation() const { return fOrientation; }
  void SetAlignment(TAlignment v);
  void SetHideArrow(bool v);
  void SetMultiLine(bool v);
  void SetOrientation(THeaderOrientation v);

  void Assign(const TColumnHeader& other);

private:
  TAlignment fAlignment = taLeftJustify;
  // Headers start with HideArrow set.
  bool fHideArrow = true;
  bool fMultiLine = false;
  THeaderOrientation fOrientation = hoHorizontal;
};

class TColumnFooter : public TColumnPart {
public:
  explicit TColumnFooter(TNxCustomColumn* column) : TColumnPart(column, clWindow) {}

  TAlignment Alignment() const { return fAlignment; }
  TFormulaKind FormulaKind() const { return fFormulaKind; }
  const std::u16string& FormatMask() const { return fFormatMask; }
  TFormatMaskKind FormatMaskKind() const { return fFormatMaskKind; }
  const std::u16string& TextAfter() const { return fTextAfter; }
  const std::u16string& TextBefore() const { return fTextBefore; }
  double FormulaValue() const { return fFormulaValue; }

  void SetAlignment(TAlignment v);
  void SetFormulaKind(TFormulaKind v);
  void SetFormatMask(const std::u16string& v);
  void SetFormatMaskKind(TFormatMaskKind v);
  void SetTextAfter(const std::u16string& v);
  void SetTextBefore(const std::u16string& v);
  void SetFormulaValue(double v);

  void Assign(const TColumnFooter& other);

private:
  TAlignment fAlignment = taLeftJustify;
  TFormulaKind fFormulaKind = fkNone;
  std::u16string fFormatMask;
  TFormatMaskKind fFormatMaskKind = mkText;
  std::u16string fTextAfter;
  std::u16string fTextBefore;
  // The formula value is stored like any other property, and its setter reports through OnChange.
  double fFormulaValue = 0;
};

// Pixels of the column's box inside a slide (slide layout).
class TNxSlideBounds {
public:
  // With these defaults a new column gets an 80 × 16 box at (8, 8) in the slide.
  static constexpr int kDefaultLeft = 8;
  static constexpr int kDefaultTop = 8;
  static constexpr int kDefaultWidth = 80;
  static constexpr int kDefaultHeight = 16;

  explicit TNxSlideBounds(TNxCustomColumn* column) : fColumn(column) {}

  int Left() const { return fLeft; }
  int Top() const { return fTop; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);   // reports only a change
  void SetHeight(int v);  // reports only a change
  void Assign(const TNxSlideBounds& other);

private:
  void Changed();
  // Not owned; with a null column every setter only stores its value.
  TNxCustomColumn* fColumn;
  int fLeft = kDefaultLeft;
  int fTop = kDefaultTop;
  int fWidth = kDefaultWidth;
  int fHeight = kDefaultHeight;
};

}  // namespace yl
