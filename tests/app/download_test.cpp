// The book download: address, file name, folder, size judgement, failures and progress.
#include "app/DownloadCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessWindow.h"
#include "core/Text.h"
#include "platform/ui/api/MessagePump.h"
#include "tests/app/support/BookServer.h"
#include "tests/app/support/TempFolder.h"

namespace yl {
namespace {

namespace fs = std::filesystem;
using platform::TMessageIcon;
using platform::TMessageOwner;
using platform::TShownMessage;
using testing::TBookServer;
using testing::TScriptedReply;
using testing::TTempFolder;

// Grid columns of the title and author cells.
constexpr int kTitleColumn = 3;
constexpr int kAuthorColumn = 5;

// A 200 answer whose body is `size` bytes of 'x'; the size cases below depend only on the length.
TScriptedReply Sized(size_t size) { return TScriptedReply{200, std::string(size, 'x')}; }

class Download : public ::testing::Test {
protected:
  // Members are built in declaration order before this body runs, so server.Host() and folder.Path
  // are ready here.
  Download() {
    TWindowServices s;
    s.DownloadHost = server.Host();
    s.WorkingFolder = folder.Path;
    window = std::make_unique<THeadlessWindow>(s);
  }

  TForm1& Form() { return window->Form1(); }
  std::vector<TShownMessage>& Shown() { return window->Dialogs().Shown; }

  // A grid row with its book ID in Memo1, as a search leaves them.
  int AddBook(const std::string& title, const std::string& id, const std::string& author = "某人") {
    TNxGrid& grid = *Form().NxGrid1;
    const int row = grid.AppendRows(1);
    grid.CellAt(0, row)->SetBoolean(false);
    grid.CellAt(kTitleColumn, row)->SetText(NarrowToWide(title));
    grid.CellAt(kAuthorColumn, row)->SetText(NarrowToWide(author));
    Form().Memo1->AddLine(id);
    return row;
  }
  void Choose(int column, int row) { Form().NxGrid1->SelectCell(column, row); }
  void Click(platform::TMenuItem* item) { item->Click(); }

  // Every file under the working folder, relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder.Path)) {
      if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder.Path).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  TBookServer server;
  TTempFolder folder;
  std::unique_ptr<THeadlessWindow> window;
};

// The cases put the limit at 15,000 bytes: 14,999 is deleted with a warning, while 15,000 and
// 15,001 stay. Exactly 15,000 stays with an empty expected message list, and 15,001 shows the
// information message.
TEST_F(Download, EachFormLandsInItsFolderAndIsJudgedBySize) {
  struct Case {
    const char* kind;
    const char* path;
    const char* file;
    size_t size;
    bool stays;
    std::vector<TShownMessage> messages;
  } cases[] = {
      {"TXT", "/pda/11.txt", "Txt/书.txt", 15001, true,
       {{"【书.txt】 下载完成！", "提示", TMessageIcon::miInformation, TMessageOwner::moNone, false}}},
      {"CHM", "/chm/11.chm", "Chm/书.chm", 14999, false,
       {{"【书.chm】 文件错误，下载失败！", "文件错误", TMessageIcon::miWarning, TMessageOwner::moNone, false}}},
      {"EPUB", "/epub/11.epub", "Epub/书.epub", 15000, true, {}},
      {"TXT", "/pda/11.txt", "Txt/书.txt", 14999, false,
       {{"【书.txt】 文件错误，下载失败！", "文件错误", TMessageIcon::miWarning, TMessageOwner::moNone, false}}},
      {"CHM", "/chm/11.chm", "Chm/书.chm", 15000, true, {}},
      {"EPUB", "/epub/11.epub", "Epub/书.epub", 15001, true,
       {{"【书.epub】 下载完成！", "提示", TMessageIcon::miInformation, TMessageOwner::moNone, false}}},
  };
  Choose(kTitleColumn, AddBook("书", "11"));
  for (const Case& c : cases) {
    Shown().clear();
    server.Reply(c.path, Sized(c.size));
    // Counting requests before the call proves that each download makes exactly one request, to
    // the form's path.
    const size_t before = server.Targets().size();
    // Calls the routine with the kind word directly, rather than through a menu item.
    MenuDownload(Form().Parts(), Form().Services(), c.kind);
    ASSERT_EQ(server.Targets().size(), before + 1);
    EXPECT_EQ(server.Targets().back(), c.path);
    EXPECT_EQ(Shown(), c.messages) << c.kind << " " << c.size;
    EXPECT_EQ(fs::exists(folder / c.file), c.stays) << c.kind << " " << c.size;
    if (c.stays) EXPECT_EQ(fs::file_size(folder / c.file), c.size);
    // After every case, success or failure, the progress bar is hidden and the caption is back to
    // its resting text.
    EXPECT_FALSE(Form().pb1->Visible());
    EXPECT_EQ(window->Window().Caption(), RestCaption());
    // Removed so that a later case of the same kind starts without the file.
    fs::remove(folder / c.file);
  }
}

TEST_F(Download, MenuEntriesSaveUnderTheTitleWhicheverCellWasClickedAndReplaceAnEarlierFile) {
  AddBook("甲书", "100", "张三");
  const int row = AddBook("乙书", "200", "张三");
  server.Reply("/pda/200.txt", Sized(20000));
  server.Reply("/epub/200.epub", Sized(16000));

  // The author cell is selected, yet the file is named after the title cell.
  Choose(kAuthorColumn, row);
  Click(Form().XT1);
  EXPECT_TRUE(fs::exists(folder / "Txt/乙书.txt"));

  std::ofstream(folder / "Epub/乙书.epub") << "old";
  // The check-box cell works the same way; the earlier 3-byte file is replaced by the 16,000-byte
  // body.
  Choose(0, row);  // the check-box cell
  Click(Form().EPUB1);
  EXPECT_EQ(fs::file_size(folder / "Epub/乙书.epub"), 16000u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Epub/乙书.epub", "Txt/乙书.txt"}));
  EXPECT_EQ(window->Application().ReportedFailures, 0);
}

TEST_F(Download, FetchFailuresShowOnlyTheNetworkMessage) {
  // The redirect target is scripted but never requested, so a 302 is treated as a failure, not
  // followed. "missing" has no reply scripted at all.
  server.Reply("/chm/moved.chm", TScriptedReply{302, "", "/chm/other.chm"});
  server.Reply("/chm/other.chm", Sized(20000));
  // The network message differs from the other messages: no caption or icon, application owner,
  // and a final flag of true.
  const TShownMessage network{"网络出错!", "", TMessageIcon::miNone, TMessageOwner::moApplication, true};
  for (const char* id : {"missing", "moved"}) {
    Shown().clear();
    Choose(kTitleColumn, AddBook(id, id));
    Click(Form().CHM1);
    EXPECT_EQ(Shown(), (std::vector<TShownMessage>{network})) << id;
    EXPECT_FALSE(Form().pb1->Visible()) << "the bar goes with the failed fetch";
  }
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/chm/missing.chm", "/chm/moved.chm"}));
  EXPECT_TRUE(Files().empty());
}

TEST_F(Download, WithoutASelectedRowTheUserIsAskedToChooseABookAndNothingIsFetched) {
  AddBook("书", "11");
  // AddBook does not select, so no row is current.
  ASSERT_EQ(Form().NxGrid1->CurrentRow(), -1);
  Click(Form().XT1);
  EXPECT_EQ(Shown(), (std::vector<TShownMessage>{{"请先选择一本小说", "提示", TMessageIcon::miInformation,
                                                  TMessageOwner::moNone, false}}));
  EXPECT_TRUE(server.Targets().empty());
  EXPECT_FALSE(Form().pb1->Visible());
  EXPECT_EQ(window->Application().ReportedFailures, 0);
}

TEST_F(Download, ARowBeyondTheIdListAsksForAnEmptyId) {
  Choose(kTitleColumn, AddBook("书", "11"));
  // With Memo1 emptied, the row has no ID line; the request still goes out with an empty ID, and
  // it ends in the network message.
  Form().Memo1->Clear();
  Click(Form().XT1);
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/pda/.txt"}));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Text, "网络出错!");
}

TEST_F(Download, AnEmptyBodyRaisesNoWorkAndIsDeletedAsAFailedFile) {
  server.Reply("/pda/11.txt", TScriptedReply{200, ""});
  Choose(kTitleColumn, AddBook("书", "11"));
  // Clearing the history first shows that an empty body changes no caption, because it brings no
  // progress events.
  window->Window().CaptionHistory.clear();
  Click(Form().XT1);
  EXPECT_TRUE(window->Window().CaptionHistory.empty());
  EXPECT_EQ(Shown(), (std::vector<TShownMessage>{{"【书.txt】 文件错误，下载失败！", "文件错误", TMessageIcon::miWarning,
                                                  TMessageOwner::moNone, false}}));
  EXPECT_TRUE(Files().empty());
}

TEST_F(Download, NamesFromTheGridNeverReachOutsideTheFormsFolder) {
  // Parent steps, separators of both kinds, the dot names, an empty name and an embedded NUL are
  // all tried.
  const std::string names[] = {"../escape", "../../escape", "a/b", "a\\b", "..", ".", "", std::string("x\0y", 3)};
  // Every request gets a good-sized book, so only the name can make the save fail.
  server.OnRequest = [](const std::string&, const std::string&) { return Sized(20000); };
  for (const std::string& name : names) {
    Shown().clear();
    Choose(kTitleColumn, AddBook(name, "11"));
    Click(Form().XT1);
    ASSERT_EQ(Shown().size(), 1u) << name;
    EXPECT_EQ(Shown()[0].Icon, TMessageIcon::miError) << name;
    // The error names the file as the kind word, a backslash and the name, whichever folder the
    // form uses.
    EXPECT_EQ(Shown()[0].Text.rfind("Cannot create file \"TXT\\", 0), 0u) << Shown()[0].Text;
    EXPECT_FALSE(Form().pb1->Visible()) << "the save fails after the bar is hidden";
  }
  EXPECT_TRUE(Files().empty());
  // Also checks that nothing was written beside the temporary folder.
  EXPECT_FALSE(fs::exists(fs::path(folder.Path).parent_path() / "escape.txt"));
}

TEST_F(Download, AnEarlierFileStaysUntilANewBookIsGoodEnoughToReplaceIt) {
  const std::string earlier(57000, 'g');
  Choose(kTitleColumn, AddBook("书", "11"));
  TScriptedReply notFound;
  notFound.Status = 404;
  struct Case {
    const char* name;
    TScriptedReply reply;
    const char* message;
    bool replaced;
  } cases[] = {
      {"an error page", Sized(300), "【书.txt】 文件错误，下载失败！", false},
      {"one byte short", Sized(14999), "【书.txt】 文件错误，下载失败！", false},
      {"an empty body", Sized(0), "【书.txt】 文件错误，下载失败！", false},
      {"not found", notFound, "网络出错!", false},
      {"a good book", Sized(20000), "【书.txt】 下载完成！", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier file is rewritten for each case, so every case starts from the same 57,000
    // bytes.
    std::ofstream(folder / "Txt/书.txt", std::ios::binary | std::ios::trunc) << earlier;
    server.Reply("/pda/11.txt", c.reply);
    Shown().clear();
    Click(Form().XT1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].Text, c.message);
    std::ifstream in(folder / "Txt/书.txt", std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept == c.reply.Body, c.replaced);
    EXPECT_EQ(kept == earlier, !c.replaced);
    // Whatever the outcome, the book's own file is the only file left.
    EXPECT_EQ(Files(), std::vector<std::string>{"Txt/书.txt"}) << "no draft is left behind";
  }
}

TEST_F(Download, ABookThatCannotTakeItsPlaceIsReportedAndLeavesNoDraft) {
  // A non-empty folder sits at the book's path, so the finished download cannot take that path.
  fs::create_directories(folder / "Txt/书.txt/inside");  // a folder holds the book's name
  server.Reply("/pda/11.txt", Sized(20000));
  Choose(kTitleColumn, AddBook("书", "11"));
  Click(Form().XT1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].Icon, TMessageIcon::miError);
  // The error message names the full path of the blocked file.
  EXPECT_EQ(Shown()[0].Text, "Cannot create file \"" + (folder / "Txt/书.txt") + "\"");
  EXPECT_TRUE(Files().empty());
  // The blocking folder and its contents are left as they were.
  EXPECT_TRUE(fs::is_directory(folder / "Txt/书.txt/inside"));
}

TEST_F(Download, AfterSortingTheRowStillDownloadsItsOwnBook) {
  // As a search leaves them: three rows whose IDs are paired with their rows.
  TWindowParts& parts = Form().Parts();
  const char* books[][2] = {{"丙", "3"}, {"甲", "1"}, {"乙", "2"}};
  for (const auto& b : books) {
    const int row = AddBook(b[0], b[1]);
    // IdLineOfRow maps a row's identity to its Memo1 line (here, its position when added), so the
    // mapping survives sorting.
    parts.IdLineOfRow[parts.NxGrid1->RowIdentity(row)] = row;
  }
  server.OnRequest = [](const std::string&, const std::string&) { return Sized(20000); };
  Form().NxGrid1->SortByColumn(kTitleColumn, false);
  // Proves that the sort really moved the first-added row away from the top.
  ASSERT_NE(WideToNarrow(Form().NxGrid1->CellText(kTitleColumn, 0)), "丙");
  for (int row = 0; row < 3; ++row) {
    Choose(kTitleColumn, row);
    Click(Form().XT1);
  }
  std::map<std::string, std::string> idOfTitle = {{"丙", "3"}, {"甲", "1"}, {"乙", "2"}};
  const std::vector<std::string> targets = server.Targets();
  ASSERT_EQ(targets.size(), 3u);
  for (int row = 0; row < 3; ++row) {
    const std::string title = WideToNarrow(Form().NxGrid1->CellText(kTitleColumn, row));
    EXPECT_EQ(targets[static_cast<size_t>(row)], "/pda/" + idOfTitle[title] + ".txt") << title;
  }
  // Sorting reorders only the grid; the ID lines keep their order.
  EXPECT_EQ(Form().Memo1->Line(0), "3") << "Memo1 keeps the search's order";
}

TEST_F(Download, ASecondDownloadWhileOneWaitsIsRefusedAndTheFirstCompletes) {
  TScriptedReply slow = Sized(20000);
  // The body arrives in 4,000-byte pieces with 150 ms pauses, so the first download is still
  // waiting when the pump runs the posted message.
  slow.ChunkSize = 4000;
  slow.PauseMs = 150;
  server.Reply("/pda/1.txt", slow);
  server.Reply("/chm/2.chm", Sized(20000));
  const int first = AddBook("慢书", "1");
  const int second = AddBook("快书", "2");
  Choose(kTitleColumn, first);

  platform::TScriptedMessagePump pump;
  // SetMessagePump returns the pump it replaces, so the test can put it back.
  platform::IMessagePump* previous = platform::SetMessagePump(&pump);
  // A user's second choice from the pop-up menu, let through by the anti-freeze while the first waits.
  pump.Post([&] {
    Choose(kTitleColumn, second);
    Click(Form().CHM1);
  });
  Click(Form().XT1);
  platform::SetMessagePump(previous);

  EXPECT_EQ(pump.MessagesRun, 1);
  // The refused choice makes no request at all.
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/pda/1.txt"}));
  EXPECT_EQ(Shown(), (std::vector<TShownMessage>{
                         {kDownloadBusyText, "提示", TMessageIcon::miInformation, TMessageOwner::moNone, false},
                         {"【慢书.txt】 下载完成！", "提示", TMessageIcon::miInformation, TMessageOwner::moNone, false}}));
  EXPECT_EQ(Files(), (std::vector<std::string>{"Txt/慢书.txt"}));
  // The busy flag is clear once the first download finishes; the second attempt below then
  // succeeds.
  EXPECT_FALSE(Form().Parts().Downloading);

  // Once the first is done the client is free again.
  Shown().clear();
  Choose(kTitleColumn, second);
  Click(Form().CHM1);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(fs::exists(folder / "Chm/快书.chm"));
}

TEST_F(Download, ProgressFollowsTheWorkEvents) {
  TWindowParts& parts = Form().Parts();
  // The announced size becomes the bar's maximum.
  IdHTTP1WorkBegin(parts, 400);
  EXPECT_EQ(Form().pb1->Max(), 400);
  EXPECT_EQ(Form().pb1->Min(), 0);
  EXPECT_EQ(Form().pb1->Position(), 0);
  // Each caption shows position/max as a rounded percentage: 250/400 is 62.5, which rounds to 62.
  const std::pair<int, const char*> steps[] = {{100, "%25"}, {250, "%62"}, {400, "%100"}};
  for (const auto& [count, tail] : steps) {
    IdHTTP1Work(parts, count);
    EXPECT_EQ(Form().pb1->Position(), count);
    EXPECT_EQ(window->Window().Caption(), RestCaption() + "   下载进度: " + tail);
  }
  IdHTTP1WorkEnd(parts);
  EXPECT_EQ(window->Window().Caption(), RestCaption());
}

TEST(ProgressPercent, RoundsHalvesToTheEvenNeighbour) {
  // 12.5 rounds down to the even 12, while 13.5 rounds up to the even 14.
  EXPECT_EQ(ProgressPercent(125, 1000), 12);  // 12.5
  EXPECT_EQ(ProgressPercent(135, 1000), 14);  // 13.5
  EXPECT_EQ(ProgressPercent(1, 3), 33);
  EXPECT_EQ(ProgressPercent(2, 3), 67);
  EXPECT_EQ(ProgressPercent(0, 7), 0);
}

TEST_F(Download, ABodyOfUnknownLengthCountsBytesInsteadOfDividingByZero) {
  TWindowParts& parts = Form().Parts();
  // With no announced length the maximum stays 0, and the caption shows a byte count instead of a
  // percentage.
  IdHTTP1WorkBegin(parts, 0);
  IdHTTP1Work(parts, 5000);
  EXPECT_EQ(Form().pb1->Max(), 0);
  EXPECT_EQ(window->Window().Caption(), RestCaption() + "   已下载: 5000 字节");

  // The same through the client: a body that ends when the connection closes.
  TScriptedReply untilClose = Sized(16000);
  // The body carries no length and ends when the server closes the connection.
  untilClose.UntilClose = true;
  server.Reply("/pda/7.txt", untilClose);
  Choose(kTitleColumn, AddBook("书", "7"));
  window->Window().CaptionHistory.clear();
  Click(Form().XT1);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(fs::exists(folder / "Txt/书.txt"));
  ASSERT_FALSE(window->Window().CaptionHistory.empty());
  // The last caption is the resting text again, after the byte-count captions.
  EXPECT_EQ(window->Window().CaptionHistory.back(), RestCaption());
}

}  // namespace
}  // namespace yl
