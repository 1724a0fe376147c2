// yarrowleaf-headless: the program's main job without a display. It opens Form1 on Qt's offscreen
// platform, searches 2 catalogue pages, writes a picture of the window after the search, downloads
// one book in each form into the working folder and prints what was saved. Message boxes are
// printed instead of shown.
//   yarrowleaf-headless SCREENSHOT.png [CATALOGUE_HOST DOWNLOAD_HOST]
// The hosts default to the bundled site's ports (localhost:8361 and localhost:8362).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <exception>
#include <string>
#include <utility>

#include "app/BookForms.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "app/window/WindowProgram.h"
#include "platform/sys/DataFiles.h"
#include "platform/ui/api/HeadlessForm.h"

namespace {

constexpr int kSearchPages = 2;
constexpr int kTitleColumn = 3;
constexpr int kWordCountColumn = 4;

const char* IconName(yl::platform::TMessageIcon icon) {
  switch (icon) {
    case yl::platform::TMessageIcon::miInformation: return "information";
    case yl::platform::TMessageIcon::miWarning: return "warning";
    case yl::platform::TMessageIcon::miError: return "error";
    case yl::platform::TMessageIcon::miNone: break;
  }
  return "message";
}

int Run(const std::string& screenshot, yl::TWindowServices services) {
  yl::platform::TRecordingDialogs dialogs;
  dialogs.OnShow = [](const yl::platform::TShownMessage& m) {
    std::printf("  [%s box \"%s\"] %s\n", IconName(m.Icon), m.Caption.c_str(), m.Text.c_str());
  };
  services.DataFolder = yl::platform::UserDataFolder("yarrowleaf");
  yl::TWindowProgram program(std::move(services), &dialogs);
  yl::TForm1& form = program.Form1();
  program.Window().Show();
  QApplication::processEvents();

  std::printf("search of %d pages:\n", kSearchPages);
  form.cbb1->SetText(std::to_string(kSearchPages));
  form.Button1->Click();
  const int rows = form.NxGrid1->RowTotal();
  std::printf("  %d books in the grid, %d IDs in Memo1\n", rows, form.Memo1->LineCount());
  int fresh = 0, grown = 0;
  for (const auto& [row, news] : form.Parts().NewsOfRow) ++(news.Kind == yl::bnNew ? fresh : grown);
  std::printf("  since the last search: %d new, %d grown\n", fresh, grown);
  QApplication::processEvents();
  const std::string png = program.Window().GrabPng();
  QFile out(QString::fromStdString(screenshot));
  if (png.empty() || !out.open(QIODevice::WriteOnly) || out.write(png.data(), static_cast<qint64>(png.size())) < 0) {
    std::fprintf(stderr, "cannot write the screenshot %s\n", screenshot.c_str());
    return 1;
  }
  out.close();
  std::printf("  window picture: %s\n", screenshot.c_str());

  // The longest books: the site's files for very short ones fall under the size a good download has.
  std::vector<std::pair<long long, int>> bySize;
  for (int row = 0; row < rows; ++row) {
    int32_t words = 0;
    if (yl::TryStrToInt(yl::WideToNarrow(form.NxGrid1->CellText(kWordCountColumn, row)), words)) {
      bySize.emplace_back(words, row);
    }
  }
  std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  yl::platform::TMenuItem* items[] = {form.XT1, form.CHM1, form.EPUB1};
  for (int i = 0; i < yl::kBookFormCount && i < static_cast<int>(bySize.size()); ++i) {
    const int row = bySize[static_cast<size_t>(i)].second;
    form.NxGrid1->SelectCell(kTitleColumn, row);
    std::printf("download of row %d (ID %s) as %s:\n", row, form.Memo1->Line(row).c_str(), yl::kBookForms[i].KindWord);
    items[i]->Click();
  }

  std::printf("saved:\n");
  for (const yl::TBookForm& bookForm : yl::kBookForms) {
    const QDir folder(QString::fromUtf8(bookForm.Folder));
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
      std::printf("  %s/%s  %lld bytes\n", bookForm.Folder, file.fileName().toUtf8().constData(),
                  static_cast<long long>(file.size()));
    }
  }
  return program.Application().ReportedFailures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fputs("usage: yarrowleaf-headless SCREENSHOT.png [CATALOGUE_HOST DOWNLOAD_HOST]\n", stderr);
    return 64;
  }
  yl::TWindowServices services;
  if (argc == 4) {
    services.CatalogueHost = argv[2];
    services.DownloadHost = argv[3];
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  try {
    return Run(argv[1], std::move(services));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yarrowleaf-headless: %s\n", e.what());
    return 1;
  }
}
