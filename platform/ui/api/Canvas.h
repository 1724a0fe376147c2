#pragma once
// The drawing surface the grid paints on: pens, brushes and fonts, fills, lines, polygons, text
// with the DT_* flags, inverting, the XOR focus frame, clipping and themed parts. Colours are the
// grid's colour values (24-bit RGB, red in the low byte, or a system colour: the marker bit plus
// the index); the canvas resolves system colours itself. Lines follow the platform's pen rule: a
// line from A to B covers A but not B.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/api/GridGeometry.h"
#include "platform/ui/api/Theme.h"

namespace yl::platform {

using TCanvasColor = int32_t;

struct TCanvasFont {
  std::u16string Name = u"Tahoma";
  int Size = 8;        // points
  unsigned Style = 0;  // bit 0 bold, 1 italic, 2 underline, 3 strike-out
  TCanvasColor Color = 0;
  bool operator==(const TCanvasFont&) const = default;
};

// Text-format flags understood by DrawText and TextExtent.
namespace dt {
constexpr unsigned kCenter = 0x1;
constexpr unsigned kRight = 0x2;
constexpr unsigned kVCenter = 0x4;
constexpr unsigned kBottom = 0x8;
constexpr unsigned kWordBreak = 0x10;
constexpr unsigned kSingleLine = 0x20;
constexpr unsigned kNoClip = 0x100;
constexpr unsigned kCalcRect = 0x400;
constexpr unsigned kNoPrefix = 0x800;
constexpr unsigned kEditControl = 0x2000;
constexpr unsigned kPathEllipsis = 0x4000;
constexpr unsigned kEndEllipsis = 0x8000;
constexpr unsigned kRtlReading = 0x20000;
}  // namespace dt

class TCanvas {
public:
  virtual ~TCanvas() = default;

  virtual void SetPenColor(TCanvasColor color) = 0;
  virtual void SetBrushColor(TCanvasColor color) = 0;
  virtual void SetFont(const TCanvasFont& font) = 0;
  virtual TCanvasColor PenColor() const = 0;
  virtual TCanvasColor BrushColor() const = 0;
  virtual const TCanvasFont& Font() const = 0;

  // Fills with the brush colour.
  virtual void FillRect(const TGridRect& r) = 0;
  // One-pixel outline inside r in the pen colour.
  virtual void FrameRect(const TGridRect& r) = 0;
  // Connected line segments in the pen colour; the last point is not drawn.
  virtual void Polyline(const std::vector<TGridPoint>& points) = 0;
  // A closed polygon filled with the brush and outlined with the pen.
  virtual void Polygon(const std::vector<TGridPoint>& points) = 0;
  virtual void SetPixel(int x, int y, TCanvasColor color) = 0;
  // Text in the font's colour on a transparent background.
  virtual void DrawText(const std::u16string& text, const TGridRect& r, unsigned format) = 0;
  // Text turned a quarter left (read from bottom to top) inside r; the format's horizontal
  // alignment runs along r's height, its vertical one across r's width.
  virtual void DrawTextUp(const std::u16string& text, const TGridRect& r, unsigned format) = 0;
  // Width and height the text takes; `width` bounds the lines when the format wraps.
  virtual TGridPoint TextExtent(const std::u16string& text, unsigned format, int width) = 0;
  // Inverts every pixel of r.
  virtual void InvertRect(const TGridRect& r) = 0;
  // A dotted frame drawn by XOR: drawing it twice at the same place removes it.
  virtual void DrawFocusRect(const TGridRect& r) = 0;

  // The clip region: a rectangle, minus excluded rectangles; ResetClip clears it to everything.
  virtual void SetClipRect(const TGridRect& r) = 0;
  virtual void ExcludeClipRect(const TGridRect& r) = 0;
  virtual void ResetClip() = 0;
  // The smallest rectangle around what may be drawn now.
  virtual TGridRect ClipBox() const = 0;

  // Whether themed parts can be drawn; DrawThemePart draws one in a state of its class.
  virtual bool ThemeActive() const = 0;
  virtual void DrawThemePart(TThemePart part, int state, const TGridRect& r) = 0;

  // Convenience built on the operations above.
  void Line(int x1, int y1, int x2, int y2) { Polyline({{x1, y1}, {x2, y2}}); }
  void Frame3D(const TGridRect& r, TCanvasColor topLeft, TCanvasColor bottomRight) {
    SetPenColor(topLeft);
    Polyline({{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {r.Right, r.Top}});
    SetPenColor(bottomRight);
    Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
  }
};

}  // namespace yl::platform
