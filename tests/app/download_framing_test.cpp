// Books whose answers break their framing, through the download routine against a loopback server
// that sends the exact bytes: a broken answer is a network error and leaves no file; an answer
// that is merely unusual (chunk extensions) brings the whole book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DownloadCommand.h"
#include "app/HeadlessWindow.h"
#include "core/Text.h"
#include "tests/app/support/TempFolder.h"
#include "tests/http/support/ExchangeServer.h"

namespace yl {
namespace {

namespace fs = std::filesystem;
using test::ReadRequest;
using test::Send;
using test::TExchangeServer;
using testing::TTempFolder;

constexpr int kTitleColumn = 3;
constexpr size_t kBookSize = 20480;
constexpr size_t kChunkSize = 4096;

std::string Book() {
  std::string book;
  for (size_t i = 0; book.size() < kBookSize; ++i) book += "第" + std::to_string(i) + "章\n";
  book.resize(kBookSize);
  return book;
}

// The book in chunks of kChunkSize with `sizeLine` making each size line; chunk `broken` (from 0)
// is sent without its CRLF.
std::string Chunked(const std::string& book, const std::function<std::string(size_t)>& sizeLine, int broken = -1) {
  std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (size_t at = 0, n = 0; at < book.size(); at += kChunkSize, ++n) {
    const std::string piece = book.substr(at, kChunkSize);
    out += sizeLine(piece.size()) + "\r\n" + piece;
    if (static_cast<int>(n) != broken) out += "\r\n";
  }
  return out + "0\r\n\r\n";
}

std::string Hex(size_t n) {
  std::ostringstream s;
  s << std::hex << n;
  return s.str();
}

struct Outcome {
  std::vector<std::string> messages;
  std::vector<std::string> files;  // under the working folder
  std::string saved;               // the book file's bytes, when there is one
};

Outcome Download(const std::string& answer, int idleTimeoutMs = kDefaultIdleTimeoutMs) {
  TExchangeServer server({{ReadRequest(), Send(answer), test::Stall()}});
  TTempFolder folder;
  TWindowServices s;
  s.IdleTimeoutMs = idleTimeoutMs;
  s.DownloadHost = "127.0.0.1:" + std::to_string(server.Port());
  s.WorkingFolder = folder.Path;
  THeadlessWindow window(s);
  TForm1& form = window.Form1();
  TNxGrid& grid = *form.NxGrid1;
  const int row = grid.AppendRows(1);
  grid.CellAt(kTitleColumn, row)->SetText(NarrowToWide("一本书"));
  form.Memo1->AddLine("1001");
  grid.SelectCell(kTitleColumn, row);
  form.XT1->Click();

  Outcome outcome;
  for (const auto& shown : window.Dialogs().Shown) outcome.messages.push_back(shown.Text);
  for (const auto& e : fs::recursive_directory_iterator(folder.Path)) {
    if (!e.is_regular_file()) continue;
    outcome.files.push_back(fs::relative(e.path(), folder.Path).string());
    std::ifstream in(e.path(), std::ios::binary);
    outcome.saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return outcome;
}

TEST(DownloadFraming, BrokenAnswersAreNetworkErrorsAndKeepNothing) {
  const std::string book = Book();
  struct Case {
    const char* name;
    std::string answer;
  } cases[] = {
      // Once read as 16,384 of 20,480 bytes and saved as done.
      {"a chunk missing its CRLF", Chunked(book, Hex, 3)},
      {"a chunk size that is no number", Chunked(book, [](size_t n) { return n == kChunkSize ? "x" + Hex(n) : Hex(n); })},
      // Once read as a length of 5.
      {"a Content-Length past 64 bits",
       "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551621\r\n\r\n" + book},
      {"two different lengths",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(book.size()) + "\r\nContent-Length: 5\r\n\r\n" + book},
      {"a coding that cannot be decoded", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n" + book},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Download(c.answer);
    EXPECT_EQ(outcome.messages, (std::vector<std::string>{"网络出错!"}));
    EXPECT_TRUE(outcome.files.empty()) << outcome.files.front();
  }
}

TEST(DownloadFraming, ChunkExtensionsBringTheWholeBook) {
  const std::string book = Book();
  // Once read as the end of the body after the first chunk.
  const Outcome outcome = Download(Chunked(book, [](size_t n) { return Hex(n) + ";name=value"; }));
  EXPECT_EQ(outcome.messages, (std::vector<std::string>{"【一本书.txt】 下载完成！"}));
  ASSERT_EQ(outcome.files.size(), 1u);
  EXPECT_TRUE(outcome.saved == book);
}

TEST(DownloadFraming, AServerThatStopsSendingEndsInTheNetworkErrorMessage) {
  const std::string book = Book();
  const Outcome outcome = Download(
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(book.size()) + "\r\n\r\n" + book.substr(0, 1000), 300);
  EXPECT_EQ(outcome.messages, (std::vector<std::string>{"网络出错!"}));
  EXPECT_TRUE(outcome.files.empty());
}

}  // namespace
}  // namespace yl
