// Painting the program's grid against QTableView over QStandardItemModel, in one run, both drawn
// into a 662 × 337 image on Qt's offscreen platform:
//   (a) paint one view of a grid holding 100,000 rows (kViewPaints times);
//   (b) append 10,000 rows one at a time to an empty grid, painting the whole view after each
//       append;
//   (c) the same appends with a repaint after each of what changed, the way the catalogue search
//       repaints after every row: ours paints what the grid invalidated, QTableView (shown on
//       the offscreen screen) paints what it marked for update when its events are processed.
// Times are thread CPU time, the best of kRuns for (a) and one run for (b); ratios are peer / ours (above 1: ours is faster).
#include <time.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Text.h"
#include "grid/Cell.h"
#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridPainter.h"
#include "grid/GridView.h"
#include "platform/ui/api/RecordingGridHost.h"
#include "platform/ui/qt/QtCanvas.h"

namespace {

constexpr int kWidth = 662;
constexpr int kHeight = 337;
constexpr int kRowHeight = 16;
constexpr int kWidths[] = {27, 29, 105, 269, 53, 80, 80};
constexpr int kColumns = 7;
int kBigRows = 100000;    // first argument
int kAppendRows = 10000;  // second argument
int kViewPaints = 200;
int kRuns = 3;        // third argument; the appends run once (each takes seconds)

double CpuMillis() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double Best(const std::function<double()>& run, int runs = kRuns) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) best = std::min(best, run());
  return best;
}

std::u16string Text(int row, int column) {
  static const char* const kCategories[] = {"都市/恩怨情仇", "仙侠/幻想修仙", "武侠/传统武侠", "历史/架空历史"};
  switch (column) {
    case 1: return yl::NarrowToWide(std::to_string(row % 50 + 1));
    case 2: return yl::NarrowToWide(kCategories[row % 4]);
    case 3: return yl::NarrowToWide("书名" + std::to_string(row * 7919 % 1000003) + "之天下");
    case 4: return yl::NarrowToWide(std::to_string(row * 31 % 900000));
    case 5: return yl::NarrowToWide("作者" + std::to_string(row % 5000));
    default: return u"2026-12-13 11:10";
  }
}

QString QText(int row, int column) {
  const std::u16string t = Text(row, column);
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// ---- ours

// Keeps the bounding box of what the grid invalidated since the last paint.
struct DirtyHost : yl::platform::TRecordingGridHost {
  using TRecordingGridHost::TRecordingGridHost;
  yl::platform::TGridRect Dirty{};
  void Add(const yl::platform::TGridRect& r) {
    if (r.IsEmpty()) return;
    Dirty = Dirty.IsEmpty() ? r
                            : yl::platform::TGridRect{std::min(Dirty.Left, r.Left), std::min(Dirty.Top, r.Top),
                                                      std::max(Dirty.Right, r.Right), std::max(Dirty.Bottom, r.Bottom)};
  }
  void InvalidateRect(const yl::platform::TGridRect& r) override { Add(r); }
  void InvalidateAll() override { Add(Client); }
  void ScrollBand(int, int, const yl::platform::TGridRect& clip) override { Add(clip); }
};

struct OurGrid {
  DirtyHost Host{kWidth, kHeight};
  yl::TNxGrid Grid{&Host};
  QImage Image{kWidth, kHeight, QImage::Format_RGB32};

  OurGrid() {
    Host.Recording = false;
    auto* check = Grid.Columns().Add<yl::TNxCheckBoxColumn>();
    check->SetWidth(kWidths[0]);
    for (int c = 1; c < kColumns; ++c) Grid.Columns().Add<yl::TNxTextColumn>()->SetWidth(kWidths[c]);
    Grid.View().FocusChanged(true);
  }
  void Append(int row) {
    const int r = Grid.AppendRows(1);
    Grid.CellAt(0, r)->SetBoolean(false);
    for (int c = 1; c < kColumns; ++c) Grid.SetCellText(c, r, Text(row, c));
  }
  void Paint() {
    QPainter painter(&Image);
    yl::platform::TQtCanvas canvas(painter, {0, 0, kWidth, kHeight});
    Grid.View().PaintGrid(canvas, {0, 0, kWidth, kHeight});
    Host.Dirty = {};
  }
  // Paints what was invalidated since the last paint, clipped to it as a window's paint is.
  int PaintChanged() {
    if (Host.Dirty.IsEmpty()) return 0;
    const yl::platform::TGridRect d = Host.Dirty;
    Host.Dirty = {};
    QPainter painter(&Image);
    painter.setClipRect(QRect(d.Left, d.Top, d.Width(), d.Height()));
    yl::platform::TQtCanvas canvas(painter, {0, 0, kWidth, kHeight});
    Grid.View().PaintGrid(canvas, d);
    return 1;
  }
};

// ---- peer

struct PeerGrid {
  QStandardItemModel Model{0, kColumns};
  QTableView View;
  QImage Image{kWidth, kHeight, QImage::Format_RGB32};

  PeerGrid() {
    View.setModel(&Model);
    View.verticalHeader()->hide();
    View.verticalHeader()->setDefaultSectionSize(kRowHeight);
    View.horizontalHeader()->setFixedHeight(18);
    for (int c = 0; c < kColumns; ++c) View.setColumnWidth(c, kWidths[c]);
    View.resize(kWidth, kHeight);
  }
  void Append(int row) {
    QList<QStandardItem*> items;
    auto* check = new QStandardItem;
    check->setCheckable(true);
    check->setCheckState(Qt::Unchecked);
    items << check;
    for (int c = 1; c < kColumns; ++c) items << new QStandardItem(QText(row, c));
    Model.appendRow(items);
  }
  void Paint() { View.render(&Image); }
};

// A table view in a window on the offscreen screen, painting what it marked for update.
struct ShownPeerGrid : PeerGrid {
  ShownPeerGrid() {
    View.show();
    (void)QTest::qWaitForWindowExposed(&View);
  }
  void PaintChanged() { QApplication::processEvents(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kBigRows = std::atoi(argv[1]);
  if (argc > 2) kAppendRows = std::atoi(argv[2]);
  if (argc > 3) kRuns = std::atoi(argv[3]);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);

  // (a) one view of a big grid
  OurGrid ours;
  PeerGrid peer;
  for (int r = 0; r < kBigRows; ++r) ours.Append(r);
  for (int r = 0; r < kBigRows; ++r) peer.Append(r);
  ours.Paint();
  peer.Paint();
  const double ourView = Best([&] {
    const double t = CpuMillis();
    for (int i = 0; i < kViewPaints; ++i) ours.Paint();
    return (CpuMillis() - t) / kViewPaints;
  });
  const double peerView = Best([&] {
    const double t = CpuMillis();
    for (int i = 0; i < kViewPaints; ++i) peer.Paint();
    return (CpuMillis() - t) / kViewPaints;
  });
  std::printf("paint one view of %d rows:    ours %8.3f ms   QTableView %8.3f ms   ratio %.2f\n", kBigRows, ourView,
              peerView, peerView / ourView);

  // (b) append with a repaint after each row
  const double ourAppend = Best([&] {
    OurGrid g;
    const double t = CpuMillis();
    for (int r = 0; r < kAppendRows; ++r) {
      g.Append(r);
      g.Paint();
    }
    return CpuMillis() - t;
  }, 1);
  const double peerAppend = Best([&] {
    PeerGrid g;
    const double t = CpuMillis();
    for (int r = 0; r < kAppendRows; ++r) {
      g.Append(r);
      g.Paint();
    }
    return CpuMillis() - t;
  }, 1);
  std::printf("append %d rows, paint each:   ours %8.1f ms   QTableView %8.1f ms   ratio %.2f\n", kAppendRows,
              ourAppend, peerAppend, peerAppend / ourAppend);

  // (c) append with a repaint of what changed
  int ourPaints = 0;
  const double ourChanged = Best([&] {
    OurGrid g;
    g.Paint();
    const double t = CpuMillis();
    for (int r = 0; r < kAppendRows; ++r) {
      g.Append(r);
      ourPaints += g.PaintChanged();
    }
    return CpuMillis() - t;
  }, 1);
  const double peerChanged = Best([&] {
    ShownPeerGrid g;
    const double t = CpuMillis();
    for (int r = 0; r < kAppendRows; ++r) {
      g.Append(r);
      g.PaintChanged();
    }
    return CpuMillis() - t;
  }, 1);
  std::printf("append %d rows, paint changes: ours %8.1f ms   QTableView %8.1f ms   ratio %.2f   (ours painted %d times)\n",
              kAppendRows, ourChanged, peerChanged, peerChanged / ourChanged, ourPaints);
  return 0;
}
