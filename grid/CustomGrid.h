#pragma once
// TNxCustomGrid turns the window's input into grid operations. Three parts do the work:
//   TGridPointer  (grid/GridPointer.h)  presses, moves and releases: selecting, header clicks and
//                 sorting, column and row resizing, column dragging, row moving, check boxes,
//                 hints and cursors;
//   TGridKeyboard (grid/GridKeyboard.h) keys, characters, type-ahead search, dialog codes, focus
//                 and activation;
//   TGridEditing  (grid/GridEditing.h)  the in-place editor and the input line.
// The grid owns one of each; they reach one another through the grid.
#include <functional>
#include <memory>
#include <string>

#include "grid/GridControl.h"
#include "grid/InplaceEdit.h"
#include "platform/ui/api/Input.h"

namespace yl {

class TGridPointer;
class TGridKeyboard;
class TGridEditing;

// The part of the window under a point.
enum TGridPart : int { gpNone = 0, gpBody = 1, gpFooter = 2, gpHeader = 3, gpIndicator = 4, gpInput = 5 };

enum TMouseButton : int { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Shift-state bits beyond Shift, Alt and Ctrl (GridOptions.h).
constexpr TShiftState kShiftLeft = platform::kLeftHeldBit;
constexpr TShiftState kShiftDouble = platform::kDoubleClickBit;

using TEditCellEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, bool& Accept)>;
using TSelectionMoveEvent = std::function<void(TNxGridSender Sender, int& ACol, int ARow, TMoveSelectionKey Key)>;
using TRowMoveEvent = std::function<void(TNxGridSender Sender, int FromPos, int ToPos, bool& Accept)>;
using TAfterRowMoveEvent = std::function<void(TNxGridSender Sender, int FromPos, int ToPos)>;
using TApplyEditTextEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, std::u16string& Value)>;
using TEditTextEvent = TApplyEditTextEvent;
using TEditAcceptEvent =
    std::function<void(TNxGridSender Sender, int ACol, int ARow, const std::u16string& Value, bool& Accept)>;
using TEditEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, const std::u16string& Value)>;
using TEndEditingEvent =
    std::function<void(TNxGridSender Sender, int ACol, int ARow, std::u16string& Value, bool& Accept)>;
using TGridNotifyEvent = std::function<void(TNxGridSender Sender)>;
using TInputAcceptEvent = std::function<void(TNxGridSender Sender, bool& Accept)>;
using TCellHintEvent = std::function<void(TNxGridSender Sender, int ACol, int ARow, std::u16string& Value)>;

class TNxCustomGrid : public TNxCustomGridControl {
public:
  // The type-ahead text is cleared when no character came for this long.
  static constexpr int kTypeAheadMs = 700;

  explicit TNxCustomGrid(platform::TGridHost* host = nullptr);
  ~TNxCustomGrid() override;

  // ---- row operations the input code needs (TNxGrid implements them)
  virtual int AppendRows(int count) { return -1; }
  virtual std::u16string CellText(int column, int row) { return {}; }
  virtual void SetCellText(int column, int row, const std::u16string& text) {}
  virtual void MoveRowTo(int from, int to) {}
  virtual void SetRowHeight(int row, int height) {}

  // ---- input from the window (client pixels; the window's view forwards these)
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The key may be changed to 0 by the handling (used up).
  void KeyDown(int& key, TShiftState shift);
  void KeyPress(char16_t& key);
  unsigned DialogCode();
  void FocusGained();
  void FocusLost();
  void ApplicationDeactivated();
  // The focus came to the grid (or left it) by the keyboard or by a click.
  void Entered();
  void Exited();
  void MouseEntered();
  void MouseLeft();

  // ---- hit tests
  TGridPart PartAt(int x, int y);
  // Column index under client x (display order walk), -1 when none.
  int ColumnAtX(int x);
  // Column whose resize zone holds client x, -1 when none.
  int ColumnResizeZoneAt(int x);

  // ---- in-place editing
  void StartEditing(int column, int row, const std::u16string& initialText = {});
  void ApplyEditing();
  // Closes the editor unless OnEndEditing refuses.
  void EndEditing() override;
  void AcceptInputLine();
  // The editor that is open (null: none).
  TNxCustomEdit* ActiveEditor() const;

  TGridPointer& Pointer() { return *fPointer; }
  TGridKeyboard& Keyboard() { return *fKeyboard; }
  TGridEditing& EditingPart() { return *fEditingPart; }

  // ---- events
  TCellEvent OnCellClick;
  TCellEvent OnCellDblClick;
  TColumnEvent OnHeaderClick;
  TColumnEvent OnHeaderDblClick;
  TColumnEvent OnFooterClick;
  TSelectionMoveEvent OnSelectionMove;
  TRowMoveEvent OnRowMove;
  TAfterRowMoveEvent OnAfterRowMove;
  TEditCellEvent OnBeforeEdit;
  TApplyEditTextEvent OnApplyEditText;
  TEditTextEvent OnEditText;
  TEditAcceptEvent OnEditAccept;
  TEditEvent OnEdit;
  TEndEditingEvent OnEndEditing;
  TEditEvent OnAfterEdit;
  TGridNotifyEvent OnEditExit;
  TInputAcceptEvent OnInputAccept;
  TGridNotifyEvent OnInputAdded;
  TCellHintEvent OnCellHint;
  TGridNotifyEvent OnMouseEnter;
  TGridNotifyEvent OnMouseLeave;

protected:
  // Columns coming or going close an open editor even when OnEndEditing refuses: the edited
  // column's index (or the column itself) is about to change.
  void ColumnStructureChanging(int kind, int index) override;

  friend class TGridPointer;
  friend class TGridKeyboard;
  friend class TGridEditing;

  std::unique_ptr<TGridPointer> fPointer;
  std::unique_ptr<TGridKeyboard> fKeyboard;
  std::unique_ptr<TGridEditing> fEditingPart;
};

}  // namespace yl
