#pragma once
// The column classes the program places: a check-box column and a text column.
#include <functional>
#include <string>

#include "grid/Column.h"

namespace yl {

class TNxCheckBoxColumn : public TNxCustomColumn {
public:
  static constexpr uint8_t kCellKind = 1;  // TBooleanCell
  static constexpr uint32_t kCapabilities = 11;

  TNxCheckBoxColumn();
  TDisplayClass DisplayClass() const override;
  TPlayClass PlayClass() const override;
  uint32_t Capabilities() const override { return kCapabilities; }

  // Fired by the behaviour object after it handled a click on a cell.
  std::function<void(TNxCheckBoxColumn* sender)> OnChange;
};

class TNxTextColumn : public TNxCustomColumn {
public:
  static constexpr uint32_t kCapabilities = 42;
  static constexpr int kFitWidthPadding = 5;
  static constexpr char16_t kFirstAcceptedKey = 33;  // characters above the space
  static constexpr TColumnOptions kDefaultOptions = TNxCustomColumn::kDefaultOptions.With(coShowTextFitHint);

  TNxTextColumn();
  TEditorClass EditorClass() const override;
  TDisplayClass DisplayClass() const override;
  uint32_t Capabilities() const override { return kCapabilities; }
  // TextBefore + text + TextAfter, or PasswordChar repeated as often as that has characters.
  std::u16string CellDisplayText(const TCellInfo& info) const override;
  int FitWidth(const std::u16string& text) const override;
  bool AcceptsKey(char16_t c) const override { return c >= kFirstAcceptedKey; }
  unsigned MultiLineHook() const override { return fMultiLine ? 1u : 0u; }
  void PrepareEditor(TNxCustomEdit& editor) const override;
  void Assign(const TNxCustomColumn& other) override;

  int MaxLength() const { return fMaxLength; }
  bool MultiLine() const { return fMultiLine; }
  char16_t PasswordChar() const { return fPasswordChar; }
  const std::u16string& TextAfter() const { return fTextAfter; }
  const std::u16string& TextBefore() const { return fTextBefore; }
  void SetMaxLength(int v);
  void SetMultiLine(bool v);
  void SetPasswordChar(char16_t v);
  void SetTextAfter(const std::u16string& v);
  void SetTextBefore(const std::u16string& v);

private:
  int fMaxLength = 0;
  bool fMultiLine = false;
  char16_t fPasswordChar = 0;
  std::u16string fTextAfter;
  std::u16string fTextBefore;
};

}  // namespace yl
