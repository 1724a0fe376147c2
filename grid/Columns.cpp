/*
 * Keeps the grid's columns in two vectors: fItems in creation order, which owns them, and
 * fPositions in display order, whose index Renumber copies into each column's fPosition. After a
 * structural change, UpdateOffsets recomputes the fixed-column width and each visible column's
 * left pixel and visible index. RedistributeAutoSize then resizes coAutoSize columns to fill the
 * client width. Structural changes are reported through the OnStructureChanging and
 * OnStructureChanged hooks, and while loading no auto-sizing happens until EndLoading renumbers
 * and redistributes.
 */
#include "grid/Columns.h"

#include <algorithm>
#include <cmath>

#include "grid/Cells.h"

namespace yl {
namespace {
// A leftover pixel fraction no larger than this is not given out as an extra pixel.
constexpr double kRemainderEpsilon = 0.001;
}

TNxColumns::~TNxColumns() {
  fDestroying = true;
  std::vector<TNxCustomColumn*> items;
  // The list is swapped out and each column's back pointer is cleared before deletion, so no
  // column is still listed here while it is being destroyed.
  items.swap(fItems);
  fPositions.clear();
  for (TNxCustomColumn* c : items) {
    c->fColumns = nullptr;
    delete c;
  }
}

TNxCustomColumn* TNxColumns::Item(int index) const {
  if (!ValidIndex(index)) RaiseListIndexError(index);
  return fItems[static_cast<size_t>(index)];
}

int TNxColumns::IndexOf(const TNxCustomColumn* column) const {
  auto it = std::find(fItems.begin(), fItems.end(), column);
  return it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
}

TNxCustomColumn* TNxColumns::PositionItem(int position) const {
  if (position < 0 || position >= static_cast<int>(fPositions.size())) RaiseListIndexError(position);
  return fPositions[static_cast<size_t>(position)];
}

int TNxColumns::VisibleCount() const {
  return static_cast<int>(std::count_if(fItems.begin(), fItems.end(), [](auto* c) { return c->Visible(); }));
}

int TNxColumns::VisibleWidth() const {
  int w = 0;
  for (auto* c : fItems)
    if (c->Visible()) w += c->Width();
  return w;
}

namespace {
bool Active(const TNxCustomColumn* c) { return c->Visible() && c->Enabled(); }
}  // namespace

TNxCustomColumn* TNxColumns::FirstActive() const {
  for (auto* c : fPositions)
    if (Active(c)) return c;
  return nullptr;
}

TNxCustomColumn* TNxColumns::LastActive() const {
  for (auto it = fPositions.rbegin(); it != fPositions.rend(); ++it)
    if (Active(*it)) return *it;
  return nullptr;
}

TNxCustomColumn* TNxColumns::NextActive(TNxCustomColumn* column) const {
  auto it = std::find(fPositions.begin(), fPositions.end(), column);
  // A column that is not listed, or that has no active column after it, is returned unchanged, so
  // callers never get null at the ends.
  if (it == fPositions.end()) return column;
  for (++it; it != fPositions.end(); ++it)
    if (Active(*it)) return *it;
  return column;
}

TNxCustomColumn* TNxColumns::PreviousActive(TNxCustomColumn* column) const {
  auto it = std::find(fPositions.begin(), fPositions.end(), column);
  if (it == fPositions.end()) return column;
  while (it != fPositions.begin()) {
    --it;
    if (Active(*it)) return *it;
  }
  return column;
}

int TNxColumns::BodyLeft() const {
  return fOwner && fOwner->ColumnsReportStyle() && fOwner->ColumnsShowIndicator() ? kIndicatorWidth : 0;
}

void TNxColumns::Adopt(TNxCustomColumn* column) {
  column->fColumns = this;
  if (column->ParentFont() && fOwner) {
    column->fApplyingParentFont = true;
    column->fFont.Assign(fOwner->ColumnsGridFont());
    column->fApplyingParentFont = false;
  }
}

TNxCustomColumn* TNxColumns::Add(std::unique_ptr<TNxCustomColumn> owned) {
  TNxCustomColumn* column = owned.release();
  fItems.push_back(column);
  Adopt(column);
  column->fPosition = static_cast<int>(fPositions.size());
  fPositions.push_back(column);
  UpdateOffsets();
  RedistributeAutoSize(nullptr, true);
  // Add fires both hooks, with index -1, after the column is in place, while Insert fires
  // OnStructureChanging before inserting.
  if (OnStructureChanging) OnStructureChanging(skColumnAdded, -1);
  if (OnStructureChanged) OnStructureChanged(skColumnAdded, -1);
  return column;
}

TNxCustomColumn* TNxColumns::Insert(int index, std::unique_ptr<TNxCustomColumn> owned) {
  if (index < 0 || index > Count()) RaiseListIndexError(index);
  if (OnStructureChanging) OnStructureChanging(skColumnInserted, index);
  TNxCustomColumn* column = owned.release();
  fItems.insert(fItems.begin() + index, column);
  Adopt(column);
  column->fPosition = static_cast<int>(fPositions.size());
  fPositions.push_back(column);
  UpdateOffsets();
  RedistributeAutoSize(nullptr, true);
  if (OnStructureChanged) OnStructureChanged(skColumnInserted, index);
  return column;
}

void TNxColumns::Detach(TNxCustomColumn* column) {
  const int index = IndexOf(column);
  if (index < 0) return;
  if (OnStructureChanging) OnStructureChanging(skColumnRemoved, index);
  fItems.erase(fItems.begin() + index);
  fPositions.erase(std::remove(fPositions.begin(), fPositions.end(), column), fPositions.end());
  column->fColumns = nullptr;
  // While the collection or its grid is being destroyed, removal skips layout, auto-sizing and
  // OnStructureChanged; OnStructureChanging has already fired.
  const bool gridDestroying = fDestroying || (fOwner && fOwner->ColumnsDestroying());
  if (!gridDestroying) {
    UpdateOffsets(true);
    RedistributeAutoSize(nullptr, true);
    if (OnStructureChanged) OnStructureChanged(skColumnRemoved, index);
  }
}

std::unique_ptr<TNxCustomColumn> TNxColumns::Remove(TNxCustomColumn* column) {
  if (IndexOf(column) < 0) return nullptr;
  Detach(column);
  return std::unique_ptr<TNxCustomColumn>(column);
}

// The returned owner is reset at once, so the column is freed right after it is detached.
void TNxColumns::Delete(int index) { Remove(Item(index)).reset(); }

void TNxColumns::Clear() {
  if (fItems.empty()) return;
  if (OnStructureChanging) OnStructureChanging(skColumnsCleared, -1);
  std::vector<TNxCustomColumn*> items;
  items.swap(fItems);
  fPositions.clear();
  for (TNxCustomColumn* c : items) {
    c->fColumns = nullptr;
    delete c;
  }
  UpdateOffsets();
  if (OnStructureChanged) OnStructureChanged(skColumnsCleared, -1);
}

void TNxColumns::Renumber() {
  for (size_t p = 0; p < fPositions.size(); ++p) fPositions[p]->fPosition = static_cast<int>(p);
}

void TNxColumns::MovePosition(int from, int to) {
  if (from == to) return;
  const int n = static_cast<int>(fPositions.size());
  if (from < 0 || from >= n) RaiseListIndexError(from);
  if (to < 0 || to >= n) RaiseListIndexError(to);
  TNxCustomColumn* moved = fPositions[static_cast<size_t>(from)];
  // For positions [A, B, C], moving from 0 to 2 erases A and inserts it at 2, giving [B, C, A].
  // The change hook then receives the moved column and its old position.
  fPositions.erase(fPositions.begin() + from);
  fPositions.insert(fPositions.begin() + to, moved);
  UpdateOffsets(true);
  ColumnChanged(fPositions[static_cast<size_t>(to)], ccPosition, from);
}

void TNxColumns::SetFixedCols(int count) {
  fFixedCols = count;
  UpdateOffsets();
}

void TNxColumns::UpdateOffsets(bool renumber) {
  if (renumber) Renumber();
  fFixedWidth = 0;
  // Only visible columns among the first FixedCols positions count. Hidden columns below keep
  // their old left offset and get visible index -1.
  for (int p = 0; p < fFixedCols && p < static_cast<int>(fPositions.size()); ++p)
    if (fPositions[static_cast<size_t>(p)]->Visible()) fFixedWidth += fPositions[static_cast<size_t>(p)]->Width();
  int x = BodyLeft();
  int k = 0;
  for (TNxCustomColumn* c : fPositions) {
    if (c->Visible()) {
      c->fLeft = x;
      c->fVisibleIndex = k++;
      x += c->Width();
    } else {
      c->fVisibleIndex = -1;
    }
  }
}

void TNxColumns::RedistributeAutoSize(TNxCustomColumn* column, bool including) {
  // While loading, or without an owner, widths are left as they are.
  if (fLoading || !fOwner) return;
  const bool indicator = fOwner->ColumnsShowIndicator();
  size_t start = 0;
  int x0 = 0;
  if (column) {
    auto it = std::find(fPositions.begin(), fPositions.end(), column);
    if (it == fPositions.end()) return;
    start = static_cast<size_t>(it - fPositions.begin());
    x0 = column->Left();
    if (!including) {
      if (column->Visible()) x0 += column->Width();
      ++start;
    }
    if (indicator) x0 -= kIndicatorWidth;
  }
  int available = fOwner->ColumnsClientWidth();
  if (indicator && fOwner->ColumnsReportStyle()) available -= kIndicatorWidth;

  int fixedSum = 0, autoSum = 0;
  for (size_t p = start; p < fPositions.size(); ++p) {
    const TNxCustomColumn* c = fPositions[p];
    if (!c->Visible()) continue;
    (c->Options().Contains(coAutoSize) ? autoSum : fixedSum) += c->Width();
  }
  // The share is the client width left after the starting offset and the non-auto columns. Auto
  // columns split it in proportion to their current widths.
  const double share = available - x0 - fixedSum;
  double remainder = 0;
  TNxCustomColumn* lastPlain = nullptr;
  // Snapshot first: each width step moves offsets but not membership.
  std::vector<TNxCustomColumn*> range(fPositions.begin() + static_cast<std::ptrdiff_t>(std::min(start, fPositions.size())),
                                      fPositions.end());
  for (TNxCustomColumn* c : range) {
    if (!c->Visible() || !c->Options().Contains(coAutoSize)) continue;
    const double f = autoSum == 0 ? 0.0 : static_cast<double>(c->Width()) / autoSum * share;
    const double g = std::trunc(f);
    remainder += f - g;
    // Fractions carry over so no pixel is lost. For two auto columns 100 wide and a share of 201,
    // each gets 100.5: the first is set to 100 with 0.5 carried, and the second reaches 1.0 and
    // gets 101.
    if (remainder >= 1) {
      c->ApplyWidth(static_cast<int>(g) + 1);
      remainder -= 1;
    } else {
      c->ApplyWidth(static_cast<int>(g));
      lastPlain = c;
    }
  }
  // A fraction still left after the loop gives one extra pixel to the last column that was rounded
  // down.
  if (remainder > kRemainderEpsilon && lastPlain) lastPlain->ApplyWidth(lastPlain->RequestedWidth() + 1);
}

TNxCustomColumn* TNxColumns::ReadColumn(std::unique_ptr<TNxCustomColumn> owned) {
  TNxCustomColumn* column = owned.release();
  fItems.push_back(column);
  Adopt(column);
  if (OnStructureChanging) OnStructureChanging(skColumnAdded, -1);
  // Only non-empty names are matched. The listed column takes over the read column's properties,
  // the read one is deleted, and only OnStructureChanging will have fired.
  if (!column->Name().empty()) {
    for (TNxCustomColumn* listed : fPositions) {
      if (listed->Name() != column->Name()) continue;
      listed->Assign(*column);
      fItems.pop_back();
      column->fColumns = nullptr;
      delete column;
      UpdateOffsets();
      return listed;
    }
  }
  auto before = std::find_if(fPositions.begin(), fPositions.end(),
                             [&](TNxCustomColumn* c) { return c->Position() > column->Position(); });
  // Columns with equal positions keep their reading order. For listed positions 0, 1, 3, a column
  // read with position 2 goes before the 3. Positions are not renumbered here; EndLoading does
  // that.
  fPositions.insert(before, column);
  UpdateOffsets();
  if (OnStructureChanged) OnStructureChanged(skColumnAdded, -1);
  return column;
}

void TNxColumns::EndLoading() {
  fLoading = false;
  UpdateOffsets(true);
  RedistributeAutoSize(nullptr, true);
}

}  // namespace yl
