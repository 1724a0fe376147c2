/*
 * Enumerations for grid behaviour, appearance, layout style, data changes and cell state, each
 * stored in a uint8_t, with TSet aliases that combine members into option sets. The painter reads
 * these sets to decide what to draw and how. Each member's ordinal comes from its place in the
 * declaration, so inserting or reordering members shifts every later value.
 */
#pragma once
// The grid's option sets and enumerations, with their stored ordinal values.
#include <cstdint>

#include "grid/GridTypes.h"

namespace yl {

enum TGridOption : uint8_t {
  goCanHideColumn, goDisableColumnMoving, goDisableKeys, goEscClearEdit, goFooter, goGrid, goHeader,
  goIndicator, goInput, goLockFixedCols, goMultiSelect, goRowResizing, goRowMoving, goSecondClickEdit,
  goSelectFullRow, goUseDefaultValues, goInplaceEditEvents
};
using TGridOptions = TSet<TGridOption>;

enum TAppearanceOption : uint8_t {
  ao3DGridLines, aoAlphaBlendedSelection, aoBoldTextSelection, aoDontFillCells, aoHideFocus, aoHideSelection,
  aoHighlightSlideCells, aoHintMarks, aoIndicateSelectedCell, aoIndicateSortedColumn
};
using TAppearanceOptions = TSet<TAppearanceOption>;

enum TGridStyle : uint8_t { gsReport, gsSlides };
enum TGridLinesStyle : uint8_t {
  lsNormal, lsActiveHorzOnly, lsActiveRows, lsFramed, lsHorizontalOnly, lsVerticalOnly
};
enum THeaderStyle : uint8_t { hsAuto, hsFlatBorders, hsOffice2007, hsOffice2010, hsOldStyle, hsOutlook, hsVista };
// Must equal the number of THeaderStyle members (seven, hsAuto through hsVista), because the
// painter builds one style display per ordinal below this count and indexes them by the grid's
// current header style.
constexpr int kHeaderStyleCount = 7;
enum TSortedStyle : uint8_t { soDefault, soDarker, soWhite };
enum TSelectionMoveDirection : uint8_t { mdNone, mdUp, mdDown, mdLeft, mdRight };
enum TInputEnterMode : uint8_t { imAllways, imEditing };
enum THomeEndBehaviour : uint8_t { hebTopBottom, hebLeftRight };
enum TSlideOption : uint8_t { soFrame, soHideSelection };
using TSlideOptions = TSet<TSlideOption>;
enum TScrollBar : uint8_t { sbHorizontal, sbVertical };
using TScrollBars = TSet<TScrollBar>;
enum TBorderStyle : uint8_t { bsNone, bsSingle };

enum TDataChange : uint8_t { dcAddColumn, dcAddRow, dcInsertColumn, dcInsertRow, dcDeleteColumn, dcDeleteRow };
enum TMoveSelectionKey : uint8_t { mkUndefined, mkArrows, mkTab, mkEnter };
// The painter sets csSelected and csBoldTextSelection for highlighted cells, csFocused when the
// grid has focus and aoHideFocus is off, and csEmpty for filler cells below the last row.
enum TCellStateMember : uint8_t { csBoldTextSelection, csEmpty, csFocused, csSelected };
using TCellState = TSet<TCellStateMember>;

// Shift state handed to SelectCell.
using TShiftState = unsigned;
// These are bit flags that callers OR together, so Shift plus Ctrl is 1 | 4 = 5.
constexpr TShiftState kShiftNone = 0;
constexpr TShiftState kShiftShift = 1;
constexpr TShiftState kShiftAlt = 2;
constexpr TShiftState kShiftCtrl = 4;

}  // namespace yl
