#pragma once
// Fixed-size blocks for the grid's many small objects: one cell per column in every row, one
// record per row. Blocks come from 64 KiB slabs and freed blocks are kept for the next rows, which
// saves the general allocator's per-block header and most of its work. Like the row store itself,
// this is for the window's thread only. Sanitizer builds use the general allocator instead, so
// that every block stays checked.
#include <cstddef>

namespace yl::smallblocks {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;

}  // namespace yl::smallblocks
