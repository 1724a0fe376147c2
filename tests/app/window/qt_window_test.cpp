// Form1 on Qt widgets: the window's look, a search and a download driven through the widgets,
// with the message boxes recorded instead of shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/DownloadCommand.h"
#include "app/window/WindowProgram.h"
#include "core/Text.h"
#include "platform/ui/api/HeadlessForm.h"
#include "platform/ui/qt/QtGridHostWidget.h"
#include "tests/app/support/SiteProcess.h"
#include "tests/app/support/TempFolder.h"

// The system's font configuration library keeps its caches until exit on purpose; the leak checker of
// the sanitizer build is told so. Nothing of ours is covered by this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace yl {
namespace {

namespace fs = std::filesystem;

// Fixture shared by every test here: one QApplication for the whole suite, plus a fresh temporary
// working folder and a message recorder for each test. Open builds a program against the given
// hosts. The static helpers find widgets by object name under the window, or among the
// application's top-level widgets.
class QtWindow : public ::testing::Test {
protected:
  // QApplication keeps references to argc and argv for its whole life, so both are static. The
  // instance check means a QApplication already in the process is reused rather than a second one
  // being made.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "app_window_tests";
    static char* argv[] = {name, nullptr};
    // The pointer is kept in a static and never deleted, so the application lives until the
    // process ends.
    if (QApplication::instance() == nullptr) qt = new QApplication(argc, argv);
  }

  std::unique_ptr<TWindowProgram> Open(const std::string& catalogue = kDefaultCatalogueHost,
                                       const std::string& download = kDefaultDownloadHost) {
    // Every message box the program raises goes to the recorder instead of the screen. Saved files
    // land in this test's temporary folder.
    TWindowServices s;
    s.CatalogueHost = catalogue;
    s.DownloadHost = download;
    s.WorkingFolder = folder.Path;
    // The web-page opener opens nothing and always reports success.
    s.OpenWebPage = [](const std::string&) { return true; };
    auto program = std::make_unique<TWindowProgram>(s, &dialogs);
    // Showing the window and then running pending events lets it lay out and settle focus before a
    // test reads geometry or focus.
    program->Window().Show();
    QApplication::processEvents();
    return program;
  }
  template <typename T>
  static T* Child(TWindowProgram& p, const char* name) {
    // Returns null when no descendant has that name and type; tests that go on to use the result
    // guard it with ASSERT_NE.
    return p.Window().Widget()->findChild<T*>(name);
  }
  // The pop-up menu is a top-level QMenu; the download entries sit in its "下载小说" submenu.
  static QAction* DownloadEntry(const char* name) {
    // A pop-up QMenu is a top-level widget, not a child of the window, so it is looked for among
    // the application's top-level widgets. Only entries inside a submenu of pm1 are searched, and
    // the first name match wins.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "pm1") continue;
      for (QAction* a : top->findChildren<QAction*>()) {
        if (a->menu() == nullptr) continue;
        for (QAction* entry : a->menu()->actions()) {
          if (entry->objectName() == name) return entry;
        }
      }
    }
    // Null when pm1 is absent or no submenu entry has that name.
    return nullptr;
  }

  static QMenu* PopupMenu() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "pm1") return qobject_cast<QMenu*>(top);
    return nullptr;
  }
  // The centre of a cell, in the grid widget's pixels.
  static QPoint CellCentre(TNxGrid& grid, int column, int row) {
    const platform::TGridRect r = grid.CellRect(column, row);
    // Integer midpoints: Left 100 and Right 151 give x = 125.
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  static QPoint HeaderCentre(TNxGrid& grid, int column) {
    // Row 0 only supplies the column's horizontal extent. The vertical midpoint comes from the
    // header rectangle, so the point lies on the column's header.
    const platform::TGridRect r = grid.CellRect(column, 0);
    const platform::TGridRect h = grid.HeaderRect();
    return {(r.Left + r.Right) / 2, (h.Top + h.Bottom) / 2};
  }
  // A search of two listing pages, driven through the widgets.
  TForm1& Search(TWindowProgram& p) {
    Child<QComboBox>(p, "cbb1")->setEditText("2");
    // The click returns only after the search has finished, which is why callers can read the grid
    // straight after Search.
    QTest::mouseClick(Child<QPushButton>(p, "Button1"), Qt::LeftButton);
    // Drops the search's completion message, so later counts see only the messages caused by the
    // test's own actions.
    dialogs.Shown.clear();
    return p.Form1();
  }
  // Downloads the current row as TXT through the menu entry; a book that arrived is saved under the
  // row's title and starts with that title (the listing shows titles without their spaces).
  void ExpectTxtDownloadOf(TForm1& f, int row) {
    QAction* txt = DownloadEntry("XT1");
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->text().toStdString(), "TXT  格式");
    // Clearing first makes the single expected message the download's own.
    dialogs.Shown.clear();
    txt->trigger();
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    // The title is read from column 3 of the row, the column the test clicks as the title column.
    const std::string title = WideToNarrow(f.NxGrid1->CellText(3, row));
    EXPECT_NE(dialogs.Shown[0].Text.find(title + ".txt"), std::string::npos) << dialogs.Shown[0].Text;
    const fs::path saved = folder / ("Txt/" + title + ".txt");
    // Ties the outcome to the message kind: a "提示" caption must mean the file was saved, and any
    // other caption must mean nothing was saved.
    EXPECT_EQ(fs::exists(saved), dialogs.Shown[0].Caption == "提示");
    if (fs::exists(saved)) {
      std::ifstream in(saved, std::ios::binary);
      std::string firstLine;
      std::getline(in, firstLine);
      // Spaces are stripped so the book's first line compares with the listing's space-free title.
      std::erase(firstLine, ' ');
      EXPECT_EQ(firstLine, title);
    }
  }

  // Set once in SetUpTestSuite and shared by every test.
  static QApplication* qt;
  testing::TTempFolder folder;
  platform::TRecordingDialogs dialogs;
};

QApplication* QtWindow::qt = nullptr;

// Checks the window's fixed look and two control contracts: Memo1 keeps empty lines as lines, and
// cbb1 reports its typed text.
TEST_F(QtWindow, HasAFixedClientSizeNoMaximiseAnd11PixelSansSerif) {
  auto p = Open();
  QWidget* w = p->Window().Widget();
  // Client size is fixed at 679 by 377 pixels.
  EXPECT_EQ(w->size(), QSize(679, 377));
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "single border: not resizable";
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(w->font().pixelSize(), 11);
  EXPECT_EQ(w->windowTitle().toStdString(), RestCaption());
  EXPECT_FALSE(w->windowIcon().isNull());
  EXPECT_EQ(Child<QLabel>(*p, "lbl1")->text().toStdString(), "检索页数:");
  EXPECT_EQ(Child<QPushButton>(*p, "Button1")->geometry(), QRect(136, 5, 110, 25));
  EXPECT_FALSE(Child<QProgressBar>(*p, "pb1")->isVisible());
  QComboBox* box = Child<QComboBox>(*p, "cbb1");
  EXPECT_TRUE(box->isEditable());
  // The box is editable, with 10 items and "1" shown at start.
  EXPECT_EQ(box->count(), 10);
  EXPECT_EQ(box->currentText(), "1");
  // A line list, empty lines included: line i stays line i.
  platform::TMemoControl* memo = p->Form1().Memo1;
  for (const char* line : {"", "12", "", "34"}) memo->AddLine(line);
  EXPECT_EQ(memo->LineCount(), 4);
  EXPECT_EQ(memo->Line(1), "12");
  EXPECT_EQ(memo->Line(3), "34");
  EXPECT_EQ(memo->Line(4), "");
  memo->Clear();
  EXPECT_EQ(memo->LineCount(), 0);
  memo->AddLine("");
  // After Clear, an added empty line still counts as a line.
  EXPECT_EQ(memo->LineCount(), 1);
  // Typed text is taken as it is, whatever the items offer.
  box->setEditText("abc");
  EXPECT_EQ(p->Form1().cbb1->Text(), "abc");
}

TEST_F(QtWindow, SearchesAndDownloadsThroughTheWidgets) {
  // The site process supplies the catalogue and download hosts the program is pointed at.
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  Child<QComboBox>(*p, "cbb1")->setEditText("2");
  // Two listing pages are searched by clicking the real button widget.
  QTest::mouseClick(Child<QPushButton>(*p, "Button1"), Qt::LeftButton);
  TForm1& f = p->Form1();
  ASSERT_GT(f.NxGrid1->RowTotal(), 0);
  // Memo1 holds one line per grid row.
  EXPECT_EQ(f.Memo1->LineCount(), f.NxGrid1->RowTotal());
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0].Text, "检索完成！");
  // The shown window renders into a non-empty PNG.
  EXPECT_FALSE(p->Window().GrabPng().empty());

  // A left click on the first row's title makes it current, then the menu's TXT entry downloads it.
  QWidget* grid = Child<QWidget>(*p, "NxGrid1");
  int titleLeft = 0;
  // The title column's left edge is the sum of the widths of columns 0 to 2.
  for (int c = 0; c < 3; ++c) titleLeft += f.NxGrid1->Columns().Item(c)->Width();
  // Five pixels into the title column; y = 23 is expected to land in row 0, as the asserts after
  // the click check.
  QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(titleLeft + 5, 18 + 5));
  EXPECT_EQ(f.NxGrid1->CurrentRow(), 0);
  EXPECT_EQ(f.NxGrid1->CurrentColumn(), 3);
  ASSERT_NO_FATAL_FAILURE(ExpectTxtDownloadOf(f, 0));
  // Once the download ends, the caption returns to its resting text and the progress bar is hidden
  // again.
  EXPECT_EQ(p->Window().Caption(), RestCaption());
  EXPECT_FALSE(Child<QProgressBar>(*p, "pb1")->isVisible());
}

TEST_F(QtWindow, TheFirstFocusIsThePageCountBoxWhereEnterSearchesAndAFailedSearchCanBeRetried) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  QWidget* w = p->Window().Widget();
  QComboBox* box = Child<QComboBox>(*p, "cbb1");
  QPushButton* button = Child<QPushButton>(*p, "Button1");
  ASSERT_NE(w->focusWidget(), nullptr);
  EXPECT_EQ(w->focusWidget(), box) << "the combo box's editor takes what the box is given";
  // Ctrl+A selects whatever the focused editor holds, so the typed text replaces it. Return then
  // starts the search from the keyboard.
  auto type = [&](const char* text) {
    QTest::keyClick(w->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w->focusWidget(), text);
    QTest::keyClick(w->focusWidget(), Qt::Key_Return);
  };

  type("3 ");  // no integer: reported, and the button is ready for another try
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  // The conversion error's text is shown with a final dot added.
  EXPECT_EQ(dialogs.Shown[0].Text, "'3 ' is not a valid integer value.");
  EXPECT_EQ(dialogs.Shown[0].Icon, platform::TMessageIcon::miError);
  // After the failure the button shows its start caption again and is enabled.
  EXPECT_EQ(button->text().toStdString(), "开始检索");
  EXPECT_TRUE(button->isEnabled());

  dialogs.Shown.clear();
  // The same box and keys succeed once the text is a valid integer.
  type("2");
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  EXPECT_EQ(dialogs.Shown[0].Text, "检索完成！");
  EXPECT_GT(p->Form1().NxGrid1->RowTotal(), 0);
  EXPECT_EQ(p->Form1().Memo1->LineCount(), p->Form1().NxGrid1->RowTotal());
}

TEST_F(QtWindow, TabVisitsOnlyTheVisibleControlsAndTheHiddenIdListsTakeNoInput) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = Search(*p);
  ASSERT_GT(f.NxGrid1->RowTotal(), 0);
  // Memo1's text is kept so the test can show that the keys typed below never reached it.
  const std::string ids = f.Memo1->Text();
  QWidget* w = p->Window().Widget();
  // Tabbing starts from the page-count box.
  Child<QComboBox>(*p, "cbb1")->setFocus(Qt::OtherFocusReason);

  auto name = [](QWidget* focus) {
    if (focus == nullptr) return std::string("(none)");
    if (focus->objectName().isEmpty() && focus->parentWidget()) focus = focus->parentWidget();  // the combo's line edit
    return focus->objectName().toStdString();
  };
  std::vector<std::string> forward, backward;
  // After each Tab, "9" is typed into whatever holds focus. A hidden list that wrongly took focus
  // would change Memo1 or fill Memo2.
  for (int i = 0; i < 6; ++i) {
    QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();  // the grid hands Tab on once the events waiting now have run
    forward.push_back(name(w->focusWidget()));
    QTest::keyClicks(w->focusWidget(), "9");
  }
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(w->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    backward.push_back(name(w->focusWidget()));
  }
  // Tab cycles through the three visible controls only: grid, button, box, and round again.
  EXPECT_EQ(forward, (std::vector<std::string>{"NxGrid1", "Button1", "cbb1", "NxGrid1", "Button1", "cbb1"}));
  // Backtab walks the same cycle in reverse, starting from the box where the forward run ended.
  EXPECT_EQ(backward, (std::vector<std::string>{"Button1", "NxGrid1", "cbb1"}));
  EXPECT_EQ(f.Memo1->Text(), ids);
  EXPECT_EQ(f.Memo2->LineCount(), 0);
  // Each hidden control refuses focus and lets mouse events pass through it.
  for (const char* hidden : {"Memo1", "Memo2", "WebBrowser1"}) {
    QWidget* control = Child<QWidget>(*p, hidden);
    EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << hidden;
    EXPECT_TRUE(control->testAttribute(Qt::WA_TransparentForMouseEvents)) << hidden;
  }
}

TEST_F(QtWindow, TheMenuStaysUsableDuringASlowDownloadButASecondDownloadIsRefused) {
  // Only the download host is slowed; the catalogue answers normally.
  testing::TSiteProcess site({"--fault", "slow", "--fault-host", "download"});
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = p->Form1();
  // This search goes through the form's control objects rather than the Qt widgets.
  f.cbb1->SetText("1");
  f.Button1->Click();
  ASSERT_GT(f.NxGrid1->RowTotal(), 1);
  // Column 3, row 0 becomes current, so the download takes that row's title.
  f.NxGrid1->SelectCell(3, 0);
  dialogs.Shown.clear();

  // Chosen while the first download trickles in; the anti-freeze runs the window's events meanwhile.
  bool progressShown = false;
  // The timer can fire only while the XT1 trigger below is still running, because events are
  // processed during the download. It records whether the progress bar is visible and then asks
  // for a second download.
  QTimer::singleShot(300, [&] {
    progressShown = Child<QProgressBar>(*p, "pb1")->isVisible();
    DownloadEntry("CHM1")->trigger();
  });
  // Returns only when the slow TXT download has finished.
  DownloadEntry("XT1")->trigger();

  EXPECT_TRUE(progressShown);
  // Two messages in order: the refusal caused by CHM1 first, then the TXT result.
  ASSERT_EQ(dialogs.Shown.size(), 2u);
  EXPECT_EQ(dialogs.Shown[0].Text, kDownloadBusyText);
  const std::string title = WideToNarrow(f.NxGrid1->CellText(3, 0));
  EXPECT_NE(dialogs.Shown[1].Text.find("【" + title + ".txt】"), std::string::npos) << dialogs.Shown[1].Text;
  // The refused CHM download wrote nothing.
  EXPECT_TRUE(fs::is_empty(folder / "Chm"));
  // The busy flag is cleared once the first download ends.
  EXPECT_FALSE(f.Parts().Downloading);
}

// Closing the window while a fetch waits ends that wait at once: no message follows the window,
// nothing is saved, and the handler returns so that the program can end.
TEST_F(QtWindow, ClosingTheWindowEndsAStalledDownloadAndASlowSearchAtOnce) {
  // Two cases: a stalled download on the download host, and a slow multi-page search on the
  // catalogue host.
  struct Case {
    const char* faultHost;
    bool download;
  } cases[] = {{"download", true}, {"catalogue", false}};
  for (const Case& c : cases) {
    // The site is held by a pointer so the stopper can destroy it and end a wait that the close
    // failed to end.
    auto site = std::make_unique<testing::TSiteProcess>(
        std::vector<std::string>{"--fault", c.download ? "stall" : "slow", "--fault-host", c.faultHost});
    auto p = Open(site->CatalogueHost(), site->DownloadHost());
    TForm1& f = p->Form1();
    // Only the download case needs rows first. The search case searches inside the timed part
    // instead.
    if (c.download) {
      f.cbb1->SetText("1");
      f.Button1->Click();
      ASSERT_GT(f.NxGrid1->RowTotal(), 0);
      f.NxGrid1->SelectCell(3, 0);
    }
    dialogs.Shown.clear();

    bool closed = false;
    bool fallback = false;
    // Both timers are locals, so whichever has not fired is stopped at the end of the iteration
    // and cannot reach into the next case.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      closed = true;
      p->Window().Close();
    });
    // The close comes 400 ms into the wait.
    closer.start(400);
    // Should the close not end the wait, stopping the site ends it with a failure instead.
    QTimer stopper;
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
      fallback = true;
      site.reset();
    });
    stopper.start(20000);
    // Each call blocks until its wait ends. Both timers fire from inside it.
    if (c.download) {
      DownloadEntry("XT1")->trigger();
    } else {
      // Ten thousand pages makes the search last well beyond the close.
      f.cbb1->SetText("10000");
      f.Button1->Click();
    }

    EXPECT_TRUE(closed) << c.faultHost;
    // The close, not the stopped site, ended the wait.
    EXPECT_FALSE(fallback) << c.faultHost;
    EXPECT_FALSE(p->Window().Widget()->isVisible());
    // On failure the first recorded message is printed to show what appeared.
    EXPECT_EQ(dialogs.Shown.size(), 0u) << c.faultHost << ": " << (dialogs.Shown.empty() ? "" : dialogs.Shown[0].Text);
    EXPECT_EQ(p->Application().ReportedFailures, 0);
    EXPECT_TRUE(fs::is_empty(folder / "Txt"));
    EXPECT_TRUE(Child<QProgressBar>(*p, "pb1")->isHidden());
    EXPECT_FALSE(f.Parts().Downloading);
    // Far fewer rows than ten thousand pages would give means the search stopped when the window
    // closed.
    if (!c.download) EXPECT_LT(f.NxGrid1->RowTotal(), 100) << "the search stopped with the window";
  }
}

TEST_F(QtWindow, ARightClickMakesTheTitleCellCurrentBeforeTheMenuOpensAndTheMenuDownloadsThatRow) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = Search(*p);
  ASSERT_GT(f.NxGrid1->RowTotal(), 5);
  QMenu* menu = PopupMenu();
  ASSERT_NE(menu, nullptr);
  int columnAtShow = -1, rowAtShow = -1;
  // aboutToShow records the current cell at the moment the menu opens. This proves the right click
  // selects the cell before the menu shows.
  QObject::connect(menu, &QMenu::aboutToShow, [&] {
    columnAtShow = f.NxGrid1->CurrentColumn();
    rowAtShow = f.NxGrid1->CurrentRow();
  });

  QWidget* grid = Child<QWidget>(*p, "NxGrid1");
  // Right click on the title cell of row 5.
  QTest::mouseClick(grid, Qt::RightButton, {}, CellCentre(*f.NxGrid1, 3, 5));
  EXPECT_EQ(columnAtShow, 3);
  EXPECT_EQ(rowAtShow, 5);
  EXPECT_TRUE(menu->isVisible());
  // The menu is hidden before the download, which goes through its entry directly.
  menu->hide();
  // A right click must not open the cell editor.
  EXPECT_FALSE(f.NxGrid1->Editing());
  ExpectTxtDownloadOf(f, 5);
}

TEST_F(QtWindow, TheMenuKeyAndShiftF10OpenThePopupMenuAtTheCurrentCellAndItsEntriesWorkByKeyboard) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = Search(*p);
  ASSERT_GT(f.NxGrid1->RowTotal(), 5);
  QWidget* grid = Child<QWidget>(*p, "NxGrid1");
  QMenu* menu = PopupMenu();
  ASSERT_NE(menu, nullptr);
  // Column 5 of row 4 becomes current, then Up moves the current row to 3.
  QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(*f.NxGrid1, 5, 4));
  QTest::keyClick(grid, Qt::Key_Up);  // the keyboard moves the current row; the menu follows it
  ASSERT_EQ(f.NxGrid1->CurrentRow(), 3);

  const platform::TGridRect cell = f.NxGrid1->CellRect(5, 3);
  // The menu is expected at the current cell's bottom-left corner, in screen coordinates.
  const QPoint expected = grid->mapToGlobal(QPoint(cell.Left, cell.Bottom));
  // Shift+F10 is tried first and its menu hidden. The Menu key's menu is left open for the
  // keyboard steps that follow.
  for (auto [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
    QTest::keyClick(grid, key, modifiers);
    EXPECT_TRUE(menu->isVisible()) << key;
    EXPECT_EQ(menu->pos(), expected) << key;
    if (key == Qt::Key_Menu) break;
    menu->hide();
  }
  QTest::keyClick(menu, Qt::Key_Down);   // 下载小说
  QTest::keyClick(menu, Qt::Key_Right);  // its submenu, at TXT
  // The first action of the pop-up menu owns the download submenu.
  QMenu* forms = menu->actions().at(0)->menu();
  ASSERT_NE(forms, nullptr);
  ASSERT_TRUE(forms->isVisible());
  dialogs.Shown.clear();
  // Return on the entry highlighted in the submenu downloads row 3 as TXT.
  QTest::keyClick(forms, Qt::Key_Return);
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  const std::string title = WideToNarrow(f.NxGrid1->CellText(3, 3));
  // Exact success text: the bracketed file name, then "下载完成！".
  EXPECT_EQ(dialogs.Shown[0].Text, "【" + title + ".txt】 下载完成！");
  EXPECT_TRUE(fs::exists(folder / ("Txt/" + title + ".txt")));
}

// A hint opens at its cell, under the pointer. Where the window system then hands the pointer to
// the hint (a leave for the grid), the hint stays; the pointer's moves over the hint still reach
// the grid, which closes the hint once the pointer is over another cell.
TEST_F(QtWindow, AHintForAClippedCellStaysWhileThePointerIsOverTheCell) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = Search(*p);
  constexpr int kUpdateColumn = 6;
  int clipped = -1;
  int whole = -1;
  // Among the rows on screen, an update time longer than 12 UTF-16 units counts as clipped. For
  // both kinds, the last row found is kept.
  for (int r = 0; r < f.NxGrid1->RowsThatFit() && r < f.NxGrid1->RowTotal(); ++r) {
    (f.NxGrid1->CellText(kUpdateColumn, r).size() > 12 ? clipped : whole) = r;
  }
  ASSERT_GE(clipped, 0) << "a long update time that does not fit its cell";
  ASSERT_GE(whole, 0);
  QWidget* grid = Child<QWidget>(*p, "NxGrid1");
  // The cast to the grid host widget gives the test access to the hint window.
  auto* host = dynamic_cast<platform::TQtGridHostWidget*>(grid);
  ASSERT_NE(host, nullptr);

  const QPoint overClipped = CellCentre(*f.NxGrid1, kUpdateColumn, clipped);
  QTest::mouseMove(grid, overClipped);
  QWidget* hint = host->HintWindow();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->geometry().contains(grid->mapToGlobal(overClipped))) << "the hint lies under the pointer";

  QEvent leave(QEvent::Leave);  // the hint took the pointer
  QApplication::sendEvent(grid, &leave);
  EXPECT_TRUE(hint->isVisible());
  // A move over the hint that stays inside the same cell keeps the hint open.
  QTest::mouseMove(hint, hint->mapFromGlobal(grid->mapToGlobal(overClipped + QPoint(2, 0))));
  EXPECT_TRUE(hint->isVisible()) << "a move over the hint inside the same cell";

  const QPoint overWhole = CellCentre(*f.NxGrid1, kUpdateColumn, whole);
  // A synthetic move over the hint, placed at the unclipped cell's screen position.
  QMouseEvent move(QEvent::MouseMove, hint->mapFromGlobal(grid->mapToGlobal(overWhole)), grid->mapToGlobal(overWhole),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(hint, &move);  // a move that reaches the hint goes on to the grid
  EXPECT_FALSE(hint->isVisible());

  // Hovering the clipped cell again reopens the hint.
  QTest::mouseMove(grid, overClipped);
  ASSERT_TRUE(hint->isVisible());
  QApplication::sendEvent(grid, &leave);
  QCursor::setPos(grid->mapToGlobal(QPoint(-40, -40)));  // then on, out of the window
  // A leave on the hint itself, once the pointer is outside the window, closes it.
  QApplication::sendEvent(hint, &leave);
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(QtWindow, ALeftClickSelectsWithoutEditingAndACheckBoxClickTicksTheRow) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = Search(*p);
  ASSERT_GT(f.NxGrid1->RowTotal(), 3);
  QWidget* grid = Child<QWidget>(*p, "NxGrid1");

  QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(*f.NxGrid1, 4, 2));
  EXPECT_EQ(f.NxGrid1->CurrentColumn(), 4);
  EXPECT_EQ(f.NxGrid1->CurrentRow(), 2);
  // A double click on the same cell must not start editing, so no line edit child is visible
  // afterwards.
  QTest::mouseDClick(grid, Qt::LeftButton, {}, CellCentre(*f.NxGrid1, 4, 2));
  EXPECT_FALSE(f.NxGrid1->Editing());
  for (QWidget* child : grid->findChildren<QWidget*>()) EXPECT_FALSE(child->inherits("QLineEdit") && child->isVisible());

  // Column 0 holds a boolean per row; row 3 starts unticked.
  ASSERT_FALSE(f.NxGrid1->CellAt(0, 3)->GetBoolean());
  // One click both ticks the box and makes the cell current.
  QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(*f.NxGrid1, 0, 3));
  EXPECT_TRUE(f.NxGrid1->CellAt(0, 3)->GetBoolean());
  EXPECT_EQ(f.NxGrid1->CurrentColumn(), 0);
  EXPECT_EQ(f.NxGrid1->CurrentRow(), 3);
}

TEST_F(QtWindow, HeaderClicksSortAndTheDownloadAfterASortFetchesTheClickedRowsBook) {
  testing::TSiteProcess site;
  auto p = Open(site.CatalogueHost(), site.DownloadHost());
  TForm1& f = Search(*p);
  ASSERT_GT(f.NxGrid1->RowTotal(), 3);
  QWidget* grid = Child<QWidget>(*p, "NxGrid1");
  TNxCustomColumn* title = f.NxGrid1->Columns().Item(3);

  const int rows = f.NxGrid1->RowTotal();
  // The first header click sorts the title column ascending.
  QTest::mouseClick(grid, Qt::LeftButton, {}, HeaderCentre(*f.NxGrid1, 3));
  EXPECT_TRUE(title->Sorted());
  EXPECT_EQ(title->SortKind(), skAscending);
  const std::u16string firstAscending = f.NxGrid1->CellText(3, 0);
  const std::u16string lastAscending = f.NxGrid1->CellText(3, rows - 1);
  // The second click sorts descending. The first and last titles swap places, and the row count is
  // unchanged.
  QTest::mouseClick(grid, Qt::LeftButton, {}, HeaderCentre(*f.NxGrid1, 3));
  EXPECT_TRUE(title->Sorted());
  EXPECT_EQ(title->SortKind(), skDescending);
  EXPECT_EQ(f.NxGrid1->CellText(3, 0), lastAscending);
  EXPECT_EQ(f.NxGrid1->CellText(3, rows - 1), firstAscending);
  EXPECT_EQ(f.NxGrid1->RowTotal(), rows);

  // After sorting, row 2 is clicked. The download must fetch the book whose title now shows in
  // that row.
  QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(*f.NxGrid1, 3, 2));
  EXPECT_EQ(f.NxGrid1->CurrentRow(), 2);
  ExpectTxtDownloadOf(f, 2);
}

}  // namespace
}  // namespace yl
