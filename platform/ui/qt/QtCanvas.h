#pragma once
// The grid's canvas on a QPainter (a widget during its paint event, or an image). System colours
// come from the application palette; themed parts are drawn by the widget's style.
#include <QPainter>
#include <QRegion>

#include "platform/ui/api/Canvas.h"

class QWidget;

namespace yl::platform {

// Fills the system palette from Qt's application palette (done by the first Qt canvas).
void LoadSystemPaletteFromQt();

QColor ToQColor(TCanvasColor color);

class TQtCanvas : public TCanvas {
public:
  // `widget` gives the style for themed parts; without one the application style is used.
  TQtCanvas(QPainter& painter, const TGridRect& bounds, QWidget* widget = nullptr);

  void SetPenColor(TCanvasColor c) override { fPen = c; }
  void SetBrushColor(TCanvasColor c) override { fBrush = c; }
  void SetFont(const TCanvasFont& f) override;
  TCanvasColor PenColor() const override { return fPen; }
  TCanvasColor BrushColor() const override { return fBrush; }
  const TCanvasFont& Font() const override { return fFont; }

  void FillRect(const TGridRect& r) override;
  void FrameRect(const TGridRect& r) override;
  void Polyline(const std::vector<TGridPoint>& points) override;
  void Polygon(const std::vector<TGridPoint>& points) override;
  void SetPixel(int x, int y, TCanvasColor color) override;
  void DrawText(const std::u16string& text, const TGridRect& r, unsigned format) override;
  void DrawTextUp(const std::u16string& text, const TGridRect& r, unsigned format) override;
  TGridPoint TextExtent(const std::u16string& text, unsigned format, int width) override;
  void InvertRect(const TGridRect& r) override;
  void DrawFocusRect(const TGridRect& r) override;
  void SetClipRect(const TGridRect& r) override;
  void ExcludeClipRect(const TGridRect& r) override;
  void ResetClip() override;
  TGridRect ClipBox() const override;
  bool ThemeActive() const override { return true; }
  void DrawThemePart(TThemePart part, int state, const TGridRect& r) override;

private:
  void ApplyClip();
  QPainter& fPainter;
  TGridRect fBounds;
  QWidget* fWidget;
  QRegion fClip;
  TCanvasColor fPen = 0;
  TCanvasColor fBrush = 0xFFFFFF;
  TCanvasFont fFont;
  QFont fQFont;
};

// Builds a QFont from the grid's font facts.
QFont ToQFont(const TCanvasFont& font);

}  // namespace yl::platform
