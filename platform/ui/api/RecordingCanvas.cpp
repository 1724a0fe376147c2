/*
 * Turns each drawing call into one text line in Calls through Record, which drops the line when
 * Recording is off. Colours come from the pen, brush or font state set beforehand, so a fill
 * records whichever brush was set last. SetClipRect and ResetClip only change fClip and record
 * nothing, while ExcludeClipRect is recorded but does not change the clip. Text is measured on a
 * fixed grid, not by a font.
 */
#include "platform/ui/api/RecordingCanvas.h"

#include <algorithm>

#include "core/Text.h"
#include "platform/ui/api/SystemColors.h"

namespace yl::platform {

std::string TRecordingCanvas::Rect(const TGridRect& r) {
  return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom) + ")";
}

std::string TRecordingCanvas::Points(const std::vector<TGridPoint>& points) {
  std::string s;
  for (const TGridPoint& p : points) {
    if (!s.empty()) s += " ";
    s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
  }
  return s;
}

void TRecordingCanvas::FillRect(const TGridRect& r) { Record("fill " + Rect(r) + " " + ColorName(fBrush)); }
void TRecordingCanvas::FrameRect(const TGridRect& r) { Record("frame " + Rect(r) + " " + ColorName(fPen)); }
void TRecordingCanvas::Polyline(const std::vector<TGridPoint>& points) {
  Record("line " + Points(points) + " " + ColorName(fPen));
}
void TRecordingCanvas::Polygon(const std::vector<TGridPoint>& points) {
  Record("polygon " + Points(points) + " " + ColorName(fPen) + "/" + ColorName(fBrush));
}
void TRecordingCanvas::SetPixel(int x, int y, TCanvasColor color) {
  Record("pixel (" + std::to_string(x) + "," + std::to_string(y) + ") " + ColorName(color));
}
void TRecordingCanvas::DrawText(const std::u16string& text, const TGridRect& r, unsigned format) {
  char flags[16];
  // The format is written as uppercase hex with no prefix, so 0x25 records "25"; sixteen
  // characters hold any 32-bit value.
  std::snprintf(flags, sizeof flags, "%X", format);
  Record("text \"" + WideToNarrow(text) + "\" " + Rect(r) + " " + flags + " " + ColorName(fFont.Color));
}
void TRecordingCanvas::DrawTextUp(const std::u16string& text, const TGridRect& r, unsigned format) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "%X", format);
  Record("textup \"" + WideToNarrow(text) + "\" " + Rect(r) + " " + flags + " " + ColorName(fFont.Color));
}
TGridPoint TRecordingCanvas::TextExtent(const std::u16string& text, unsigned, int) {
  // Example: u"abc" measures 21 by 13 whatever the format and width passed.
  return {static_cast<int>(text.size()) * kCharWidth, kLineHeight};
}
void TRecordingCanvas::InvertRect(const TGridRect& r) { Record("invert " + Rect(r)); }
void TRecordingCanvas::DrawFocusRect(const TGridRect& r) { Record("focus " + Rect(r)); }
void TRecordingCanvas::SetClipRect(const TGridRect& r) {
  // The clip is the intersection with Bounds: with the default bounds (0,0,248,148), SetClipRect
  // of (-5,10,300,20) gives (0,10,248,20). A rect lying outside Bounds is not normalised, so Left
  // may end up above Right.
  fClip = {std::max(r.Left, Bounds.Left), std::max(r.Top, Bounds.Top), std::min(r.Right, Bounds.Right),
           std::min(r.Bottom, Bounds.Bottom)};
}
void TRecordingCanvas::ExcludeClipRect(const TGridRect& r) { Record("exclude " + Rect(r)); }
void TRecordingCanvas::ResetClip() { fClip = Bounds; }
void TRecordingCanvas::DrawThemePart(TThemePart part, int state, const TGridRect& r) {
  static const char* const kParts[] = {"header-item", "header-empty", "checkbox"};
  // The part's enum value indexes kParts directly, so the table's order has to match TThemePart's.
  Record(std::string("theme ") + kParts[static_cast<int>(part)] + " " + std::to_string(state) + " " + Rect(r));
}

std::vector<std::string> TRecordingCanvas::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : Calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

}  // namespace yl::platform
