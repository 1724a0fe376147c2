// Our grid model against Qt's QStandardItemModel on the program's own work, in one run:
//   (a) append 100,000 rows one at a time, setting the 7 cells of the program's grid (a check box
//       and six texts), the way the catalogue search fills the grid;
//   (b) sort by the title column ascending, then descending;
//   (c) heap held by the filled model (glibc's in-use bytes, measured around the fill).
// Both sides copy every text into the model. Times are thread CPU time, the best of kRuns; ratios
// are peer / ours.
#include <malloc.h>
#include <time.h>

#include <QStandardItem>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Text.h"
#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "platform/ui/api/RecordingGridHost.h"

namespace {

constexpr int kDefaultRows = 100000;
int kRows = kDefaultRows;  // a first argument overrides it
constexpr int kTextColumns = 6;
constexpr int kTitleColumn = 3;
int kRuns = 3;  // a second argument overrides it

// Thread CPU time: the machine the benchmark runs on is shared, and wall time would count the
// other processes' turns.
struct Clock {
  using duration = std::chrono::nanoseconds;
  struct time_point {
    duration since;
    duration operator-(const time_point& o) const { return since - o.since; }
  };
  static time_point now() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return {std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)};
  }
};

// One listing row's six texts, like the catalogue's: number, category, title, words, author, time.
std::vector<std::vector<std::u16string>> MakeRows() {
  std::mt19937 rng(20091212);
  const char* categories[] = {"[玄幻/东方玄幻]", "[仙侠/古典仙侠]", "[都市/都市生活]", "[科幻/星际文明]", "[历史/架空历史]"};
  std::vector<std::vector<std::u16string>> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    char time[32];
    std::snprintf(time, sizeof time, "09-12-%02u %02u:%02u", static_cast<unsigned>(1 + rng() % 28),
                  static_cast<unsigned>(rng() % 24), static_cast<unsigned>(rng() % 60));
    rows.push_back({yl::NarrowToWide(std::to_string(i % 50 + 1)), yl::NarrowToWide(categories[rng() % 5]),
                    yl::NarrowToWide("书名" + std::to_string(rng() % 1000000) + " 之天下"),
                    yl::NarrowToWide(std::to_string(rng() % 9000000)),
                    yl::NarrowToWide("作者" + std::to_string(rng() % 5000)), yl::NarrowToWide(time)});
  }
  return rows;
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double append = 1e300, ascending = 1e300, descending = 1e300, fullDescending = 1e300;
  size_t heap = 0;
};

// ---- ours

struct OurModel {
  yl::platform::TRecordingGridHost host;
  yl::TNxGrid grid{&host};
  OurModel() {
    host.Recording = false;
    grid.Columns().Add<yl::TNxCheckBoxColumn>()->SetWidth(27);
    for (int c = 0; c < kTextColumns; ++c) grid.Columns().Add<yl::TNxTextColumn>();
  }
  void Fill(const std::vector<std::vector<std::u16string>>& rows) {
    for (const auto& row : rows) {
      grid.AppendRows(1);
      grid.CellAt(0, grid.NewestRow())->SetBoolean(false);
      for (int c = 0; c < kTextColumns; ++c) grid.CellAt(c + 1, grid.NewestRow())->SetText(row[static_cast<size_t>(c)]);
    }
  }
};

void RunOurs(const std::vector<std::vector<std::u16string>>& rows, Figures& f) {
  for (int run = 0; run < kRuns; ++run) {
    malloc_trim(0);
    const size_t before = HeapInUse();
    auto model = std::make_unique<OurModel>();
    auto t0 = Clock::now();
    model->Fill(rows);
    f.append = std::min(f.append, Millis(Clock::now() - t0));
    f.heap = std::max(f.heap, HeapInUse() - before);

    t0 = Clock::now();
    model->grid.SortByColumn(kTitleColumn, true);
    f.ascending = std::min(f.ascending, Millis(Clock::now() - t0));
    t0 = Clock::now();
    model->grid.SortByColumn(kTitleColumn, false);  // nothing changed since: the rows are reversed
    f.descending = std::min(f.descending, Millis(Clock::now() - t0));

    // The same descending sort done in full, for the case where the shortcut does not apply.
    yl::TNxCustomColumn* title = model->grid.Columns().Item(kTitleColumn);
    title->SetOptions(title->Options().With(yl::coFullResort));
    model->grid.SortByColumn(kTitleColumn, true);
    t0 = Clock::now();
    model->grid.SortByColumn(kTitleColumn, false);
    f.fullDescending = std::min(f.fullDescending, Millis(Clock::now() - t0));

    // Sanity: the order really is descending.
    for (int r = 1; r < 1000; ++r)
      if (model->grid.CellText(kTitleColumn, r - 1) < model->grid.CellText(kTitleColumn, r)) std::abort();
  }
}

// ---- Qt

void FillQt(QStandardItemModel& model, const std::vector<std::vector<std::u16string>>& rows) {
  for (const auto& row : rows) {
    QList<QStandardItem*> items;
    items.reserve(1 + kTextColumns);
    auto* check = new QStandardItem;
    check->setCheckable(true);
    check->setCheckState(Qt::Unchecked);
    items.append(check);
    for (int c = 0; c < kTextColumns; ++c) {
      const std::u16string& text = row[static_cast<size_t>(c)];
      auto* item = new QStandardItem;
      item->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
      items.append(item);
    }
    model.appendRow(items);
  }
}

void RunQt(const std::vector<std::vector<std::u16string>>& rows, Figures& f) {
  for (int run = 0; run < kRuns; ++run) {
    malloc_trim(0);
    const size_t before = HeapInUse();
    auto model = std::make_unique<QStandardItemModel>(0, 1 + kTextColumns);
    auto t0 = Clock::now();
    FillQt(*model, rows);
    f.append = std::min(f.append, Millis(Clock::now() - t0));
    f.heap = std::max(f.heap, HeapInUse() - before);

    t0 = Clock::now();
    model->sort(kTitleColumn, Qt::AscendingOrder);
    f.ascending = std::min(f.ascending, Millis(Clock::now() - t0));
    t0 = Clock::now();
    model->sort(kTitleColumn, Qt::DescendingOrder);
    f.descending = std::min(f.descending, Millis(Clock::now() - t0));
    f.fullDescending = f.descending;
    for (int r = 1; r < 1000; ++r)
      if (model->item(r - 1, kTitleColumn)->text() < model->item(r, kTitleColumn)->text()) std::abort();
    // Tearing down 100,000 items takes QStandardItemModel minutes here (the time grows with the
    // square of the row count); it is no part of the compared work, so the model is left to the
    // process exit.
    (void)model.release();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kRows = std::max(1000, std::atoi(argv[1]));
  if (argc > 2) kRuns = std::max(1, std::atoi(argv[2]));
  const auto rows = MakeRows();
  Figures ours, qt;
  const std::string only = argc > 3 ? argv[3] : "";  // "ours" or "qt": profile one side
  if (only != "qt") RunOurs(rows, ours);
  if (only != "ours") RunQt(rows, qt);

  std::printf("grid model vs QStandardItemModel, %d rows x 7 cells, best of %d runs (CPU time)\n\n", kRows, kRuns);
  std::printf("%-34s %12s %14s %8s\n", "", "ours", "QStandardItem", "ratio");
  auto line = [](const char* what, double a, double b) {
    std::printf("%-34s %10.1f ms %12.1f ms %7.2fx\n", what, a, b, b / a);
  };
  line("append rows one at a time", ours.append, qt.append);
  line("sort by title, ascending", ours.ascending, qt.ascending);
  line("then descending (reversal)", ours.descending, qt.descending);
  line("descending, full re-sort", ours.fullDescending, qt.descending);
  std::printf("%-34s %10.1f MB %12.1f MB %7.2fx\n", "heap held by the filled model", ours.heap / 1048576.0,
              qt.heap / 1048576.0, static_cast<double>(qt.heap) / static_cast<double>(ours.heap));
  std::printf("%-34s %10.0f B  %12.0f B  %7.2fx\n", "heap per row", static_cast<double>(ours.heap) / kRows,
              static_cast<double>(qt.heap) / kRows, static_cast<double>(qt.heap) / static_cast<double>(ours.heap));
  return 0;
}
