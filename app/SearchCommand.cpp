#include "app/SearchCommand.h"

#include <cstdint>
#include <utility>

#include "app/ListingParser.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "regex/Regex.h"

namespace yl {
namespace {

enum TBookColumn { bcCheck, bcRowNumber, bcCategory, bcTitle, bcWordCount, bcAuthor, bcUpdateTime };

// A new book's title is bold; its title and word-count cells carry the hint of what changed.
void MarkNews(TWindowParts& w, int row, const TBookNews& news) {
  if (news.Kind == bnNone) return;
  if (news.Kind == bnNew) w.NxGrid1->SetCellBold(bcTitle, row, true);
  w.NewsOfRow[w.NxGrid1->RowIdentity(row)] = news;
}

void AddListingRow(TWindowParts& w, const std::string& row, TSearchHistory& history) {
  if (std::optional<TListingRecord> record = ParseListingRow(row)) {
    TBookGrid& grid = *w.NxGrid1;
    grid.AppendRows(1);
    const int r = grid.NewestRow();
    grid.SetCellBoolean(bcCheck, r, false);
    grid.SetCellText(bcRowNumber, r, NarrowToWide(record->RowNumber));
    grid.SetCellText(bcCategory, r, NarrowToWide(record->Category));
    grid.SetCellText(bcTitle, r, NarrowToWide(record->Title));
    grid.SetCellText(bcWordCount, r, NarrowToWide(record->WordCount));
    grid.SetCellText(bcAuthor, r, NarrowToWide(record->Author));
    grid.SetCellText(bcUpdateTime, r, NarrowToWide(record->UpdateTime));
    w.IdLineOfRow[grid.RowIdentity(r)] = w.Memo1->LineCount();
    w.Memo1->AddLine(record->BookId);
    MarkNews(w, r, history.See(record->BookId, record->WordCount));
  }
  w.NxGrid1->RepaintNow();
}

// The page is handed over to the engine rather than copied: a page's search holds the page once.
void SearchPage(TWindowParts& w, std::string page, TSearchHistory& history) {
  TRegex regex;  // freed on every path by its scope
  regex.SetExpression(kListingRowPattern);
  for (bool found = regex.Exec(std::move(page)); found; found = regex.ExecNext()) {
    AddListingRow(w, regex.MatchText(0), history);
  }
}

void RestoreButton(TWindowParts& w) {
  w.Button1->SetCaption(kSearchIdleCaption);
  w.Button1->SetEnabled(true);
}

}  // namespace

std::u16string NewsHintAt(TWindowParts& w, int column, int row) {
  if ((column != bcTitle && column != bcWordCount) || row < 0 || w.NewsOfRow.empty()) return {};
  auto it = w.NewsOfRow.find(w.NxGrid1->RowIdentity(row));
  return it == w.NewsOfRow.end() ? std::u16string() : BookNewsHint(it->second);
}

std::string ListingAddress(const std::string& host, int page) {
  return "http://" + host + kListingAddressPrefix + IntToStr(page) + kListingAddressSuffix;
}

void Button1Click(TWindowParts& w, TWindowServices& s) {
  w.Memo1->Clear();
  w.Memo2->Clear();
  w.NxGrid1->RemoveAllRows();
  w.IdLineOfRow.clear();
  w.NewsOfRow.clear();
  w.NxGrid1->RepaintNow();
  w.Button1->SetCaption(kSearchBusyCaption);
  w.Button1->SetEnabled(false);
  s.Application->ProcessMessages();

  TSearchHistory history(s.DataFolder, s.CatalogueHost);
  try {
    const int32_t pages = StrToInt(w.cbb1->Text());
    // A window closed meanwhile (its messages run during every network wait) asks for no more pages.
    for (int32_t page = 1; page <= pages && !w.Closing; ++page) {
      SearchPage(w, w.idhtp1->FetchText(ListingAddress(s.CatalogueHost, page)), history);
    }
  } catch (...) {
    // The failure is still reported (by the caller's error report), but the user can search again.
    RestoreButton(w);
    if (w.Closing) return;
    throw;
  }

  RestoreButton(w);
  if (w.Closing) return;
  // Only a search that went through all its pages becomes the one the next search compares with.
  history.Save();
  s.Application->Dialogs().MessageBox(kSearchDoneText, kNoticeCaption, platform::TMessageIcon::miInformation,
                                      platform::TMessageOwner::moNone);
}

}  // namespace yl
