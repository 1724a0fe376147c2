// What is new since the last search: the state file of a catalogue, its damage, and the marks
// across searches of the bundled site on two days of its life.
#include "app/SearchHistory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <sstream>

#include "app/HeadlessWindow.h"
#include "app/SearchCommand.h"
#include "core/Text.h"
#include "grid/Cell.h"
#include "platform/ui/api/RecordingGridHost.h"
#include "tests/app/support/SiteProcess.h"
#include "tests/app/support/TempFolder.h"
#include "tools/site/BookCatalogue.h"

namespace yl {
namespace {

using testing::TSiteProcess;
using testing::TTempFolder;

constexpr int kTitleColumn = 3;
constexpr int kWordCountColumn = 4;
// The site's catalogue in these tests: 4 pages on day 0, and a search of 5 pages reaches every
// book on day 1 too, so that what the site changed is exactly what the search must mark.
constexpr int kSiteBooks = 180;
constexpr const char* kSearchPages = "5";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

const std::vector<TBookSighting> kBooks = {{"1001", 52000}, {"1002", -1}, {"73", 0}};

TEST(SearchState, FormatsAndParsesBackForTheSameCatalogueOnly) {
  const std::string text = FormatSearchState("localhost:8361", kBooks);
  EXPECT_EQ(text,
            "yarrowleaf last search 1\ncatalogue localhost:8361\nbooks 3\n1001\t52000\n1002\t-\n73\t0\nend\n");
  const auto back = ParseSearchState(text, "localhost:8361");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[0].Id, "1001");
  EXPECT_EQ((*back)[0].WordCount, 52000);
  EXPECT_EQ((*back)[1].WordCount, -1);
  EXPECT_FALSE(ParseSearchState(text, "localhost:9000"));
  EXPECT_TRUE(ParseSearchState(FormatSearchState("h:1", {}), "h:1"));
}

// Every way a state file can be damaged parses as "no previous search".
TEST(SearchState, DamagedTextIsNoPreviousSearch) {
  const std::string good = FormatSearchState("h:1", kBooks);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(ParseSearchState(good.substr(0, cut), "h:1")) << "cut at " << cut;
  }
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"another version", ReplaceAll(good, "last search 1", "last search 2")},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"count larger than the lines", ReplaceAll(good, "books 3", "books 4")},
      {"count smaller than the lines", ReplaceAll(good, "books 3", "books 2")},
      {"negative count", ReplaceAll(good, "books 3", "books -3")},
      {"huge count", ReplaceAll(good, "books 3", "books 99999999999999999999")},
      {"word count with a sign", ReplaceAll(good, "\t52000", "\t+52000")},
      {"word count with separators", ReplaceAll(good, "\t52000", "\t52,000")},
      {"line without a TAB", ReplaceAll(good, "1001\t", "1001 ")},
      {"empty ID", ReplaceAll(good, "1001\t", "\t")},
      {"text after the end", good + "1004\t5\n"},
      {"CR LF line ends", ReplaceAll(good, "\n", "\r\n")},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseSearchState(c.Text, "h:1")) << c.Name;
}

TEST(SearchState, HintsSayNewOrTheGrowthWithThousandsGrouped) {
  EXPECT_EQ(BookNewsHint({bnNone, 0}), u"");
  EXPECT_EQ(BookNewsHint({bnNew, 0}), u"新");
  EXPECT_EQ(BookNewsHint({bnGrown, 7}), u"+7 字");
  EXPECT_EQ(BookNewsHint({bnGrown, 999}), u"+999 字");
  EXPECT_EQ(BookNewsHint({bnGrown, 12345}), u"+12,345 字");
  EXPECT_EQ(BookNewsHint({bnGrown, 1000000}), u"+1,000,000 字");
}

TEST(SearchHistory, StateFileNameHoldsNoTextOfTheAddress) {
  const std::string a = TSearchHistory::StateFileName("../../etc/passwd");
  EXPECT_EQ(a.find('/'), std::string::npos);
  EXPECT_EQ(a.find("passwd"), std::string::npos);
  EXPECT_NE(a, TSearchHistory::StateFileName("localhost:8361"));
  EXPECT_EQ(TSearchHistory::StateFileName("localhost:8361"), TSearchHistory::StateFileName("localhost:8361"));
}

// Save replaces the file whole and leaves nothing beside it; books the last search knew and this
// one did not reach are kept after this search's own.
TEST(SearchHistory, SaveKeepsUnreachedBooksAndLeavesNoTemporaryFiles) {
  TTempFolder folder;
  const std::string data = folder / "share/yarrowleaf";  // made on the first save
  {
    TSearchHistory first(data, "h:1");
    EXPECT_FALSE(first.HasPrevious());
    EXPECT_EQ(first.See("1", "100").Kind, bnNone);
    EXPECT_EQ(first.See("2", "200").Kind, bnNone);
    ASSERT_TRUE(first.Save());
  }
  TSearchHistory second(data, "h:1");
  ASSERT_TRUE(second.HasPrevious());
  EXPECT_EQ(second.See("2", "250").Kind, bnGrown);
  EXPECT_EQ(second.See("2", "250").Growth, 50);  // listed twice: the same marks
  EXPECT_EQ(second.See("3", "1").Kind, bnNew);
  ASSERT_TRUE(second.Save());
  const auto saved = ParseSearchState(ReadFile(second.StatePath()), "h:1");
  ASSERT_TRUE(saved);
  std::vector<std::string> ids;
  for (const TBookSighting& b : *saved) ids.push_back(b.Id + "=" + std::to_string(b.WordCount));
  EXPECT_EQ(ids, (std::vector<std::string>{"2=250", "3=1", "1=100"}));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data)) ++files;
  EXPECT_EQ(files, 1u);

  // Another catalogue has a history of its own.
  EXPECT_FALSE(TSearchHistory(data, "h:2").HasPrevious());
}

TEST(SearchHistory, UnwritableFolderOrNoFolderKeepsNothingAndRaisesNothing) {
  TTempFolder folder;
  WriteFile(folder / "plain-file", "x");
  TSearchHistory blocked(folder / "plain-file/yarrowleaf", "h:1");
  blocked.See("1", "5");
  EXPECT_FALSE(blocked.Save());
  TSearchHistory none("", "h:1");
  EXPECT_EQ(none.See("1", "5").Kind, bnNone);
  EXPECT_FALSE(none.Save());
}

// ---- the window's search against the bundled site

struct TMarks {
  std::map<std::string, std::u16string> HintById;  // books with a hint
  std::set<std::string> BoldIds;                   // books with a bold title
  int Rows = 0;
  bool AnyTicked = false;
  bool OtherCellsHinted = false;
};

class NewsSearch : public ::testing::Test {
protected:
  TMarks Search(const std::string& host) {
    TWindowServices s;
    s.CatalogueHost = host;
    s.WorkingFolder = folder.Path;
    s.DataFolder = data;
    window = std::make_unique<THeadlessWindow>(s);
    TForm1& f = window->Form1();
    f.cbb1->SetText(kSearchPages);
    f.Button1->Click();
    TMarks marks;
    marks.Rows = f.NxGrid1->RowTotal();
    for (int row = 0; row < marks.Rows; ++row) {
      const std::string id = f.Memo1->Line(row);
      const std::u16string hint = NewsHintAt(f.Parts(), kTitleColumn, row);
      if (!hint.empty()) marks.HintById[id] = hint;
      EXPECT_EQ(NewsHintAt(f.Parts(), kWordCountColumn, row), hint) << id;
      for (int column : {0, 1, 2, 5, 6}) marks.OtherCellsHinted |= !NewsHintAt(f.Parts(), column, row).empty();
      if (f.NxGrid1->CellAt(kTitleColumn, row)->FontStyle.Contains(fsBold)) marks.BoldIds.insert(id);
      marks.AnyTicked |= f.NxGrid1->CellAt(0, row)->GetBoolean();
    }
    return marks;
  }
  // What the grid shows when the pointer rests on the middle of a cell.
  std::u16string HintOnHover(int column, int row) {
    TForm1& f = window->Form1();
    const platform::TGridRect r = f.NxGrid1->CellRect(column, row);
    f.NxGrid1->MouseMove({}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    return static_cast<platform::TRecordingGridHost*>(f.NxGrid1Host->GridHost())->HintText;
  }
  // The search ended normally: its one message is the completion box, and nothing failed.
  void ExpectCompleted() {
    ASSERT_EQ(window->Dialogs().Shown.size(), 1u);
    EXPECT_EQ(window->Dialogs().Shown[0].Text, "检索完成！");
    EXPECT_EQ(window->Application().ReportedFailures, 0);
  }
  // The window's client keeps its connection to the site open; closing the window first lets the
  // site stop at once.
  void CloseWindow() { window.reset(); }
  std::string StatePath(const std::string& host) const {
    return data + "/" + TSearchHistory::StateFileName(host);
  }

  TTempFolder folder;
  std::string data = folder / "data/yarrowleaf";
  std::unique_ptr<THeadlessWindow> window;
};

std::vector<std::string> SiteArgs(int day, const std::string& cataloguePort = "0") {
  return {"--books", std::to_string(kSiteBooks), "--day", std::to_string(day), "--catalogue-port", cataloguePort};
}

std::string PortOf(const std::string& host) { return host.substr(host.rfind(':') + 1); }

// Day 0, then the same address on day 1: the books the site added are new (bold, "新"), the books
// that gained chapters carry their growth, everything else is unmarked; a third search finds
// nothing new. The check boxes stay unticked throughout.
TEST_F(NewsSearch, SecondSearchMarksTheBooksTheSiteAddedOrGrewOvernight) {
  std::string host;
  {
    TSiteProcess day0(SiteArgs(0));
    host = day0.CatalogueHost();
    const TMarks first = Search(host);
    ExpectCompleted();
    EXPECT_EQ(first.Rows, kSiteBooks);
    EXPECT_TRUE(first.HintById.empty()) << "no previous search: nothing is new";
    EXPECT_TRUE(first.BoldIds.empty());
    CloseWindow();
  }
  const site::TBookCatalogue before(kSiteBooks, site::kDefaultSeed, 0), after(kSiteBooks, site::kDefaultSeed, 1);
  std::map<std::string, std::u16string> expected;
  std::set<std::string> expectedBold;
  for (const site::TBook& b : after.Books()) {
    const site::TBook* old = before.FindBook(b.Id);
    if (old == nullptr) {
      expected[b.Id] = u"新";
      expectedBold.insert(b.Id);
    } else if (b.WordCount() > old->WordCount()) {
      expected[b.Id] = BookNewsHint({bnGrown, b.WordCount() - old->WordCount()});
    }
  }
  ASSERT_FALSE(expectedBold.empty());
  ASSERT_GT(expected.size(), expectedBold.size());

  TSiteProcess day1(SiteArgs(1, PortOf(host)));
  ASSERT_EQ(day1.CatalogueHost(), host);
  const TMarks second = Search(host);
  ExpectCompleted();
  EXPECT_EQ(second.Rows, static_cast<int>(after.Books().size()));
  EXPECT_EQ(second.HintById, expected);
  EXPECT_EQ(second.BoldIds, expectedBold);
  EXPECT_FALSE(second.AnyTicked);
  EXPECT_FALSE(second.OtherCellsHinted);
  // The changed books lead the listing, so they are in view: resting on a word count shows its hint.
  for (int row = 0; row < static_cast<int>(expected.size()); ++row) {
    EXPECT_EQ(HintOnHover(kWordCountColumn, row), expected.at(window->Form1().Memo1->Line(row))) << "row " << row;
  }
  EXPECT_EQ(HintOnHover(kWordCountColumn, static_cast<int>(expected.size())), u"");

  const TMarks third = Search(host);
  ExpectCompleted();
  EXPECT_TRUE(third.HintById.empty());
  EXPECT_TRUE(third.BoldIds.empty());
  CloseWindow();
}

// A damaged or foreign state file is no previous search: no marks, no failure, and the search
// replaces it with a good one.
TEST_F(NewsSearch, DamagedStateFileGivesNoMarksAndNoError) {
  TSiteProcess site(SiteArgs(1));
  const std::string host = site.CatalogueHost();
  std::vector<TBookSighting> dayZero;
  const site::TBookCatalogue before(kSiteBooks, site::kDefaultSeed, 0);
  for (const site::TBook& b : before.Books()) dayZero.push_back({b.Id, b.WordCount()});
  const std::string good = FormatSearchState(host, dayZero);
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"garbage", std::string(4096, '\xA5')},
      {"another version", ReplaceAll(good, "last search 1", "last search 7")},
      {"another catalogue", FormatSearchState("localhost:1", dayZero)},
  };
  std::filesystem::create_directories(data);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(StatePath(host), c.Text);
    const TMarks marks = Search(host);
    ExpectCompleted();
    EXPECT_GT(marks.Rows, kSiteBooks);
    EXPECT_TRUE(marks.HintById.empty());
    EXPECT_TRUE(marks.BoldIds.empty());
    EXPECT_TRUE(ParseSearchState(ReadFile(StatePath(host)), host));
  }
  // The same file undamaged does give marks: the cases above fail for their damage alone.
  WriteFile(StatePath(host), good);
  EXPECT_FALSE(Search(host).HintById.empty());
  CloseWindow();
}

// Only a completed search becomes the last one: a search that fails part way leaves the state of
// the one before.
TEST_F(NewsSearch, FailedSearchLeavesTheLastCompletedOne) {
  std::string host, state;
  {
    TSiteProcess site(SiteArgs(0));
    host = site.CatalogueHost();
    Search(host);
    state = ReadFile(StatePath(host));
    ASSERT_FALSE(state.empty());
    CloseWindow();
  }
  TSiteProcess failing({"--books", std::to_string(kSiteBooks), "--day", "1", "--catalogue-port", PortOf(host),
                        "--fault", "error", "--fault-host", "catalogue"});
  Search(host);
  EXPECT_EQ(window->Application().ReportedFailures, 1);
  EXPECT_EQ(ReadFile(StatePath(host)), state);
  CloseWindow();
}

struct TCliSearch {
  int Status = -1;
  std::vector<std::vector<std::string>> Rows;  // the TSV fields of each printed row
  std::vector<std::string> Ids;
};

// yarrowleaf-cli search in `workFolder` with its data folder under `xdgData`; killed when it outlives its limit.
TCliSearch RunCliSearch(const std::string& workFolder, const std::string& xdgData, const std::string& host,
                        const std::string& option) {
  const std::string command = "cd '" + workFolder + "' && XDG_DATA_HOME='" + xdgData + "' timeout 60 '" + YL_BINARY_DIR +
                              "/tools/cli/yarrowleaf-cli' search --host " + host + " " + option + " " +
                              kSearchPages + " 2>/dev/null";
  TCliSearch result;
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return result;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  const int status = ::pclose(out);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(text);
  bool inIds = false;
  for (std::string line; std::getline(lines, line);) {
    if (!inIds && line.empty()) {
      inIds = true;
    } else if (inIds) {
      result.Ids.push_back(line);
    } else {
      std::vector<std::string> fields;
      std::istringstream tsv(line);
      for (std::string field; std::getline(tsv, field, '\t');) fields.push_back(field);
      result.Rows.push_back(fields);
    }
  }
  return result;
}

// The command-line search remembers like the window; with --new it prints only the books that are
// new or grew, the growth in a seventh column, and their IDs.
TEST_F(NewsSearch, CliNewPrintsOnlyNewAndGrownBooksWithTheirGrowth) {
  const std::string xdg = folder / "xdg";
  std::string host;
  {
    TSiteProcess day0(SiteArgs(0));
    host = day0.CatalogueHost();
    const TCliSearch first = RunCliSearch(folder.Path, xdg, host, "--new");
    EXPECT_EQ(first.Status, 0);
    EXPECT_TRUE(first.Rows.empty());
    EXPECT_TRUE(first.Ids.empty());
  }
  EXPECT_TRUE(std::filesystem::exists(xdg + "/yarrowleaf/" + TSearchHistory::StateFileName(host)));

  const site::TBookCatalogue before(kSiteBooks, site::kDefaultSeed, 0), after(kSiteBooks, site::kDefaultSeed, 1);
  std::vector<std::string> expectedIds, expectedColumn;
  for (const site::TBook& b : after.Books()) {
    const site::TBook* old = before.FindBook(b.Id);
    if (old != nullptr && b.WordCount() == old->WordCount()) continue;
    expectedIds.push_back(b.Id);
    expectedColumn.push_back(old == nullptr ? "新" : "+" + std::to_string(b.WordCount() - old->WordCount()));
  }
  TSiteProcess day1(SiteArgs(1, PortOf(host)));
  const TCliSearch second = RunCliSearch(folder.Path, xdg, host, "--new");
  EXPECT_EQ(second.Status, 0);
  EXPECT_EQ(second.Ids, expectedIds);
  ASSERT_EQ(second.Rows.size(), expectedIds.size());
  for (size_t i = 0; i < second.Rows.size(); ++i) {
    ASSERT_EQ(second.Rows[i].size(), 7u);
    EXPECT_EQ(second.Rows[i][2], ReplaceAll(after.FindBook(expectedIds[i])->Title, " ", ""));  // the listing drops blanks
    EXPECT_EQ(second.Rows[i][6], expectedColumn[i]);
  }
  // Without --new every row is printed, in six columns.
  const TCliSearch all = RunCliSearch(folder.Path, xdg, host, "");
  EXPECT_EQ(all.Rows.size(), after.Books().size());
  EXPECT_EQ(all.Rows.front().size(), 6u);
}

}  // namespace
}  // namespace yl
