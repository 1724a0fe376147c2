/*
 * Defines the check-box and text column classes. Each constructor sets its class defaults through
 * the quiet setters, which change fields without reporting, and then calls CreateElements.
 * CreateElements uses these classes' DisplayClass, PlayClass and EditorClass overrides to build
 * the painter, behaviour object and editor. The template helpers turn a painter or behaviour type
 * into the factory function pointer those overrides return. The text column adds text affixes, a
 * password character, a length limit and multi-line text, and each of its setters repaints the
 * cells.
 */
#include "grid/ColumnClasses.h"

#include <algorithm>

#include "grid/Cell.h"
#include "grid/ColumnDisplay.h"

namespace yl {
namespace {
template <typename T>
std::unique_ptr<TColumnDisplay> MakeDisplay(TNxCustomColumn* c) {
  return std::make_unique<T>(c);
}
template <typename T>
std::unique_ptr<TColumnPlay> MakePlay(TNxCustomColumn* c) {
  return std::make_unique<T>(c);
}
std::unique_ptr<TNxCustomEdit> MakeEdit() { return std::make_unique<TNxEdit>(); }
}  // namespace

// ---- TNxCheckBoxColumn

TNxCheckBoxColumn::TNxCheckBoxColumn() {
  SetCellKind(kCellKind);
  SetSortTypeQuiet(stBoolean);
  // This runs last in the derived constructor, so the virtual class choices resolve to this
  // class's overrides.
  CreateElements();
}

TNxCustomColumn::TDisplayClass TNxCheckBoxColumn::DisplayClass() const { return MakeDisplay<TCheckBoxColumnDisplay>; }
TNxCustomColumn::TPlayClass TNxCheckBoxColumn::PlayClass() const { return MakePlay<TCheckBoxColumnPlay>; }

// ---- TNxTextColumn


TNxTextColumn::TNxTextColumn() {
  // Adds coShowTextFitHint to the base defaults without reporting a change.
  SetOptionsQuiet(kDefaultOptions);
  CreateElements();
}

TNxCustomColumn::TEditorClass TNxTextColumn::EditorClass() const { return MakeEdit; }
TNxCustomColumn::TDisplayClass TNxTextColumn::DisplayClass() const { return MakeDisplay<TTextColumnDisplay>; }

std::u16string TNxTextColumn::CellDisplayText(const TCellInfo& info) const {
  std::u16string text = fTextBefore + TNxCustomColumn::CellDisplayText(info) + fTextAfter;
  // Every character is masked: TextBefore "$", cell text "12" and a password character give three
  // password characters.
  if (fPasswordChar != 0) text.assign(text.size(), fPasswordChar);
  return text;
}

int TNxTextColumn::FitWidth(const std::u16string& text) const {
  // Unlike the base, there is no minimum here: with no painter the result is 0 + 5 = 5.
  return (Display() ? Display()->TextWidth(text) : 0) + kFitWidthPadding;
}

void TNxTextColumn::PrepareEditor(TNxCustomEdit& editor) const {
  TNxCustomColumn::PrepareEditor(editor);
  editor.MaxLength = fMaxLength;
  editor.PasswordChar = fPasswordChar;
}

void TNxTextColumn::Assign(const TNxCustomColumn& other) {
  TNxCustomColumn::Assign(other);
  // The text-only properties are copied only when the source is also a text column; other sources
  // pass on just the base properties.
  if (auto* text = dynamic_cast<const TNxTextColumn*>(&other)) {
    SetMaxLength(text->fMaxLength);
    SetMultiLine(text->fMultiLine);
    SetPasswordChar(text->fPasswordChar);
    SetTextAfter(text->fTextAfter);
    SetTextBefore(text->fTextBefore);
  }
}

void TNxTextColumn::SetMaxLength(int v) {
  fMaxLength = v;
  RepaintPart(rpCells);
}
void TNxTextColumn::SetMultiLine(bool v) {
  fMultiLine = v;
  RepaintPart(rpCells);
}
void TNxTextColumn::SetPasswordChar(char16_t v) {
  fPasswordChar = v;
  RepaintPart(rpCells);
}
void TNxTextColumn::SetTextAfter(const std::u16string& v) {
  fTextAfter = v;
  RepaintPart(rpCells);
}
void TNxTextColumn::SetTextBefore(const std::u16string& v) {
  fTextBefore = v;
  RepaintPart(rpCells);
}

}  // namespace yl
