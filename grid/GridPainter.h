#pragma once
// Paints a whole grid on a canvas: body rows with their cells, indicator cells and filler cells
// below the last row, the focus frame, the column parts (headers, input cells, footers), the
// empty area right of the columns and the caption of an empty grid. Only the rows and columns
// that lie in the view are visited, so the cost of a paint does not grow with the row count.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "grid/GridControl.h"
#include "grid/GridStyles.h"
#include "platform/ui/api/Canvas.h"

namespace yl {

using TDrawCellBackgroundEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow,
                                                    platform::TGridRect CellRect, TCellState CellState,
                                                    bool& DefaultDrawing)>;
using TCustomDrawCellEvent =
    std::function<void(TNxGridSender Sender, int ACol, int ARow, platform::TGridRect CellRect, TCellState CellState)>;
using TCellHintEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, std::u16string& Value)>;
using TPostDrawEvent = std::function<void(TNxGridSender Sender)>;

class TGridPainter {
public:
  static constexpr int kMarkWidth = 6;
  static constexpr int kMarkHeight = 11;
  static constexpr int kInputSeparator = TNxCustomGridControl::kInputLineExtra;
  static constexpr int kFooterSeparator = TNxCustomGridControl::kFooterExtra;

  explicit TGridPainter(TNxCustomGridControl& grid);

  // Whether the grid's window has the keyboard focus (selection and focus frame depend on it).
  bool Focused = false;

  // Paints everything that meets `dirty` (the whole client area when empty).
  void Paint(platform::TCanvas& canvas, platform::TGridRect dirty = {});

  // The style object chosen by the grid's HeaderStyle, with its themed flag for `canvas`.
  TStyleDisplay& Style();
  TStyleDisplay& StyleOf(THeaderStyle style) { return *fStyles[style]; }

  // What a horizontal and a vertical scroll move, as recorded by the last paint.

  bool CellDrawnSelected(int column, int row);
  // The focus frame's rectangle, or an empty one when no frame is shown.
  platform::TGridRect FocusFrameRect();
  // Draws (or, drawn a second time, removes) the focus frame.
  void DrawFocusFrame(platform::TCanvas& canvas);
  // Whether the focus frame spans the current row (full-row mode) rather than the current cell.
  bool RowFocusFrame() const;

  TDrawCellBackgroundEvent OnDrawCellBackground;
  TCustomDrawCellEvent OnCustomDrawCell;
  TCellHintEvent OnCellHint;
  TPostDrawEvent OnPostDraw;

private:
  struct TPaintColumn {
    TNxCustomColumn* Column;
    int Index;
    int Left;
    bool Fixed;
    bool Last;
  };
  void CollectColumns();
  void PaintRows();
  void PaintSlides();
  void PaintCell(const TPaintColumn& pc, int row, int top, int height, bool lastRow);
  void PaintEmptyCell(const TPaintColumn& pc, int top);
  void PaintGridLines(const platform::TGridRect& r, TColor gridColor, bool lastRow, bool lastColumn, bool filler);
  void PaintIndicatorCell(int row, int top, int height);
  void PaintColumnParts();
  void PaintEmptyArea();
  void PaintCaption();
  void ClipCell(const TPaintColumn& pc, const platform::TGridRect& r);
  bool Meets(const platform::TGridRect& r) const;
  TColor CellColorFor(TNxCustomColumn& column, TColor color) const;

  TNxCustomGridControl& fGrid;
  std::array<std::unique_ptr<TStyleDisplay>, kHeaderStyleCount> fStyles;
  platform::TCanvas* fCanvas = nullptr;
  platform::TGridRect fDirty;
  platform::TGridRect fClient;
  platform::TGridRect fBody;
  int fStripLeft = 0;
  std::vector<TPaintColumn> fColumns;
};

}  // namespace yl
