#pragma once
// The column collection: columns in creation order (column index) and in display order
// (Position), their pixel offsets, fixed columns and auto-size sharing. It owns the columns it
// lists; a column destroyed first removes itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/Column.h"
#include "grid/GridFont.h"

namespace yl {

namespace platform {
class TGridHost;
}

// What the collection needs to know about its grid.
class TNxColumnsOwner {
public:
  virtual ~TNxColumnsOwner() = default;
  virtual int ColumnsClientWidth() const = 0;
  virtual bool ColumnsShowIndicator() const = 0;  // goIndicator
  virtual bool ColumnsReportStyle() const = 0;    // gsReport
  virtual const TNxFont& ColumnsGridFont() const = 0;
  virtual bool ColumnsDestroying() const = 0;
  virtual bool ColumnsDesigning() const = 0;
  virtual void RepaintColumnPart(TNxCustomColumn* column, int partRepaintCode) = 0;
  virtual const platform::TGridHost* ColumnsHost() const = 0;
};

// Structure change kinds reported to the grid's structure hooks.
enum TColumnsStructureKind : int {
  skColumnAdded = 0,
  skColumnRemoved = 1,
  skColumnsCleared = 2,
  skColumnInserted = 3,
};

class TNxColumns {
public:
  static constexpr int kIndicatorWidth = 12;

  using TColumnChangedHook = std::function<void(TNxCustomColumn* column, int code, int value)>;
  using TStructureHook = std::function<void(int kind, int index)>;

  explicit TNxColumns(TNxColumnsOwner* owner = nullptr) : fOwner(owner) {}
  ~TNxColumns();
  TNxColumns(const TNxColumns&) = delete;
  TNxColumns& operator=(const TNxColumns&) = delete;

  int Count() const { return static_cast<int>(fItems.size()); }
  // Creation order; an index outside raises "List index out of bounds (%d)".
  TNxCustomColumn* Item(int index) const;
  TNxCustomColumn* operator[](int index) const { return Item(index); }
  int IndexOf(const TNxCustomColumn* column) const;
  // Display order.
  TNxCustomColumn* PositionItem(int position) const;
  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

  int VisibleCount() const;
  int VisibleWidth() const;
  TNxCustomColumn* FirstActive() const;
  TNxCustomColumn* LastActive() const;
  TNxCustomColumn* NextActive(TNxCustomColumn* column) const;
  TNxCustomColumn* PreviousActive(TNxCustomColumn* column) const;
  bool IsFirstActive(TNxCustomColumn* column) const { return column && column == FirstActive(); }
  bool IsLastActive(TNxCustomColumn* column) const { return column && column == LastActive(); }

  // Takes ownership and appends the column to both orders.
  TNxCustomColumn* Add(std::unique_ptr<TNxCustomColumn> column);
  template <typename T>
  T* Add() {
    return static_cast<T*>(Add(std::make_unique<T>()));
  }
  // Takes ownership and inserts the column at creation index `index`; it is shown last.
  TNxCustomColumn* Insert(int index, std::unique_ptr<TNxCustomColumn> column);
  // Takes the column out of both orders; the caller then owns it.
  std::unique_ptr<TNxCustomColumn> Remove(TNxCustomColumn* column);
  // Removes and frees the column at creation index `index`.
  void Delete(int index);
  void Clear();

  void MovePosition(int from, int to);
  int FixedCols() const { return fFixedCols; }
  void SetFixedCols(int count);
  int FixedWidth() const { return fFixedWidth; }

  // While loading, setters neither move columns nor notify the collection.
  bool Loading() const { return fLoading; }
  void BeginLoading() { fLoading = true; }
  void EndLoading();
  // A column read from the stored layout: a listed column with the same non-empty name takes over
  // its properties (and the read one is dropped); otherwise it goes before the first listed column
  // with a higher Position.
  TNxCustomColumn* ReadColumn(std::unique_ptr<TNxCustomColumn> column);

  void UpdateOffsets(bool renumber = false);
  // Shares the free width among coAutoSize columns, from `column` (or the start when null).
  void RedistributeAutoSize(TNxCustomColumn* column, bool including);

  TNxColumnsOwner* Owner() const { return fOwner; }

  TColumnChangedHook OnColumnChanged;
  TStructureHook OnStructureChanging;
  TStructureHook OnStructureChanged;

private:
  friend class TNxCustomColumn;
  void ColumnChanged(TNxCustomColumn* column, int code, int value) {
    if (OnColumnChanged) OnColumnChanged(column, code, value);
  }
  void Adopt(TNxCustomColumn* column);
  int BodyLeft() const;
  void Renumber();
  void Detach(TNxCustomColumn* column);

  TNxColumnsOwner* fOwner;
  std::vector<TNxCustomColumn*> fItems;      // owned
  std::vector<TNxCustomColumn*> fPositions;  // display order
  int fFixedCols = 0;
  int fFixedWidth = 0;
  bool fLoading = false;
  bool fDestroying = false;
};

}  // namespace yl
