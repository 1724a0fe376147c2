#pragma once
// The grid's keyboard handling: the key table (arrows, Tab, Page Up/Down, Home/End), character
// input (Enter, keys for a cell's behaviour, typing that starts an edit, type-ahead search), dialog
// codes, focus and activation.
//
// Keys move the current cell only through SelectCell (or the CurrentRow setter), so OnBeforeSelect
// can refuse any move; row moves ask it first for each candidate row and skip refused rows.
//
// Type-ahead: characters typed within TNxCustomGrid::kTypeAheadMs of one another build one search
// text; the host's timer clears it. A grid without a host has no timer (and no window to type
// into): its search text is then kept until a character typed under a host starts the timer.
#include <string>

#include "grid/CustomGrid.h"

namespace yl {

class TNxCustomColumn;

class TGridKeyboard {
public:
  explicit TGridKeyboard(TNxCustomGrid& grid);
  ~TGridKeyboard();
  TGridKeyboard(const TGridKeyboard&) = delete;
  TGridKeyboard& operator=(const TGridKeyboard&) = delete;

  // The key becomes 0 when the grid used it.
  void KeyDown(int& key, TShiftState shift);
  // The character becomes 0 when the grid used it.
  void KeyPress(char16_t& key);
  unsigned DialogCode();
  void FocusGained();
  void FocusLost();
  void ApplicationDeactivated();
  void Entered();
  void Exited();

  // The characters typed for the incremental search (cleared by the timer).
  const std::u16string& TypeAheadText() const { return fTypeAhead; }

private:
  // ---- the key table
  void TabKey(bool backwards);
  void PageUpKey(TShiftState shift);
  void PageDownKey(TShiftState shift);
  void HomeEndKey(bool end, TShiftState shift);
  void ColumnKey(bool next);
  void UpKey(TShiftState shift);
  void DownKey(TShiftState shift);

  // ---- moves
  // To the next (previous) active column in display order, in the current row.
  void ColumnMove(bool next, TMoveSelectionKey how);
  // Fires OnSelectionMove (it may change the column) unless `how` is mkUndefined, selects the cell
  // and scrolls it into view.
  void MoveTo(int column, int row, TMoveSelectionKey how, TShiftState shift = kShiftNone);
  // Makes `row` current in the current column, leaving the input line; true when it became current.
  bool SelectRow(int row, TShiftState shift);
  // The nearest shown row above (step -1) or below (+1) `from` that OnBeforeSelect accepts for
  // `column`; -1: none.
  int AcceptedRowFrom(int from, int step, int column);
  // The shown row `count` shown rows away from `from` (step -1 or +1), stopping at the last shown
  // row in that direction (`from` itself when there is none).
  int ShownRowsAway(int from, int count, int step);
  TNxCustomColumn* CurrentColumnItem();
  // Shift in multi-select full-row mode extends the row marks; otherwise moves ignore the shift.
  TShiftState MarkShift(TShiftState shift) const;
  bool FullRowMultiSelect() const;

  // ---- character input
  void EnterKey();
  // True when the character went to the search.
  bool TypeAhead(char16_t key);
  void TypeAheadElapsed();
  void StopTypeAheadTimer();

  TNxCustomGrid& fGrid;
  std::u16string fTypeAhead;
  int fTypeAheadTimer = 0;
  // The host that runs the timer (the grid may be moved to another window meanwhile).
  platform::TGridHost* fTimerHost = nullptr;
};

}  // namespace yl
