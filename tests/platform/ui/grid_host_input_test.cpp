// The grid host widget's input on Qt: mouse, keys, Tab and the focus handed to a paint client, and
// the input services the grid asks for (cursors, posted Tab, hints, the in-place editor, flyouts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/api/SystemColors.h"
#include "platform/ui/qt/QtGridHostWidget.h"

// The system's font configuration library keeps its caches until exit on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace yl::platform {
namespace {

using Log = std::vector<std::string>;

class TRecordingClient : public TGridPaintClient {
public:
  Log Calls;
  unsigned Dialog = dlgc::kWantArrows | dlgc::kWantChars;
  int KeyToTake = 0;  // KeyDown answers true for this key

  void PaintGrid(TCanvas&, const TGridRect&) override {}
  void ScrollRequest(TGridScrollBarKind, int) override {}
  bool WheelTurned(int, bool) override { return false; }
  bool CellAtPoint(int, int, int&, int&) override { return false; }
  void FocusChanged(bool focused) override { Note("focus " + std::to_string(focused)); }
  void MouseDown(int button, unsigned shift, int x, int y) override {
    Note("down " + std::to_string(button) + " " + std::to_string(shift) + " " + At(x, y));
  }
  void MouseMove(unsigned shift, int x, int y) override { Note("move " + std::to_string(shift) + " " + At(x, y)); }
  void MouseUp(int button, unsigned shift, int x, int y) override {
    Note("up " + std::to_string(button) + " " + std::to_string(shift) + " " + At(x, y));
  }
  bool KeyDown(int key, unsigned shift) override {
    Note("key " + std::to_string(key) + " " + std::to_string(shift));
    return key == KeyToTake;
  }
  void CharInput(char16_t c) override { Note("char " + std::to_string(static_cast<int>(c))); }
  unsigned DialogCode() override { return Dialog; }
  void FocusEntered(bool entered, bool byKeyboard) override {
    Note("entered " + std::to_string(entered) + " " + std::to_string(byKeyboard));
  }
  void MouseEnter() override { Note("enter"); }
  void MouseLeave() override { Note("leave"); }
  void ApplicationActivated(bool active) override { Note("active " + std::to_string(active)); }
  void Note(const std::string& line) { Calls.push_back(line); }

private:
  static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
};

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

// A form with a line edit, the grid's host and another line edit, in that focus order.
class QtGridHostInput : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  QtGridHostInput() {
    before = new QLineEdit(&form);
    before->setGeometry(0, 0, 200, 20);
    host = new TQtGridHostWidget(&form);
    host->setGeometry(0, 30, 200, 100);
    after = new QLineEdit(&form);
    after->setGeometry(0, 140, 200, 20);
    host->SetPaintClient(&client);
    host->OnPopup = [this](const QPoint&) { client.Note("popup"); };
    host->OnClicked = [this] { client.Note("clicked"); };
    form.resize(220, 170);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    host->setFocus(Qt::OtherFocusReason);
    client.Calls.clear();
  }
  ~QtGridHostInput() override { host->SetPaintClient(nullptr); }

  Log Take() { return std::exchange(client.Calls, {}); }

  TRecordingClient client;
  QWidget form;
  QLineEdit* before;
  TQtGridHostWidget* host;
  QLineEdit* after;
};

TEST_F(QtGridHostInput, MouseReachesTheClientWithButtonsShiftBitsPointsAndCrossings) {
  // Moves arrive without a button held.
  QTest::mouseMove(before, QPoint(5, 5));
  QTest::mouseMove(host, QPoint(50, 60));
  EXPECT_EQ(Take(), (Log{"enter", "move 0 50,60"}));

  QTest::mouseClick(host, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
  EXPECT_EQ(Take(), (Log{"down 0 9 10,20", "up 0 1 10,20", "clicked"}));

  // Ctrl and the right button held; the grid makes the cell current before the menu opens.
  QTest::mousePress(host, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
  EXPECT_EQ(Take(), (Log{"down 1 20 30,40", "popup"}));
  QTest::mouseRelease(host, Qt::RightButton, Qt::ControlModifier, QPoint(30, 40));
  EXPECT_EQ(Take(), (Log{"up 1 4 30,40"}));

  QTest::mousePress(host, Qt::LeftButton, Qt::AltModifier, QPoint(50, 60));
  QTest::mouseMove(host, QPoint(55, 61));
  QTest::mouseRelease(host, Qt::LeftButton, Qt::AltModifier, QPoint(55, 61));
  EXPECT_EQ(Take(), (Log{"down 0 10 50,60", "move 8 55,61", "up 0 2 55,61", "clicked"}));

  QTest::mouseMove(after, QPoint(5, 5));
  EXPECT_EQ(Take(), (Log{"leave"}));
}

TEST_F(QtGridHostInput, DoubleClickIsAPressWithTheDoubleClickBit) {
  QTest::mouseDClick(host, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 14));
  QTest::mouseRelease(host, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 14));
  EXPECT_EQ(Take(), (Log{"down 0 73 12,14", "up 0 1 12,14", "clicked"}));
  QTest::mouseDClick(host, Qt::RightButton, Qt::NoModifier, QPoint(12, 14));
  QTest::mouseRelease(host, Qt::RightButton, Qt::NoModifier, QPoint(12, 14));
  EXPECT_EQ(Take(), (Log{"down 1 80 12,14", "popup", "up 1 0 12,14"}));
}

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;
  Log expected;
};

TEST_F(QtGridHostInput, KeysGiveVirtualKeyCodesAndTheirCharacters) {
  const KeyCase cases[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, "a", {"key 65 0", "char 97"}},
      {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", {"key 16 1", "key 65 1", "char 65"}},
      {"digit", Qt::Key_7, Qt::NoModifier, "7", {"key 55 0", "char 55"}},
      {"ctrl arrow", Qt::Key_Left, Qt::ControlModifier, "", {"key 17 4", "key 37 4"}},
      {"page down", Qt::Key_PageDown, Qt::NoModifier, "", {"key 34 0"}},
      {"home", Qt::Key_Home, Qt::NoModifier, "", {"key 36 0"}},
      {"F2", Qt::Key_F2, Qt::NoModifier, "", {"key 113 0"}},
      {"enter without text", Qt::Key_Return, Qt::NoModifier, "", {"key 13 0", "char 13"}},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {"key 13 0", "char 13"}},
      {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", {"key 27 0", "char 27"}},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, "", {"key 8 0", "char 8"}},
      {"delete types nothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", {"key 46 0"}},
      {"alt letter types nothing", Qt::Key_A, Qt::AltModifier, "a", {"key 18 2", "key 65 2"}},
      {"space", Qt::Key_Space, Qt::NoModifier, " ", {"key 32 0", "char 32"}},
      {"character without a key code", Qt::Key_unknown, Qt::NoModifier, "中", {"char 20013"}},
  };
  for (const KeyCase& c : cases) {
    QTest::sendKeyEvent(QTest::Click, host, c.key, QString::fromUtf8(c.text), c.modifiers);
    EXPECT_EQ(Take(), c.expected) << c.name;
  }
}

TEST_F(QtGridHostInput, AKeyTheGridUsesTypesNoCharacter) {
  client.KeyToTake = 'B';
  QTest::keyClick(host, Qt::Key_B);
  EXPECT_EQ(Take(), (Log{"key 66 0"}));
}

TEST_F(QtGridHostInput, TabReachesTheGridOnlyWhenItWantsTabs) {
  client.Dialog |= dlgc::kWantTab;
  QTest::keyClick(host, Qt::Key_Tab);
  QTest::keyClick(host, Qt::Key_Backtab);  // Shift+Tab, whether or not the Shift modifier comes with it
  EXPECT_EQ(Take(), (Log{"key 9 0", "char 9", "key 9 1", "char 9"}));
  EXPECT_TRUE(host->hasFocus());

  client.Dialog &= ~dlgc::kWantTab;
  QTest::keyClick(host, Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(Take(), (Log{"focus 0", "entered 0 1"}));

  // Coming back with Shift+Tab is entering by keyboard.
  QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(host->hasFocus());
  EXPECT_EQ(Take(), (Log{"focus 1", "entered 1 1"}));
}

TEST_F(QtGridHostInput, PostedTabMovesTheFocusOnceQueuedEventsRun) {
  host->PostKeyToParent(vk::kTab, 0);
  EXPECT_TRUE(host->hasFocus());
  QApplication::processEvents();
  EXPECT_TRUE(after->hasFocus());

  host->setFocus(Qt::OtherFocusReason);
  host->PostKeyToParent(vk::kTab, kShiftBit);
  QApplication::processEvents();
  EXPECT_TRUE(before->hasFocus());
}

TEST_F(QtGridHostInput, FocusMovingIntoTheEditorIsNoLeaving) {
  auto editor = host->CreateEditWindow();
  int lost = 0;
  editor->OnFocusLost = [&] { ++lost; };
  editor->SetBounds({10, 10, 100, 28});
  editor->Show();
  editor->SetFocus();
  EXPECT_TRUE(editor->Focused());
  EXPECT_EQ(Take(), (Log{"focus 0"}));

  // Hiding the focused editor gives the focus to the grid, never to the next control.
  editor->Hide();
  EXPECT_TRUE(host->hasFocus());
  EXPECT_EQ(Take(), (Log{"focus 1"}));
  EXPECT_EQ(lost, 0);

  editor->Show();
  editor->SetFocus();
  Take();
  after->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(Take(), (Log{"entered 0 0"}));

  // Straight into the editor from outside is entering the grid.
  editor->SetFocus();
  EXPECT_EQ(Take(), (Log{"entered 1 0"}));

  // An editor going away while focused leaves the focus with the grid too.
  editor.reset();
  EXPECT_TRUE(host->hasFocus());
  EXPECT_EQ(Take(), (Log{"focus 1"}));
}

TEST_F(QtGridHostInput, ApplicationStateReachesTheClient) {
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(Take(), (Log{"active 0", "active 1"}));
}

TEST_F(QtGridHostInput, CursorsComeFromTheCursorTable) {
  host->SetCursor(cursor::kHorzSplit);
  EXPECT_EQ(host->cursor().shape(), Qt::SplitHCursor);
  host->SetCursor(cursor::kVertSplit);
  EXPECT_EQ(host->cursor().shape(), Qt::SplitVCursor);
  host->SetCursor(cursor::kIndicatorSelect);
  EXPECT_EQ(host->cursor().shape(), Qt::BitmapCursor);
  host->SetCursor(cursor::kDefault);
  EXPECT_FALSE(host->testAttribute(Qt::WA_SetCursor));

  host->SetGlobalCursor(cursor::kDrag);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
  host->SetGlobalCursor(cursor::kColumnNoDrag);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
  host->SetGlobalCursor(cursor::kDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtGridHostInput, HintShowsAtTheClientPointOnTheScreenUntilHidden) {
  host->ShowHint(u"全文 text", {10, 20});
  QWidget* hint = host->HintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(static_cast<QLabel*>(hint)->text(), QString::fromUtf8("全文 text"));
  EXPECT_EQ(hint->pos(), host->mapToGlobal(QPoint(10, 20)));
  EXPECT_FALSE(hint->hasFocus());
  host->HideHint();
  EXPECT_FALSE(hint->isVisible());
}

// ---- the in-place editor

class QtGridEditor : public QtGridHostInput {
protected:
  QtGridEditor() : editor(host->CreateEditWindow()), edit(static_cast<TQtGridEditWindow&>(*editor).LineEdit()) {
    editor->OnChange = [this] { client.Note("change " + edit->text().toStdString()); };
    editor->OnKeyDown = [this](int key, unsigned shift) {
      client.Note("edit key " + std::to_string(key) + " " + std::to_string(shift));
      return key == editorTakes;
    };
    editor->OnChar = [this](char16_t c) {
      client.Note("edit char " + std::to_string(static_cast<int>(c)));
      return c == u'x';
    };
    editor->SetBounds({10, 10, 110, 28});
    editor->Show();
    editor->SetFocus();
    Take();
  }
  std::unique_ptr<TGridEditWindow> editor;
  QLineEdit* edit;
  int editorTakes = vk::kReturn;
};

TEST_F(QtGridEditor, TextRoundTripsAndEveryChangeIsReported) {
  const std::u16string text = u"书名 – Ünïcode";
  editor->SetText(text);
  EXPECT_EQ(editor->Text(), text);
  EXPECT_EQ(Take(), (Log{"change " + edit->text().toStdString()}));

  editor->SetText(u"abc");
  editor->SelectAll();
  EXPECT_EQ(edit->selectedText(), "abc");
  editor->CaretToEnd();
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(QtGridEditor, KeysReachTheGridsHooksBeforeTheLineEdit) {
  QTest::keyClicks(edit, "ax");
  EXPECT_EQ(edit->text(), "a");  // the hook kept the x
  EXPECT_EQ(Take(), (Log{"edit key 65 0", "edit char 97", "change a", "edit key 88 0", "edit char 120"}));

  // Enter taken by the key hook: no character follows.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Take(), (Log{"edit key 13 0"}));

  // Keys the line edit ignores stay with it instead of reaching the grid's window a second time.
  editorTakes = 0;
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(Take(), (Log{"edit key 13 0", "edit char 13", "edit key 40 0"}));

  // Tab goes to the hook before it could move the focus.
  editorTakes = vk::kTab;
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(Take(), (Log{"edit key 9 0"}));
  EXPECT_TRUE(edit->hasFocus());
}

TEST_F(QtGridEditor, TakesBoundsAlignmentMarginsColourAndFont) {
  editor->SetAlignment(1);
  EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  editor->SetAlignment(2);
  EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  editor->SetMargins(4, 6);
  EXPECT_EQ(edit->textMargins(), QMargins(4, 0, 6, 0));
  editor->SetColor(0x0000FF);  // red in the low byte
  EXPECT_EQ(edit->grab().toImage().pixelColor(2, 2), QColor(255, 0, 0));
  editor->SetColor(kSystemColorBit | syscolor::kHighlight);  // system colours are the application's
  EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Highlight));
  editor->SetFont({u"Serif", 12, 1, 0x00FF00});
  EXPECT_TRUE(edit->font().bold());
  EXPECT_EQ(edit->font().pointSize(), 12);
  EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 255, 0));
  editor->SetRightToLeft(true);
  EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(edit->geometry(), QRect(10, 10, 100, 18));
  EXPECT_EQ(edit->parentWidget(), host);
}

// ---- flyouts

TEST_F(QtGridHostInput, FlyoutTakesScreenBoundsAShapeAndPaintsThroughACanvas) {
  auto flyout = host->CreateFlyout();
  QWidget* window = static_cast<TQtGridFlyout&>(*flyout).Window();
  flyout->SetBounds({300, 200, 309, 209});
  flyout->SetShape({{5, 0}, {3, 0}, {3, 4}, {0, 4}, {4, 9}, {9, 4}, {6, 4}, {6, 0}});  // an arrow pointing down
  flyout->OnPaint = [](TCanvas& canvas) {
    canvas.SetBrushColor(0x0000FF);
    canvas.FillRect({0, 0, 9, 9});
  };
  flyout->Show();
  EXPECT_TRUE(flyout->Visible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->geometry(), QRect(300, 200, 9, 9));
  EXPECT_TRUE(window->mask().contains(QPoint(4, 6)));
  EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(host->hasFocus());
  EXPECT_EQ(window->grab().toImage().pixelColor(4, 6), QColor(255, 0, 0));

  flyout->SetShape({});
  EXPECT_TRUE(window->mask().isEmpty());
  flyout->Hide();
  EXPECT_FALSE(flyout->Visible());
}

TEST(QtGridHostWindows, OutliveTheirHostWindowHarmlessly) {
  EnsureApplication();
  auto host = std::make_unique<TQtGridHostWidget>(nullptr);
  auto editor = host->CreateEditWindow();
  auto flyout = host->CreateFlyout();
  host.reset();
  editor->SetText(u"gone");
  editor->Show();
  EXPECT_EQ(editor->Text(), u"");
  EXPECT_FALSE(editor->Visible());
  flyout->Show();
  EXPECT_FALSE(flyout->Visible());
}

}  // namespace
}  // namespace yl::platform
