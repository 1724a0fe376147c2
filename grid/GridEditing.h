#pragma once
// The grid's in-place editor: starting an edit over a cell (or the input line), applying the text,
// ending the edit, the editor's own keys, and accepting the input line as a new row.
//
// An edit runs start -> (apply)* -> end. While it runs, the grid's fEditing is set with the edited
// cell in fEditingColumn/fEditingRow; an edit of the input line also sets fInputEditing and
// fInputColumn, and its row is -1. fActive is the attached editor exactly while fEditing is set.
#include <string>

#include "grid/CustomGrid.h"

namespace yl {

class TGridEditing {
public:
  explicit TGridEditing(TNxCustomGrid& grid);
  ~TGridEditing();
  TGridEditing(const TGridEditing&) = delete;
  TGridEditing& operator=(const TGridEditing&) = delete;

  // Opens the editor over (column, row) with `initialText` (empty: the cell's text). A negative
  // row, or an active input line, means the column's input cell.
  void Start(int column, int row, const std::u16string& initialText);
  void Apply();
  // Closes the editor unless OnEndEditing refuses.
  void End();
  // Closes the editor even when OnEndEditing refuses: the rows under the edited cell are about
  // to change (removed, inserted, moved or sorted), so the edit could no longer reach its cell.
  void Close();
  void AcceptInputLine();
  TNxCustomEdit* ActiveEditor() const { return fActive; }
  // Makes the input line the active line (true) or goes back to the rows.
  void SetInputLineActive(bool active);
  // A key for the open editor, seen before the editor: true when it was used up.
  bool EditorKeyDown(int key, TShiftState shift);

  // Where the editor of a cell goes: the cell's rectangle inside its grid lines (row -1: the
  // column's input cell).
  platform::TGridRect EditorRect(int column, int row);

private:
  void Finish(bool force);
  void Attach(TNxCustomEdit& editor);
  void Detach();
  // Puts text into the editor without reporting it through OnEdit.
  void Fill(const std::u16string& text);
  void EditorChanged();
  bool WindowKeyDown(int key, TShiftState shift);
  void InvalidateInputCell(int column);

  TNxCustomGrid& fGrid;
  TNxCustomEdit* fActive = nullptr;
  bool fFilling = false;
};

}  // namespace yl
