#pragma once
// Column painters and behaviour objects. Each column creates one painter of its display class and,
// for clickable kinds, one behaviour object of its play class. This file fixes their classes, the
// text format they derive from the column and text measuring; drawing and clicks build on them.
#include <functional>
#include <memory>
#include <string>

#include "grid/GridTypes.h"
#include "platform/ui/api/GridGeometry.h"

namespace yl {

class TNxCustomColumn;

// Text-format flags of the platform's text drawing.
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_EDITCONTROL = 0x2000;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_RTLREADING = 0x20000;

class TVirtualColElement {
public:
  explicit TVirtualColElement(TNxCustomColumn* column) : fColumn(column) {}
  virtual ~TVirtualColElement() = default;
  TNxCustomColumn* Column() const { return fColumn; }

private:
  TNxCustomColumn* fColumn;
};

class TColumnDisplay : public TVirtualColElement {
public:
  static constexpr int kContentMargin = 2;

  using TVirtualColElement::TVirtualColElement;

  // What the grid hands over before each cell.
  platform::TGridRect ClientRect;
  TColor HighlightedTextColor = 0;
  int PainterValue = -1;
  std::u16string DisplayText;

  // The cell rectangle narrowed by kContentMargin on both sides.
  virtual platform::TGridRect ContentRect() const;
  // DT_* flags from the column; the ellipsis flags only when drawing.
  unsigned TextFormat(bool forMeasuring) const;
  virtual int Query() const { return 0; }
  virtual int TextWidth(const std::u16string& text) const;
  // Width and height of the text in the content rectangle, measured through the grid's host.
  virtual platform::TGridPoint MeasureText(const std::u16string& text) const;
};

class TTextColumnDisplay : public TColumnDisplay {
public:
  using TColumnDisplay::TColumnDisplay;
};

class TCheckBoxColumnDisplay : public TColumnDisplay {
public:
  using TColumnDisplay::TColumnDisplay;
};

// A column's interactive cell behaviour. Before each press, move, release or key the grid tells it
// which cell the input is for (Col, Row, the cell's size and value, whether check boxes are
// themed); points arrive relative to the cell's top-left corner. A behaviour that changes the value
// sets Value and Text and reports through OnValueChange, which the grid answers by storing it.
class TColumnPlay : public TVirtualColElement {
public:
  using TVirtualColElement::TVirtualColElement;

  virtual void MouseDown(int x, int y) {}
  virtual void MouseMove(int x, int y) {}
  virtual void MouseUp(int x, int y) {}
  virtual void KeyDown(int key) {}
  virtual void KeyPress(char16_t key) {}
  // The pointer left the cell the behaviour last saw a move in.
  virtual void MouseLeave() {}

  int Col = -1;
  int Row = -1;
  int CellWidth = 0;
  int CellHeight = 0;
  bool Themed = false;
  bool Value = false;
  std::u16string Text;

  std::function<void(TColumnPlay* sender, int value)> OnValueChange;
  std::function<void(TColumnPlay* sender)> OnChange;
};

// Check-box cells: a release inside the box, or the Space character, flips the value.
class TCheckBoxColumnPlay : public TColumnPlay {
public:
  static constexpr char16_t kToggleKey = u' ';

  using TColumnPlay::TColumnPlay;

  // The box in cell coordinates: the cell moved to (0, 0) and grown by one pixel, with a 13 × 13
  // (themed) or 11 × 11 box placed in it by the column's alignments.
  platform::TGridRect BoxRect() const;
  void MouseUp(int x, int y) override;
  void KeyPress(char16_t key) override;

private:
  void Toggle();
};

}  // namespace yl
