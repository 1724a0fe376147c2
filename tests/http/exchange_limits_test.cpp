// What a server's answer may cost the client: heads within their limits, error and redirect bodies
// kept short, memory that follows the bytes that came rather than the lengths announced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/IdChunked.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"
#include "tests/http/support/ExchangeServer.h"

namespace yl {
namespace {

using test::Close;
using test::ReadRequest;
using test::Response;
using test::Send;
using test::Stall;
using test::TExchangeServer;

const std::string kNext = Response("HTTP/1.1 200 OK", {}, "next");

std::string Repeated(const std::string& line, size_t times) {
  std::string out;
  out.reserve(line.size() * times);
  for (size_t i = 0; i < times; ++i) out += line;
  return out;
}

TEST(ExchangeLimits, HeadsPastTheirLimitsFail) {
  const std::string limitMessage = TIdHeadLimits::LimitMessage("Response header");
  const std::string fields = Repeated("X-A: 1\r\n", TIdHeadLimits::kMaxHeadFields - 1);  // and Content-Length
  const std::string longLine = "X-Long: " + std::string(15000, 'v') + "\r\n";
  struct Case {
    const char* name;
    std::string answer;
    std::string error;  // empty: the answer is read
  } cases[] = {
      {"as many fields as allowed", "HTTP/1.1 200 OK\r\n" + fields + "Content-Length: 0\r\n\r\n", ""},
      {"one field too many", "HTTP/1.1 200 OK\r\n" + fields + "X-B: 1\r\nContent-Length: 0\r\n\r\n", limitMessage},
      {"too many bytes in long lines", "HTTP/1.1 200 OK\r\n" + Repeated(longLine, 18) + "\r\n", limitMessage},
      {"endless short lines", "HTTP/1.1 200 OK\r\n" + Repeated("a:\r\n", 200000), limitMessage},
      {"endless interim answers", Repeated("HTTP/1.1 100 Continue\r\n\r\n", 20000), limitMessage},
      {"endless trailer fields",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\n0\r\n" + Repeated("X-T: 1\r\n", 2000),
       TIdHeadLimits::LimitMessage("Trailer section")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server keeps the connection open after a head that never ends.
    TExchangeServer server({{ReadRequest(), Send(c.answer), ReadRequest(), Send(kNext), Stall()},
                            {ReadRequest(), Send(kNext)}});
    TIdHTTP http;
    try {
      http.FetchText(server.Url("/"));
      EXPECT_EQ(c.error, "");
    } catch (const EIdHTTPMessageError& e) {
      EXPECT_EQ(e.Message, c.error);
      EXPECT_FALSE(http.IsConnected());
    }
    EXPECT_EQ(http.FetchText(server.Url("/")), "next");
  }
}

TEST(ExchangeLimits, AnErrorBodyIsKeptUpToItsLimitAndTheRestIsLeft) {
  const int64_t limit = TIdCustomHTTP::kMaxErrorBodyBytes;
  const std::string big(static_cast<size_t>(3 * limit), 'e');
  struct Case {
    const char* name;
    std::string answer;
  } cases[] = {
      {"counted", Response("HTTP/1.1 404 Not Found", {}, big)},
      {"chunked", "HTTP/1.1 500 Oops\r\nTransfer-Encoding: chunked\r\n\r\n" + Repeated("10000\r\n" + std::string(65536, 'e') + "\r\n", 48)},
      {"until the close", "HTTP/1.1 404 Not Found\r\n\r\n" + big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TExchangeServer server({{ReadRequest(), Send(c.answer), Stall()}, {ReadRequest(), Send(kNext)}});
    TIdHTTP http;
    try {
      http.FetchText(server.Url("/"));
      ADD_FAILURE() << "no failure";
    } catch (const EIdHTTPProtocolException& e) {
      EXPECT_EQ(static_cast<int64_t>(e.ErrorBody.size()), limit);
      EXPECT_TRUE(e.ErrorBody == big.substr(0, static_cast<size_t>(limit)));
    }
    // The rest of the body is still on that connection, so it was closed.
    EXPECT_FALSE(http.IsConnected());
    EXPECT_EQ(http.FetchText(server.Url("/")), "next");
    EXPECT_EQ(server.ConnectionsAccepted(), 2);
  }
}

TEST(ExchangeLimits, ARedirectBodyIsDrainedUpToTheLimitOnly) {
  const std::string big(static_cast<size_t>(3 * TIdCustomHTTP::kMaxErrorBodyBytes), 'r');
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 302 Found", {"Location: /there"}, big)), Stall()},
                          {ReadRequest(), Send(kNext)}});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  EXPECT_EQ(http.FetchText(server.Url("/here")), "next");
  EXPECT_EQ(server.ConnectionsAccepted(), 2);
}

TEST(ExchangeLimits, MemoryFollowsTheBytesThatCameNotTheLengthAnnounced) {
  const std::string sent(100000, 'b');
  TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000000\r\n\r\n" + sent),
                           Close()}});
  TIdHTTP http;
  TMemoryStream stream;
  http.FetchToStream(server.Url("/"), &stream);  // a short body is handed back as it came
  const std::string body = stream.DataString();
  EXPECT_GT(body.size(), 0u);
  EXPECT_TRUE(sent.compare(0, body.size(), body) == 0);
  // Geometric growth over what arrived, never a reservation by the claim.
  EXPECT_LE(stream.Capacity(), 4 * static_cast<int64_t>(sent.size()));
}

}  // namespace
}  // namespace yl
