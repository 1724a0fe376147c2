// Form1 as built from its stored layout, its start-up and its two small menu commands.
#include "app/Form1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DownloadCommand.h"
#include "app/HeadlessWindow.h"
#include "app/WindowCommands.h"
#include "core/Text.h"
#include "grid/ColumnClasses.h"
#include "tests/app/support/TempFolder.h"

namespace yl {
namespace {

using platform::TBounds;
using testing::TTempFolder;

// Builds the services the tests hand to THeadlessWindow. The working folder is the temporary
// folder, so the folders made at start-up land there. OpenWebPage never opens anything: it records
// each requested page in `opened` when a vector is given and always reports success. With the
// default null pointer, pages are dropped.
TWindowServices ServicesIn(const TTempFolder& folder, std::vector<std::string>* opened = nullptr) {
  TWindowServices s;
  s.WorkingFolder = folder.Path;
  // The lambda holds the raw pointer, so the vector must outlive every call made through these
  // services. Each test declares its vector before the window for that reason.
  s.OpenWebPage = [opened](const std::string& page) {
    if (opened != nullptr) opened->push_back(page);
    return true;
  };
  return s;
}

// The caption must equal RestCaption() and also begin with kTitleLine. rfind(kTitleLine, 0) only
// tries a match at position 0, so it returns 0 exactly when the caption starts with that text.
TEST(Form1Layout, WindowHasItsStoredLook) {
  TTempFolder folder;
  THeadlessWindow w(ServicesIn(folder));
  platform::THeadlessForm& form = w.Window();
  EXPECT_EQ(form.Caption(), RestCaption());
  EXPECT_EQ(form.Caption().rfind(kTitleLine, 0), 0u);
  EXPECT_EQ(form.ClientWidth(), 679);
  EXPECT_EQ(form.ClientHeight(), 377);
  EXPECT_EQ(form.BorderStyle(), platform::TBorderStyle::bsSingle);
  EXPECT_FALSE(form.MaximizeButton());
  EXPECT_EQ(form.Position(), platform::TFormPosition::poScreenCenter);
  EXPECT_EQ(form.Font(), (platform::TFormFont{"sans-serif", 11}));
}

TEST(Form1Layout, ControlsSitWhereTheLayoutPutsThemInTabOrder) {
  TTempFolder folder;
  THeadlessWindow w(ServicesIn(folder));
  struct Expected {
    const char* name;
    TBounds bounds;
  } expected[] = {
      {"lbl1", {8, 12, 65, 13}},      {"NxGrid1", {9, 32, 662, 337}},  {"Memo1", {688, 8, 144, 321}},
      {"Memo2", {822, 6, 152, 324}},  {"WebBrowser1", {241, 501, 441, 482}}, {"Button1", {136, 5, 110, 25}},
      {"pb1", {8, 344, 665, 25}},     {"cbb1", {72, 8, 57, 0}},
  };
  // Controls() is compared in order, so the order of creation is checked along with each name and
  // bounds.
  const std::vector<platform::TControl*> controls = w.Window().Controls();
  // ASSERT ends the test when the counts differ, so the loop below never indexes past the end of
  // expected.
  ASSERT_EQ(controls.size(), std::size(expected));
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i]->Name(), expected[i].name);
    EXPECT_EQ(controls[i]->Bounds(), expected[i].bounds) << expected[i].name;
  }
  // Tab order differs from creation order: the two memos and the browser come first, and lbl1 is
  // absent, so the label never takes focus.
  std::vector<std::string> tabOrder;
  for (platform::TControl* c : w.Window().TabOrderList()) tabOrder.push_back(c->Name());
  EXPECT_EQ(tabOrder, (std::vector<std::string>{"Memo1", "Memo2", "WebBrowser1", "NxGrid1", "Button1", "pb1", "cbb1"}));

  TForm1& f = w.Form1();
  EXPECT_EQ(f.lbl1->Caption(), "检索页数:");
  EXPECT_FALSE(f.lbl1->AutoSize());
  EXPECT_EQ(f.Button1->Caption(), "开始检索");
  EXPECT_TRUE(f.Button1->Enabled());
  EXPECT_FALSE(f.pb1->Visible()) << "the progress bar starts hidden";
  // cbb1 offers the texts 1 to 10 and starts at the first. The search tests set its text to choose
  // how many pages a search fetches.
  EXPECT_EQ(f.cbb1->Text(), "1");
  EXPECT_EQ(f.cbb1->Items(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(f.Memo1->ScrollBars(), platform::TScrollStyle::ssBoth);
  EXPECT_EQ(f.Memo2->ScrollBars(), platform::TScrollStyle::ssBoth);
  // The popup menu belongs to the grid's host, not to NxGrid1 itself.
  EXPECT_EQ(f.NxGrid1Host->PopupMenu(), f.pm1);
}

// Width equal to DefaultWidth means the stored width is also each column's default.
// PositionItem(i) equal to Item(i) means no column starts moved, and only column 0 is a check-box
// column.
TEST(Form1Layout, GridHasItsSevenColumns) {
  TTempFolder folder;
  THeadlessWindow w(ServicesIn(folder));
  struct Expected {
    const char16_t* caption;
    int width;
    TAlignment alignment;
    TAlignment headerAlignment;
    TSortType sortType;
  } expected[] = {
      {u"选择", 27, taLeftJustify, taLeftJustify, stBoolean},
      {u"序号", 29, taLeftJustify, taLeftJustify, stCustom},
      {u"类别", 105, taCenter, taCenter, stAlphabetic},
      {u"                                      小说书名", 269, taCenter, taLeftJustify, stAlphabetic},
      {u"     字数", 53, taLeftJustify, taLeftJustify, stCustom},
      {u"         作者", 80, taCenter, taLeftJustify, stAlphabetic},
      {u"     更新时间", 80, taCenter, taLeftJustify, stAlphabetic},
  };
  TNxColumns& columns = w.Form1().NxGrid1->Columns();
  ASSERT_EQ(columns.Count(), 7);
  for (int i = 0; i < columns.Count(); ++i) {
    TNxCustomColumn* c = columns.Item(i);
    EXPECT_EQ(c->Header().Caption(), expected[i].caption) << i;
    EXPECT_EQ(c->Width(), expected[i].width) << i;
    EXPECT_EQ(c->DefaultWidth(), expected[i].width) << i;
    EXPECT_EQ(c->Alignment(), expected[i].alignment) << i;
    EXPECT_EQ(c->Header().Alignment(), expected[i].headerAlignment) << i;
    EXPECT_EQ(c->SortType(), expected[i].sortType) << i;
    EXPECT_EQ(columns.PositionItem(i), c) << "column index equals position";
    EXPECT_EQ(dynamic_cast<TNxCheckBoxColumn*>(c) != nullptr, i == 0);
  }
  // The captions keep their leading spaces exactly as stored. Column 3 has 38 UTF-16 spaces before
  // its text, so find returns 38.
  EXPECT_EQ(columns.Item(3)->Header().Caption().find(u"小说书名"), 38u);
}

// Nine rows get the same text in columns 1 to 6, and column 0 is left alone. In columns 1 and 4,
// texts that are whole numbers come first, in value order: "2", "007" (7), " 9 " (9), "10", "100",
// then the 20-digit one. So spaces and leading zeros are ignored, and a value larger than any
// 64-bit integer still sorts last among the numbers. "", "1.5" and "abc" follow in text order, and
// descending is the exact reverse.
TEST(Form1Layout, RowNumbersAndWordCountsSortAsNumbersAndTheOtherColumnsAsText) {
  TTempFolder folder;
  THeadlessWindow w(ServicesIn(folder));
  TNxGrid& grid = *w.Form1().NxGrid1;
  // Cells cut from a remote page: mostly whole numbers, but a page may carry anything.
  const std::vector<std::u16string> texts = {u"10", u"2", u"abc", u"100", u" 9 ", u"", u"007", u"1.5", u"99999999999999999999"};
  for (const std::u16string& text : texts) {
    const int row = grid.AppendRows(1);
    for (int column = 1; column < 7; ++column) grid.CellAt(column, row)->SetText(text);
  }
  auto columnTexts = [&](int column) {
    std::vector<std::u16string> out;
    for (int row = 0; row < grid.RowTotal(); ++row) out.push_back(grid.CellText(column, row));
    return out;
  };
  const std::vector<std::u16string> byValue = {u"2", u"007", u" 9 ", u"10", u"100", u"99999999999999999999", u"", u"1.5", u"abc"};
  // Every column of a row holds the same text and a sort moves whole rows, so reading the sorted
  // column alone shows the row order.
  for (int column : {1, 4}) {
    grid.SortByColumn(column, true);
    EXPECT_EQ(columnTexts(column), byValue) << column;
    grid.SortByColumn(column, false);
    EXPECT_EQ(columnTexts(column), std::vector<std::u16string>(byValue.rbegin(), byValue.rend())) << column;
  }
  // Column 5 sorts as plain text by code unit: the empty text first, then " 9 " because of its
  // leading space, then the digit texts character by character, so "2" follows "100".
  grid.SortByColumn(5, true);
  EXPECT_EQ(columnTexts(5), (std::vector<std::u16string>{u"", u" 9 ", u"007", u"1.5", u"10", u"100", u"2", u"99999999999999999999", u"abc"}));
}

TEST(Form1Layout, BothHttpClientsCarryTheRequestSettingsAndOnlyIdHTTP1ReportsWork) {
  TTempFolder folder;
  THeadlessWindow w(ServicesIn(folder));
  for (TIdHTTP* client : {w.Form1().idhtp1.get(), w.Form1().IdHTTP1.get()}) {
    EXPECT_EQ(client->Request().Accept(), "text/html, */*");
    EXPECT_EQ(client->Request().UserAgent(), "Mozilla/3.0 (compatible; Yarrowleaf)");
    EXPECT_EQ(client->Request().ContentType(), "text/html");
    EXPECT_EQ(client->Request().ContentLength(), -1);
    EXPECT_EQ(client->Request().ContentRangeStart(), 0u);
    EXPECT_EQ(client->Request().ContentRangeEnd(), 0u);
    EXPECT_FALSE(client->Request().BasicAuthentication());
    // HTTPOptions must hold hoForceEncodeParams and no other option.
    EXPECT_EQ(client->HTTPOptions(), HTTPOption(hoForceEncodeParams));
    EXPECT_TRUE(client->AllowCookies());
    EXPECT_EQ(client->MaxLineAction(), maException);
    // The application's limits: no byte for 60 s, or a connect of 30 s, fails the request.
    EXPECT_EQ(client->ReadTimeout(), 60000);
    EXPECT_EQ(client->ConnectTimeout(), 30000);
    EXPECT_EQ(client->ProxyParams().ProxyPort(), 0);
    EXPECT_EQ(client->ProxyParams().ProxyServer(), "");
    EXPECT_FALSE(client->ProxyParams().BasicAuthentication());
  }
  // Each handler tests false when unset. The first check needs all three unset on idhtp1, the
  // second all three set on IdHTTP1.
  EXPECT_FALSE(w.Form1().idhtp1->OnWork || w.Form1().idhtp1->OnWorkBegin || w.Form1().idhtp1->OnWorkEnd);
  EXPECT_TRUE(w.Form1().IdHTTP1->OnWork && w.Form1().IdHTTP1->OnWorkBegin && w.Form1().IdHTTP1->OnWorkEnd);
  EXPECT_TRUE(w.Form1().IdAntiFreeze1->OnlyWhenIdle());
}

// The first entry is a submenu of three formats, and the other two are plain entries. Captions are
// compared exactly, so the two spaces in the first format caption belong to the layout.
TEST(Form1Layout, PopupMenuOffersTheDownloadsAboutAndExit) {
  TTempFolder folder;
  THeadlessWindow w(ServicesIn(folder));
  platform::TPopupMenu* pm1 = w.Form1().pm1;
  ASSERT_EQ(pm1->Count(), 3);
  EXPECT_EQ(pm1->Item(0)->Caption(), "下载小说");
  ASSERT_EQ(pm1->Item(0)->Count(), 3);
  EXPECT_EQ(pm1->Item(0)->Item(0)->Caption(), "TXT  格式");
  EXPECT_EQ(pm1->Item(0)->Item(1)->Caption(), "CHM格式");
  EXPECT_EQ(pm1->Item(0)->Item(2)->Caption(), "EPUB格式");
  EXPECT_EQ(pm1->Item(1)->Caption(), "关于作者");
  EXPECT_EQ(pm1->Item(2)->Caption(), "退出程序");
}

// Chm exists with one file before the window is built, so start-up must accept a folder that is
// already there. Afterwards all three folders exist and Chm still holds only its file.
TEST(FormCreate, MakesTheThreeFoldersAndLeavesExistingOnesAlone) {
  TTempFolder folder;
  std::filesystem::create_directory(folder / "Chm");
  std::ofstream(folder / "Chm/keep.chm") << "kept";
  THeadlessWindow w(ServicesIn(folder));
  for (const char* name : {"Txt", "Chm", "Epub"}) EXPECT_TRUE(std::filesystem::is_directory(folder / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(folder / "Chm/keep.chm"));
  // Counting entries up to the default end iterator gives 1 only if start-up added nothing to Chm.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "Chm"), {}), 1);
}

// A plain file named Epub blocks that folder. Construction must still finish without a dialog and
// still make the other folders, Txt among them.
TEST(FormCreate, AFolderThatCannotBeMadeIsNotReported) {
  TTempFolder folder;
  std::ofstream(folder / "Epub") << "a file where the folder should be";
  THeadlessWindow w(ServicesIn(folder));
  EXPECT_TRUE(w.Dialogs().Shown.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Txt"));
}

// The OnShow hook records how many pages had been opened when the box appeared. It starts at 99,
// so a box that never calls the hook fails the check against 0.
TEST(MenuCommands, AboutShowsTheContactLinesThenOpensThePage) {
  TTempFolder folder;
  std::vector<std::string> opened;
  THeadlessWindow w(ServicesIn(folder, &opened));
  size_t openedWhenShown = 99;
  w.Dialogs().OnShow = [&](const platform::TShownMessage&) { openedWhenShown = opened.size(); };
  w.Window().Show();
  w.Form1().N1->Click();
  ASSERT_EQ(w.Dialogs().Shown.size(), 1u);
  // The whole shown message is compared: text, caption, no icon, no owner and the false flag.
  EXPECT_EQ(w.Dialogs().Shown[0], (platform::TShownMessage{kAuthorContactLines, "关于作者", platform::TMessageIcon::miNone,
                                                           platform::TMessageOwner::moNone, false}));
  EXPECT_EQ(openedWhenShown, 0u) << "the page opens only after the box is closed";
  EXPECT_EQ(opened, (std::vector<std::string>{kAuthorWebPage}));
  EXPECT_TRUE(w.Window().Showing());
}

// OpenWebPage is swapped through Services() after construction, and the test relies on N2 using
// the callback held there when it runs.
TEST(MenuCommands, ExitOpensThePageFirstThenClosesTheWindow) {
  TTempFolder folder;
  std::vector<std::string> opened;
  THeadlessWindow w(ServicesIn(folder, &opened));
  w.Window().Show();
  bool showingWhenOpened = false;
  w.Form1().Services().OpenWebPage = [&](const std::string& page) {
    opened.push_back(page);
    showingWhenOpened = w.Window().Showing();
    return false;  // a failed open is not reported and the window still closes
  };
  w.Form1().N2->Click();
  EXPECT_EQ(opened, (std::vector<std::string>{kAuthorWebPage}));
  // The page was opened while the window was still showing, so the window closes only after the
  // page request.
  EXPECT_TRUE(showingWhenOpened);
  EXPECT_FALSE(w.Window().Showing());
  EXPECT_TRUE(w.Dialogs().Shown.empty());
}

// Covers the layout text format: nested "object NAME: CLASS" blocks closed by end, and KEY = VALUE
// lines. A doubled quote inside quoted text reads as one quote, and both [..] sets and ( .. )
// lists fill Items. A dotted key such as Header.Caption is found by its full text, and Find gives
// nullptr for an absent key.
TEST(LayoutReader, ReadsObjectsPropertiesAndValueKinds) {
  const TLayoutObject top = ReadLayout(
      "object A: TA\n"
      "  N = -11\n"
      "  S = 'it''s 中文'\n"
      "  E = bsSingle\n"
      "  B = [x, y]\n"
      "  L = (\n"
      "    '1'\n"
      "    '2')\n"
      "  object B: TB\n"
      "    Header.Caption = ''\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(top.Name, "A");
  EXPECT_EQ(top.Class, "TA");
  EXPECT_EQ(top.Find("N")->Kind, TLayoutValue::lvInteger);
  EXPECT_EQ(top.Find("S")->Text, "it's 中文");
  EXPECT_EQ(top.Find("E")->Kind, TLayoutValue::lvIdentifier);
  EXPECT_EQ(top.Find("B")->Items, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(top.Find("L")->Items, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(top.Children.size(), 1u);
  EXPECT_EQ(top.Children[0].Find("Header.Caption")->Text, "");
  EXPECT_EQ(top.Find("Missing"), nullptr);
}

TEST(LayoutReader, MalformedTextIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Layout line 1: no object"},
      {"object A\nend\n", "Layout line 1: ':' expected"},
      {"object A: TA\n  Caption = 'open\nend\n", "Layout line 2: unterminated text"},
      {"object A: TA\n  Caption\nend\n", "Layout line 2: 'KEY = VALUE' expected"},
      {"object A: TA\n", "Layout line 2: 'end' of A missing"},
      {"object A: TA\nend\nend\n", "Layout line 3: text after the last end"},
      {"object A: TA\n  L = (\n  '1'\n", "Layout line 4: ')' expected"},
  };
  for (const Case& c : cases) {
    try {
      ReadLayout(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ELayoutError& e) {
      EXPECT_EQ(e.Message, c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace yl
