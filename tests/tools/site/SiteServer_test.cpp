/*
 * Tests that run TSiteServer inside the test process and talk to it over raw loopback sockets.
 * TRunningSite starts a server on ports the system picks, with a fixed book count and seed, and
 * collects its log lines. Each test connects TRawConnection to the catalogue or download port,
 * sends GET requests and checks status, headers, framing and body. The expected bodies come from
 * the catalogue and book builders, fed the same data the server uses. Fault modes are set per site
 * to cover errors, redirects, cut-short bodies, slow trickles and stalls. One helper reads
 * TCP_NODELAY on the server's accepted sockets through /proc/self/fd.
 */
#include "tools/site/SiteServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <mutex>

#include "SiteTestSupport.h"
#include "tools/site/BookFiles.h"
#include "tools/site/ListingPage.h"
#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

using namespace test;
using TClock = std::chrono::steady_clock;

// Fixed so that every site in these tests builds the same catalogue. The cookie test expects page
// 4 of this catalogue to be empty.
constexpr int kBooks = 120;
constexpr uint64_t kSeed = 11;

// Only PageIndex varies. It is pasted in unescaped, so malformed values such as "" or " 1" reach
// the server exactly as written.
std::string ListingTarget(const std::string& page) {
  return "/book/bookstore.aspx?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5&OrderId=6&P=all&PageIndex=" +
         page + "&update=-1&Vip=-1&Boutique=-1&SignStatus=-1";
}

// A site on ports chosen by the system, recording its log lines.
class TRunningSite {
public:
  // Port 0 lets the system choose, and the chosen ports are read back after Start. OnLog is
  // installed before Start, so the first requests are logged too.
  explicit TRunningSite(TFaultMode fault = TFaultMode::fmNone, TFaultHost where = TFaultHost::fhBoth) {
    TSiteOptions o;
    o.CataloguePort = 0;
    o.DownloadPort = 0;
    o.Books = kBooks;
    o.Seed = kSeed;
    o.Fault = fault;
    o.FaultHost = where;
    Site = std::make_unique<TSiteServer>(o);
    // The servers call OnLog from their own threads, so each append takes Mutex.
    Site->OnLog = [this](TSiteServer*, const std::string& line) {
      std::lock_guard lock(Mutex);
      Lines.push_back(line);
    };
    Site->Start();
  }
  // The servers log from their threads until they stop, so they stop before the log goes.
  ~TRunningSite() { Site->Stop(); }
  int Catalogue() const { return Site->CataloguePort(); }
  int Download() const { return Site->DownloadPort(); }
  const TBookCatalogue& Books() const { return Site->Catalogue(); }
  // A book whose text is long enough to need many chunks.
  const TBook& LongBook() const {
    // Scans in catalogue order. When no book is over 100000 words it falls back to the first book.
    for (const TBook& b : Books().Books())
      if (b.WordCount() > 100000) return b;
    return Books().Books().front();
  }
  // Returns a copy made under the lock, so the caller can sort it while the servers keep logging.
  std::vector<std::string> LogLines() {
    std::lock_guard lock(Mutex);
    return Lines;
  }

  std::unique_ptr<TSiteServer> Site;

private:
  std::mutex Mutex;
  std::vector<std::string> Lines;
};

TEST(SiteServerTest, CataloguePagesOnOneConnectionWithCookieOnlyWhileTheClientHasNone) {
  TRunningSite site;
  TRawConnection http(site.Catalogue());

  http.Get(ListingTarget("1"));
  const TRawReply first = http.ReadReply();
  ASSERT_EQ(first.Status, 200);
  EXPECT_EQ(first.Header("Content-Type"), "text/html; charset=utf-8");
  const std::string cookie = first.Header("Set-Cookie");
  // The cookie must start with its name and "=". Cutting it at the first ';' below keeps only
  // name=value, as a client would send it back.
  ASSERT_EQ(cookie.rfind(std::string(kSiteCookieName) + "=", 0), 0u) << cookie;
  EXPECT_TRUE(first.Chunked) << "odd pages come chunked";
  EXPECT_TRUE(first.Complete);
  EXPECT_EQ(first.Body, RenderListingPage(site.Books(), 1));

  // The same connection carries on (keep-alive); a client that sends the cookie gets no new one.
  http.Get(ListingTarget("2"), "Cookie: " + cookie.substr(0, cookie.find(';')) + "\r\n");
  const TRawReply second = http.ReadReply();
  ASSERT_EQ(second.Status, 200);
  EXPECT_FALSE(second.HasHeader("Set-Cookie"));
  EXPECT_FALSE(second.Chunked) << "even pages come with Content-Length";
  EXPECT_EQ(second.Header("Content-Length"), std::to_string(second.Body.size()));
  EXPECT_EQ(second.Body, RenderListingPage(site.Books(), 2));

  // This request sends no cookie. A page past the end still answers 200, with the rendering of an
  // empty page.
  http.Get(ListingTarget("4"));
  const TRawReply beyond = http.ReadReply();
  EXPECT_EQ(beyond.Status, 200);
  EXPECT_EQ(beyond.Body, RenderListingPage(site.Books(), 4));
  EXPECT_TRUE(site.Books().Page(4).empty());
}

// The TCP_NODELAY flags of this process's sockets that serve `port` to a connected peer: the
// site's accepted sockets, looked up from the server side.
std::vector<int> NoDelayOfAcceptedSockets(int port) {
  std::vector<int> flags;
  // Lists this process's open descriptors. If the folder cannot be opened the result is empty, and
  // the test below then fails its size check.
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return flags;
  while (dirent* entry = readdir(fds)) {
    // atoi turns "." and ".." into 0, so the fd <= 2 test skips them along with stdin, stdout and
    // stderr. The directory's own descriptor is skipped too.
    const int fd = std::atoi(entry->d_name);
    if (fd <= 2 || fd == dirfd(fds)) continue;
    sockaddr_in local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET) continue;
    // The test's own client sockets have ephemeral local ports, so only the server's sockets on
    // `port` pass this check.
    if (ntohs(local.sin_port) != port) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;  // the listening socket
    int flag = -1;
    socklen_t flagSize = sizeof flag;
    // A nonzero value means TCP_NODELAY is set.
    if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &flag, &flagSize) == 0) flags.push_back(flag);
  }
  closedir(fds);
  return flags;
}

// A kept-alive answer is written in pieces; without TCP_NODELAY each later answer on the connection
// waits for the client's delayed ACK. Both hosts set it on the sockets they serve from.
TEST(SiteServerTest, AcceptedSocketsSendWithoutDelay) {
  TRunningSite site;
  TRawConnection catalogue(site.Catalogue());
  TRawConnection download(site.Download());
  // Two rounds on the same connections, so each accepted socket has already sent a second
  // kept-alive answer before it is inspected.
  for (int round = 0; round < 2; ++round) {
    catalogue.Get(ListingTarget(std::to_string(round + 1)));
    EXPECT_EQ(catalogue.ReadReply().Status, 200);
    download.Get("/pda/" + site.LongBook().Id + ".txt");
    EXPECT_EQ(download.ReadReply().Status, 200);
  }
  for (int port : {site.Catalogue(), site.Download()}) {
    const std::vector<int> flags = NoDelayOfAcceptedSockets(port);
    // Exactly one accepted socket per port. A connection left open by another test would also be
    // counted.
    ASSERT_EQ(flags.size(), 1u) << "one kept-alive connection on port " << port;
    EXPECT_NE(flags[0], 0) << "port " << port;
  }
}

TEST(SiteServerTest, PageIndexThatIsNoPositiveNumberIsABadRequest) {
  TRunningSite site;
  TRawConnection http(site.Catalogue());
  // Every bad value answers 400 on the same connection, so a bad request must not end the
  // keep-alive. "99999999999" is too large to be a page number.
  for (const char* page : {"", "abc", "0", "-3", "1x", " 1", "99999999999"}) {
    http.Get(ListingTarget(page));
    EXPECT_EQ(http.ReadReply().Status, 400) << "'" << page << "'";
  }
  // With no query at all, PageIndex is missing, which is also a 400.
  http.Get("/book/bookstore.aspx");
  EXPECT_EQ(http.ReadReply().Status, 400);
}

TEST(SiteServerTest, BooksDownloadInEveryFormWithTheirFraming) {
  TRunningSite site;
  const TBook& book = site.LongBook();
  TRawConnection http(site.Download());

  // The long book makes the txt body span more than one chunk. On the same connection, chm comes
  // with Content-Length and epub with its own content type.
  http.Get("/pda/" + book.Id + ".txt");
  const TRawReply txt = http.ReadReply();
  ASSERT_EQ(txt.Status, 200);
  EXPECT_EQ(txt.Header("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_TRUE(txt.Chunked);
  EXPECT_GT(txt.Chunks, 1);
  EXPECT_EQ(txt.Body, BuildTxt(book));

  http.Get("/chm/" + book.Id + ".chm");
  const TRawReply chm = http.ReadReply();
  ASSERT_EQ(chm.Status, 200);
  EXPECT_FALSE(chm.Chunked);
  EXPECT_EQ(chm.Header("Content-Length"), std::to_string(chm.Body.size()));
  EXPECT_EQ(chm.Body, BuildChm(book));

  http.Get("/epub/" + book.Id + ".epub");
  const TRawReply epub = http.ReadReply();
  ASSERT_EQ(epub.Status, 200);
  EXPECT_EQ(epub.Header("Content-Type"), "application/epub+zip");
  EXPECT_EQ(epub.Body, BuildEpubFile(book));
}

TEST(SiteServerTest, UnknownBooksAndPathsAreNotFound) {
  TRunningSite site;
  const std::string id = site.Books().Books().front().Id;
  TRawConnection download(site.Download());
  // Covers unknown ids in each form, a known id with the wrong extension, an unknown folder, an id
  // with a suffix, an empty id and the root.
  for (const std::string& target :
       {std::string("/pda/1.txt"), std::string("/chm/1.chm"), std::string("/epub/1.epub"), "/pda/" + id + ".epub",
        "/txt/" + id + ".txt", "/pda/" + id + "x.txt", std::string("/pda/.txt"), std::string("/")}) {
    download.Get(target);
    EXPECT_EQ(download.ReadReply().Status, 404) << target;
  }
  // The two hosts serve different things.
  TRawConnection catalogue(site.Catalogue());
  catalogue.Get("/pda/" + id + ".txt");
  EXPECT_EQ(catalogue.ReadReply().Status, 404);
  download.Get(ListingTarget("1"));
  EXPECT_EQ(download.ReadReply().Status, 404);
}

TEST(SiteServerTest, LogsOneLinePerRequest) {
  TRunningSite site;
  {
    // The inner scope closes all connections before Stop.
    TRawConnection http(site.Catalogue());
    http.Get(ListingTarget("2"));
    http.ReadReply();
    TRawConnection download(site.Download());
    download.Get("/pda/1.txt");
    download.ReadReply();
    // The target carries the control byte 0x1B, which the log must show as \x1B.
    download.Get("/pda/\x1b[2J.txt");
    download.ReadReply();
  }
  // Stop waits for the server threads, so all three log lines exist before they are read.
  site.Site->Stop();
  // Each host logs once its answer is out, so the two lines may come in either order.
  auto lines = site.LogLines();
  ASSERT_EQ(lines.size(), 3u);
  // After sorting, the catalogue line comes first because "catalogue" sorts before "download".
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines[0].rfind("catalogue 127.0.0.1:", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("\"GET " + ListingTarget("2") + " HTTP/1.1\" 200"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("download 127.0.0.1:", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("\"GET /pda/1.txt HTTP/1.1\" 404"), std::string::npos) << lines[1];
  // Control bytes of a request target are shown escaped.
  EXPECT_NE(lines[2].find("\"GET /pda/\\x1B[2J.txt HTTP/1.1\" 404"), std::string::npos) << lines[2];
}

TEST(SiteServerTest, FaultOnTheDownloadHostLeavesTheCatalogueAlone) {
  // The error fault is limited to the download host. A known book then gets 500, while the
  // catalogue and unknown ids answer as usual.
  TRunningSite site(TFaultMode::fmError, TFaultHost::fhDownload);
  TRawConnection catalogue(site.Catalogue());
  catalogue.Get(ListingTarget("1"));
  EXPECT_EQ(catalogue.ReadReply().Status, 200);
  TRawConnection download(site.Download());
  download.Get("/pda/" + site.LongBook().Id + ".txt");
  EXPECT_EQ(download.ReadReply().Status, 500);
  download.Get("/pda/1.txt");
  EXPECT_EQ(download.ReadReply().Status, 404) << "unknown books stay not found";
}

TEST(SiteServerTest, RedirectFaultPointsToAPathThatIsServedNormally) {
  // With the default host both, every answer is a 302 to the same target prefixed with "/moved",
  // and that path is served normally.
  TRunningSite site(TFaultMode::fmRedirect);
  const TBook& book = site.LongBook();
  TRawConnection http(site.Download());
  http.Get("/pda/" + book.Id + ".txt");
  const TRawReply moved = http.ReadReply();
  ASSERT_EQ(moved.Status, 302);
  ASSERT_EQ(moved.Header("Location"), "/moved/pda/" + book.Id + ".txt");
  http.Get(moved.Header("Location"));
  const TRawReply target = http.ReadReply();
  EXPECT_EQ(target.Status, 200);
  EXPECT_EQ(target.Body, BuildTxt(book));

  TRawConnection catalogue(site.Catalogue());
  catalogue.Get(ListingTarget("2"));
  EXPECT_EQ(catalogue.ReadReply().Header("Location"), "/moved" + ListingTarget("2"));
}

TEST(SiteServerTest, CloseEarlyFaultEndsTheConnectionHalfWayThroughTheAnnouncedBody) {
  TRunningSite site(TFaultMode::fmCloseEarly);
  const TBook& book = site.LongBook();
  // Each target gets a fresh connection, because the server ends the first one. Txt, which is
  // normally chunked, here announces its full length.
  for (const auto& [target, full] : {std::pair{"/pda/" + book.Id + ".txt", BuildTxt(book)},
                                     std::pair{"/chm/" + book.Id + ".chm", BuildChm(book)}}) {
    TRawConnection http(site.Download());
    http.Get(target);
    const TRawReply reply = http.ReadReply();
    EXPECT_EQ(reply.Status, 200) << target;
    EXPECT_FALSE(reply.Chunked) << target;
    EXPECT_EQ(reply.Header("Content-Length"), std::to_string(full.size())) << target;
    // Complete false with TimedOut false means the peer closed the connection. Exactly half
    // arrives, by integer division: a 1001-byte body gives 500 bytes.
    EXPECT_FALSE(reply.Complete) << target;
    EXPECT_FALSE(reply.TimedOut) << target;
    EXPECT_EQ(reply.Body, full.substr(0, full.size() / 2)) << target;
  }
}

TEST(SiteServerTest, SlowFaultTricklesTheWholeBodyOverSeconds) {
  TRunningSite site(TFaultMode::fmSlow);
  const TBook& book = site.LongBook();
  TRawConnection http(site.Download());
  const auto started = TClock::now();
  http.Get("/pda/" + book.Id + ".txt");
  // 30 s allows for the trickle. Taking at least 1 s, in at least 10 chunks, shows the body came
  // slowly but arrived whole.
  const TRawReply txt = http.ReadReply(30s);
  EXPECT_GE(TClock::now() - started, 1s);
  EXPECT_TRUE(txt.Complete);
  EXPECT_GE(txt.Chunks, 10);
  EXPECT_EQ(txt.Body, BuildTxt(book));

  http.Get("/chm/" + book.Id + ".chm");
  const TRawReply chm = http.ReadReply(30s);
  EXPECT_TRUE(chm.Complete);
  EXPECT_EQ(chm.Body, BuildChm(book));
}

TEST(SiteServerTest, StallFaultNeverAnswersYetStopStillEndsPromptly) {
  TRunningSite site(TFaultMode::fmStall);
  TRawConnection http(site.Catalogue());
  http.Get(ListingTarget("1"));
  EXPECT_FALSE(http.AnythingWithin(1s));

  // Stop runs on another thread, so a hang shows up as a failure after 15 s instead of blocking
  // the test outright.
  auto stopped = std::async(std::launch::async, [&] { site.Site->Stop(); });
  ASSERT_EQ(stopped.wait_for(15s), std::future_status::ready) << "Stop hangs on a stalled answer";
  // The stalled connection must then be closed by the server.
  EXPECT_TRUE(http.ClosedWithin(5s));
}

TEST(SiteServerTest, BusyPortIsReported) {
  // Binding to port 0 on loopback takes an ephemeral port, and listen keeps it busy for both
  // rounds.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  const int busy = ntohs(a.sin_port);
  // Each host is given the busy port in turn. Start must throw ESiteError with a message that
  // includes the port number.
  for (bool catalogueBusy : {true, false}) {
    TSiteOptions o;
    o.CataloguePort = catalogueBusy ? busy : 0;
    o.DownloadPort = catalogueBusy ? 0 : busy;
    o.Books = 1;
    TSiteServer server(o);
    try {
      server.Start();
      ADD_FAILURE() << "started on a busy port";
    } catch (const ESiteError& e) {
      EXPECT_NE(e.Message.find(std::to_string(busy)), std::string::npos) << e.Message;
    }
  }
  close(fd);
}

}  // namespace
}  // namespace yl::site
