// yarrowleaf-cli download [--host HOST:PORT] ID FORM: the window's book download, headless. FORM is
// TXT, CHM or EPUB (any letter case); the file is saved as ID plus the form's extension in the
// form's folder of the working folder, with the window's size judgement. Its messages, and the
// file when this download saved one, are printed on standard output; the exit status tells what
// the download came to (kUsage), whatever an earlier download left on disk.
#include <cctype>
#include <cstdio>
#include <string>

#include "app/BookForms.h"
#include "app/DownloadCommand.h"
#include "app/HeadlessWindow.h"
#include "platform/sys/Files.h"
#include "tools/cli/Commands.h"

namespace yl::cli {
namespace {

constexpr int kSavedStatus = 0;
constexpr int kNotSavedStatus = 1;  // the book could not be written (a refused name, a full disk)
constexpr int kNetworkStatus = 4;   // the fetch failed: network, protocol or an error status
constexpr int kTooSmallStatus = 5;  // the book came out below the good size and was not kept
constexpr int kUsageStatus = 64;
constexpr const char* kUsage =
    "usage: yarrowleaf-cli download [--host HOST:PORT] ID TXT|CHM|EPUB\n"
    "exit 0: this download saved the book; 1: it could not be saved; 4: the download failed\n"
    "(network or an error status); 5: the book was too small and not kept. An earlier file of the\n"
    "same name stays as it was unless this download saved the book.\n";

}  // namespace

int DownloadCommand(const Args& args) {
  TWindowServices services = NetworkServices();
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--host" && i + 1 < args.size()) {
      services.DownloadHost = args[++i];
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.size() != 2) {
    std::fputs(kUsage, stderr);
    return kUsageStatus;
  }
  const std::string& bookId = words[0];
  std::string kind = words[1];
  for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const TBookForm* form = FindBookForm(kind);
  if (form == nullptr) {
    std::fprintf(stderr, "unknown form '%s' (TXT, CHM or EPUB)\n", words[1].c_str());
    return kUsageStatus;
  }

  THeadlessWindow window(services, [](const platform::TShownMessage& message) {
    std::printf("%s\n", message.Text.c_str());
  });
  TForm1& form1 = window.Form1();
  // The book list holds this one ID, as if a search had found it in the first row.
  form1.Memo1->AddLine(bookId);
  const std::string fileName = bookId + form->Extension;
  TDownloadResult result = drNetworkError;
  window.Application().Dispatch(
      [&] { result = DownloadBook(form1.Parts(), form1.Services(), kind, "0", fileName); });

  if (window.Application().ReportedFailures != 0) return kNotSavedStatus;
  switch (result) {
    case drSaved:
    case drSavedQuietly:
      break;
    case drNetworkError:
      return kNetworkStatus;
    case drTooSmall:
      return kTooSmallStatus;
    case drBusy:
      return kNotSavedStatus;
  }
  const std::string path = BookSavePath(services.WorkingFolder, *form, fileName);
  std::printf("saved %s (%lld bytes)\n", path.c_str(), static_cast<long long>(platform::FileSizeOf(path)));
  return kSavedStatus;
}

}  // namespace yl::cli
