// Ordinary traffic against a real HTTP server: the bundled site (built on Debian's cpp-httplib),
// started as its own process on loopback ports it picks itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "http/IdHTTP.h"

extern char** environ;

namespace yl {
namespace {

constexpr int kStartLimitMs = 10000;
constexpr auto kStopLimit = std::chrono::seconds(10);

const char kListing[] =
    "/book/bookstore.aspx?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5&OrderId=6&P=all&PageIndex=";
const char kListingTail[] = "&update=-1&Vip=-1&Boutique=-1&SignStatus=-1";

// The site process: started with free ports, stopped (and reaped) with the object.
class SiteProcess {
public:
  SiteProcess() {
    const std::string path = std::string(YL_BINARY_DIR) + "/tools/site/yarrowleaf-site";
    if (::access(path.c_str(), X_OK) != 0) return;
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {path.c_str(), "--catalogue-port", "0", "--download-port", "0", "--books", "120", nullptr};
    const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    // "catalogue 127.0.0.1:P download 127.0.0.1:Q"
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, kStartLimitMs) > 0 && ::read(out[0], &c, 1) == 1) {
      line += c;
    }
    ::close(out[0]);
    std::sscanf(line.c_str(), "catalogue 127.0.0.1:%d download 127.0.0.1:%d", &cataloguePort_, &downloadPort_);
  }
  ~SiteProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool Running() const { return pid_ > 0 && cataloguePort_ > 0 && downloadPort_ > 0; }
  std::string Catalogue(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(cataloguePort_) + path;
  }
  std::string Download(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(downloadPort_) + path;
  }

private:
  pid_t pid_ = -1;
  int cataloguePort_ = 0;
  int downloadPort_ = 0;
};

class ExchangeSite : public ::testing::Test {
protected:
  void SetUp() override {
    if (!site_.Running()) GTEST_SKIP() << "yarrowleaf-site is not built";
  }
  SiteProcess site_;
};

TEST_F(ExchangeSite, ListingPagesOverOneConnection) {
  TIdHTTP http;
  int connects = 0;
  http.OnStatus = [&](TIdComponent*, TIdStatus status, const std::string&) { connects += status == hsConnected; };
  for (int page = 1; page <= 3; ++page) {
    const std::string text = http.FetchText(site_.Catalogue(kListing + std::to_string(page) + kListingTail));
    EXPECT_NE(text.find("<html"), std::string::npos) << page;
    EXPECT_GT(text.size(), 1000u) << page;
    EXPECT_EQ(http.ResponseCode(), 200);
  }
  EXPECT_EQ(connects, 1);
  // The site's session cookie was kept and is sent back.
  ASSERT_NE(http.CookieManager(), nullptr);
  EXPECT_EQ(http.CookieManager()->CookieHeaderFor(http.URL(), false).rfind("YlSession=", 0), 0u);
}

TEST_F(ExchangeSite, BookFilesChunkedAndCounted) {
  TIdHTTP http;
  int32_t lastBegin = -1, lastWork = 0;
  http.OnWorkBegin = [&](TIdComponent*, TWorkMode, int32_t max) { lastBegin = max; };
  http.OnWork = [&](TIdComponent*, TWorkMode, int32_t count) { lastWork = count; };
  // Book IDs come from the first listing page.
  const std::string page = http.FetchText(site_.Catalogue(kListing + std::string("1") + kListingTail));
  const size_t at = page.find("/Book/");
  ASSERT_NE(at, std::string::npos);
  size_t id = at + 6;
  std::string bookId;
  while (id < page.size() && isdigit(static_cast<unsigned char>(page[id]))) bookId += page[id++];
  ASSERT_FALSE(bookId.empty());

  TMemoryStream txt;
  http.FetchToStream(site_.Download("/pda/" + bookId + ".txt"), &txt);  // chunked
  EXPECT_GT(txt.Size(), 15000);
  TMemoryStream epub;
  http.FetchToStream(site_.Download("/epub/" + bookId + ".epub"), &epub);  // Content-Length
  ASSERT_GT(epub.Size(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(epub.Memory()), 2), "PK");
  EXPECT_EQ(lastBegin, epub.Size());
  EXPECT_EQ(lastWork, epub.Size());

  try {
    http.FetchText(site_.Download("/pda/999999999.txt"));
    ADD_FAILURE() << "no failure";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.ErrorCode, 404);
    EXPECT_EQ(e.Message, "HTTP/1.1 404 Not Found");
    EXPECT_NE(e.ErrorBody.find("404 Not Found"), std::string::npos);
  }
}

}  // namespace
}  // namespace yl
