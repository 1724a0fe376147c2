#include "grid/GridEditing.h"

namespace yl {

TGridEditing::TGridEditing(TNxCustomGrid& grid) : fGrid(grid) {}
TGridEditing::~TGridEditing() = default;

void TGridEditing::Start(int, int, const std::u16string&) {}
void TGridEditing::Apply() {}
void TGridEditing::End() { fGrid.TNxCustomGridControl::EndEditing(); }
void TGridEditing::AcceptInputLine() {}
void TGridEditing::SetInputLineActive(bool active) { fGrid.fInputLineActive = active; }
bool TGridEditing::EditorKeyDown(int, TShiftState) { return false; }

}  // namespace yl
