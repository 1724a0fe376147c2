#pragma once
// The book download: the book of the grid's current row, in one of the three forms, fetched into
// memory with IdHTTP1, saved in the form's folder and judged by its size. IdHTTP1's work events
// drive the progress bar and a percentage in the window caption.
#include <cstdint>
#include <string>

#include "app/WindowParts.h"

namespace yl {

inline constexpr const char* kTitleLine = "Yarrowleaf V1.0.0";
// The author credit that follows the title line in the caption.
inline constexpr const char* kAuthorCredit = "  作者: Yarrowleaf 开发组";
inline constexpr const char* kProgressLabel = "   下载进度: %";
// Shown in place of the percentage while a body of unannounced length arrives.
inline constexpr const char* kUnknownLengthLabel = "   已下载: ";
inline constexpr const char* kUnknownLengthUnit = " 字节";

inline constexpr const char* kNetworkErrorText = "网络出错!";
inline constexpr const char* kFileErrorCaption = "文件错误";
inline constexpr const char* kDownloadBusyText = "正在下载另一本小说，请等它完成后再下载。";
inline constexpr const char* kNoBookChosenText = "请先选择一本小说";

// The grid column holding the book's title, which names the saved file.
inline constexpr int kBookTitleColumn = 3;

// The caption at rest: title line and author credit.
std::string RestCaption();
// n of m as a whole percentage, halves to the even neighbour; m must be above 0.
int ProgressPercent(int32_t count, int32_t maximum);
std::string ProgressCaption(int percent);

// What one download came to. The window tells the user through its messages; yarrowleaf-cli
// turns it into the exit status.
enum TDownloadResult {
  drBusy,          // refused: another download is still waiting on the network
  drNetworkError,  // the fetch failed; nothing was written
  drTooSmall,      // below kGoodBookMinimumSize: not kept, an earlier file of the name untouched
  drSaved,         // above kGoodBookMinimumSize: saved, replacing any earlier file of the name
  drSavedQuietly,  // exactly kGoodBookMinimumSize: saved without a message
};

// The shared routine of the three menu entries. `rowText` is the Memo1 line of the book ID as
// decimal text; `fileName` the name to save under, extension included. A file that cannot be
// saved raises (EStreamError), after which an earlier file of the name is still as it was.
TDownloadResult DownloadBook(TWindowParts& w, TWindowServices& s, const std::string& kind, const std::string& rowText,
                  const std::string& fileName);

// XT1Click, CHM1Click, EPUB1Click: the current row's book is fetched and saved under its title;
// without a current row the user is asked to choose a book first.
void MenuDownload(TWindowParts& w, TWindowServices& s, const std::string& kind);

void IdHTTP1WorkBegin(TWindowParts& w, int32_t expected);
void IdHTTP1Work(TWindowParts& w, int32_t count);
void IdHTTP1WorkEnd(TWindowParts& w);

}  // namespace yl
