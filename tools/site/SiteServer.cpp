/*
 * Runs two HTTP servers on the loopback address over one shared TImpl: the catalogue serves
 * listing pages and the download host serves book files built from the same TBookCatalogue. Every
 * 200 answer passes through Deliver, which chooses chunked or Content-Length framing or misbehaves
 * per the fault mode. Trickling and stalled answers wait on StopSignal, so Stop can release them
 * by setting Stopping before it stops the servers. The constructor installs routes, Start binds
 * and launches one listening thread per server, and Stop joins them. Log lines from all worker
 * threads are serialized under LogMutex into OnLog.
 */
#include "tools/site/SiteServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "tools/site/BookFiles.h"
#include "tools/site/ListingPage.h"
#include "tools/site/SiteError.h"
#include "tools/site/SiteRandom.h"

namespace yl::site {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Requests under this prefix are never faulted, so a redirect fault leads to an answer that
// succeeds.
constexpr const char* kMovedPrefix = "/moved";
constexpr const char* kHtmlType = "text/html; charset=utf-8";
constexpr size_t kChunkBytes = 16 * 1024;
// Per server; a slow or stalled answer keeps one of these workers busy for its whole length.
constexpr int kWorkerThreads = 16;
constexpr int kKeepAliveMaxRequests = 1000;
// "slow": the body is sent in this many pieces with a pause before each.
constexpr int kSlowPieces = 20;
// 20 pieces with 100 ms before each gives the roughly two seconds the usage text promises.
constexpr auto kSlowPause = std::chrono::milliseconds(100);

enum class THost { hCatalogue, hDownload };

// Group 1 of Pattern is the optional /moved prefix and group 2 the numeric book id that ServeBook
// reads.
struct TFormRoute {
  const char* Pattern;
  TBookForm Form;
  const char* ContentType;
  bool Chunked;
};
const TFormRoute kFormRoutes[] = {
    {R"((/moved)?/pda/(\d+)\.txt)", TBookForm::bfTxt, "text/plain; charset=utf-8", true},
    {R"((/moved)?/chm/(\d+)\.chm)", TBookForm::bfChm, "application/vnd.ms-htmlhelp", false},
    {R"((/moved)?/epub/(\d+)\.epub)", TBookForm::bfEpub, "application/epub+zip", false},
};

std::string StatusPage(int status, const char* text) {
  return "<html><head><meta charset=\"utf-8\"><title>" + std::to_string(status) + " " + text +
         "</title></head><body><h1>" + std::to_string(status) + " " + text + "</h1></body></html>\n";
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Request targets come from the peer: control bytes are shown as \xHH so that a log line stays one
// line and cannot drive the terminal that shows it.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // DEL is escaped too; bytes from 0x80 pass unchanged so UTF-8 stays readable, while a tab
    // becomes \x09.
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

struct TSiteServer::TImpl {
  // The catalogue is built once from books, seed and day; every request reads that same instance.
  explicit TImpl(const TSiteOptions& o) : Options(o), Books(o.Books, o.Seed, o.Day) {}

  TSiteOptions Options;
  TBookCatalogue Books;
  httplib::Server Catalogue, Download;
  std::thread CatalogueThread, DownloadThread;
  int CataloguePort = 0, DownloadPort = 0;
  // Numbers the cookies handed out; atomic because handlers run on many worker threads at once.
  std::atomic<uint64_t> SessionCounter{0};

  std::mutex StopMutex;
  std::condition_variable StopSignal;
  // Guarded by StopMutex; Stop sets it and nothing clears it, so after a stop every pause and
  // stall returns at once.
  bool Stopping = false;

  std::mutex LogMutex;
  TSiteServer* Owner = nullptr;

  // Waits up to `pause`; false when the site is stopping.
  bool PauseUnlessStopping(std::chrono::milliseconds pause) {
    std::unique_lock lock(StopMutex);
    // The predicate makes wait_for report true as soon as Stopping is set, already set included,
    // and the result is negated.
    return !StopSignal.wait_for(lock, pause, [this] { return Stopping; });
  }

  bool FaultApplies(THost host, const httplib::Request& req) const {
    if (Options.Fault == TFaultMode::fmNone || StartsWith(req.path, kMovedPrefix)) return false;
    switch (Options.FaultHost) {
      case TFaultHost::fhBoth: return true;
      case TFaultHost::fhCatalogue: return host == THost::hCatalogue;
      case TFaultHost::fhDownload: return host == THost::hDownload;
    }
    return false;
  }

  // Sends a 200 body with the chosen framing, or misbehaves as the fault mode says.
  void Deliver(THost host, const httplib::Request& req, httplib::Response& res, std::string body,
               const char* contentType, bool chunked) {
    // The content-provider lambdas are copied and run after this handler returns, so the body is
    // held by shared ownership instead of by this frame.
    auto shared = std::make_shared<const std::string>(std::move(body));
    const TFaultMode fault = FaultApplies(host, req) ? Options.Fault : TFaultMode::fmNone;
    switch (fault) {
      case TFaultMode::fmNone:
        if (chunked)
          SendChunked(res, shared, contentType, kChunkBytes, std::chrono::milliseconds(0));
        else
          res.set_content(*shared, contentType);
        return;
      case TFaultMode::fmSlow: {
        // Ceiling division into 20 pieces: a 1000-byte body goes out in 50-byte pieces, 20 pauses
        // of 100 ms; an empty body still gets a piece size of 1.
        const size_t piece = std::max<size_t>(1, (shared->size() + kSlowPieces - 1) / kSlowPieces);
        if (chunked)
          SendChunked(res, shared, contentType, piece, kSlowPause);
        else
          SendWithLength(res, shared, contentType, piece, kSlowPause, shared->size());
        return;
      }
      case TFaultMode::fmCloseEarly:
        // The header announces the full size but the provider stops at half: for 1001 bytes, 500
        // are sent and then the connection ends.
        SendWithLength(res, shared, contentType, shared->size(), std::chrono::milliseconds(0), shared->size() / 2);
        return;
      case TFaultMode::fmRedirect:
        // The target keeps its query string, so a redirected listing request still carries
        // PageIndex.
        res.set_redirect(std::string(kMovedPrefix) + req.target, 302);
        res.set_content(StatusPage(302, "Found"), kHtmlType);
        return;
      case TFaultMode::fmError:
        res.status = 500;
        res.set_content(StatusPage(500, "Internal Server Error"), kHtmlType);
        return;
      case TFaultMode::fmStall: {
        std::unique_lock lock(StopMutex);
        // Holds this worker until Stop sets Stopping; only then is a 503 sent.
        StopSignal.wait(lock, [this] { return Stopping; });
        res.status = 503;
        res.set_content(StatusPage(503, "Service Unavailable"), kHtmlType);
        return;
      }
    }
  }

  // Chunked transfer coding, one chunk per `piece` bytes.
  void SendChunked(httplib::Response& res, std::shared_ptr<const std::string> body, const char* type, size_t piece,
                   std::chrono::milliseconds pause) {
    res.set_chunked_content_provider(type, [this, body, piece, pause](size_t offset, httplib::DataSink& sink) {
      // Offset grows by the bytes written so far; reaching the end, an empty body included, closes
      // the chunked stream with done().
      if (offset >= body->size()) {
        sink.done();
        return true;
      }
      // A false return ends the answer when the site stops during a pause.
      if (pause.count() > 0 && !PauseUnlessStopping(pause)) return false;
      return sink.write(body->data() + offset, std::min(piece, body->size() - offset));
    });
  }

  // Content-Length framing; the connection is dropped once `sendOnly` bytes are out (close-early).
  void SendWithLength(httplib::Response& res, std::shared_ptr<const std::string> body, const char* type, size_t piece,
                      std::chrono::milliseconds pause, size_t sendOnly) {
    res.set_content_provider(
        body->size(), type, [this, body, piece, pause, sendOnly](size_t offset, size_t, httplib::DataSink& sink) {
          // When sendOnly is below the announced length, returning false here ends the connection
          // short of it.
          if (offset >= sendOnly) return false;
          if (pause.count() > 0 && !PauseUnlessStopping(pause)) return false;
          return sink.write(body->data() + offset, std::min(piece, sendOnly - offset));
        });
  }

  void ServeListing(const httplib::Request& req, httplib::Response& res) {
    const std::string pageText = req.get_param_value("PageIndex");
    int page = 0;
    auto [ptr, ec] = std::from_chars(pageText.data(), pageText.data() + pageText.size(), page);
    // PageIndex must be plain decimal digits in int range and at least 1: a missing value, "0",
    // "-3" or "2a" all get 400.
    if (pageText.empty() || ec != std::errc() || ptr != pageText.data() + pageText.size() || page < 1) {
      res.status = 400;
      res.set_content(StatusPage(400, "Bad Request"), kHtmlType);
      return;
    }
    const std::string cookies = req.get_header_value("Cookie");
    // Any Cookie header containing "YlSession=" counts; otherwise each request gets a fresh
    // 16-hex-digit value mixed from the seed and the counter.
    if (cookies.find(std::string(kSiteCookieName) + "=") == std::string::npos) {
      char value[32];
      std::snprintf(value, sizeof value, "%016llx",
                    static_cast<unsigned long long>(MixSeed(Options.Seed, ++SessionCounter)));
      res.set_header("Set-Cookie", std::string(kSiteCookieName) + "=" + value + "; Path=/");
    }
    // Odd pages are chunked and even pages carry a Content-Length, so page 1 is chunked and page 2
    // is not.
    Deliver(THost::hCatalogue, req, res, RenderListingPage(Books, page), kHtmlType, page % 2 == 1);
  }

  void ServeBook(const TFormRoute& route, const httplib::Request& req, httplib::Response& res) {
    // Group 2 of the route pattern holds the digits of the id; an id not in the catalogue gets
    // 404.
    const TBook* book = Books.FindBook(req.matches[2].str());
    if (!book) {
      res.status = 404;
      res.set_content(StatusPage(404, "Not Found"), kHtmlType);
      return;
    }
    Deliver(THost::hDownload, req, res, BuildBookFile(*book, route.Form), route.ContentType, route.Chunked);
  }

  void Log(const char* host, const httplib::Request& req, const httplib::Response& res) {
    // Provider-driven answers leave the body empty, so the size falls back to Content-Length, then
    // to the Transfer-Encoding value such as "chunked", then to "-".
    std::string size = "-";
    if (!res.body.empty())
      size = std::to_string(res.body.size());
    else if (res.has_header("Content-Length"))
      size = res.get_header_value("Content-Length");
    else if (res.has_header("Transfer-Encoding"))
      size = res.get_header_value("Transfer-Encoding");
    const std::string line = std::string(host) + " " + req.remote_addr + ":" + std::to_string(req.remote_port) +
                             " \"" + Printable(req.method + " " + req.target + " " + req.version) + "\" " +
                             std::to_string(res.status) + " " + size;
    std::lock_guard lock(LogMutex);
    // Owner is set by the constructor; the lock keeps OnLog calls from the two servers' workers
    // one at a time.
    if (Owner->OnLog) Owner->OnLog(Owner, line);
  }

  void Configure(httplib::Server& server, const char* hostName) {
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server.set_keep_alive_max_count(kKeepAliveMaxRequests);
    // Also bounds how long Stop can wait on an idle kept-alive connection.
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    // Address reuse lets the site restart at once on its fixed ports; port sharing is left off so
    // that a second site on a busy port fails instead of splitting the traffic.
    // An answer goes out as a header write and a body write. With Nagle's rule the second small
    // write waits for the peer's delayed ACK of the first (some 40 ms on a kept-alive connection),
    // so the listening socket sets TCP_NODELAY, which every accepted socket inherits.
    server.set_socket_options([](socket_t sock) {
      const int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    });
    server.set_logger([this, hostName](const httplib::Request& req, const httplib::Response& res) {
      Log(hostName, req, res);
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // Only an empty 404, such as an unmatched path, gets an HTML body; other statuses are left
      // as set.
      if (res.body.empty() && res.status == 404) res.set_content(StatusPage(404, "Not Found"), kHtmlType);
    });
  }

  void Route() {
    Configure(Catalogue, "catalogue");
    Configure(Download, "download");
    // The root page only links to listing page 1.
    Catalogue.Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(
          "<html><head><meta charset=\"utf-8\"><title>书库</title></head><body><a href=\"/book/bookstore.aspx?"
          "ChannelId=-1&amp;SubCategoryId=-1&amp;Tag=all&amp;Size=-1&amp;Action=5&amp;OrderId=6&amp;P=all&amp;"
          "PageIndex=1&amp;update=-1&amp;Vip=-1&amp;Boutique=-1&amp;SignStatus=-1\">书库</a></body></html>\n",
          kHtmlType);
    });
    // Listings answer under /moved too, so a catalogue redirect fault leads somewhere.
    Catalogue.Get(R"((/moved)?/book/bookstore\.aspx)",
                  [this](const httplib::Request& req, httplib::Response& res) { ServeListing(req, res); });
    for (const TFormRoute& route : kFormRoutes)
      Download.Get(route.Pattern, [this, &route](const httplib::Request& req, httplib::Response& res) {
        ServeBook(route, req, res);
      });
  }
};

TSiteServer::TSiteServer(const TSiteOptions& options) : FImpl(std::make_unique<TImpl>(options)) {
  // Set before Route so that the loggers installed there can reach OnLog.
  FImpl->Owner = this;
  FImpl->Route();
}

// Stopping here joins the listening threads before the members they use are destroyed.
TSiteServer::~TSiteServer() { Stop(); }

namespace {
constexpr auto kStartWait = std::chrono::seconds(5);

int Bind(httplib::Server& server, int port) {
  // Returns the chosen or requested port, or a non-positive value that Start treats as failure.
  if (port == 0) return server.bind_to_any_port(kLoopback);
  return server.bind_to_port(kLoopback, port) ? port : -1;
}

// A stop that comes before the listening loop runs would be lost, so Start returns only once it runs.
void WaitUntilRunning(const httplib::Server& server) {
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  // Gives up after five seconds and returns anyway.
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

void TSiteServer::Start() {
  // A peer that drops its connection mid-answer must not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  TImpl& s = *FImpl;
  s.CataloguePort = Bind(s.Catalogue, s.Options.CataloguePort);
  if (s.CataloguePort <= 0)
    throw ESiteError("cannot listen on " + std::string(kLoopback) + ":" + std::to_string(s.Options.CataloguePort));
  // Captures s by reference; Stop joins this thread before TImpl can go away.
  s.CatalogueThread = std::thread([&s] { s.Catalogue.listen_after_bind(); });
  WaitUntilRunning(s.Catalogue);
  s.DownloadPort = Bind(s.Download, s.Options.DownloadPort);
  if (s.DownloadPort <= 0) {
    // Stops the catalogue server already listening, so a failed Start leaves nothing serving.
    Stop();
    throw ESiteError("cannot listen on " + std::string(kLoopback) + ":" + std::to_string(s.Options.DownloadPort));
  }
  s.DownloadThread = std::thread([&s] { s.Download.listen_after_bind(); });
  WaitUntilRunning(s.Download);
}

void TSiteServer::Stop() {
  TImpl& s = *FImpl;
  {
    std::lock_guard lock(s.StopMutex);
    // Set under the mutex before notifying, so a handler between its predicate check and its wait
    // cannot miss the wake-up.
    s.Stopping = true;
  }
  s.StopSignal.notify_all();
  s.Catalogue.stop();
  s.Download.stop();
  // Threads already joined, or never started, are not joinable, so a second Stop, as from the
  // destructor, just returns.
  if (s.CatalogueThread.joinable()) s.CatalogueThread.join();
  if (s.DownloadThread.joinable()) s.DownloadThread.join();
}

// Stays 0 until Start has bound the port.
int TSiteServer::CataloguePort() const { return FImpl->CataloguePort; }
int TSiteServer::DownloadPort() const { return FImpl->DownloadPort; }
const TBookCatalogue& TSiteServer::Catalogue() const { return FImpl->Books; }

}  // namespace yl::site
