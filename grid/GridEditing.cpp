#include "grid/GridEditing.h"

#include "grid/Column.h"

namespace yl {

using platform::TGridRect;
namespace vk = platform::vk;

TGridEditing::TGridEditing(TNxCustomGrid& grid) : fGrid(grid) {}

// A published editor outlives the grid: it must neither stay on screen nor keep calling into it.
TGridEditing::~TGridEditing() {
  if (fActive) fActive->Hide();
  Detach();
}

TGridRect TGridEditing::EditorRect(int column, int row) {
  const TNxCustomColumn* c = fGrid.Columns().Item(column);
  const auto& lines = fGrid.LineMetrics();
  TGridRect r;
  if (row < 0) {
    const bool fixed = c->Position() < fGrid.FixedCols();
    const int left = c->Left() - (fixed ? 0 : fGrid.HorzPosition());
    const int top = fGrid.InputRect().Top;
    r = {left, top, left + c->Width(), top + fGrid.InputSize()};
  } else {
    r = fGrid.CellRect(column, row);
  }
  r.Left += lines.Vertical3D;
  r.Right -= lines.VerticalLine;
  return r;
}

void TGridEditing::Start(int column, int row, const std::u16string& initialText) {
  const bool input = row < 0 || fGrid.fInputLineActive;
  if (input) row = -1;
  if (fGrid.fEditing && column == fGrid.fEditingColumn && row == fGrid.fEditingRow &&
      input == fGrid.fInputEditing)
    return;
  if (!fGrid.Columns().ValidIndex(column) || fGrid.ReadOnly()) return;
  TNxCustomColumn* c = fGrid.Columns().Item(column);
  const int ability = c->EditAbility();
  if (input) {
    if (!(ability & 2) || !fGrid.Options().Contains(goInput)) return;
  } else {
    if (!(ability & 1) || row >= fGrid.RowTotal()) return;
  }
  TNxCustomEdit* editor = c->InplaceEdit() ? c->InplaceEdit() : c->Editor();
  if (!editor) return;

  bool accept = true;
  if (fGrid.OnBeforeEdit) fGrid.OnBeforeEdit(&fGrid, column, row, accept);
  if (!accept) return;
  if (fGrid.fEditing) {
    Apply();
    End();
    if (fGrid.fEditing) return;  // the open edit refused to close
  }
  if (input && !fGrid.fInputLineActive) SetInputLineActive(true);

  fGrid.fEditing = true;
  fGrid.fEditingColumn = column;
  fGrid.fEditingRow = row;
  fGrid.fInputEditing = input;
  if (input) fGrid.fInputColumn = column;
  std::u16string text = !initialText.empty() ? initialText : input ? c->InputText() : fGrid.CellText(column, row);

  Attach(*editor);
  if (editor == c->Editor()) {
    c->PrepareEditor(*editor);
    editor->Color = input ? fGrid.Color() : fGrid.GetCellColor(column, row);
    editor->Font.Assign(c->Font());
    editor->UpdateWindow();
  }
  if (fGrid.OnApplyEditText) fGrid.OnApplyEditText(&fGrid, column, row, text);
  Fill(text);
  editor->SetBounds(EditorRect(column, row));
  editor->Show();
  editor->SetFocus();
  // An edit begun by typing keeps what was typed: selecting it would let the next key replace it.
  if (c->Options().Contains(coEditorAutoSelect) && initialText.empty())
    editor->SelectAll();
  else
    editor->CaretToEnd();
}

void TGridEditing::Apply() {
  if (!fGrid.fEditing || !fActive) return;
  const int column = fGrid.fEditingColumn, row = fGrid.fEditingRow;
  if (!fGrid.Columns().ValidIndex(column)) return;
  std::u16string text = fActive->Text();
  if (fGrid.fInputEditing) {
    fGrid.Columns().Item(column)->SetInputValue(text);
    return;
  }
  bool accept = true;
  if (fGrid.OnEditAccept) fGrid.OnEditAccept(&fGrid, column, row, text, accept);
  if (!accept || fGrid.RowTotal() == 0 || row < 0 || row >= fGrid.RowTotal()) return;
  if (fGrid.OnEditText) fGrid.OnEditText(&fGrid, column, row, text);
  fGrid.SetCellText(column, row, text);
  if (fGrid.OnAfterEdit) fGrid.OnAfterEdit(&fGrid, column, row, text);
}

void TGridEditing::End() { Finish(false); }

void TGridEditing::Close() { Finish(true); }

void TGridEditing::Finish(bool force) {
  if (!fGrid.fEditing || !fActive) {
    fGrid.TNxCustomGridControl::EndEditing();
    return;
  }
  const int column = fGrid.fEditingColumn, row = fGrid.fEditingRow;
  std::u16string value = fActive->Text();
  bool accept = true;
  if (fGrid.OnEndEditing) {
    fGrid.OnEndEditing(&fGrid, column, row, value, accept);
    if (value != fActive->Text()) Fill(value);
  }
  if (!accept && !force) return;

  // The grid takes the focus back from an editor that had it, so that it does not wander off to
  // another control when the editor's window hides.
  const bool hadFocus = fActive->Focused();
  fActive->Hide();
  if (fGrid.fInputEditing)
    InvalidateInputCell(column);
  else
    fGrid.InvalidateCell(column, row);
  if (fGrid.OnEditExit) fGrid.OnEditExit(&fGrid);
  fGrid.TNxCustomGridControl::EndEditing();  // clears the state and forgets the input column
  Detach();
  if (hadFocus && fGrid.Host()) fGrid.Host()->SetFocus();
}

void TGridEditing::AcceptInputLine() {
  bool accept = true;
  if (fGrid.OnInputAccept) fGrid.OnInputAccept(&fGrid, accept);
  if (!accept) return;
  TNxColumns& columns = fGrid.Columns();
  const int row = fGrid.AppendRows(1);
  for (int i = 0; i < columns.Count(); ++i) {
    const TNxCustomColumn* c = columns.Item(i);
    const std::u16string& value = c->InputValue().empty() ? c->DefaultValue() : c->InputValue();
    if (!value.empty() && row >= 0) fGrid.SetCellText(i, row, value);
  }
  for (int i = 0; i < columns.Count(); ++i)
    if (!columns.Item(i)->InputValue().empty()) columns.Item(i)->SetInputValue({});
  if (fGrid.OnInputAdded) fGrid.OnInputAdded(&fGrid);
}

void TGridEditing::SetInputLineActive(bool active) {
  if (fGrid.fInputLineActive == active) return;
  if (!active && fGrid.fEditing && fGrid.fInputEditing) End();
  fGrid.fInputLineActive = active;
  if (fGrid.Host() && fGrid.Options().Contains(goInput)) fGrid.Host()->InvalidateRect(fGrid.InputRect());
  fGrid.InvalidateCell(fGrid.CurrentColumn(), fGrid.CurrentRow());
}

bool TGridEditing::EditorKeyDown(int key, TShiftState shift) {
  if (!fGrid.fEditing || !fActive) return false;
  const bool ctrl = shift & kShiftCtrl;
  switch (key) {
    case vk::kTab:
      Apply();
      End();
      return true;
    case vk::kReturn: {
      if (ctrl) return false;
      TNxCustomColumn* c = fGrid.Columns().Item(fGrid.fEditingColumn);
      if (fGrid.fInputEditing) {
        Apply();
        AcceptInputLine();
        if (fActive) {
          Fill(c->InputText());
          fActive->CaretToEnd();
        }
        return true;
      }
      // A multi-line column needs Enter for its own line breaks.
      if (c->MultiLineHook() & 1) return false;
      Apply();
      End();
      if (!fGrid.fEditing && fGrid.Host()) fGrid.Host()->SetFocus();
      return true;
    }
    case vk::kEscape:
      if (fGrid.Options().Contains(goEscClearEdit)) {
        fActive->SetText({});
        return true;
      }
      End();
      if (!fGrid.fEditing && fGrid.Host()) fGrid.Host()->SetFocus();
      return true;
    default: return false;
  }
}

// ---- the attached editor

void TGridEditing::Attach(TNxCustomEdit& editor) {
  if (fActive && fActive != &editor) Detach();
  fActive = &editor;
  editor.Bind(fGrid.Host());
  editor.SetOwnEventsEnabled(fGrid.Options().Contains(goInplaceEditEvents));
  TNxCustomEdit::TGridHooks hooks;
  hooks.Change = [this] { EditorChanged(); };
  hooks.KeyDown = [this](int key, TShiftState shift) { return WindowKeyDown(key, shift); };
  // Enter and Escape arrive as characters too; the control has no use for them. A Tab character
  // is left alone: without WantTabs it is what moves the focus on.
  hooks.Char = [](char16_t c) { return c == u'\r' || c == u'\x1b'; };
  hooks.FocusLost = [this] {
    Apply();
    End();
  };
  hooks.Destroyed = [this] {
    // The column that owned the editor (or whoever placed it) is going: the edit goes with it.
    fActive = nullptr;
    fGrid.TNxCustomGridControl::EndEditing();
  };
  editor.SetGridHooks(std::move(hooks));
  Fill({});
  editor.WantTabs = fGrid.WantTabs();
  // The grid itself always reads left to right.
  editor.RightToLeft = false;
  editor.UpdateWindow();
}

void TGridEditing::Detach() {
  if (!fActive) return;
  fActive->ClearGridHooks();
  fActive->SetOwnEventsEnabled(true);
  fActive = nullptr;
}

void TGridEditing::Fill(const std::u16string& text) {
  const bool filling = fFilling;
  fFilling = true;
  fActive->SetText(text);
  fFilling = filling;
}

void TGridEditing::EditorChanged() {
  if (fFilling || !fGrid.fEditing || !fActive) return;
  if (fGrid.OnEdit) fGrid.OnEdit(&fGrid, fGrid.fEditingColumn, fGrid.fEditingRow, fActive->Text());
}

// The editor's keys first, then the grid's own handling of the same key (Tab moves the current
// cell on; the grid leaves the caret keys to an open editor). A key either of them used up does
// not reach the edit control.
bool TGridEditing::WindowKeyDown(int key, TShiftState shift) {
  if (key == vk::kTab && fActive && !fActive->WantTabs) {
    // Tab is not the grid's: the edit is applied and closed, and the focus moves on from the grid
    // as it would from the grid itself.
    Apply();
    End();
    if (!fGrid.fEditing && fGrid.Host()) fGrid.Host()->PostKeyToParent(vk::kTab, shift & kShiftShift);
    return true;
  }
  const bool used = EditorKeyDown(key, shift);
  int gridKey = key;
  fGrid.KeyDown(gridKey, shift);
  return used || gridKey == 0;
}

void TGridEditing::InvalidateInputCell(int column) {
  if (!fGrid.Host() || !fGrid.Options().Contains(goInput) || !fGrid.Columns().ValidIndex(column)) return;
  const TGridRect input = fGrid.InputRect();
  const TGridRect r = EditorRect(column, -1);
  fGrid.Host()->InvalidateRect({r.Left, input.Top, r.Right + fGrid.LineMetrics().VerticalLine, input.Bottom});
}

}  // namespace yl
