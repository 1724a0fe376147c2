// The in-place editor on the real Qt host: typed keys go to the line edit, the editor's keys close
// it, and the focus comes back to the grid or moves on to the next control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "grid/ColumnClasses.h"
#include "grid/Grid.h"
#include "platform/ui/qt/QtGridHostWidget.h"
#include "platform/ui/qt/QtGridWindows.h"

namespace yl {
namespace {

// A form with the grid's window and a line edit after it in the focus order; the grid has two
// editable text columns over two rows.
class QtEditing : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "grid_canvas_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }

  QtEditing() {
    host = new platform::TQtGridHostWidget(&form);
    host->setGeometry(0, 0, 250, 120);
    after = new QLineEdit(&form);
    after->setGeometry(0, 130, 250, 20);
    grid = std::make_unique<TNxGrid>(host);
    for (int i = 0; i < 2; ++i) {
      auto* c = grid->Columns().Add<TNxTextColumn>();
      c->SetOptions(c->Options().With(coEditing));
    }
    grid->AppendRows(2);
    grid->SetCellText(0, 0, u"a0");
    grid->SetCellText(1, 0, u"b0");
    form.resize(260, 160);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    host->setFocus(Qt::OtherFocusReason);
  }
  ~QtEditing() override { grid.reset(); }

  // Opens the editor over (column, row) and answers its line edit.
  QLineEdit* Edit(int column, int row) {
    grid->StartEditing(column, row);
    if (!grid->ActiveEditor()) return nullptr;
    return static_cast<platform::TQtGridEditWindow*>(grid->ActiveEditor()->Window())->LineEdit();
  }

  QWidget form;
  platform::TQtGridHostWidget* host;
  QLineEdit* after;
  std::unique_ptr<TNxGrid> grid;
};

TEST_F(QtEditing, TypingThenEnterWritesTheCellAndGivesTheFocusBack) {
  std::u16string edits;
  grid->OnEdit = [&](TNxGridSender, int, int, const std::u16string& v) { edits = v; };
  QLineEdit* edit = Edit(1, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), "b0");
  QTest::keyClicks(edit, "xy");
  EXPECT_EQ(edits, u"b0xy");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->CellText(1, 0), u"b0xy");
  EXPECT_FALSE(edit->isVisible());
  EXPECT_TRUE(host->hasFocus());
}

TEST_F(QtEditing, EscapeClosesWithoutWriting) {
  QLineEdit* edit = Edit(0, 1);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "zz");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->CellText(0, 1), u"");
  EXPECT_TRUE(host->hasFocus());
}

TEST_F(QtEditing, TabWithoutWantTabsMovesTheFocusOnAndTheEditIsApplied) {
  QLineEdit* edit = Edit(0, 0);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "!");
  QTest::keyClick(edit, Qt::Key_Tab);
  QApplication::processEvents();  // the Tab handed on to the form
  EXPECT_TRUE(after->hasFocus());
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->CellText(0, 0), u"a0!");
}

}  // namespace
}  // namespace yl
