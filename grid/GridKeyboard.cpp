#include "grid/GridKeyboard.h"

#include <algorithm>

#include "grid/Column.h"
#include "grid/GridEditing.h"
#include "grid/GridPointer.h"

namespace yl {

namespace vk = platform::vk;
using platform::TGridScrollBarKind;

namespace {

constexpr char16_t kEnterChar = u'\r';
constexpr char16_t kTabChar = u'\t';
constexpr char16_t kEscapeChar = 0x1B;
// Control characters (Backspace, Enter, Tab, ...) never become search text.
constexpr char16_t kFirstSearchChar = u' ';

// Case folding for the type-ahead comparison: the letters of ASCII, Latin-1, Greek, Cyrillic and
// the full-width Latin forms; everything else compares as it is.
char16_t FoldCase(char16_t c) {
  constexpr char16_t kCaseDistance = 0x20;
  if (c >= u'A' && c <= u'Z') return c + kCaseDistance;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + kCaseDistance;    // À..Þ without ×
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + kCaseDistance;  // Α..Ω
  if (c >= 0x410 && c <= 0x42F) return c + kCaseDistance;                // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                         // Ѐ..Џ
  if (c >= 0xFF21 && c <= 0xFF3A) return c + kCaseDistance;              // Ａ..Ｚ
  return c;
}

bool StartsWithIgnoringCase(const std::u16string& text, const std::u16string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (FoldCase(text[i]) != FoldCase(prefix[i])) return false;
  return true;
}

}  // namespace

TGridKeyboard::TGridKeyboard(TNxCustomGrid& grid) : fGrid(grid) {}

TGridKeyboard::~TGridKeyboard() { StopTypeAheadTimer(); }

// ---- key down

void TGridKeyboard::KeyDown(int& key, TShiftState shift) {
  if (fGrid.Options().Contains(goDisableKeys)) return;
  // The open editor moves its own caret with these.
  const bool editorKey = key == vk::kEnd || key == vk::kHome || key == vk::kLeft || key == vk::kRight ||
                         key == vk::kUp || key == vk::kDown;
  if (editorKey && fGrid.fEditing) return;
  // Paging leaves the edited cell: what was typed is kept, as when the pointer leaves it.
  if (fGrid.fEditing && (key == vk::kPrior || key == vk::kNext)) fGrid.ApplyEditing();
  switch (key) {
    case vk::kTab: TabKey(shift & kShiftShift); break;
    case vk::kPrior: PageUpKey(shift); break;
    case vk::kNext: PageDownKey(shift); break;
    case vk::kHome: HomeEndKey(false, shift); break;
    case vk::kEnd: HomeEndKey(true, shift); break;
    case vk::kLeft: ColumnKey(false); break;
    case vk::kRight: ColumnKey(true); break;
    case vk::kUp: UpKey(shift); break;
    case vk::kDown: DownKey(shift); break;
    default: return;
  }
  key = 0;
}

// Tab walks the active columns in display order and wraps to the next (Shift: previous) row; past
// the last cell (Shift: the first) it wraps round to the other end of the rows, handing the focus
// on to the parent's next (previous) control with TabLeaveControl. On the input line it walks the
// input cells only.
void TGridKeyboard::TabKey(bool backwards) {
  TNxColumns& columns = fGrid.Columns();
  TNxCustomColumn* first = columns.FirstActive();
  if (first == nullptr) return;
  TNxCustomColumn* last = columns.LastActive();
  TNxCustomColumn* current = CurrentColumnItem();
  const bool input = fGrid.fInputLineActive;
  if (!input && fGrid.RowTotal() == 0) return;
  const int row = fGrid.CurrentRow();

  TNxCustomColumn* wrapColumn = backwards ? last : first;
  if (current == nullptr) {
    MoveTo(wrapColumn->Index(), row, mkTab);
    return;
  }
  TNxCustomColumn* neighbour = backwards ? columns.PreviousActive(current) : columns.NextActive(current);
  if (neighbour != current) {
    MoveTo(neighbour->Index(), row, mkTab);
    return;
  }
  const int nextRow = input ? -1 : AcceptedRowFrom(row, backwards ? -1 : 1, wrapColumn->Index());
  if (nextRow >= 0) {
    MoveTo(wrapColumn->Index(), nextRow, mkTab);
    return;
  }
  if (fGrid.TabLeaveControl() && fGrid.Host())
    fGrid.Host()->PostKeyToParent(vk::kTab, backwards ? kShiftShift : kShiftNone);
  MoveTo(wrapColumn->Index(), input ? row : backwards ? fGrid.LastShownRow() : fGrid.FirstShownRow(), mkTab);
}

void TGridKeyboard::PageUpKey(TShiftState shift) {
  if (fGrid.ShownRowTotal() == 0) return;
  const int n = std::max(1, fGrid.RowsThatFit());
  const int row = fGrid.CurrentRow();
  const int top = ShownRowsAway(fGrid.TopRow() - 1, 1, 1);
  if (row > top) {
    SelectRow(top, shift);
    return;
  }
  const int target = ShownRowsAway(row, n, -1);
  if (target == row || !SelectRow(target, shift)) return;
  fGrid.SetVertPosition(fGrid.VertPosition() - n);
  fGrid.ScrollRowIntoView(target);
}

void TGridKeyboard::PageDownKey(TShiftState shift) {
  if (fGrid.ShownRowTotal() == 0) return;
  const int n = std::max(1, fGrid.RowsThatFit());
  const int row = fGrid.CurrentRow();
  const int lastThatFits = ShownRowsAway(ShownRowsAway(fGrid.TopRow() - 1, 1, 1), n - 1, 1);
  if (row < lastThatFits) {
    SelectRow(lastThatFits, shift);
    return;
  }
  const int target = ShownRowsAway(row, n, 1);
  if (target == row || !SelectRow(target, shift)) return;
  // A whole page further down keeps the row where it was on screen, as far as the rows reach.
  const TNxScrollBar& bar = fGrid.VertScrollBar();
  const int lastPosition = std::max(0, bar.Max() - bar.PageSize() + 1);
  fGrid.SetVertPosition(std::min(fGrid.VertPosition() + n, std::max(lastPosition, fGrid.VertPosition())));
  fGrid.ScrollRowIntoView(target);
}

void TGridKeyboard::HomeEndKey(bool end, TShiftState shift) {
  const int row = fGrid.CurrentRow();
  bool clearMarks = true;
  TShiftState moveShift = kShiftNone;
  if ((shift & kShiftShift) && FullRowMultiSelect() && row >= 0 && row < fGrid.RowTotal()) {
    // Shift extends the marks from the current row to the end; the move keeps them (Shift with Ctrl
    // adds the anchor's range without clearing any).
    if (end)
      fGrid.SelectRowRange(row, fGrid.RowTotal() - 1, true);
    else
      fGrid.SelectRowRange(0, row, true);
    fGrid.fMarkAnchorActive = true;
    fGrid.fSelectionAnchor = row;
    clearMarks = false;
    moveShift = kShiftShift | kShiftCtrl;
  }

  if (fGrid.HomeEndBehaviour() == hebTopBottom) {
    if (fGrid.RowTotal() == 0) return;
    const int target = end ? fGrid.LastShownRow() : fGrid.FirstShownRow();
    if (fGrid.fInputLineActive) fGrid.EditingPart().SetInputLineActive(false);
    fGrid.SelectCell(fGrid.CurrentColumn(), target, clearMarks, moveShift);
    if (fGrid.CurrentRow() != target) return;
    if (end)
      fGrid.ScrollRowIntoView(target);
    else
      fGrid.SetVertPosition(0);
    return;
  }
  TNxCustomColumn* column = end ? fGrid.Columns().LastActive() : fGrid.Columns().FirstActive();
  if (column == nullptr) return;
  fGrid.SelectCell(column->Index(), row, clearMarks, moveShift);
  if (fGrid.CurrentColumn() == column->Index()) fGrid.ScrollColumnIntoView(column->Index());
}

// In full-row mode (unless the selected cell is shown) there is no column to move to: Left and
// Right scroll the view sideways by one line instead.
void TGridKeyboard::ColumnKey(bool next) {
  const bool cellMoves = fGrid.fInputLineActive || !fGrid.Options().Contains(goSelectFullRow) ||
                         fGrid.AppearanceOptions().Contains(aoIndicateSelectedCell);
  if (cellMoves)
    ColumnMove(next, mkArrows);
  else
    fGrid.ScrollMessage(TGridScrollBarKind::Horizontal, next ? scLineDown : scLineUp);
}

void TGridKeyboard::ColumnMove(bool next, TMoveSelectionKey how) {
  TNxColumns& columns = fGrid.Columns();
  TNxCustomColumn* current = CurrentColumnItem();
  TNxCustomColumn* target = current == nullptr ? columns.FirstActive()
                            : next             ? columns.NextActive(current)
                                               : columns.PreviousActive(current);
  if (target == nullptr || target == current) return;
  MoveTo(target->Index(), fGrid.CurrentRow(), how);
}

void TGridKeyboard::UpKey(TShiftState shift) {
  if (fGrid.fInputLineActive || fGrid.RowTotal() == 0) return;
  const int row = fGrid.CurrentRow();
  if (row == fGrid.FirstShownRow() && fGrid.Options().Contains(goInput) && fGrid.GridStyle() == gsReport) {
    fGrid.EditingPart().SetInputLineActive(true);
    return;
  }
  const int target = AcceptedRowFrom(row, -1, fGrid.CurrentColumn());
  if (target >= 0) MoveTo(fGrid.CurrentColumn(), target, mkUndefined, MarkShift(shift));
}

void TGridKeyboard::DownKey(TShiftState shift) {
  if (fGrid.fInputLineActive) {
    fGrid.EditingPart().SetInputLineActive(false);
    return;
  }
  const int target = AcceptedRowFrom(fGrid.CurrentRow(), 1, fGrid.CurrentColumn());
  if (target >= 0) MoveTo(fGrid.CurrentColumn(), target, mkUndefined, MarkShift(shift));
}

// ---- moves

void TGridKeyboard::MoveTo(int column, int row, TMoveSelectionKey how, TShiftState shift) {
  if (how != mkUndefined && fGrid.OnSelectionMove) fGrid.OnSelectionMove(&fGrid, column, row, how);
  fGrid.SelectCell(column, row, true, shift);
  if (fGrid.CurrentColumn() != column || fGrid.CurrentRow() != row) return;
  fGrid.ScrollColumnIntoView(column);
  if (!fGrid.fInputLineActive) fGrid.ScrollRowIntoView(row);
}

bool TGridKeyboard::SelectRow(int row, TShiftState shift) {
  if (fGrid.fInputLineActive) fGrid.EditingPart().SetInputLineActive(false);
  fGrid.SelectCell(fGrid.CurrentColumn(), row, true, MarkShift(shift));
  return fGrid.CurrentRow() == row;
}

int TGridKeyboard::AcceptedRowFrom(int from, int step, int column) {
  for (int r = from + step; r >= 0 && r < fGrid.RowTotal(); r += step) {
    if (!fGrid.RowShown(r)) continue;
    bool accept = true;
    if (fGrid.OnBeforeSelect) fGrid.OnBeforeSelect(&fGrid, column, r, accept);
    if (accept) return r;
  }
  return -1;
}

int TGridKeyboard::ShownRowsAway(int from, int count, int step) {
  int row = from;
  for (int r = from + step; count > 0 && r >= 0 && r < fGrid.RowTotal(); r += step) {
    if (!fGrid.RowShown(r)) continue;
    row = r;
    --count;
  }
  return row;
}

TNxCustomColumn* TGridKeyboard::CurrentColumnItem() {
  const int column = fGrid.CurrentColumn();
  return fGrid.Columns().ValidIndex(column) ? fGrid.Columns().Item(column) : nullptr;
}

bool TGridKeyboard::FullRowMultiSelect() const {
  return fGrid.Options().Contains(goSelectFullRow) && fGrid.Options().Contains(goMultiSelect);
}

TShiftState TGridKeyboard::MarkShift(TShiftState shift) const {
  return FullRowMultiSelect() ? (shift & kShiftShift) : kShiftNone;
}

// ---- character input

void TGridKeyboard::KeyPress(char16_t& key) {
  if (key == 0 || key == kEscapeChar || fGrid.fEditing || fGrid.Options().Contains(goDisableKeys)) return;
  if (key == kEnterChar && fGrid.WantReturns()) {
    EnterKey();
    key = 0;
    return;
  }

  const bool input = fGrid.fInputLineActive;
  const int column = fGrid.CurrentColumn();
  // The input line's cells are addressed with row -1.
  const int row = input ? -1 : fGrid.CurrentRow();
  const bool validColumn = fGrid.Columns().ValidIndex(column);
  const bool validCell = validColumn && (input || (row >= 0 && row < fGrid.RowTotal()));
  // A cell's behaviour sees every character (Space toggles a check box); the character still goes
  // on to the search, so that typing letters finds rows from a check-box column too.
  bool used = validCell && fGrid.Pointer().PlayKey(column, row, key);
  if (validCell && key != kEnterChar && key != kTabChar && fGrid.Columns().Item(column)->AcceptsKey(key)) {
    fGrid.StartEditing(column, row, std::u16string(1, key));
    if (fGrid.fEditing) {
      key = 0;
      return;
    }
  }
  if (TypeAhead(key)) used = true;
  if (used) key = 0;
}

void TGridKeyboard::EnterKey() {
  if (fGrid.fInputLineActive) {
    if (fGrid.InputEnterMode() == imAllways) fGrid.AcceptInputLine();
    return;
  }
  const int column = fGrid.CurrentColumn();
  switch (fGrid.SelectionMoveDirection()) {
    case mdUp:
    case mdDown: {
      const int target = AcceptedRowFrom(fGrid.CurrentRow(), fGrid.SelectionMoveDirection() == mdUp ? -1 : 1, column);
      if (target >= 0) MoveTo(column, target, mkUndefined);
      break;
    }
    case mdLeft: ColumnMove(false, mkEnter); break;
    case mdRight: ColumnMove(true, mkEnter); break;
    case mdNone: break;
  }
}

// The search runs over the shown rows after the current one, then from the top down to the
// current row itself, so that typing the same letter again steps through the matching rows.
bool TGridKeyboard::TypeAhead(char16_t key) {
  if (key < kFirstSearchChar || fGrid.fInputLineActive || fGrid.RowTotal() == 0) return false;
  const TNxCustomColumn* current = CurrentColumnItem();
  if (current != nullptr && current->Options().Contains(coEditing)) return false;
  int search = -1;
  for (int i = 0; i < fGrid.Columns().Count() && search < 0; ++i)
    if (fGrid.Columns().Item(i)->Options().Contains(coSearchColumn)) search = i;
  if (search < 0) return false;

  StopTypeAheadTimer();
  if (platform::TGridHost* host = fGrid.Host()) {
    fTimerHost = host;
    fTypeAheadTimer = host->StartTimer(TNxCustomGrid::kTypeAheadMs, [this] { TypeAheadElapsed(); });
  }
  fTypeAhead += key;

  const int total = fGrid.RowTotal();
  const int start = std::clamp(fGrid.CurrentRow() + 1, 0, total);
  for (int i = 0; i < total; ++i) {
    const int r = (start + i) % total;
    if (!fGrid.RowShown(r) || !StartsWithIgnoringCase(fGrid.CellText(search, r), fTypeAhead)) continue;
    fGrid.SetCurrentRow(r);
    if (!fGrid.PaintingLocked()) fGrid.ScrollRowIntoView(r);
    break;
  }
  return true;
}

void TGridKeyboard::TypeAheadElapsed() {
  fTypeAhead.clear();
  StopTypeAheadTimer();
}

void TGridKeyboard::StopTypeAheadTimer() {
  // A host the grid has left may be gone: its timer is only forgotten.
  if (fTypeAheadTimer != 0 && fTimerHost != nullptr && fTimerHost == fGrid.Host()) fTimerHost->StopTimer(fTypeAheadTimer);
  fTypeAheadTimer = 0;
  fTimerHost = nullptr;
}

// ---- dialog codes, focus and activation

unsigned TGridKeyboard::DialogCode() {
  unsigned code = platform::dlgc::kWantArrows | platform::dlgc::kWantChars;
  if (fGrid.WantTabs() && fGrid.Columns().VisibleCount() > 0 && (fGrid.RowTotal() > 0 || fGrid.fInputLineActive))
    code |= platform::dlgc::kWantTab;
  return code;
}

// The view has repainted the current cell already.
void TGridKeyboard::FocusGained() {
  if (fGrid.RowTotal() == 0 && fGrid.Options().Contains(goInput) && fGrid.GridStyle() == gsReport &&
      !fGrid.fInputLineActive)
    fGrid.EditingPart().SetInputLineActive(true);
}

void TGridKeyboard::FocusLost() {
  fGrid.Pointer().HideHint();
  fGrid.Pointer().CancelDrag();
  fGrid.Pointer().EndHotTracking();
}

void TGridKeyboard::ApplicationDeactivated() { fGrid.Pointer().CancelDrag(); }

void TGridKeyboard::Entered() {
  if (fGrid.Host() && fGrid.Options().Contains(goIndicator)) fGrid.Host()->InvalidateRect(fGrid.IndicatorRect());
}

void TGridKeyboard::Exited() {
  if (!fGrid.fEditing) return;
  fGrid.ApplyEditing();
  fGrid.EndEditing();
}

}  // namespace yl
