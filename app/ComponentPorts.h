#pragma once
// The commands' view of the real components: the grid control and the HTTP client.
#include <functional>

#include "app/WindowParts.h"
#include "grid/Grid.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"

namespace yl {

class TNxGridPort : public TBookGrid {
public:
  explicit TNxGridPort(TNxGrid& grid) : grid_(grid) {}

  void RemoveAllRows() override { grid_.RemoveAllRows(); }
  void AppendRows(int count) override { grid_.AppendRows(count); }
  int NewestRow() const override { return grid_.NewestRow(); }
  void SetCellBoolean(int column, int row, bool value) override { grid_.CellAt(column, row)->SetBoolean(value); }
  void SetCellText(int column, int row, const std::u16string& value) override {
    grid_.CellAt(column, row)->SetText(value);
  }
  std::u16string CellText(int column, int row) override { return grid_.CellAt(column, row)->GetText(); }
  void SetCellBold(int column, int row, bool bold) override {
    TCell* cell = grid_.CellAt(column, row);
    if (bold)
      cell->FontStyle.Include(fsBold);
    else
      cell->FontStyle.Exclude(fsBold);
    cell->Changed();
  }
  // The grid has invalidated what its changes touched on screen; the window paints that at once.
  void RepaintNow() override {
    if (OnPaintNow) OnPaintNow();
  }
  int CurrentRow() const override { return grid_.CurrentRow(); }
  int CurrentColumn() const override { return grid_.CurrentColumn(); }
  // The row's record in the row store moves with the row when the grid sorts.
  const void* RowIdentity(int row) const override { return grid_.Cells().RowAt(row); }

  std::function<void()> OnPaintNow;

private:
  TNxGrid& grid_;
};

class THttpClientPort : public TBookFetcher {
public:
  explicit THttpClientPort(TIdHTTP& client) : client_(client) {}
  std::string FetchText(const std::string& address) override { return client_.FetchText(address); }
  // The client hands back a body that the server cut short by closing as if it were whole. For a
  // book that would save a file missing its end and call it done, so a body short of its announced
  // length fails here like any other broken fetch.
  void FetchToStream(const std::string& address, TStream* stream) override {
    const int64_t start = stream->Position();
    client_.FetchToStream(address, stream);
    const TIdHTTPResponse& response = client_.Response();
    if (response.ContentLengthGiven && stream->Position() - start < response.ContentLength()) {
      throw EIdConnClosedGracefully();
    }
  }

  void CancelRequest() override { client_.CancelRequest(); }

private:
  TIdHTTP& client_;
};

}  // namespace yl
