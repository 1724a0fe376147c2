#pragma once
// Client-pixel geometry shared by the grid and its host: rectangles are (Left, Top, Right, Bottom)
// with Right and Bottom exclusive.

namespace yl::platform {

struct TGridPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TGridPoint&) const = default;
};

struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TGridRect&) const = default;
};

}  // namespace yl::platform
