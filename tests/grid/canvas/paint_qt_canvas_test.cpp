// The Qt canvas drawing into an image: exclusive rectangle edges, lines without their last point,
// inverting and the focus frame undone by a second draw, clipping, text inside its rectangle and
// themed parts.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/ui/api/SystemColors.h"
#include "platform/ui/qt/QtCanvas.h"

// The system's font configuration library keeps its caches until exit on purpose; the leak checker
// of the sanitizer build is told so. Nothing of ours is covered by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace yl::platform {
namespace {

// Side of the square fixture image, and so of every canvas that Draw hands out; Count scans
// exactly kSize by kSize pixels.
constexpr int kSize = 40;
// Expected pixels use Qt's 0xAARRGGBB order; a Format_RGB32 image reports its alpha as 0xFF, so
// opaque constants compare equal.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr TCanvasColor kCanvasRed = 0x0000FF;  // red in the low byte

class QtCanvas : public ::testing::Test {
protected:
  // A painter that draws text needs a QApplication. It is made once and kept for the whole run,
  // and argc and argv are static because QApplication keeps referring to them. The instance check
  // lets other suites in the same binary reuse it.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "grid_canvas_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }
  // Starting from white means any pixel a test sees in another colour was drawn by it.
  QtCanvas() { image.fill(Qt::white); }
  template <typename F>
  void Draw(F f) {
    QPainter painter(&image);
    TQtCanvas canvas(painter, {0, 0, kSize, kSize});
    f(canvas);
  }
  // Only exact matches count, so softened edge pixels of another shade are left out.
  int Count(QRgb color) const {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (image.pixel(x, y) == color) ++n;
    return n;
  }
  QImage image{kSize, kSize, QImage::Format_RGB32};
};

TEST_F(QtCanvas, RectanglesAndLinesLeaveOutTheirEndEdges) {
  Draw([](TCanvas& c) {
    c.SetBrushColor(kCanvasRed);
    // Rectangles run left, top, right, bottom with the right and bottom edges excluded. {2, 3, 6,
    // 5} covers x 2 to 5 and y 3 to 4, which is 4 by 2 = 8 pixels.
    c.FillRect({2, 3, 6, 5});
    c.SetPenColor(0);
    // A line leaves out its end point. (10,10) to (15,10) sets x 10 to 14, which is 5 pixels, and
    // (20,10) to (20,14) sets y 10 to 13, which is 4, giving the 9 black pixels counted below.
    c.Line(10, 10, 15, 10);
    c.Line(20, 10, 20, 14);
  });
  EXPECT_EQ(image.pixel(2, 3), kRed);
  EXPECT_EQ(image.pixel(5, 4), kRed);
  EXPECT_EQ(image.pixel(6, 4), kWhite);
  EXPECT_EQ(image.pixel(5, 5), kWhite);
  EXPECT_EQ(Count(kRed), 8);
  EXPECT_EQ(image.pixel(10, 10), kBlack);
  EXPECT_EQ(image.pixel(14, 10), kBlack);
  EXPECT_EQ(image.pixel(15, 10), kWhite);
  EXPECT_EQ(image.pixel(20, 13), kBlack);
  EXPECT_EQ(image.pixel(20, 14), kWhite);
  EXPECT_EQ(Count(kBlack), 5 + 4);
}

TEST_F(QtCanvas, InvertAndFocusFrameUndoThemselves) {
  Draw([](TCanvas& c) {
    c.SetBrushColor(kCanvasRed);
    c.FillRect({0, 0, 20, 20});
  });
  const QImage before = image;
  // Inverting {5, 5, 15, 15} touches x and y 5 to 14, so (15,15) keeps its red.
  Draw([](TCanvas& c) { c.InvertRect({5, 5, 15, 15}); });
  EXPECT_EQ(image.pixel(6, 6), 0xFF00FFFFu);  // inverted red
  EXPECT_EQ(image.pixel(15, 15), kRed);  // outside the inverted rectangle
  Draw([](TCanvas& c) {
    // The second inversion restores the red. The focus frame drawn in the same pass is then the
    // only difference from the snapshot.
    c.InvertRect({5, 5, 15, 15});
    c.DrawFocusRect({2, 2, 30, 30});
  });
  EXPECT_NE(image, before);
  // Drawing the same frame again cancels it the way an inversion would, returning every pixel to
  // the snapshot.
  Draw([](TCanvas& c) { c.DrawFocusRect({2, 2, 30, 30}); });
  EXPECT_EQ(image, before);
}

TEST_F(QtCanvas, ClippingKeepsDrawingInsideTheRegion) {
  Draw([](TCanvas& c) {
    c.SetClipRect({10, 10, 20, 20});
    // The clip {10, 10, 20, 20} minus {10, 10, 15, 20} leaves x 15 to 19 by y 10 to 19. The
    // full-image fill therefore reaches only 5 × 10 = 50 pixels.
    c.ExcludeClipRect({10, 10, 15, 20});
    EXPECT_EQ(c.ClipBox(), (TGridRect{15, 10, 20, 20}));
    c.SetBrushColor(kCanvasRed);
    c.FillRect({0, 0, kSize, kSize});
    // After a reset the clip box is the canvas rectangle given at construction again.
    c.ResetClip();
    EXPECT_EQ(c.ClipBox(), (TGridRect{0, 0, kSize, kSize}));
  });
  EXPECT_EQ(Count(kRed), 5 * 10);
  EXPECT_EQ(image.pixel(15, 10), kRed);
  EXPECT_EQ(image.pixel(14, 10), kWhite);
}

TEST_F(QtCanvas, TextStaysInsideItsRectangleAndEllipsisShortensIt) {
  QImage wide(200, 20, QImage::Format_RGB32);
  wide.fill(Qt::white);
  {
    QPainter painter(&wide);
    TQtCanvas c(painter, {0, 0, 200, 20});
    c.SetFont({u"Sans", 8, 0, 0});
    const std::u16string text = u"A long caption that cannot fit";
    // The unbroken caption measures wider than the 40 pixels of the target rectangle, so only
    // shortening can keep it inside.
    EXPECT_GT(c.TextExtent(text, dt::kSingleLine, 0).X, 40);
    // Unclipped: only the ellipsis keeps the text inside.
    c.DrawText(text, {10, 0, 50, 20}, dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix | dt::kNoClip);
  }
  int inside = 0, outside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 200; ++x)
      if (qGray(wide.pixel(x, y)) < 128) ++(x >= 10 && x < 50 ? inside : outside);
  // Requiring some ink inside keeps the zero outside from passing when nothing was drawn.
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
}

TEST_F(QtCanvas, TurnedTextRunsUpTheRectangle) {
  QImage tall(20, 120, QImage::Format_RGB32);
  tall.fill(Qt::white);
  {
    QPainter painter(&tall);
    TQtCanvas c(painter, {0, 0, 20, 120});
    c.SetFont({u"Sans", 8, 0, 0});
    c.DrawTextUp(u"Turned caption", {2, 5, 18, 115}, dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix);
  }
  // The bounds start inverted, so the first dark pixel sets all four of them.
  int top = 120, bottom = -1, left = 20, right = -1;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 20; ++x)
      if (qGray(tall.pixel(x, y)) < 128) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  // With no ink the bounds keep their start values, and the checks below would be meaningless, so
  // the test stops here.
  ASSERT_GE(bottom, 0) << "nothing drawn";
  EXPECT_GT(bottom - top, 3 * (right - left));  // the text runs along the height
  // The ink must stay inside {2, 5, 18, 115}, whose right and bottom edges are excluded.
  EXPECT_GE(left, 2);
  EXPECT_LT(right, 18);
  EXPECT_GE(top, 5);
  EXPECT_LT(bottom, 115);
}

TEST_F(QtCanvas, ThemedPartsAndSystemColoursDrawSomething) {
  Draw([](TCanvas& c) {
    EXPECT_TRUE(c.ThemeActive());
    c.DrawThemePart(TThemePart::CheckBox, themestate::kCheckedNormal, {2, 2, 15, 15});
    c.DrawThemePart(TThemePart::HeaderItem, themestate::kHeaderNormal, {16, 0, 40, 18});
  });
  int changed = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (image.pixel(x, y) != kWhite) ++changed;
  // More than 20 changed pixels shows that both parts put something on the white image.
  EXPECT_GT(changed, 20);
  // A colour with kSystemColorBit set is taken from the application palette entry for that system
  // colour, not read as a literal RGB value.
  EXPECT_EQ(ToQColor(kSystemColorBit | syscolor::kHighlight), QApplication::palette().color(QPalette::Highlight));
}

}  // namespace
}  // namespace yl::platform
