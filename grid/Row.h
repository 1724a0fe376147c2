#pragma once
// One row's record in the row store: its place in the row tree, its height and its flags.
// A row is drawn when both Shown and Visible are true.
#include <cstddef>
#include <cstdint>

#include "grid/SmallBlocks.h"

namespace yl {

class TRow final {
public:
  static void* operator new(std::size_t size) { return smallblocks::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { smallblocks::Release(block, size); }

  static constexpr int32_t kNoPainterValue = -1;

  int32_t ChildCount = 0;  // direct child rows
  bool Expanded = true;    // whether the children are shown
  int32_t PainterValue = kNoPainterValue;
  int32_t Level = 0;  // 0 for top rows, parent's level + 1 for children
  TRow* Parent = nullptr;
  int32_t Height = 0;
  bool Selected = false;  // the row's selection mark
  bool Shown = true;      // false while a collapsed ancestor hides the row
  bool Visible = true;    // the row's own visibility

  bool Drawn() const { return Shown && Visible; }
};

}  // namespace yl
