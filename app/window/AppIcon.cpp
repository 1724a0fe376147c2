/*
 * Builds the program's icon from a picture drawn in text, one letter per pixel, so the drawing can
 * be changed without touching any colour values.
 */
#include "app/window/AppIcon.h"

namespace yl {

std::vector<uint32_t> AppIconPixels() {
  // '.' transparent, 'g' leaf green, 'd' dark vein, 'y' flower yellow.
  static const char* const kRows[kAppIconSize] = {
      "..........yyy...", ".........yyyyy..", "..........yyy...", "...........d....",
      "......g...d.....", ".....ggg.d......", "....gggggd......", "...ggggdgg......",
      "..gggdgggg......", ".ggdggggg.......", "..dgggggg.......", ".d..gggg........",
      "d....gg.........", "................", "................", "................"};
  // The top byte 0xFF makes each colour fully opaque in the 0xAARRGGBB layout the header names.
  constexpr uint32_t kGreen = 0xFF3C9A3C;
  constexpr uint32_t kVein = 0xFF1E5A1E;
  constexpr uint32_t kYellow = 0xFFF2C230;
  std::vector<uint32_t> pixels;
  pixels.reserve(kAppIconSize * kAppIconSize);
  // Each row string holds exactly kAppIconSize letters. Reading them top to bottom, left to right
  // gives 16 x 16 = 256 pixels in the row order the caller expects.
  for (const char* row : kRows) {
    for (int x = 0; x < kAppIconSize; ++x) {
      switch (row[x]) {
        case 'g': pixels.push_back(kGreen); break;
        case 'd': pixels.push_back(kVein); break;
        case 'y': pixels.push_back(kYellow); break;
        // The '.' letter, and any other letter, becomes 0, which is transparent because its alpha
        // byte is zero.
        default: pixels.push_back(0); break;
      }
    }
  }
  return pixels;
}

}  // namespace yl
