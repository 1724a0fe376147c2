// The grid as the real window shows it after a search against the bundled site: pictures of the
// window and of the grid are written under the build folder (screenshots/) for a person to look
// at, and checked for the header captions in their columns and for painted cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include "app/window/WindowProgram.h"
#include "grid/Column.h"
#include "platform/ui/api/HeadlessForm.h"
#include "tests/app/support/SiteProcess.h"
#include "tests/app/support/TempFolder.h"

namespace yl {
namespace {

constexpr int kHeaderHeight = 18;
constexpr int kRowHeight = 16;
constexpr int kDarkLevel = 110;  // a pixel this dark or darker belongs to text

bool Dark(QRgb p) { return qGray(p) <= kDarkLevel; }

int DarkPixels(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y)
    for (int x = r.left(); x <= r.right() && x < image.width(); ++x)
      if (Dark(image.pixel(x, y))) ++n;
  return n;
}

QString ScreenshotFolder() {
  const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
  QDir().mkpath(folder);
  return folder;
}

class GridScreenshot : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "app_window_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }

  TWindowServices Services(const testing::TSiteProcess& site) const {
    TWindowServices s;
    s.CatalogueHost = site.CatalogueHost();
    s.DownloadHost = site.DownloadHost();
    s.WorkingFolder = folder.Path;
    s.OpenWebPage = [](const std::string&) { return true; };
    return s;
  }

  // Shows the window and runs a search of `pages` through its widgets; returns the window.
  static QWidget* ShowAndSearch(TWindowProgram& p, const char* pages) {
    p.Window().Show();
    QApplication::processEvents();
    QWidget* window = p.Window().Widget();
    window->findChild<QComboBox*>("cbb1")->setEditText(pages);
    QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    return window;
  }
  testing::TTempFolder folder;
  platform::TRecordingDialogs dialogs;
};

TEST_F(GridScreenshot, AfterASearchTheHeadersAndRowsArePainted) {
  testing::TSiteProcess site;
  TWindowProgram p(Services(site), &dialogs);
  QWidget* window = ShowAndSearch(p, "1");
  TForm1& f = p.Form1();
  const int rows = f.NxGrid1->RowTotal();
  ASSERT_GT(rows, 0);

  // Make row 0's title current through a click, which also gives the grid the focus.
  QWidget* gridWidget = window->findChild<QWidget*>("NxGrid1");
  ASSERT_NE(gridWidget, nullptr);
  TNxColumns& columns = f.NxGrid1->Columns();
  const int titleLeft = columns.Item(3)->Left();
  QTest::mouseClick(gridWidget, Qt::LeftButton, {}, QPoint(titleLeft + 5, kHeaderHeight + 5));
  QApplication::processEvents();

  const QImage grid = gridWidget->grab().toImage();
  const QString out = ScreenshotFolder();
  EXPECT_TRUE(grid.save(out + "/grid_after_search.png"));
  EXPECT_TRUE(window->grab().toImage().save(out + "/window_after_search.png"));

  // Every captioned column shows its caption inside its own header cell, starting near its left
  // edge (left-aligned headers) or around its middle (centred ones).
  for (int c = 0; c < columns.Count(); ++c) {
    TNxCustomColumn* column = columns.Item(c);
    if (column->Header().Caption().empty() || column->Left() + 4 >= grid.width()) continue;
    const QRect header(column->Left() + 1, 2, column->Width() - 3, kHeaderHeight - 4);
    EXPECT_GT(DarkPixels(grid, header), 5) << "caption of column " << c;
    // Nothing of it spills over the column's right edge.
    EXPECT_EQ(DarkPixels(grid, QRect(column->Left() + column->Width() - 1, 3, 1, kHeaderHeight - 6)), 0) << c;
  }
  // The title cells of the first rows carry text; the current one is drawn in the highlight.
  const QRect title0(titleLeft + 2, kHeaderHeight, columns.Item(3)->Width() - 4, kRowHeight);
  const QColor highlight = gridWidget->palette().color(QPalette::Highlight);
  EXPECT_EQ(QColor(grid.pixel(titleLeft + columns.Item(3)->Width() - 3, kHeaderHeight + 8)).rgb(), highlight.rgb());
  const QRect title1 = title0.translated(0, kRowHeight);
  EXPECT_GT(DarkPixels(grid, title1), 10);
  // Below the last row (when it ends inside the view) the body is blank.
  const int lastBottom = kHeaderHeight + rows * kRowHeight;
  if (lastBottom + kRowHeight < grid.height())
    EXPECT_EQ(DarkPixels(grid, QRect(0, lastBottom + 2, grid.width() - 20, kRowHeight)), 0);
}

TEST_F(GridScreenshot, WheelAndMiddleButtonRollScrollTheRows) {
  testing::TSiteProcess site;
  TWindowProgram p(Services(site), &dialogs);
  QWidget* window = ShowAndSearch(p, "2");
  TForm1& f = p.Form1();
  QWidget* grid = window->findChild<QWidget*>("NxGrid1");
  ASSERT_GT(f.NxGrid1->RowTotal(), f.NxGrid1->RowsThatFit() + 3) << "the search must fill more than a view";

  QWheelEvent down(QPointF(200, 100), grid->mapToGlobal(QPointF(200, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid, &down);
  EXPECT_EQ(f.NxGrid1->TopRow(), 1);

  QTest::mousePress(grid, Qt::MiddleButton, {}, QPoint(200, 100));
  QWidget* marker = nullptr;
  for (QWidget* w : grid->findChildren<QWidget*>())
    if (w->isWindow()) marker = w;
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->isVisible());
  QMouseEvent move(QEvent::MouseMove, QPointF(200, 180), grid->mapToGlobal(QPointF(200, 180)), Qt::NoButton,
                   Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &move);
  // 80 pixels below the origin: a row every 20 ms; wait, bounded, for a few of them.
  for (int i = 0; i < 50 && f.NxGrid1->TopRow() < 3; ++i) QTest::qWait(20);
  EXPECT_GE(f.NxGrid1->TopRow(), 3);
  QTest::mouseRelease(grid, Qt::MiddleButton, {}, QPoint(200, 180));
  EXPECT_FALSE(marker->isVisible());
  const int top = f.NxGrid1->TopRow();
  QTest::qWait(60);
  EXPECT_EQ(f.NxGrid1->TopRow(), top) << "no rolling after the release";
}

// What the screen shows of the grid after the user changes a column's width, against a fresh
// paint of the whole grid: the two agree pixel for pixel when every width change repaints what it
// moved.
TEST_F(GridScreenshot, ResizingAColumnByDragOrDoubleClickLeavesNoStalePixels) {
  testing::TSiteProcess site;
  TWindowProgram p(Services(site), &dialogs);
  QWidget* window = ShowAndSearch(p, "1");
  TForm1& f = p.Form1();
  ASSERT_GT(f.NxGrid1->RowTotal(), 5);
  QWidget* grid = window->findChild<QWidget*>("NxGrid1");
  TNxCustomColumn* title = f.NxGrid1->Columns().Item(3);
  auto border = [&] { return QPoint(title->Left() + title->Width() - 1, kHeaderHeight / 2); };
  auto expectScreenMatchesAFreshPaint = [&](const char* step) {
    QApplication::processEvents();
    const QImage onScreen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(grid->mapTo(window, QPoint(0, 0)), grid->size());
    const QImage shown = onScreen.copy(area);
    const QImage fresh = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size()) << step;
    int differing = 0;
    for (int y = 0; y < fresh.height(); ++y)
      for (int x = 0; x < fresh.width(); ++x) differing += shown.pixel(x, y) != fresh.pixel(x, y);
    EXPECT_EQ(differing, 0) << step;
    if (differing != 0) shown.save(ScreenshotFolder() + "/stale_" + step + ".png");
    if (differing != 0) fresh.save(ScreenshotFolder() + "/fresh_" + step + ".png");
  };
  expectScreenMatchesAFreshPaint("before");

  const int width = title->Width();
  const QPoint start = border();
  QTest::mousePress(grid, Qt::LeftButton, {}, start);
  for (int dx = 10; dx <= 80; dx += 10) QTest::mouseMove(grid, start - QPoint(dx, 0));
  QTest::mouseRelease(grid, Qt::LeftButton, {}, start - QPoint(80, 0));
  ASSERT_LT(title->Width(), width) << "the drag narrowed the title column";
  expectScreenMatchesAFreshPaint("narrowed");

  const int dragged = title->Width();
  QTest::mouseDClick(grid, Qt::LeftButton, {}, border());
  ASSERT_NE(title->Width(), dragged) << "the double click fitted the column to its texts";
  expectScreenMatchesAFreshPaint("fitted");
}

}  // namespace
}  // namespace yl
