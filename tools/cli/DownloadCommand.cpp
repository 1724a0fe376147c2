// yarrowleaf-cli download [--host HOST:PORT] ID FORM: the window's book download, headless. FORM is
// TXT, CHM or EPUB (any letter case); the file is saved as ID plus the form's extension in the
// form's folder of the working folder, with the window's size judgement. Its messages and what
// stayed on disk are printed on standard output.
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

constexpr int kUsageStatus = 64;
constexpr const char* kUsage = "usage: yarrowleaf-cli download [--host HOST:PORT] ID TXT|CHM|EPUB\n";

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
  window.Application().Dispatch([&] { DownloadBook(form1.Parts(), form1.Services(), kind, "0", fileName); });

  if (window.Application().ReportedFailures != 0) return 1;
  std::string path;
  try {
    path = BookSavePath(services.WorkingFolder, *form, fileName);
  } catch (const Exception&) {
    return 1;  // nothing was saved under a name that is refused
  }
  const int64_t size = platform::FileSizeOf(path);
  if (size < 0) return 1;
  std::printf("saved %s (%lld bytes)\n", path.c_str(), static_cast<long long>(size));
  return 0;
}

}  // namespace yl::cli
