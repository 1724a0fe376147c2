// Answers the exchange does not accept, redirects, and peers that misbehave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/IdExceptions.h"
#include "http/IdHTTP.h"
#include "tests/http/support/ExchangeServer.h"

namespace yl {
namespace {

using test::ReadRequest;
using test::Response;
using test::Send;
using test::Stall;
using test::TExchangeServer;

// Runs `fetch` and returns the protocol exception it raised (a failed expectation when none).
template <class Fetch>
EIdHTTPProtocolException CatchStatus(Fetch fetch) {
  try {
    fetch();
  } catch (const EIdHTTPProtocolException& e) {
    return e;
  }
  // Falls back to a code-0 exception so that the caller's checks still run and report their own
  // mismatches.
  ADD_FAILURE() << "no EIdHTTPProtocolException";
  return EIdHTTPProtocolException(0, "", "");
}

TEST(ExchangeErrors, StatusesThatFail) {
  struct Case {
    const char* name;
    std::string answer;
    int code;
    std::string message;
    std::string errorBody;
  } cases[] = {
      {"404", Response("HTTP/1.1 404 Not Found", {}, "no such page"), 404, "HTTP/1.1 404 Not Found", "no such page"},
      {"302 not followed", Response("HTTP/1.1 302 Found", {"Location: /elsewhere"}, "moved"), 302,
       "HTTP/1.1 302 Found", "moved"},
      {"200 with a Location", Response("HTTP/1.1 200 OK", {"Location: /x"}, "body"), 200, "HTTP/1.1 200 OK", "body"},
      {"304", "HTTP/1.1 304 Not Modified\r\nContent-Length: 0\r\n\r\n", 304, "HTTP/1.1 304 Not Modified", ""},
      {"500", Response("HTTP/1.1 500 Internal Server Error", {}, "oops"), 500, "HTTP/1.1 500 Internal Server Error",
       "oops"},
      {"unreadable code", Response("HTTP/1.1 OK fine", {}, "?"), -1, "HTTP/1.1 OK fine", "?"},
      {"status line without a code", Response("garbage", {}, ""), -1, "garbage", ""},
      {"401 without a handler", Response("HTTP/1.1 401 Unauthorized", {"WWW-Authenticate: Basic realm=\"r\""}, "who"),
       401, "HTTP/1.1 401 Unauthorized", "who"},
  };
  for (const Case& c : cases) {
    // One connection is scripted. The failing answer is followed by a 200 for a second request,
    // which checks how the error left the connection.
    TExchangeServer server({{ReadRequest(), Send(c.answer), ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "after"))}});
    TIdHTTP http;
    TMemoryStream stream;
    const EIdHTTPProtocolException e = CatchStatus([&] { http.FetchToStream(server.Url("/p"), &stream); });
    EXPECT_EQ(e.ErrorCode, c.code) << c.name;
    EXPECT_EQ(e.Message, c.message) << c.name;
    EXPECT_EQ(e.ErrorBody, c.errorBody) << c.name;
    EXPECT_EQ(stream.Size(), 0) << c.name;  // the caller's stream gets nothing of an error body
    // The error body was read whole, so the kept-alive connection carries the next request.
    EXPECT_EQ(http.FetchText(server.Url("/q")), "after") << c.name;
    // A single accepted connection shows that the second request reused the first connection
    // rather than opening another.
    EXPECT_EQ(server.ConnectionsAccepted(), 1) << c.name;
  }
}

TEST(ExchangeErrors, RedirectsFollowedAndCounted) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 302 Found", {"Location: /b/next"}, "skip me")),
                           ReadRequest(), Send(Response("HTTP/1.1 301 Moved", {"Location: last?x=1"}, "")),
                           ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "arrived"))}});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  std::vector<std::string> seen;
  // dest is the Location value as sent, and count starts at 1 for the first redirect.
  http.OnRedirect = [&](TIdCustomHTTP*, std::string& dest, int& count, bool& handled, TIdHTTPMethod&) {
    seen.push_back(dest + " #" + std::to_string(count));
    count = 100;  // a copy: no effect
  };
  TMemoryStream stream;
  http.FetchToStream(server.Url("/a/start"), &stream);
  EXPECT_EQ(stream.DataString(), "arrived");  // what the redirect answers carried is dropped
  EXPECT_EQ(seen, (std::vector<std::string>{"/b/next #1", "last?x=1 #2"}));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET /b/next HTTP/1.1");
  // The relative Location is resolved against the directory of the previous target, /b/next,
  // giving /b/last?x=1.
  EXPECT_EQ(requests[2].substr(0, requests[2].find("\r\n")), "GET /b/last?x=1 HTTP/1.1");
}

TEST(ExchangeErrors, RedirectMaximumEndsQuietly) {
  test::ExchangeScript script;
  for (int i = 0; i < 3; ++i) {
    script.push_back(ReadRequest());
    script.push_back(Send(Response("HTTP/1.1 302 Found", {"Location: /loop" + std::to_string(i)}, "r")));
  }
  TExchangeServer server({script});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  // With a maximum of 3 and three 302 answers, no fourth request is made and no exception is
  // raised. The last redirect answer stays as the response, so its code is 302 and its Location is
  // /loop2 (i = 2).
  http.SetRedirectMaximum(3);
  TMemoryStream stream;
  http.FetchToStream(server.Url("/start"), &stream);
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(http.ResponseCode(), 302);
  EXPECT_EQ(http.Response().Location(), "/loop2");
  EXPECT_EQ(stream.Size(), 0);
}

TEST(ExchangeErrors, RedirectRefusedByHandlerFails) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 307 Temporary", {"Location: /x"}, "no"))}});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  // Setting handled to false turns the redirect into the same failure as an unfollowed one, and
  // its body stays available.
  http.OnRedirect = [](TIdCustomHTTP*, std::string&, int&, bool& handled, TIdHTTPMethod&) { handled = false; };
  const EIdHTTPProtocolException e = CatchStatus([&] { http.FetchText(server.Url("/")); });
  EXPECT_EQ(e.ErrorCode, 307);
  EXPECT_EQ(e.ErrorBody, "no");
}

TEST(ExchangeErrors, OverlongLinesFail) {
  const std::string longText(16385, 'x');
  struct Case {
    const char* name;
    std::string answer;
  } cases[] = {
      {"status line", "HTTP/1.1 200 " + longText + "\r\n\r\n"},
      {"header line", "HTTP/1.1 200 OK\r\nX-Long: " + longText + "\r\n\r\n"},
      {"chunk size line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + longText + "\r\n"},
  };
  for (const Case& c : cases) {
    // Stalling after the send means the failure can come only from the line length, not from the
    // connection ending.
    TExchangeServer server({{ReadRequest(), Send(c.answer), Stall()}});
    TIdHTTP http;
    try {
      http.FetchText(server.Url("/"));
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EIdReadLnMaxLineLengthExceeded& e) {
      EXPECT_EQ(e.Message, "Max line length exceeded.") << c.name;
    }
  }
}

TEST(ExchangeErrors, StalledServerEndsWithReadTimeout) {
  // The first connection announces 100 bytes, sends 7 and stalls. The second connection reads the
  // request and never answers.
  TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial"), Stall()},
                          {ReadRequest(), Stall()}});
  TIdHTTP http;
  http.SetReadTimeout(200);
  TMemoryStream stream;
  EXPECT_THROW(http.FetchToStream(server.Url("/"), &stream), EIdReadTimeout);
  // Bytes that were written before the timeout stay in the caller's stream.
  EXPECT_EQ(stream.DataString(), "partial");
  // A server that never answers at all.
  http.CloseConnection();
  EXPECT_THROW(http.FetchText(server.Url("/")), EIdReadTimeout);
}

TEST(ExchangeErrors, AnnouncedLengthsDoNotBecomeAllocations) {
  // A peer that announces far more than it sends: the body is what arrived.
  TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\ntiny"), test::Close()},
                          {ReadRequest(), Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7ffffff0\r\nsmall"),
                           test::Close()}});
  TIdHTTP http;
  TMemoryStream stream;
  http.FetchToStream(server.Url("/a"), &stream);
  EXPECT_EQ(stream.DataString(), "tiny");
  // The bound is 4 MiB.
  EXPECT_LT(stream.Capacity(), int64_t{4} << 20);  // no room set aside for the announced 2 GB
  // A chunk cut short by the close fails, keeping what arrived.
  TMemoryStream chunked;
  EXPECT_THROW(http.FetchToStream(server.Url("/b"), &chunked), EIdConnClosedGracefully);
  EXPECT_EQ(chunked.DataString(), "small");
}

TEST(ExchangeErrors, TruncatedHeadIsUndefined) {
  // The head ends in the middle of a header name before the close. The client reports an undefined
  // situation and ends up disconnected.
  TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 200 OK\r\nContent-Le"), test::Close()}});
  TIdHTTP http;
  try {
    http.FetchText(server.Url("/"));
    ADD_FAILURE() << "no failure";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message, "Undefined situation");
  }
  EXPECT_FALSE(http.IsConnected());
}

}  // namespace
}  // namespace yl
