#include "app/DownloadCommand.h"

#include <cfenv>
#include <cmath>

#include "app/BookFile.h"
#include "app/BookForms.h"
#include "core/Convert.h"
#include "core/Exception.h"
#include "core/Text.h"

namespace yl {
namespace {

using platform::TMessageIcon;
using platform::TMessageOwner;

constexpr double kPercent = 100.0;

// Clears the busy mark on every way out of a download.
class TDownloadMark {
public:
  explicit TDownloadMark(bool& flag) : flag_(flag) { flag_ = true; }
  ~TDownloadMark() { flag_ = false; }
  TDownloadMark(const TDownloadMark&) = delete;
  TDownloadMark& operator=(const TDownloadMark&) = delete;

private:
  bool& flag_;
};

}  // namespace

std::string RestCaption() { return std::string(kTitleLine) + kAuthorCredit; }

int ProgressPercent(int32_t count, int32_t maximum) {
  const double share = static_cast<double>(count) / static_cast<double>(maximum) * kPercent;
  // nearbyint rounds in the current mode; round-to-nearest sends halves to the even neighbour.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(share);
  std::fesetround(previous);
  return static_cast<int>(rounded);
}

std::string ProgressCaption(int percent) { return RestCaption() + kProgressLabel + IntToStr(percent); }

TDownloadResult DownloadBook(TWindowParts& w, TWindowServices& s, const std::string& kind, const std::string& rowText,
                             const std::string& fileName) {
  const int32_t row = StrToInt(rowText);
  const std::string bookId = w.Memo1->Line(row);
  const TBookForm* form = FindBookForm(kind);
  if (form == nullptr) throw Exception("Unknown book form '" + kind + "'");
  const std::string address = DownloadAddress(s.DownloadHost, *form, bookId);

  // IdHTTP1 is not built for nested use: a download asked for while another one waits on the
  // network (the anti-freeze lets the menu through) is refused.
  if (w.Downloading) {
    s.Application->Dialogs().MessageBox(kDownloadBusyText, kNoticeCaption, TMessageIcon::miInformation,
                                        TMessageOwner::moNone);
    return drBusy;
  }

  w.pb1->SetVisible(true);
  w.SetOnlyWhenIdle(false);

  TMemoryStream stream;
  try {
    TDownloadMark mark(w.Downloading);
    w.IdHTTP1->FetchToStream(address, &stream);
  } catch (const std::exception&) {
    w.pb1->SetVisible(false);
    // A window that is closing ended the fetch itself; there is nobody left to tell.
    if (!w.Closing) s.Application->ShowMessage(kNetworkErrorText);
    return drNetworkError;
  }

  w.pb1->SetVisible(false);
  const std::string path = BookSavePath(s.WorkingFolder, *form, fileName);
  // The book is judged before it takes the place of an earlier file of its name, so a failed or
  // too small download leaves that file exactly as it was.
  int64_t size = 0;
  {
    TBookDraft draft(path, stream);
    size = draft.Size();
    if (size >= kGoodBookMinimumSize) draft.Commit();
  }

  if (size > kGoodBookMinimumSize) {
    s.Application->Dialogs().MessageBox("【" + fileName + "】 下载完成！", kNoticeCaption, TMessageIcon::miInformation,
                                        TMessageOwner::moNone);
    return drSaved;
  }
  if (size < kGoodBookMinimumSize) {
    s.Application->Dialogs().MessageBox("【" + fileName + "】 文件错误，下载失败！", kFileErrorCaption,
                                        TMessageIcon::miWarning, TMessageOwner::moNone);
    return drTooSmall;
  }
  return drSavedQuietly;
}

void MenuDownload(TWindowParts& w, TWindowServices& s, const std::string& kind) {
  TBookGrid& grid = *w.NxGrid1;
  const int row = grid.CurrentRow();
  if (row < 0) {
    s.Application->Dialogs().MessageBox(kNoBookChosenText, kNoticeCaption, TMessageIcon::miInformation,
                                        TMessageOwner::moNone);
    return;
  }
  // The book's title names its file whichever cell of the row was clicked: the author's name or
  // the check box's "False" would give several books one name.
  const std::string fileName = WideToNarrow(grid.CellText(kBookTitleColumn, row));
  const TBookForm* form = FindBookForm(kind);
  const std::string extension = form != nullptr ? form->Extension : "";
  // The book ID line of the row, wherever sorting has moved the row since the search.
  int line = row;
  auto it = w.IdLineOfRow.find(grid.RowIdentity(row));
  if (it != w.IdLineOfRow.end()) line = it->second;
  DownloadBook(w, s, kind, IntToStr(line), fileName + extension);
}

void IdHTTP1WorkBegin(TWindowParts& w, int32_t expected) {
  w.pb1->SetMax(expected);
  w.pb1->SetMin(0);
  w.pb1->SetPosition(0);
}

void IdHTTP1Work(TWindowParts& w, int32_t count) {
  w.pb1->SetPosition(count);
  const int maximum = w.pb1->Max();
  if (maximum <= 0) {
    // A body of unannounced length: the bar stays in its busy look (maximum 0) and the caption
    // counts the bytes so far.
    w.Form1->SetCaption(RestCaption() + kUnknownLengthLabel + IntToStr(count) + kUnknownLengthUnit);
    return;
  }
  w.Form1->SetCaption(ProgressCaption(ProgressPercent(count, maximum)));
}

void IdHTTP1WorkEnd(TWindowParts& w) { w.Form1->SetCaption(RestCaption()); }

}  // namespace yl
