#include "app/SearchCommand.h"

#include <cstdint>

#include "app/ListingParser.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "regex/Regex.h"

namespace yl {
namespace {

enum TBookColumn { bcCheck, bcRowNumber, bcCategory, bcTitle, bcWordCount, bcAuthor, bcUpdateTime };

void AddListingRow(TWindowParts& w, const std::string& row) {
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
  }
  w.NxGrid1->RepaintNow();
}

void SearchPage(TWindowParts& w, const std::string& page) {
  TRegex regex;  // freed on every path by its scope
  regex.SetExpression(kListingRowPattern);
  for (bool found = regex.Exec(page); found; found = regex.ExecNext()) {
    AddListingRow(w, regex.MatchText(0));
  }
}

void RestoreButton(TWindowParts& w) {
  w.Button1->SetCaption(kSearchIdleCaption);
  w.Button1->SetEnabled(true);
}

}  // namespace

std::string ListingAddress(const std::string& host, int page) {
  return "http://" + host + kListingAddressPrefix + IntToStr(page) + kListingAddressSuffix;
}

void Button1Click(TWindowParts& w, TWindowServices& s) {
  w.Memo1->Clear();
  w.Memo2->Clear();
  w.NxGrid1->RemoveAllRows();
  w.IdLineOfRow.clear();
  w.NxGrid1->RepaintNow();
  w.Button1->SetCaption(kSearchBusyCaption);
  w.Button1->SetEnabled(false);
  s.Application->ProcessMessages();

  try {
    const int32_t pages = StrToInt(w.cbb1->Text());
    // A window closed meanwhile (its messages run during every network wait) asks for no more pages.
    for (int32_t page = 1; page <= pages && !w.Closing; ++page) {
      SearchPage(w, w.idhtp1->FetchText(ListingAddress(s.CatalogueHost, page)));
    }
  } catch (...) {
    // The failure is still reported (by the caller's error report), but the user can search again.
    RestoreButton(w);
    if (w.Closing) return;
    throw;
  }

  RestoreButton(w);
  if (w.Closing) return;
  s.Application->Dialogs().MessageBox(kSearchDoneText, kNoticeCaption, platform::TMessageIcon::miInformation,
                                      platform::TMessageOwner::moNone);
}

}  // namespace yl
