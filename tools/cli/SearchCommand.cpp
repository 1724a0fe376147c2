// yarrowleaf-cli search [--host HOST:PORT] [--new] N: the window's catalogue search of N pages,
// headless. Prints the grid rows as TSV (row number, category, title, word count, author, update
// time), an empty line, then the book IDs of Memo1 one per line. Message boxes go to standard error.
// Like the window, the search remembers what it listed in the user's data folder; with --new only
// the books that are new or grew since the last search are printed, each with a seventh column:
// "新" for a new book, "+WORDS" for the words a book gained.
#include <cstdio>
#include <string>
#include <vector>

#include "app/HeadlessWindow.h"
#include "core/Text.h"
#include "platform/sys/DataFiles.h"
#include "tools/cli/Commands.h"

namespace yl::cli {
namespace {

constexpr int kUsageStatus = 64;
constexpr int kFirstTextColumn = 1;
constexpr int kLastTextColumn = 6;
constexpr const char* kSearchUsage = "usage: yarrowleaf-cli search [--host HOST:PORT] [--new] PAGES\n";

void PrintMessage(const platform::TShownMessage& message) {
  std::fprintf(stderr, "%s%s%s\n", message.Caption.c_str(), message.Caption.empty() ? "" : ": ", message.Text.c_str());
}

std::string NewsColumn(const TBookNews& news) {
  return news.Kind == bnNew ? "新" : "+" + std::to_string(news.Growth);
}

}  // namespace

int SearchCommand(const Args& args) {
  TWindowServices services = NetworkServices();
  services.DataFolder = platform::UserDataFolder("yarrowleaf");
  std::string pages;
  bool onlyNews = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--host" && i + 1 < args.size()) {
      services.CatalogueHost = args[++i];
    } else if (args[i] == "--new") {
      onlyNews = true;
    } else if (pages.empty() && args[i] != "--host") {
      pages = args[i];
    } else {
      std::fputs(kSearchUsage, stderr);
      return kUsageStatus;
    }
  }
  if (pages.empty()) {
    std::fputs(kSearchUsage, stderr);
    return kUsageStatus;
  }

  THeadlessWindow window(services, PrintMessage);
  TForm1& form = window.Form1();
  form.cbb1->SetText(pages);
  form.Button1->Click();

  TWindowParts& parts = form.Parts();
  std::vector<int> printed;
  for (int row = 0; row < form.NxGrid1->RowTotal(); ++row) {
    auto news = parts.NewsOfRow.find(parts.NxGrid1->RowIdentity(row));
    if (onlyNews && news == parts.NewsOfRow.end()) continue;
    std::string line;
    for (int column = kFirstTextColumn; column <= kLastTextColumn; ++column) {
      if (column > kFirstTextColumn) line += '\t';
      line += EscapeField(WideToNarrow(form.NxGrid1->CellText(column, row)));
    }
    if (onlyNews) line += '\t' + NewsColumn(news->second);
    std::printf("%s\n", line.c_str());
    printed.push_back(row);
  }
  std::printf("\n");
  // The search adds row i with Memo1 line i and nothing sorts the grid here.
  for (int row : printed) std::printf("%s\n", form.Memo1->Line(row).c_str());
  return window.Application().ReportedFailures == 0 ? 0 : 1;
}

}  // namespace yl::cli
