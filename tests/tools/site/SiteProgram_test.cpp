// The yarrowleaf-site program as tests and demos run it: a subprocess on ports it chooses.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "SiteTestSupport.h"
#include "tools/site/BookFiles.h"
#include "tools/site/ListingPage.h"

namespace yl::site {
namespace {

using namespace test;

// The help must name each option and show the exact shape of the ports line, because the stop test
// below parses that line with sscanf using the same pattern.
TEST(SiteProgramTest, HelpDescribesTheOptionsAndThePortsLine) {
  std::string out;
  ASSERT_EQ(RunProgram({SiteProgramPath(), "--help"}, out), 0);
  for (const char* text : {"--catalogue-port", "--download-port", "--books", "--seed", "--day", "--fault",
                           "catalogue 127.0.0.1:PORT download 127.0.0.1:PORT"})
    EXPECT_NE(out.find(text), std::string::npos) << text;
}

TEST(SiteProgramTest, BadOptionsAreRefusedWithAMessage) {
  // Each case must end with status 2. The cases are out-of-range or missing values, unknown words,
  // a stray argument, a port above 65535, both hosts on one port, and --day values of 3651, -1 and
  // a word.
  const std::vector<std::vector<std::string>> cases = {
      {"--books", "10000"},          {"--books", "-1"},  {"--books"},
      {"--fault", "sometimes"},      {"--fault-host", "all"},
      {"--catalogue-port", "65536"}, {"--seed", "1e3"},  {"--verbose"},
      {"extra"},                     {"--catalogue-port", "9000", "--download-port", "9000"},
      {"--day", "3651"},             {"--day", "-1"},    {"--day", "one"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> argv = {SiteProgramPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    // RunProgram puts stdout before stderr, so the rfind check at offset 0 passes when the message
    // opens stdout, or opens stderr while stdout is empty.
    EXPECT_EQ(RunProgram(argv, out), 2) << args.front();
    EXPECT_EQ(out.rfind("yarrowleaf-site: ", 0), 0u) << out;
  }
}

// The signal to send, plus a name that serves as the test-name suffix and in failure messages.
struct TStopCase {
  int Signal;
  const char* Name;
};

class SiteProgramStopTest : public ::testing::TestWithParam<TStopCase> {};

// Started with port 0 the program names its ports on the first line, serves the catalogue of its
// seed, logs each request and exits with status 0 on the stop signal.
TEST_P(SiteProgramStopTest, ServesOnChosenPortsAndStopsCleanly) {
  // Both ports are 0, one written as two words and one as "--download-port=0", so both option
  // spellings must be accepted.
  TChildProcess site({SiteProgramPath(), "--catalogue-port", "0", "--download-port=0", "--books", "60", "--seed", "9"});
  const std::string first = site.ReadStdoutLine(10s);
  int cataloguePort = 0, downloadPort = 0;
  // sscanf returns 2 only when both ports were parsed. ReadStdoutLine gives "" after 10 s of
  // silence, which fails here instead of hanging the test.
  ASSERT_EQ(std::sscanf(first.c_str(), "catalogue 127.0.0.1:%d download 127.0.0.1:%d", &cataloguePort, &downloadPort), 2)
      << first;

  // A catalogue built from the same count and seed is compared byte for byte with what the program
  // serves.
  const TBookCatalogue books(60, 9);
  {
    TRawConnection catalogue(cataloguePort);
    catalogue.Get("/book/bookstore.aspx?PageIndex=2");
    const TRawReply page = catalogue.ReadReply();
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.Body, RenderListingPage(books, 2));
    TRawConnection download(downloadPort);
    download.Get("/epub/" + books.Books()[3].Id + ".epub");
    EXPECT_EQ(download.ReadReply().Body, BuildEpubFile(books.Books()[3]));
  }

  // The program must exit on its own within 15 s with status 0. Wait reports a death by signal as
  // 128 + its number, for example 143 for SIGTERM, and that would fail this check.
  site.Signal(GetParam().Signal);
  int status = -1;
  ASSERT_TRUE(site.Wait(15s, status)) << "still running after " << GetParam().Name;
  EXPECT_EQ(status, 0);
  // Stderr holds the log: the ports line and one line per request, with the quoted request line
  // followed by the status.
  const std::string log = site.DrainStderr();
  EXPECT_NE(log.find("catalogue 127.0.0.1:"), std::string::npos) << log;
  EXPECT_NE(log.find("\"GET /book/bookstore.aspx?PageIndex=2 HTTP/1.1\" 200"), std::string::npos) << log;
  EXPECT_NE(log.find("\"GET /epub/" + books.Books()[3].Id + ".epub HTTP/1.1\" 200"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, SiteProgramStopTest,
                         ::testing::Values(TStopCase{SIGTERM, "SIGTERM"}, TStopCase{SIGINT, "SIGINT"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A second program told to use the first one's download port must exit with status 1 and name that
// address. The first program runs until its TChildProcess destructor kills it.
TEST(SiteProgramTest, BusyPortEndsTheProgramWithStatusOne) {
  TChildProcess first({SiteProgramPath(), "--catalogue-port", "0", "--download-port", "0", "--books", "1"});
  int cataloguePort = 0, downloadPort = 0;
  ASSERT_EQ(std::sscanf(first.ReadStdoutLine(10s).c_str(), "catalogue 127.0.0.1:%d download 127.0.0.1:%d",
                        &cataloguePort, &downloadPort),
            2);
  std::string out;
  EXPECT_EQ(RunProgram({SiteProgramPath(), "--catalogue-port", "0", "--download-port", std::to_string(downloadPort)},
                       out, 15s),
            1);
  EXPECT_NE(out.find("cannot listen on 127.0.0.1:" + std::to_string(downloadPort)), std::string::npos) << out;
}

}  // namespace
}  // namespace yl::site
