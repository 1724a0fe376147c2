#pragma once
// The grid's in-place editor: starting an edit over a cell (or the input line), applying the text,
// ending the edit, the editor's own keys, and accepting the input line as a new row.
#include <string>

#include "grid/CustomGrid.h"

namespace yl {

class TGridEditing {
public:
  explicit TGridEditing(TNxCustomGrid& grid);
  ~TGridEditing();
  TGridEditing(const TGridEditing&) = delete;
  TGridEditing& operator=(const TGridEditing&) = delete;

  void Start(int column, int row, const std::u16string& initialText);
  void Apply();
  // Closes the editor unless OnEndEditing refuses.
  void End();
  void AcceptInputLine();
  TNxCustomEdit* ActiveEditor() const { return fActive; }
  // Makes the input line the active line (true) or goes back to the rows.
  void SetInputLineActive(bool active);
  // A key for the open editor, seen before the editor: true when it was used up.
  bool EditorKeyDown(int key, TShiftState shift);

private:
  TNxCustomGrid& fGrid;
  TNxCustomEdit* fActive = nullptr;
};

}  // namespace yl
