#pragma once
// The order of the grid's number columns (序号, 字数): their cells hold text cut from a remote
// page, which is normally a whole number but need not be.
#include <string>

namespace yl {

// Three-way comparison, > 0 when `a` sorts after `b`. Whole numbers (decimal digits, blanks around
// them allowed, any length) sort by value; a text that is no whole number sorts after every
// number, and such texts sort among themselves as plain text.
int CompareNumberTexts(const std::u16string& a, const std::u16string& b);

}  // namespace yl
