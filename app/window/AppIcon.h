#pragma once
// The program's own icon: a yarrow leaf drawn on a 16 x 16 grid.
#include <cstdint>
#include <vector>

namespace yl {

inline constexpr int kAppIconSize = 16;
// kAppIconSize x kAppIconSize pixels, 0xAARRGGBB, row by row from the top.
std::vector<uint32_t> AppIconPixels();

}  // namespace yl
