/*
 * Forwards TNxCustomGrid's window input and editing calls to its three parts. The pointer part
 * takes mouse input and hit tests; the keyboard part takes keys, dialog codes, focus and
 * activation; the editing part runs the in-place editor and the input line.
 */
#include "grid/CustomGrid.h"

#include "grid/GridEditing.h"
#include "grid/GridKeyboard.h"
#include "grid/GridPointer.h"

namespace yl {

// The parts are built after the base control, and each one is given this grid.
TNxCustomGrid::TNxCustomGrid(platform::TGridHost* host)
    : TNxCustomGridControl(host),
      fPointer(std::make_unique<TGridPointer>(*this)),
      fKeyboard(std::make_unique<TGridKeyboard>(*this)),
      fEditingPart(std::make_unique<TGridEditing>(*this)) {}

TNxCustomGrid::~TNxCustomGrid() = default;

void TNxCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) { fPointer->MouseDown(button, shift, x, y); }
void TNxCustomGrid::MouseMove(TShiftState shift, int x, int y) { fPointer->MouseMove(shift, x, y); }
void TNxCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { fPointer->MouseUp(button, shift, x, y); }
void TNxCustomGrid::KeyDown(int& key, TShiftState shift) { fKeyboard->KeyDown(key, shift); }
void TNxCustomGrid::KeyPress(char16_t& key) { fKeyboard->KeyPress(key); }
unsigned TNxCustomGrid::DialogCode() { return fKeyboard->DialogCode(); }
void TNxCustomGrid::FocusGained() { fKeyboard->FocusGained(); }
void TNxCustomGrid::FocusLost() { fKeyboard->FocusLost(); }
void TNxCustomGrid::ApplicationDeactivated() { fKeyboard->ApplicationDeactivated(); }
void TNxCustomGrid::Entered() { fKeyboard->Entered(); }
void TNxCustomGrid::Exited() { fKeyboard->Exited(); }
void TNxCustomGrid::MouseEntered() { fPointer->MouseEntered(); }
void TNxCustomGrid::MouseLeft() { fPointer->MouseLeft(); }

TGridPart TNxCustomGrid::PartAt(int x, int y) { return fPointer->PartAt(x, y); }
int TNxCustomGrid::ColumnAtX(int x) { return fPointer->ColumnAtX(x); }
int TNxCustomGrid::ColumnResizeZoneAt(int x) { return fPointer->ColumnResizeZoneAt(x); }

void TNxCustomGrid::StartEditing(int column, int row, const std::u16string& initialText) {
  fEditingPart->Start(column, row, initialText);
}
void TNxCustomGrid::ApplyEditing() { fEditingPart->Apply(); }
void TNxCustomGrid::EndEditing() {
  // The control ends editing from its own operations while the parts are being built or torn down.
  if (!fEditingPart) {
    TNxCustomGridControl::EndEditing();
    return;
  }
  fEditingPart->End();
}
// Only removal, insertion or clearing closes the editor. An appended column leaves it open,
// because Add does not change the creation index of any existing column.
void TNxCustomGrid::ColumnStructureChanging(int kind, int index) {
  if (fEditingPart && (kind == skColumnRemoved || kind == skColumnInserted || kind == skColumnsCleared))
    fEditingPart->Close();
  // The editor is closed before the base control handles the change.
  TNxCustomGridControl::ColumnStructureChanging(kind, index);
}

void TNxCustomGrid::AcceptInputLine() { fEditingPart->AcceptInputLine(); }
// This is also null while the editing part does not exist.
TNxCustomEdit* TNxCustomGrid::ActiveEditor() const { return fEditingPart ? fEditingPart->ActiveEditor() : nullptr; }

}  // namespace yl
