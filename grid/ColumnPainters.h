#pragma once
// What the text and check-box column painters draw inside a cell, with their exact placements.
#include <string>

#include "grid/GridTypes.h"
#include "platform/ui/api/Canvas.h"

namespace yl {

class TNxCustomColumn;

constexpr int kCheckBoxMargin = 2;
constexpr int kThemedCheckBoxSize = 13;
constexpr int kPlainCheckBoxSize = 11;
constexpr int kHintMarkSize = 4;

// Top-left corner of a w × h box placed in `cell` by the alignments, kCheckBoxMargin from the edges.
platform::TGridPoint PlaceBox(const platform::TGridRect& cell, int w, int h, TAlignment alignment,
                              TVerticalAlignment vertical);

// Text of a text column in the padded cell rectangle, in the canvas font (set by the caller).
void PaintTextContent(platform::TCanvas& canvas, const TNxCustomColumn& column, const platform::TGridRect& cell,
                      const std::u16string& text);

// A check box: themed (13 × 13 theme part) or plain (11 × 11 with a three-line check mark).
void PaintCheckBoxContent(platform::TCanvas& canvas, const TNxCustomColumn& column, const platform::TGridRect& cell,
                          bool checked, bool themed, bool hot = false, bool pressed = false);

// The red triangle in the cell's top-right corner that says the cell has a hint.
void PaintHintMark(platform::TCanvas& canvas, const platform::TGridRect& cell);

}  // namespace yl
