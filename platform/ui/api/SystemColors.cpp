/*
 * Holds the one process-wide system palette and turns a colour value into a readable name for
 * traces and tests. A marked system colour with a known index gets its cl name; any other value
 * gets a hex literal.
 */
#include "platform/ui/api/SystemColors.h"

#include <cstdio>

namespace yl::platform {

TSystemPalette& SystemPalette() {
  // A function-local static built on the first call with the default values. Every caller gets the
  // same object, so the Qt layer's changes are seen by every canvas.
  static TSystemPalette palette;
  return palette;
}

std::string ColorName(int32_t color) {
  // The order must follow the syscolor indices: kBtnFace is 15, so a marked value with low byte 15
  // gives "clBtnFace".
  static const char* const kNames[kSystemColorCount] = {
      "clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow",
      "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder",
      "clAppWorkSpace", "clHighlight", "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText",
      "clBtnText", "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight", "clInfoText",
      "clInfoBk", "clSys25", "clHotLight", "clGradientActiveCaption", "clGradientInactiveCaption",
      "clMenuHighlight", "clMenuBar"};
  // A marked value whose low byte is 31 or more falls through to the hex form. For example
  // 0xFF00001F gives "$00001F".
  if (IsSystemColor(color) && (color & 0xFF) < kSystemColorCount) return kNames[color & 0xFF];
  char buffer[16];
  // Only the low 24 bits are printed, as six hex digits. For example 0x123456 gives "$123456".
  std::snprintf(buffer, sizeof buffer, "$%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
  return buffer;
}

}  // namespace yl::platform
