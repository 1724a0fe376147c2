// The grid in its real Qt window painting only what its changes invalidated: after every step the
// pixels the window holds are exactly those of a full paint of the grid, and rows appended below
// the view paint nothing at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <cctype>
#include <string>

#include "core/Text.h"
#include "grid/Cell.h"
#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "grid/GridView.h"
#include "platform/ui/qt/QtCanvas.h"
#include "platform/ui/qt/QtGridHostWidget.h"

namespace yl {
namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 130;  // a header and about six rows
constexpr int kColumnWidths[] = {27, 40, 90, 50};

struct TLook {
  const char* Name;
  TGridOptions Options;
  TAppearanceOptions Appearance;
  TGridLinesStyle Lines;
  const char16_t* Caption;
};

// The program's own grid first; then grid lines of every kind the painter draws around a row.
const TLook kLooks[] = {
    {"program", TGridOptions{goHeader}, TAppearanceOptions{aoHideSelection, aoHighlightSlideCells}, lsNormal, u""},
    {"3D lines and indicator", TGridOptions{goHeader, goGrid, goIndicator},
     TAppearanceOptions{ao3DGridLines, aoHideSelection}, lsNormal, u""},
    {"framed with caption", TGridOptions{goHeader, goGrid}, TAppearanceOptions{aoIndicateSortedColumn}, lsFramed,
     u"No books"},
    {"active rows", TGridOptions{goHeader, goGrid, goSelectFullRow}, TAppearanceOptions{}, lsActiveRows, u""},
};

void PrintTo(const TLook& look, std::ostream* os) { *os << look.Name; }

class QtRepaint : public ::testing::TestWithParam<TLook> {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "grid_canvas_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }

  QtRepaint() {
    host = std::make_unique<platform::TQtGridHostWidget>(nullptr);
    host->resize(kWidth, kHeight);
    grid = std::make_unique<TNxGrid>(host.get());
    grid->Columns().Add<TNxCheckBoxColumn>()->SetWidth(kColumnWidths[0]);
    for (int c = 1; c < 4; ++c) grid->Columns().Add<TNxTextColumn>()->SetWidth(kColumnWidths[c]);
    const TLook& look = GetParam();
    grid->SetOptions(look.Options);
    grid->SetAppearanceOptions(look.Appearance);
    grid->SetGridLinesStyle(look.Lines);
    grid->SetCaption(look.Caption);
    grid->View().Painter().OnPostDraw = [this](TNxGridSender) { ++paints; };
    host->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    host->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  ~QtRepaint() override { grid.reset(); }

  // What the search does for one book: a row, its cells, and a repaint at once.
  void AppendBook(int n) {
    const int r = grid->AppendRows(1);
    grid->CellAt(0, r)->SetBoolean(n % 3 == 0);
    grid->SetCellText(1, r, NarrowToWide(std::to_string(n)));
    grid->SetCellText(2, r, NarrowToWide("Title " + std::to_string(n * 7 % 11)));
    grid->SetCellText(3, r, NarrowToWide(std::to_string(n * 37 % 1000)));
    host->PaintPending();
  }

  // The client area as the window holds it now (painted on the offscreen screen, not repainted).
  QImage OnScreen() const {
    const platform::TGridRect c = host->ClientRect();
    const QImage window = host->screen()->grabWindow(host->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return window.copy(0, 0, c.Width(), c.Height());
  }

  QImage FullPaint() const {
    const platform::TGridRect c = host->ClientRect();
    QImage image(c.Width(), c.Height(), QImage::Format_RGB32);
    image.fill(host->palette().color(QPalette::Base));
    QPainter painter(&image);
    platform::TQtCanvas canvas(painter, c, host.get());
    grid->View().PaintGrid(canvas, c);
    return image;
  }

  // Compares the window with a full paint; the step names the failure.
  void ExpectAsFullPaint(const std::string& step) {
    const QImage screen = OnScreen();
    const QImage full = FullPaint();
    ASSERT_EQ(screen.size(), full.size()) << step;
    for (int y = 0; y < full.height(); ++y)
      for (int x = 0; x < full.width(); ++x)
        if (screen.pixel(x, y) != full.pixel(x, y)) {
          ADD_FAILURE() << step << ": first differing pixel at (" << x << ", " << y << ")";
          return;
        }
  }

  std::unique_ptr<platform::TQtGridHostWidget> host;
  std::unique_ptr<TNxGrid> grid;
  int paints = 0;
};

TEST_P(QtRepaint, EveryAppendedRowLeavesTheWindowAsAFullPaintWould) {
  ExpectAsFullPaint("empty");
  int n = 0;
  // Filling the view, then past it.
  for (; n < 10; ++n) {
    AppendBook(n);
    ExpectAsFullPaint("row " + std::to_string(n));
  }
  // A current cell, then rows below it.
  grid->SelectCell(2, 3);
  host->PaintPending();
  ExpectAsFullPaint("current cell");
  for (; n < 13; ++n) {
    AppendBook(n);
    ExpectAsFullPaint("row " + std::to_string(n) + " with a current cell");
  }
  // Scrolled down by lines and to the end, where the last rows and the filler show.
  for (int code : {scLineDown, scLineDown, scBottom}) {
    grid->ScrollMessage(platform::TGridScrollBarKind::Vertical, code);
    host->PaintPending();
    ExpectAsFullPaint("scrolled, request " + std::to_string(code));
  }
  for (; n < 16; ++n) {
    AppendBook(n);
    ExpectAsFullPaint("row " + std::to_string(n) + " while scrolled");
  }
  // Sorted by the title column: its header shows the arrow and its cells their sorted look.
  grid->Columns().Item(2)->SetSorted(true);
  grid->SortByColumn(2, true);
  host->PaintPending();
  ExpectAsFullPaint("sorted");
  grid->ScrollMessage(platform::TGridScrollBarKind::Vertical, scBottom);
  host->PaintPending();
  for (; n < 20; ++n) {
    AppendBook(n);
    ExpectAsFullPaint("row " + std::to_string(n) + " while sorted");
  }
  grid->SelectCell(1, grid->RowTotal() - 1);
  host->PaintPending();
  ExpectAsFullPaint("current cell in the last row");
  AppendBook(n++);
  ExpectAsFullPaint("row below the current last row");
  // Emptied and filled again from the top.
  grid->RemoveAllRows();
  host->PaintPending();
  ExpectAsFullPaint("emptied");
  AppendBook(n++);
  ExpectAsFullPaint("first row again");
}

TEST_P(QtRepaint, RowsBelowTheViewPaintNothingAndRowsInViewPaintOnce) {
  int n = 0;
  for (; n < 3; ++n) {
    const int before = paints;
    AppendBook(n);
    EXPECT_EQ(paints, before + 1) << "row " << n;
  }
  // The rows that fill the view, and the one that brings the vertical bar (the client narrows).
  while (!grid->VertScrollBar().Visible()) AppendBook(n++);
  const int before = paints;
  for (int k = 0; k < 20; ++k) AppendBook(n++);
  EXPECT_EQ(paints, before) << "rows below the view";
  QApplication::processEvents();  // the vertical bar catches up; the cells stay as they are
  ExpectAsFullPaint("after the rows below the view");
}

INSTANTIATE_TEST_SUITE_P(Looks, QtRepaint, ::testing::ValuesIn(kLooks), [](const auto& info) {
  std::string name = info.param.Name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace yl
