#pragma once
// A canvas for tests and benchmarks: every drawing call becomes one line of text with exact
// coordinates and colour names; text is measured at a fixed width per character.
#include <string>
#include <vector>

#include "platform/ui/api/Canvas.h"

namespace yl::platform {

class TRecordingCanvas : public TCanvas {
public:
  static constexpr int kCharWidth = 7;
  static constexpr int kLineHeight = 13;

  explicit TRecordingCanvas(TGridRect bounds = {0, 0, 248, 148}) : Bounds(bounds), fClip(bounds) {}

  TGridRect Bounds;
  bool Recording = true;  // off: nothing is recorded (benchmarks)
  bool Themed = false;    // what ThemeActive answers
  std::vector<std::string> Calls;

  void SetPenColor(TCanvasColor c) override { fPen = c; }
  void SetBrushColor(TCanvasColor c) override { fBrush = c; }
  void SetFont(const TCanvasFont& f) override { fFont = f; }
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
  TGridRect ClipBox() const override { return fClip; }
  bool ThemeActive() const override { return Themed; }
  void DrawThemePart(TThemePart part, int state, const TGridRect& r) override;

  // The recorded lines that start with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
  static std::string Rect(const TGridRect& r);
  static std::string Points(const std::vector<TGridPoint>& points);

private:
  void Record(std::string line) {
    if (Recording) Calls.push_back(std::move(line));
  }
  TCanvasColor fPen = 0;
  TCanvasColor fBrush = 0xFFFFFF;
  TCanvasFont fFont;
  TGridRect fClip;
};

}  // namespace yl::platform
