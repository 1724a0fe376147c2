// yarrowleaf-cli search [--host HOST:PORT] N: the window's catalogue search of N pages, headless.
// Prints the grid rows as TSV (row number, category, title, word count, author, update time), an
// empty line, then the book IDs of Memo1 one per line. Message boxes go to standard error.
#include <cstdio>
#include <string>

#include "app/HeadlessWindow.h"
#include "core/Text.h"
#include "tools/cli/Commands.h"

namespace yl::cli {
namespace {

constexpr int kUsageStatus = 64;
constexpr int kFirstTextColumn = 1;
constexpr int kLastTextColumn = 6;

void PrintMessage(const platform::TShownMessage& message) {
  std::fprintf(stderr, "%s%s%s\n", message.Caption.c_str(), message.Caption.empty() ? "" : ": ", message.Text.c_str());
}

}  // namespace

int SearchCommand(const Args& args) {
  TWindowServices services = NetworkServices();
  std::string pages;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--host" && i + 1 < args.size()) {
      services.CatalogueHost = args[++i];
    } else if (pages.empty() && args[i] != "--host") {
      pages = args[i];
    } else {
      std::fputs("usage: yarrowleaf-cli search [--host HOST:PORT] PAGES\n", stderr);
      return kUsageStatus;
    }
  }
  if (pages.empty()) {
    std::fputs("usage: yarrowleaf-cli search [--host HOST:PORT] PAGES\n", stderr);
    return kUsageStatus;
  }

  THeadlessWindow window(services, PrintMessage);
  TForm1& form = window.Form1();
  form.cbb1->SetText(pages);
  form.Button1->Click();

  for (int row = 0; row < form.NxGrid1->RowTotal(); ++row) {
    std::string line;
    for (int column = kFirstTextColumn; column <= kLastTextColumn; ++column) {
      if (column > kFirstTextColumn) line += '\t';
      line += EscapeField(WideToNarrow(form.NxGrid1->CellText(column, row)));
    }
    std::printf("%s\n", line.c_str());
  }
  std::printf("\n");
  for (int line = 0; line < form.Memo1->LineCount(); ++line) std::printf("%s\n", form.Memo1->Line(line).c_str());
  return window.Application().ReportedFailures == 0 ? 0 : 1;
}

}  // namespace yl::cli
