// The catalogue search end to end in one process, against the same job done with common parts:
//   ours: the bundled site on free loopback ports; the window (Form1 on Qt's offscreen platform)
//         runs its search handler over N pages (200: 9,999 books), repainting its grid after
//         every row as the handler does;
//   peer: the same N pages fetched by libcurl over one kept-alive connection, each page cut into
//         rows and tokens by PCRE2 (the same two patterns), every book put into a
//         QStandardItemModel shown in a QTableView that repaints after each row.
// Reported: wall time and this thread's CPU time of each side, and for ours the shares of wall
// time spent waiting on the network, in the HTTP client, painting, and parsing and filling the
// grid (the rest). The site serves from threads of this process; their CPU time is not counted.
//   search_bench [pages=200] [peer=1]
#define PCRE2_CODE_UNIT_WIDTH 8
#include <curl/curl.h>
#include <pcre2.h>
#include <time.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ListingParser.h"
#include "app/SearchCommand.h"
#include "app/window/WindowProgram.h"
#include "platform/ui/api/HeadlessForm.h"
#include "tools/site/SiteServer.h"

namespace {

int kPages = 200;
constexpr int kBooks = 9999;
constexpr int kWidths[] = {27, 29, 105, 269, 53, 80, 80};
constexpr int kColumns = 7;

double WallMillis() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double CpuMillis() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct TSpan {
  double Wall = 0, Cpu = 0;
};

// ---- ours

// Times every page fetch of the search (the anti-freeze may paint inside one: see TPaintTimer).
class TTimedFetcher : public yl::TBookFetcher {
public:
  explicit TTimedFetcher(yl::TBookFetcher& inner) : inner_(inner) {}
  std::string FetchText(const std::string& address) override {
    const double w = WallMillis(), c = CpuMillis();
    std::string body = inner_.FetchText(address);
    Fetch.Wall += WallMillis() - w;
    Fetch.Cpu += CpuMillis() - c;
    ++Pages;
    return body;
  }
  void FetchToStream(const std::string& address, yl::TStream* stream) override { inner_.FetchToStream(address, stream); }
  TSpan Fetch;
  int Pages = 0;

private:
  yl::TBookFetcher& inner_;
};

// Times the paint events of one widget.
class TPaintTimer : public QObject {
public:
  explicit TPaintTimer(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_ || event->type() != QEvent::Paint) return false;
    const double w = WallMillis(), c = CpuMillis();
    watched->event(event);  // the widget's own handler, inside the toolkit's paint
    Paint.Wall += WallMillis() - w;
    Paint.Cpu += CpuMillis() - c;
    ++Paints;
    return true;
  }
  TSpan Paint;
  int Paints = 0;

private:
  QWidget* widget_;
};

struct TOurFigures {
  TSpan Total, Fetch, Paint;
  int Pages = 0, Rows = 0, Paints = 0;
};

TOurFigures RunOurs(int cataloguePort, int downloadPort) {
  yl::platform::TRecordingDialogs dialogs;
  yl::TWindowServices services;
  services.CatalogueHost = "127.0.0.1:" + std::to_string(cataloguePort);
  services.DownloadHost = "127.0.0.1:" + std::to_string(downloadPort);
  services.OpenWebPage = [](const std::string&) { return true; };
  yl::TWindowProgram program(services, &dialogs);
  program.Window().Show();
  (void)QTest::qWaitForWindowExposed(program.Window().Widget());
  QApplication::processEvents();

  yl::TForm1& form = program.Form1();
  TTimedFetcher fetcher(*form.Parts().idhtp1);
  form.Parts().idhtp1 = &fetcher;
  auto* gridWidget = dynamic_cast<QWidget*>(form.NxGrid1Host->GridHost());
  TPaintTimer paints(gridWidget);
  form.cbb1->SetText(std::to_string(kPages));

  const double w = WallMillis(), c = CpuMillis();
  form.Button1Click();
  TOurFigures f;
  f.Total = {WallMillis() - w, CpuMillis() - c};
  f.Fetch = fetcher.Fetch;
  f.Paint = paints.Paint;
  f.Pages = fetcher.Pages;
  f.Rows = form.NxGrid1->RowTotal();
  f.Paints = paints.Paints;
  if (dialogs.Shown.size() != 1 || dialogs.Shown[0].Text != yl::kSearchDoneText) {
    std::fprintf(stderr, "the search did not complete: %s\n",
                 dialogs.Shown.empty() ? "no message" : dialogs.Shown[0].Text.c_str());
    std::exit(1);
  }
  return f;
}

// ---- peer

class TPcre {
public:
  explicit TPcre(const char* pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_DOTALL, &error, &offset,
                          nullptr);
    if (code_ == nullptr) std::abort();
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~TPcre() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  // Calls f(begin, length) for every match in text.
  template <typename F>
  void ForEach(const std::string& text, F f) {
    PCRE2_SIZE start = 0;
    while (start <= text.size() && pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                                               data_, nullptr) >= 0) {
      const PCRE2_SIZE* v = pcre2_get_ovector_pointer(data_);
      f(v[0], v[1] - v[0]);
      start = v[1] > v[0] ? v[1] : v[1] + 1;
    }
  }

private:
  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

size_t CurlWrite(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

std::string Clean(std::string token) {
  std::string out;
  for (char ch : token)
    if (ch != '<' && ch != '>' && ch != ' ') out += ch;
  return out;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct TPeerFigures {
  TSpan Total;
  int Rows = 0;
};

TPeerFigures RunPeer(int cataloguePort) {
  QStandardItemModel model(0, kColumns);
  QTableView view;
  view.setModel(&model);
  view.verticalHeader()->hide();
  view.verticalHeader()->setDefaultSectionSize(16);
  view.horizontalHeader()->setFixedHeight(18);
  for (int c = 0; c < kColumns; ++c) view.setColumnWidth(c, kWidths[c]);
  view.resize(662, 337);
  view.show();
  (void)QTest::qWaitForWindowExposed(&view);
  QApplication::processEvents();

  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  TPcre rows(yl::kListingRowPattern);
  TPcre tokens(yl::kListingTokenPattern);
  const std::string host = "127.0.0.1:" + std::to_string(cataloguePort);

  const double w = WallMillis(), c = CpuMillis();
  for (int page = 1; page <= kPages; ++page) {
    body.clear();
    curl_easy_setopt(curl, CURLOPT_URL, yl::ListingAddress(host, page).c_str());
    if (curl_easy_perform(curl) != CURLE_OK) std::abort();
    rows.ForEach(body, [&](size_t at, size_t length) {
      const std::string row = body.substr(at, length);
      std::vector<std::string> t;
      tokens.ForEach(row, [&](size_t a, size_t n) { t.push_back(Clean(row.substr(a, n))); });
      if (t.size() == 25 || t.size() == 27) {
        const size_t shift = t.size() == 27 ? 2 : 0;
        QList<QStandardItem*> items;
        auto* check = new QStandardItem;
        check->setCheckable(true);
        check->setCheckState(Qt::Unchecked);
        items << check << new QStandardItem(Q(t[0])) << new QStandardItem(Q(t[3] + "/" + t[5]))
              << new QStandardItem(Q(t[11])) << new QStandardItem(Q(t[18 + shift]))
              << new QStandardItem(Q(t[21 + shift])) << new QStandardItem(Q(t[24 + shift]));
        model.appendRow(items);
      }
      view.viewport()->repaint();
    });
  }
  TPeerFigures f;
  f.Total = {WallMillis() - w, CpuMillis() - c};
  f.Rows = model.rowCount();
  curl_easy_cleanup(curl);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kPages = std::max(1, std::atoi(argv[1]));
  const bool withPeer = argc > 2 ? std::atoi(argv[2]) != 0 : true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  curl_global_init(CURL_GLOBAL_DEFAULT);

  yl::site::TSiteOptions options;
  options.CataloguePort = 0;
  options.DownloadPort = 0;
  options.Books = kBooks;
  yl::site::TSiteServer site(options);
  site.Start();

  const TOurFigures ours = RunOurs(site.CataloguePort(), site.DownloadPort());
  const double waits = ours.Fetch.Wall - ours.Fetch.Cpu;
  const double client = ours.Fetch.Cpu;
  const double paint = ours.Paint.Wall;
  const double rest = ours.Total.Wall - ours.Fetch.Wall - ours.Paint.Wall;
  std::printf("catalogue search, %d pages, %d rows (site in-process on loopback)\n\n", ours.Pages, ours.Rows);
  std::printf("ours (window's search handler)  wall %8.1f ms   CPU %8.1f ms\n", ours.Total.Wall, ours.Total.Cpu);
  const auto share = [&](const char* what, double ms) {
    std::printf("  %-34s %8.1f ms  %5.1f %%\n", what, ms, 100.0 * ms / ours.Total.Wall);
  };
  share("network waits", waits);
  share("HTTP client (CPU)", client);
  share("painting", paint);
  share("parsing and filling the grid", rest);
  std::printf("  (%d paints of the grid)\n", ours.Paints);
  if (withPeer) {
    const TPeerFigures peer = RunPeer(site.CataloguePort());
    std::printf("peer (libcurl, PCRE2, QTableView) wall %8.1f ms   CPU %8.1f ms   %d rows\n", peer.Total.Wall,
                peer.Total.Cpu, peer.Rows);
    std::printf("ratio peer / ours                 wall %8.2fx   CPU %8.2fx\n", peer.Total.Wall / ours.Total.Wall,
                peer.Total.Cpu / ours.Total.Cpu);
  }
  site.Stop();
  curl_global_cleanup();
  return 0;
}
