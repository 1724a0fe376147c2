#pragma once
// Small fixtures shared by the grid tests.
#include <string>
#include <vector>

#include "core/Text.h"
#include "grid/Cells.h"
#include "grid/Column.h"
#include "grid/ColumnClasses.h"
#include "grid/Columns.h"

namespace yl::test {

// A column that asks the row store for a chosen cell kind.
class TKindColumn : public TNxCustomColumn {
public:
  explicit TKindColumn(uint8_t kind) { SetCellKind(kind); }
};

// A column whose virtual cells keep their text in a map keyed by (column, row).
class TVirtualTextColumn : public TNxCustomColumn {
public:
  TVirtualTextColumn() { SetCellKind(11); }
  std::u16string GetVirtualText(int column, int row) const override {
    std::u16string text = u"v";
    text += NarrowToWide(std::to_string(column) + ":" + std::to_string(row));
    text += Stored;
    return text;
  }
  void SetVirtualText(int column, int row, const std::u16string& text) override { Stored = text; }
  std::u16string Stored;
};

// A row store over its own column collection; columns added through AddColumn reach the store.
struct StoreFixture {
  TNxColumns Columns;
  TCells Store{nullptr, &Columns};

  template <typename T, typename... Args>
  T* AddColumn(Args&&... args) {
    T* c = static_cast<T*>(Columns.Add(std::make_unique<T>(std::forward<Args>(args)...)));
    Store.ColumnsChanged(ccColumnAdded, -1);
    return c;
  }
  // Column 0 holds the given texts, one row each.
  void FillTexts(const std::vector<std::u16string>& texts) {
    Store.AddRows(static_cast<int>(texts.size()));
    for (size_t r = 0; r < texts.size(); ++r) Store.CellAtPos(0, static_cast<int>(r))->SetText(texts[r]);
  }
  std::vector<std::u16string> Column(int c) {
    std::vector<std::u16string> out;
    for (int r = 0; r < Store.RowCount(); ++r) out.push_back(Store.CellAtPos(c, r)->GetText());
    return out;
  }
};

}  // namespace yl::test
