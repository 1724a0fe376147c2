// The window layer's contracts the commands rely on: the top-level error report, the dispatch
// wrapper, and the headless controls' list and pop-up menu behaviour.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Exception.h"
#include "platform/ui/api/HeadlessForm.h"

namespace yl::platform {
namespace {

// A dot is added only when the last byte sorts after "." in byte order. "!", ")", "-" and "," sort
// before it, and "." itself is already there. The last byte of a UTF-8 Chinese character is above
// 0x2E, so a dot follows. An empty message stays empty.
TEST(ErrorReportText, AppendsADotOnlyAfterCharactersThatSortAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
      {"HTTP/1.1 404 Not Found", "HTTP/1.1 404 Not Found."},
      {"Connection refused.", "Connection refused."},
      {"Socket Error # 10061", "Socket Error # 10061."},  // a digit sorts after "."
      {"done!", "done!"},
      {"(see above)", "(see above)"},
      {"a-", "a-"},
      {"a,", "a,"},
      {"中文", "中文."},  // the last byte of a multi-byte character sorts after "."
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}

// Dispatch catches the library's own exceptions and standard ones alike. Each becomes an error box
// owned by the application, with the title as caption, and is counted in ReportedFailures. A
// callback that returns normally shows nothing.
TEST(Dispatch, ShowsEveryEscapingFailureAsAnErrorBoxOwnedByTheApplication) {
  TRecordingDialogs dialogs;
  THeadlessApplication app(dialogs);
  app.SetTitle("");
  app.Dispatch([] { throw EConvertError("'x' is not a valid integer value"); });
  app.Dispatch([] { throw std::out_of_range("index"); });
  app.Dispatch([] {});
  ASSERT_EQ(dialogs.Shown.size(), 2u);
  EXPECT_EQ(dialogs.Shown[0], (TShownMessage{"'x' is not a valid integer value.", "", TMessageIcon::miError,
                                             TMessageOwner::moApplication, false}));
  EXPECT_EQ(dialogs.Shown[1].Text, "index.");
  EXPECT_EQ(app.ReportedFailures, 2);
}

// A throwing click handler is reported once, and later clicks still run it.
TEST(Dispatch, AFailingClickHandlerLeavesTheFormWorking) {
  TRecordingDialogs dialogs;
  THeadlessApplication app(dialogs);
  THeadlessForm form(&app);
  TButtonControl* button = form.AddButton("Button1", {});
  int clicks = 0;
  button->OnClick = [&](TControl*) {
    if (++clicks == 1) throw Exception("first click fails");
  };
  button->Click();
  button->Click();
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  button->SetEnabled(false);
  // A disabled button ignores Click, so the counter stays at 2.
  button->Click();
  EXPECT_EQ(clicks, 2) << "a disabled button takes no click";
}

TEST(HeadlessMemo, MissingLinesReadEmptyAndTextEndsEveryLine) {
  THeadlessForm form;
  TMemoControl* memo = form.AddMemo("Memo1", {});
  memo->AddLine("7945584");
  memo->AddLine("1534437");
  // Lines are indexed from 0.
  EXPECT_EQ(memo->Line(1), "1534437");
  EXPECT_EQ(memo->Line(2), "");
  EXPECT_EQ(memo->Line(-1), "");
  // Text ends every line with CRLF, the last one included.
  EXPECT_EQ(memo->Text(), "7945584\r\n1534437\r\n");
  memo->Clear();
  EXPECT_EQ(memo->LineCount(), 0);
}

// Find searches submenus as well as top-level entries, and returns null for an unknown name.
TEST(PopupMenu, FindsEntriesInSubmenus) {
  THeadlessForm form;
  TPopupMenu* menu = form.AddPopupMenu("pm1");
  TMenuItem* c1 = menu->AddItem("C1", "下载小说");
  c1->AddItem("XT1", "TXT  格式");
  menu->AddItem("N1", "关于作者");
  ASSERT_NE(menu->Find("XT1"), nullptr);
  EXPECT_EQ(menu->Find("XT1")->Caption(), "TXT  格式");
  EXPECT_EQ(menu->Find("N1"), menu->Item(1));
  EXPECT_EQ(menu->Find("N9"), nullptr);
}

}  // namespace
}  // namespace yl::platform
