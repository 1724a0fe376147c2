#pragma once
// System colours: a colour value with the marker bit names an entry of the system palette. The
// canvas resolves them through a TSystemPalette; the default palette holds the classic values.
#include <array>
#include <cstdint>
#include <string>

namespace yl::platform {

constexpr int32_t kSystemColorBit = static_cast<int32_t>(0xFF000000u);
constexpr int kSystemColorCount = 31;

namespace syscolor {
constexpr int kScrollBar = 0, kBackground = 1, kActiveCaption = 2, kInactiveCaption = 3, kMenu = 4,
              kWindow = 5, kWindowFrame = 6, kMenuText = 7, kWindowText = 8, kCaptionText = 9,
              kActiveBorder = 10, kInactiveBorder = 11, kAppWorkSpace = 12, kHighlight = 13,
              kHighlightText = 14, kBtnFace = 15, kBtnShadow = 16, kGrayText = 17, kBtnText = 18,
              kInactiveCaptionText = 19, kBtnHighlight = 20, k3DDkShadow = 21, k3DLight = 22,
              kInfoText = 23, kInfoBk = 24;
}  // namespace syscolor

inline bool IsSystemColor(int32_t color) { return (color & kSystemColorBit) == kSystemColorBit; }

struct TSystemPalette {
  // RGB values (red in the low byte) by system index.
  std::array<int32_t, kSystemColorCount> Values{
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
      0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
      0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933,
      0xF0F0F0};

  // A system colour resolved to RGB; RGB values pass unchanged; an unknown index gives black.
  int32_t Resolve(int32_t color) const {
    if (!IsSystemColor(color)) return color & 0xFFFFFF;
    const int index = color & 0xFF;
    return index < kSystemColorCount ? Values[index] : 0;
  }
};

// The palette every canvas starts from; the Qt layer fills it from the application's palette.
TSystemPalette& SystemPalette();

// "clBtnFace" for a system colour, "$00BBGGRR" for RGB (tests and traces).
std::string ColorName(int32_t color);

}  // namespace yl::platform
