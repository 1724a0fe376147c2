#pragma once
// What the window's commands see of the main window: its controls, its grid, its two HTTP clients
// and the anti-freeze, plus the services of the process around it. The window (or the command-line
// tool, or a test) fills these in and wires its events to the commands.
#include <functional>
#include <map>
#include <string>

#include "app/SearchHistory.h"
#include "core/Streams.h"
#include "platform/ui/api/Application.h"
#include "platform/ui/api/Controls.h"

namespace yl {

// The grid operations the commands use. TNxGridPort (app/ComponentPorts.h) serves them from the
// grid control; texts are the grid's wide text.
class TBookGrid {
public:
  virtual ~TBookGrid() = default;
  virtual void RemoveAllRows() = 0;
  virtual void AppendRows(int count) = 0;
  virtual int NewestRow() const = 0;
  // The cell lookups raise EListError for a row outside the grid (-1 included).
  virtual void SetCellBoolean(int column, int row, bool value) = 0;
  virtual void SetCellText(int column, int row, const std::u16string& value) = 0;
  virtual std::u16string CellText(int column, int row) = 0;
  // Paints the cell's text bold, or not.
  virtual void SetCellBold(int column, int row, bool bold) = 0;
  virtual void RepaintNow() = 0;
  virtual int CurrentRow() const = 0;
  virtual int CurrentColumn() const = 0;
  // An identity of the row that moves with it when the grid reorders its rows.
  virtual const void* RowIdentity(int row) const = 0;
};

// The HTTP client operations the commands use; THttpClientPort (app/ComponentPorts.h) serves them
// from a TIdHTTP.
class TBookFetcher {
public:
  virtual ~TBookFetcher() = default;
  // GETs: the body as narrow text, or appended to the stream. Any failure raises.
  virtual std::string FetchText(const std::string& address) = 0;
  virtual void FetchToStream(const std::string& address, TStream* stream) = 0;
  // Ends the fetch under way, if any: its wait fails at once with a cancel failure. Safe from a
  // message handled during the fetch's wait.
  virtual void CancelRequest() {}
};

// The caption of the commands' information boxes.
inline constexpr const char* kNoticeCaption = "提示";

// The default hosts of the catalogue site and the download host (the bundled site).
inline constexpr const char* kDefaultCatalogueHost = "localhost:8361";
inline constexpr const char* kDefaultDownloadHost = "localhost:8362";

// How long the HTTP clients wait: a request fails with the client's time-out error when no byte
// arrives for kDefaultIdleTimeoutMs, or a connect takes longer than kDefaultConnectTimeoutMs.
// 0 means no limit.
inline constexpr int kDefaultIdleTimeoutMs = 60000;
inline constexpr int kDefaultConnectTimeoutMs = 30000;

struct TWindowServices {
  platform::TApplication* Application = nullptr;
  std::string CatalogueHost = kDefaultCatalogueHost;
  std::string DownloadHost = kDefaultDownloadHost;
  // Given to both HTTP clients as their ReadTimeout and ConnectTimeout.
  int IdleTimeoutMs = kDefaultIdleTimeoutMs;
  int ConnectTimeoutMs = kDefaultConnectTimeoutMs;
  // Folder the program's relative paths start from; empty for the process's working folder.
  std::string WorkingFolder;
  // Folder the program keeps its own data in (what the last search of each catalogue listed);
  // empty: it keeps none.
  std::string DataFolder;
  // The shell's "open" of a web address; false when it could not be started.
  std::function<bool(const std::string& address)> OpenWebPage;
};

struct TWindowParts {
  platform::TFormWindow* Form1 = nullptr;
  platform::TButtonControl* Button1 = nullptr;
  platform::TComboBoxControl* cbb1 = nullptr;
  platform::TMemoControl* Memo1 = nullptr;
  platform::TMemoControl* Memo2 = nullptr;
  platform::TProgressBarControl* pb1 = nullptr;
  TBookGrid* NxGrid1 = nullptr;
  TBookFetcher* idhtp1 = nullptr;
  TBookFetcher* IdHTTP1 = nullptr;
  // IdAntiFreeze1's OnlyWhenIdle setter.
  std::function<void(bool)> SetOnlyWhenIdle;

  // ---- the commands' own state
  // Memo1 line of the book in each grid row, by row identity: kept from the search so that a
  // download after the user sorted the grid still finds the book of the row it was started on.
  std::map<const void*, int> IdLineOfRow;
  // What is new since the last search, by row identity, for the books that are new or grew.
  std::map<const void*, TBookNews> NewsOfRow;
  // True while IdHTTP1 waits on a download; a second download is refused meanwhile.
  bool Downloading = false;
  // Set once the window is closing: network work still under way ends without messages, and no
  // further page or book is fetched.
  bool Closing = false;
};

}  // namespace yl
