// The catalogue search, against the bundled site and against a scripted server.
#include "app/SearchCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HeadlessWindow.h"
#include "app/ListingParser.h"
#include "core/Text.h"
#include "regex/Regex.h"
#include "tests/app/support/BookServer.h"
#include "tests/app/support/SiteProcess.h"
#include "tests/app/support/TempFolder.h"

namespace yl {
namespace {

using platform::TMessageIcon;
using platform::TMessageOwner;
using platform::TShownMessage;
using testing::TBookServer;
using testing::TScriptedReply;
using testing::TSiteProcess;
using testing::TTempFolder;

// The only path the scripted handler answers; other paths, or a query without PageIndex, get 404.
constexpr const char* kListingPath = "/book/bookstore.aspx";

// Read as raw bytes on each call; an unreadable file yields an empty string.
std::string FixturePage() {
  std::ifstream in(std::string(YL_FIXTURES_DIR) + "/listing-page.html", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The listing records of a page in page order, as the search must show them.
std::vector<TListingRecord> RecordsOf(const std::string& page) {
  // Runs kListingRowPattern over the page with Exec, then ExecNext until no match, parsing each
  // whole match; rows that ParseListingRow rejects are skipped, so a page without matches gives an
  // empty list.
  std::vector<TListingRecord> records;
  TRegex regex;
  regex.SetExpression(kListingRowPattern);
  for (bool found = regex.Exec(page); found; found = regex.ExecNext()) {
    if (auto record = ParseListingRow(regex.MatchText(0))) records.push_back(*record);
  }
  return records;
}

// Columns 1 to 6 only; column 0 holds each row's boolean check state, tested separately.
std::vector<std::string> GridRow(TForm1& form, int row) {
  std::vector<std::string> cells;
  for (int c = 1; c <= 6; ++c) cells.push_back(WideToNarrow(form.NxGrid1->CellText(c, row)));
  return cells;
}

std::vector<std::string> RecordCells(const TListingRecord& r) {
  // The same field order as GridRow's columns, so the two vectors compare directly.
  return {r.RowNumber, r.Category, r.Title, r.WordCount, r.Author, r.UpdateTime};
}

// The single dialog expected after a search that completes: information icon, no owner.
const TShownMessage kDone{"检索完成！", "提示", TMessageIcon::miInformation, TMessageOwner::moNone, false};

class ScriptedSearch : public ::testing::Test {
protected:
  ScriptedSearch() {
    // Page N: the sample page with every book ID prefixed by N and 0, so pages are told apart.
    server.OnRequest = [](const std::string& path, const std::string& query) {
      TScriptedReply reply;
      const size_t at = query.find("PageIndex=");
      if (path != kListingPath || at == std::string::npos) {
        reply.Status = 404;
        return reply;
      }
      // For "...&PageIndex=12&update=-1" this takes the text between "PageIndex=" and the next
      // '&', giving "12".
      const std::string page = query.substr(at + 10, query.find('&', at) - at - 10);
      // Judging from the expected IDs, the sample ID "1234567" becomes "101234567" on page 1 and
      // "201234567" on page 2.
      reply.Body = ReplaceAll(FixturePage(), "/Book/", "/Book/" + page + "0");
      return reply;
    };
    TWindowServices s;
    s.CatalogueHost = server.Host();
    s.WorkingFolder = folder.Path;
    window = std::make_unique<THeadlessWindow>(s);
  }

  TForm1& Form() { return window->Form1(); }
  // Results are read right after Click returns, so the search has to finish within the click.
  void Search(const std::string& pages) {
    Form().cbb1->SetText(pages);
    Form().Button1->Click();
  }
  std::vector<std::string> PageIndexes() const {
    std::vector<std::string> pages;
    // Takes two characters, so a one-digit page keeps its trailing '&', e.g. "1&".
    for (const std::string& t : server.Targets()) pages.push_back(t.substr(t.find("PageIndex=") + 10, 2));
    return pages;
  }

  // Declared before the window, so the window is destroyed first, while the server and the folder
  // still exist.
  TBookServer server;
  TTempFolder folder;
  std::unique_ptr<THeadlessWindow> window;
};

TEST(ListingAddress, PutsThePageBetweenTheFixedPrefixAndSuffix) {
  EXPECT_EQ(ListingAddress("localhost:8361", 12),
            "http://localhost:8361/book/bookstore.aspx?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5"
            "&OrderId=6&P=all&PageIndex=12&update=-1&Vip=-1&Boutique=-1&SignStatus=-1");
}

TEST(SearchAgainstTheSite, ThreePagesFillTheGridAndMemo1InPageOrder) {
  TSiteProcess site;
  TTempFolder folder;
  TWindowServices s;
  s.CatalogueHost = site.CatalogueHost();
  s.WorkingFolder = folder.Path;
  THeadlessWindow w(s);
  w.Form1().cbb1->SetText("3");
  w.Form1().Button1->Click();

  // What the three pages hold, fetched on their own.
  std::vector<TListingRecord> expected;
  TIdHTTP client;
  for (int page = 1; page <= 3; ++page) {
    // The expected records come from the same three pages, fetched directly and parsed with
    // RecordsOf, so the test does not depend on the site's data.
    for (const TListingRecord& r : RecordsOf(client.FetchText(ListingAddress(site.CatalogueHost(), page)))) {
      expected.push_back(r);
    }
  }
  // Guards against passing vacuously when the pages hold no rows.
  ASSERT_GT(expected.size(), 3u);
  TForm1& f = w.Form1();
  ASSERT_EQ(f.NxGrid1->RowTotal(), static_cast<int>(expected.size()));
  ASSERT_EQ(f.Memo1->LineCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const int row = static_cast<int>(i);
    EXPECT_EQ(GridRow(f, row), RecordCells(expected[i])) << "row " << i;
    EXPECT_EQ(f.Memo1->Line(row), expected[i].BookId) << "line " << i;
    // Every row's check cell starts cleared.
    EXPECT_FALSE(f.NxGrid1->CellAt(0, row)->GetBoolean());
  }
  EXPECT_EQ(w.Dialogs().Shown, (std::vector<TShownMessage>{kDone}));
  EXPECT_EQ(f.Button1->Caption(), "开始检索");
  EXPECT_TRUE(f.Button1->Enabled());
}

TEST_F(ScriptedSearch, AsksForEachPageInTurnWithTheFullAddress) {
  Search("3");
  const std::vector<std::string> targets = server.Targets();
  ASSERT_EQ(targets.size(), 3u);
  for (int page = 1; page <= 3; ++page) {
    const std::string address = ListingAddress(server.Host(), page);
    // The target must equal the address from kListingPath onwards, i.e. path plus full query.
    EXPECT_EQ(targets[static_cast<size_t>(page - 1)], address.substr(address.find(kListingPath)));
  }
  // Four of the sample page's five entries have a known shape; each page adds them in order.
  ASSERT_EQ(Form().NxGrid1->RowTotal(), 12);
  const char* firstIds[] = {"101234567", "201234567", "301234567"};
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(Form().Memo1->Line(page * 4), firstIds[page]);
    // The fourth row of each page; page 2 gives "201500001".
    EXPECT_EQ(Form().Memo1->Line(page * 4 + 3), std::to_string(page + 1) + "01500001");
    EXPECT_EQ(WideToNarrow(Form().NxGrid1->CellText(3, page * 4)), "斗破苍穹");
  }
  EXPECT_EQ(window->Dialogs().Shown, (std::vector<TShownMessage>{kDone}));
}

// "$2" and "0x1" are read as hexadecimal, giving 2 and 1; leading spaces and '+' are accepted;
// zero and negative counts fetch nothing but still report completion.
TEST_F(ScriptedSearch, PageCountTextFollowsTheRuntimeIntegerRules) {
  struct Case {
    const char* text;
    size_t requests;
  } accepted[] = {{"1", 1}, {"0", 0}, {"-2", 0}, {"  2", 2}, {"+1", 1}, {"$2", 2}, {"0x1", 1}};
  for (const Case& c : accepted) {
    // The server keeps targets across cases, so only the requests made by this search are counted.
    const size_t before = server.Targets().size();
    window->Dialogs().Shown.clear();
    Search(c.text);
    EXPECT_EQ(server.Targets().size() - before, c.requests) << c.text;
    EXPECT_EQ(window->Dialogs().Shown, (std::vector<TShownMessage>{kDone})) << c.text;
    // The row count covers this search alone, which holds only because each search empties the
    // lists first.
    EXPECT_EQ(Form().NxGrid1->RowTotal(), static_cast<int>(c.requests * 4)) << c.text;
    EXPECT_EQ(Form().Memo1->LineCount(), static_cast<int>(c.requests * 4)) << c.text;
  }
}

TEST_F(ScriptedSearch, ANonNumberEmptiesTheListsFetchesNothingAndLeavesTheButtonReadyAgain) {
  // "2 " shows that a trailing space is rejected, unlike a leading one; 99999999999 exceeds the
  // 32-bit signed range.
  for (const char* text : {"2 ", "abc", "", "99999999999"}) {
    TWindowServices s;
    s.CatalogueHost = server.Host();
    s.WorkingFolder = folder.Path;
    // A fresh window per case; one page is searched and a line added to Memo2, so the check that
    // all three lists are emptied is not vacuous.
    window = std::make_unique<THeadlessWindow>(s);
    Search("1");
    Form().Memo2->AddLine("scratch");
    window->Dialogs().Shown.clear();
    const size_t before = server.Targets().size();

    Search(text);
    EXPECT_EQ(server.Targets().size(), before) << text;
    EXPECT_EQ(Form().NxGrid1->RowTotal(), 0) << text;
    EXPECT_EQ(Form().Memo1->LineCount(), 0) << text;
    EXPECT_EQ(Form().Memo2->LineCount(), 0) << text;
    // The message quotes the text as typed, with an empty caption, an error icon and the
    // application as owner.
    EXPECT_EQ(window->Dialogs().Shown,
              (std::vector<TShownMessage>{{"'" + std::string(text) + "' is not a valid integer value.", "",
                                           TMessageIcon::miError, TMessageOwner::moApplication, false}}));
    EXPECT_EQ(Form().Button1->Caption(), "开始检索");
    EXPECT_TRUE(Form().Button1->Enabled());
  }
}

TEST_F(ScriptedSearch, AFailedPageEndsTheSearchWithTheClientsMessageKeepsEarlierRowsAndAllowsARetry) {
  TScriptedReply failure;
  failure.Status = 500;
  failure.Body = "boom";
  auto pages = server.OnRequest;
  // Wraps the normal handler so that only page 2 fails.
  server.OnRequest = [pages, failure](const std::string& path, const std::string& query) {
    return query.find("PageIndex=2&") != std::string::npos ? failure : pages(path, query);
  };
  Search("3");
  // Page 3 is never asked for, because the failure ends the loop.
  EXPECT_EQ(PageIndexes(), (std::vector<std::string>{"1&", "2&"}));
  EXPECT_EQ(Form().NxGrid1->RowTotal(), 4);
  EXPECT_EQ(Form().Memo1->LineCount(), 4);
  ASSERT_EQ(window->Dialogs().Shown.size(), 1u);
  // The text is the HTTP client's status line with a full stop.
  EXPECT_EQ(window->Dialogs().Shown[0].Text, "HTTP/1.1 500 Internal Server Error.");
  EXPECT_EQ(window->Dialogs().Shown[0].Icon, TMessageIcon::miError);
  EXPECT_EQ(Form().Button1->Caption(), "开始检索");
  EXPECT_TRUE(Form().Button1->Enabled());

  server.OnRequest = pages;
  window->Dialogs().Shown.clear();
  // No new text is typed: the "3" is still in cbb1, so the retry fetches three pages again and
  // gets 12 rows.
  Form().Button1->Click();
  EXPECT_EQ(Form().NxGrid1->RowTotal(), 12);
  EXPECT_EQ(window->Dialogs().Shown, (std::vector<TShownMessage>{kDone}));
}

// A broken page (row starts and colons but never a time) is searched in linear time: the search
// goes on to the next page instead of being held by this one.
TEST_F(ScriptedSearch, AHostilePageIsSearchedThroughAndTheNextPagesFollow) {
  std::string hostile;
  // About 2.1 million characters of row starts and colons with no time anywhere, built without any
  // row the pattern can match.
  for (int i = 0; i < 300000; ++i) hostile += ">1<:";
  for (int i = 0; i < 300000; ++i) hostile += ">1<";
  auto pages = server.OnRequest;
  server.OnRequest = [pages, hostile](const std::string& path, const std::string& query) {
    if (query.find("PageIndex=2&") == std::string::npos) return pages(path, query);
    TScriptedReply reply;
    reply.Body = hostile;
    return reply;
  };
  Search("3");
  EXPECT_EQ(PageIndexes(), (std::vector<std::string>{"1&", "2&", "3&"}));
  // Pages 1 and 3 give four rows each; page 2 gives none.
  EXPECT_EQ(Form().NxGrid1->RowTotal(), 8);
  // Only the last dialog is checked.
  EXPECT_EQ(window->Dialogs().Shown.back(), kDone);
}

TEST_F(ScriptedSearch, ASecondSearchStartsFromEmptyListsAndAPageWithoutRowsAddsNothing) {
  Search("1");
  Form().Memo2->AddLine("scratch");
  // Scripted replies win over OnRequest, so from here on every page is this page without rows.
  server.Reply(kListingPath, TScriptedReply{200, "<html>no books today</html>"});
  Search("2");
  // Empty lists show that the second search cleared the first one's rows rather than adding to
  // them.
  EXPECT_EQ(Form().NxGrid1->RowTotal(), 0);
  EXPECT_EQ(Form().Memo1->LineCount(), 0);
  EXPECT_EQ(Form().Memo2->LineCount(), 0);
  // One request from the first search plus two from the second.
  EXPECT_EQ(server.Targets().size(), 3u);
  EXPECT_EQ(window->Dialogs().Shown.back(), kDone);
}

}  // namespace
}  // namespace yl
