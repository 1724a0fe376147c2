#pragma once
// The grid control's state: columns, the current cell, row marks, options, the update lock and the
// events. Row operations are declared here with neutral answers (no rows, every row visible, row
// height = RowSize); TNxGrid, which owns the row store, implements them.
//
// The control reaches its window only through platform::TGridHost. Without a host it has no window:
// nothing is invalidated or scrolled, but data changes still apply.
#include <functional>
#include <memory>
#include <string>

#include "grid/Columns.h"
#include "grid/GridFont.h"
#include "grid/GridOptions.h"
#include "grid/GridTypes.h"
#include "grid/ScrollControl.h"
#include "platform/ui/api/GridHost.h"

namespace yl {

class TCell;
class TRow;
class TNxCustomGridControl;
class TNxGridView;

using TNxGridSender = TNxCustomGridControl*;
using TCellEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow)>;
using TChangeEvent = TCellEvent;
using TBeforeSelectEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, bool& Accept)>;
using TDataChangeEvent = std::function<void(TNxGridSender Sender, TDataChange AChangeType, int AIndex)>;
using TCompareEvent = std::function<void(TNxGridSender Sender, TCell* Cell1, TCell* Cell2, int& Compare)>;
using TSortColumnEvent = std::function<void(TNxGridSender Sender, int ACol, bool Ascending)>;
using TColumnEvent = std::function<void(TNxGridSender Sender, int ACol)>;
using TNxRowExpandEvent = std::function<void(TNxGridSender Sender, int ARow)>;
using TCellFormatingEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, TColor& TextColor,
                                               TFontStyles& FontStyle, TCellState CellState)>;
using TCellColoringEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, TColor& CellColor,
                                              TColor& GridColor, TCellState CellState)>;
using TApplyCellEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, std::u16string& Value)>;
using TMeasuringRowHeightEvent = std::function<void(TNxGridSender Sender, int Index, int& RowHeight)>;
using TChangeRowHeightEvent = std::function<void(TNxGridSender Sender, int Index, int Height)>;
using TColumnMoveEvent = std::function<void(TNxGridSender Sender, int ACol, int FromPos, int ToPos)>;
using TColumnResizeEvent = TColumnEvent;
using TFooterCalculateEvent = std::function<void(TNxGridSender Sender, int ACol, double& Value)>;
using TColumnFooterValueEvent = TFooterCalculateEvent;
using TScrollEvent = std::function<void(TNxGridSender Sender, int Position)>;

class TNxCustomGridControl : public TNxScrollControl, public TNxColumnsOwner {
public:
  static constexpr int kIndicatorWidth = TNxColumns::kIndicatorWidth;
  static constexpr int kDefaultWidth = 250;
  static constexpr int kDefaultHeight = 150;
  static constexpr int kDefaultHeaderSize = 18;
  static constexpr int kDefaultFooterSize = 18;
  static constexpr int kDefaultInputSize = 16;
  static constexpr int kDefaultRowSize = 16;
  static constexpr int kDefaultSlideSize = 80;
  // The input line is InputSize + this + the horizontal line high; so is the footer's extra.
  static constexpr int kInputLineExtra = 6;
  static constexpr int kFooterExtra = 4;
  // Bar steps: 5 pixels and a page less 10 pixels sideways, one row and a page of rows down.
  static constexpr int kHorzSmallChange = 5;
  static constexpr int kHorzLargeChangeMargin = 10;
  static constexpr int kVertSmallChange = 1;
  static constexpr const char* kVersion = "5.3.5";

  explicit TNxCustomGridControl(platform::TGridHost* host = nullptr);
  ~TNxCustomGridControl() override;
  TNxCustomGridControl(const TNxCustomGridControl&) = delete;
  TNxCustomGridControl& operator=(const TNxCustomGridControl&) = delete;

  // ---- window
  platform::TGridHost* Host() const { return fHost; }
  // Attaching a host gives the grid a window; null takes it away.
  void SetHost(platform::TGridHost* host);
  bool HandleAllocated() const { return fHost != nullptr; }
  // Paints the window and takes its scroll requests, wheel and focus (grid/GridView.h).
  TNxGridView& View() { return *fView; }

  // ---- row operations (neutral here; TNxGrid implements them)
  virtual int RowTotal() const { return 0; }
  virtual bool RowVisible(int row) const { return true; }
  virtual int RowHeight(int row) { return fRowSize; }
  virtual bool RowShown(int row) const { return true; }
  // The value the column painters receive with each cell of the row (-1: none).
  virtual int RowPainterValue(int row) const { return -1; }
  virtual bool RowSelected(int row) const { return false; }
  virtual void SetRowSelected(int row, bool value) {}
  virtual void SelectRowRange(int from, int to, bool value) {}
  virtual void ClearRowSelection() {}
  virtual int SelectedRowTotal() const { return 0; }
  virtual TCell* CellAt(int column, int row);
  // The painted colours of a cell (the cell-colour rule without selection and focus).
  virtual TColor GetCellColor(int column, int row);
  virtual TColor GetCellTextColor(int column, int row);

  // ---- current cell and selection
  int CurrentColumn() const { return fCurrentColumn; }
  int CurrentRow() const { return fCurrentRow; }
  void SetCurrentColumn(int column);
  void SetCurrentRow(int row);
  int NewestRow() const { return fNewestRow; }
  int TopRow() const { return fTopRow; }
  int FirstShownRow() const { return fFirstShownRow; }
  int LastShownRow() const { return fLastShownRow; }
  int SelectionAnchor() const { return fSelectionAnchor; }
  bool MarkAnchorActive() const { return fMarkAnchorActive; }
  bool InputLineActive() const { return fInputLineActive; }
  int EditingColumn() const { return fEditingColumn; }
  int EditingRow() const { return fEditingRow; }
  bool Editing() const { return fEditing; }
  virtual void SelectCell(int column, int row, bool clearMarks = true, TShiftState shift = kShiftNone);

  // ---- painting lock
  void LockPainting() { ++fUpdateLock; }
  void UnlockPainting();
  bool PaintingLocked() const { return fUpdateLock > 0; }
  int UpdateLockCount() const { return fUpdateLock; }

  // ---- geometry (client pixels; Right and Bottom exclusive)
  struct TLineMetrics {
    int Vertical3D = 0, Horizontal3D = 0, VerticalLine = 0, HorizontalLine = 0, RowGap = 0;
  };
  const TLineMetrics& LineMetrics() const { return fLines; }
  platform::TGridRect ClientRect() const;
  int IndicatorWidth() const { return fOptions.Contains(goIndicator) ? kIndicatorWidth : 0; }
  platform::TGridRect BodyRect() const;
  platform::TGridRect HeaderRect() const;
  platform::TGridRect FooterRect() const;
  platform::TGridRect InputRect() const;
  platform::TGridRect IndicatorRect() const;
  // Top of row r (r >= TopRow); rows far below the body answer a value past the body bottom.
  int RowTop(int row);
  platform::TGridRect RowRect(int row);
  platform::TGridRect CellRect(int column, int row);
  int RowsThatFit();
  // Rows from this index on lie below the body, so repaint requests for them end at once; INT_MAX
  // while the rows do not reach the body's bottom edge.
  int ViewEndRow();
  int LastFullyVisibleRow();
  // The bars' positions: pixels horizontally, shown rows above TopRow vertically.
  int HorzPosition() const { return HorzScrollBar().Position(); }
  int VertPosition() const { return VertScrollBar().Position(); }
  // Moves the horizontal view to `position` pixels (kept inside the range), scrolling the
  // non-fixed strip; fires OnHorizontalScroll.
  void SetHorzPosition(int position);

  // ---- repaint requests
  void InvalidateCell(int column, int row);
  void InvalidateRow(int row);
  void InvalidateBody();
  void InvalidateIndicatorCell(int row);
  void InvalidateAllParts();
  void UpdateHorzScrollBar();
  void UpdateVertScrollBar();
  void ScrollRowIntoView(int row);
  void ScrollColumnIntoView(int column);
  // The non-fixed strip (the whole client in slides) and the body band.
  void UpdateScrollRects() override;
  // Closes the in-place editor when one is open (the editor itself comes with the input code).
  virtual void EndEditing();

  // ---- published properties
  TNxColumns& Columns() { return *fColumns; }
  const TNxColumns& Columns() const { return *fColumns; }
  TAppearanceOptions AppearanceOptions() const { return fAppearanceOptions; }
  void SetAppearanceOptions(TAppearanceOptions v);
  bool AutoScroll() const { return fAutoScroll; }
  void SetAutoScroll(bool v) { fAutoScroll = v; }
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  const std::u16string& Caption() const { return fCaption; }
  void SetCaption(const std::u16string& v);
  bool EnableVisualStyles() const { return fEnableVisualStyles; }
  void SetEnableVisualStyles(bool v);
  int FixedCols() const { return fColumns->FixedCols(); }
  void SetFixedCols(int v);
  int FooterSize() const { return fFooterSize; }
  void SetFooterSize(int v);
  TGridStyle GridStyle() const { return fGridStyle; }
  void SetGridStyle(TGridStyle v);
  TColor GridLinesColor() const { return fGridLinesColor; }
  void SetGridLinesColor(TColor v);
  TGridLinesStyle GridLinesStyle() const { return fGridLinesStyle; }
  void SetGridLinesStyle(TGridLinesStyle v);
  int HeaderSize() const { return fHeaderSize; }
  void SetHeaderSize(int v);
  THeaderStyle HeaderStyle() const { return fHeaderStyle; }
  void SetHeaderStyle(THeaderStyle v);
  bool HideScrollBar() const { return VertScrollBar().AutoHide(); }
  void SetHideScrollBar(bool v);
  TColor HighlightedTextColor() const { return fHighlightedTextColor; }
  void SetHighlightedTextColor(TColor v);
  THomeEndBehaviour HomeEndBehaviour() const { return fHomeEndBehaviour; }
  void SetHomeEndBehaviour(THomeEndBehaviour v) { fHomeEndBehaviour = v; }
  TColor InactiveSelectionColor() const { return fInactiveSelectionColor; }
  void SetInactiveSelectionColor(TColor v);
  TInputEnterMode InputEnterMode() const { return fInputEnterMode; }
  void SetInputEnterMode(TInputEnterMode v) { fInputEnterMode = v; }
  int InputSize() const { return fInputSize; }
  void SetInputSize(int v);
  TGridOptions Options() const { return fOptions; }
  void SetOptions(TGridOptions v);
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool v) { fReadOnly = v; }
  int RowSize() const { return fRowSize; }
  virtual void SetRowSize(int v);
  TColor SelectionColor() const { return fSelectionColor; }
  void SetSelectionColor(TColor v);
  TSelectionMoveDirection SelectionMoveDirection() const { return fSelectionMoveDirection; }
  void SetSelectionMoveDirection(TSelectionMoveDirection v) { fSelectionMoveDirection = v; }
  TSlideOptions SlidesOptions() const { return fSlidesOptions; }
  void SetSlidesOptions(TSlideOptions v);
  TColor SlideSelectionColor() const { return fSlideSelectionColor; }
  void SetSlideSelectionColor(TColor v);
  int SlideSize() const { return fSlideSize; }
  void SetSlideSize(int v);
  TSortedStyle SortedStyle() const { return fSortedStyle; }
  void SetSortedStyle(TSortedStyle v);
  bool TabLeaveControl() const { return fTabLeaveControl; }
  void SetTabLeaveControl(bool v) { fTabLeaveControl = v; }
  std::string Version() const { return fVersion; }
  // Writing the version has no effect: it always reads kVersion.
  void SetVersion(const std::string&) { fVersion = kVersion; }
  bool WantReturns() const { return fWantReturns; }
  void SetWantReturns(bool v) { fWantReturns = v; }
  bool WantTabs() const { return fWantTabs; }
  void SetWantTabs(bool v) { fWantTabs = v; }
  // Ordinary control properties the grid uses.
  TNxFont& Font() { return fFont; }
  const TNxFont& Font() const { return fFont; }
  TColor Color() const { return fColor; }
  void SetColor(TColor v);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool v);
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  bool TabStop() const { return fTabStop; }
  bool Designing() const { return fDesigning; }
  void SetDesigning(bool v) { fDesigning = v; }

  // ---- events
  TCellEvent OnSelectCell;
  TCellEvent OnDeselectCell;
  TBeforeSelectEvent OnBeforeSelect;
  TChangeEvent OnChange;
  TDataChangeEvent OnDataChange;
  TCompareEvent OnCompare;
  TSortColumnEvent OnSortColumn;
  TColumnEvent OnAfterSort;
  TNxRowExpandEvent OnExpand;
  TCellFormatingEvent OnCellFormating;
  TCellColoringEvent OnCellColoring;
  TApplyCellEvent OnApplyCell;
  TMeasuringRowHeightEvent OnMeasuringRowHeight;
  TChangeRowHeightEvent OnChangeRowHeight;
  TColumnMoveEvent OnColumnMove;
  TColumnResizeEvent OnColumnResize;
  TColumnEvent OnSlideChange;
  TFooterCalculateEvent OnFooterCalculate;
  TColumnFooterValueEvent OnColumnFooterValue;
  TColumnEvent OnInputSelectCell;
  TScrollEvent OnHorizontalScroll;
  TScrollEvent OnVerticalScroll;

  // ---- TNxColumnsOwner
  int ColumnsClientWidth() const override { return ClientRect().Width(); }
  bool ColumnsShowIndicator() const override { return fOptions.Contains(goIndicator); }
  bool ColumnsReportStyle() const override { return fGridStyle == gsReport; }
  const TNxFont& ColumnsGridFont() const override { return fFont; }
  bool ColumnsDestroying() const override { return fDestroying; }
  bool ColumnsDesigning() const override { return fDesigning; }
  void RepaintColumnPart(TNxCustomColumn* column, int partRepaintCode) override;
  const platform::TGridHost* ColumnsHost() const override { return fHost; }

protected:
  friend class TNxGridView;
  // Column notifications; the row store side is TNxGrid's.
  virtual void ColumnStructureChanging(int kind, int index);
  virtual void ColumnStructureChanged(int kind, int index);
  virtual void ColumnChanged(TNxCustomColumn* column, int code, int value);
  virtual void SortColumnRequested(TNxCustomColumn* column) {}
  // The vertical position counts shown rows above TopRow.
  void SetVertPosition(int position);
  // ---- TNxCustomScrollControl
  int HorzScrollShift(int from, int to) override;
  int VertScrollShift(int from, int to) override;
  void ScrollShifted(platform::TGridScrollBarKind kind) override;
  void BeforeScrollMessage(platform::TGridScrollBarKind kind) override;
  void AfterScrollMessage(platform::TGridScrollBarKind kind) override;
  void Scrolled(platform::TGridScrollBarKind kind, int position) override;
  void UpdateScrollRanges() override;
  bool ScrollControlEnabled() const override { return fEnabled; }
  // The largest horizontal position: the columns' right edge at the client's right edge.
  int HorzPositionLimit() const;
  int ShownRowsBefore(int row);
  virtual int ShownRowTotal() const { return RowTotal(); }
  // Changes whenever rows may have moved on screen (see TCells::Version).
  virtual unsigned RowsVersion() const { return 0; }
  void BodyExtent(int& top, int& bottom) const;
  void RecalculateLineMetrics();
  void RepaintCells(int oldColumn, int oldRow, int column, int row);

  bool fDestroying = false;
  int fCurrentColumn = 0;
  int fCurrentRow = -1;
  int fNewestRow = 0;
  int fTopRow = 0;
  int fFirstShownRow = 0;
  int fLastShownRow = 0;
  int fSelectionAnchor = -1;
  int fEditingColumn = -1;
  int fEditingRow = -1;
  int fInputColumn = -1;
  bool fInputLineActive = false;
  bool fEditing = false;
  bool fInputEditing = false;
  bool fMarkAnchorActive = false;
  int fUpdateLock = 0;
  TNxCustomColumn* fSortedColumn = nullptr;

private:
  platform::TGridHost* fHost;
  std::unique_ptr<TNxColumns> fColumns;
  std::unique_ptr<TNxGridView> fView;
  TLineMetrics fLines;
  // What the row walks of ViewEndRow and RowsThatFit depend on; their answers are remembered
  // while it stays the same (and no height handler is set).
  struct TRowWalkKey {
    unsigned Version = 0;
    int TopRow = 0, BodyTop = 0, BodyBottom = 0, Lead = 0, Gap = 0, SlideSize = 0;
    TGridStyle Style = gsReport;
    bool operator==(const TRowWalkKey&) const = default;
  };
  TRowWalkKey RowWalkKey() const;
  struct TRememberedRow {
    bool Valid = false;
    TRowWalkKey Key;
    int Row = 0;
  };
  TRememberedRow fViewEnd;
  TRememberedRow fFitRows;
  TNxFont fFont;

  TAppearanceOptions fAppearanceOptions{aoHideSelection, aoHighlightSlideCells};
  bool fAutoScroll = false;
  TBorderStyle fBorderStyle = bsSingle;
  std::u16string fCaption;
  bool fEnableVisualStyles = true;
  int fFooterSize = kDefaultFooterSize;
  TGridStyle fGridStyle = gsReport;
  TColor fGridLinesColor = clBtnFace;
  TGridLinesStyle fGridLinesStyle = lsNormal;
  int fHeaderSize = kDefaultHeaderSize;
  THeaderStyle fHeaderStyle = hsAuto;
  TColor fHighlightedTextColor = clHighlightText;
  THomeEndBehaviour fHomeEndBehaviour = hebTopBottom;
  TColor fInactiveSelectionColor = clBtnFace;
  TInputEnterMode fInputEnterMode = imEditing;
  int fInputSize = kDefaultInputSize;
  TGridOptions fOptions{goHeader};
  bool fReadOnly = false;
  int fRowSize = kDefaultRowSize;
  TColor fSelectionColor = clHighlight;
  TSelectionMoveDirection fSelectionMoveDirection = mdDown;
  TSlideOptions fSlidesOptions{soFrame, soHideSelection};
  TColor fSlideSelectionColor = clWindow;
  int fSlideSize = kDefaultSlideSize;
  TSortedStyle fSortedStyle = soDefault;
  bool fTabLeaveControl = true;
  std::string fVersion = kVersion;
  bool fWantReturns = false;
  bool fWantTabs = false;
  TColor fColor = clWindow;
  bool fEnabled = true;
  int fWidth = kDefaultWidth;
  int fHeight = kDefaultHeight;
  bool fTabStop = true;
  bool fDesigning = false;
};

}  // namespace yl
