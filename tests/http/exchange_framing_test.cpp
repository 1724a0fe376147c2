// How the exchange finds where an answer ends, against a scripted loopback server. Every case runs
// twice: with whole receives, and with a receive size of one byte so that every reader sees the
// answer arrive one byte at a time. After each case a second request shows whether the connection
// is still in step (the next answer comes on the same connection) or was closed (it comes on a new
// one), and that the next answer is read correctly either way.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "http/IdExceptions.h"
#include "http/IdHTTP.h"
#include "tests/http/support/ExchangeServer.h"

namespace yl {
namespace {

using test::Close;
using test::Pause;
using test::ReadRequest;
using test::Response;
using test::Send;
using test::TExchangeServer;

const std::string kNext = Response("HTTP/1.1 200 OK", {}, "next");

enum class After { kKept, kClosed };

struct FramingCase {
  const char* name;
  std::string answer;
  std::string body;   // what the first request returns
  std::string error;  // or the message it fails with
  After after;
};

// The first answer and then kNext, on the same connection or, once the client closed it, on a
// second one.
void RunCase(const FramingCase& c, bool byteByByte) {
  SCOPED_TRACE(std::string(c.name) + (byteByByte ? " (byte by byte)" : ""));
  TExchangeServer server({{ReadRequest(), Send(c.answer), ReadRequest(), Send(kNext)}, {ReadRequest(), Send(kNext)}});
  TIdHTTP http;
  if (byteByByte) http.SetRecvBufferSize(1);
  try {
    const std::string body = http.FetchText(server.Url("/first"));
    EXPECT_EQ(c.error, "") << "no failure";
    EXPECT_EQ(body, c.body);
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message, c.error);
  }
  EXPECT_EQ(http.IsConnected(), c.after == After::kKept);
  EXPECT_EQ(http.FetchText(server.Url("/second")), "next");
  EXPECT_EQ(server.ConnectionsAccepted(), c.after == After::kKept ? 1 : 2);
}

void RunTable(const std::vector<FramingCase>& cases) {
  for (const FramingCase& c : cases) {
    RunCase(c, false);
    RunCase(c, true);
  }
}

std::string Chunked(const std::string& headers, const std::string& chunks) {
  return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + headers + "\r\n" + chunks;
}

TEST(ExchangeFraming, ChunkExtensionsAreSkipped) {
  RunTable({
      {"extension on a chunk", Chunked("", "5;name=val\r\nhello\r\n0\r\n\r\n"), "hello", "", After::kKept},
      {"blanks and a quoted value", Chunked("", "5 ; a=\"x;y\"\r\nhello\r\n2\t;b\r\n!!\r\n0\r\n\r\n"), "hello!!", "",
       After::kKept},
      {"extension on the last chunk", Chunked("", "5\r\nhello\r\n0;end=1\r\n\r\n"), "hello", "", After::kKept},
  });
}

TEST(ExchangeFraming, BrokenChunksFailTheRequest) {
  RunTable({
      {"size not hex", Chunked("", "3\r\nabc\r\nzz\r\nde\r\n0\r\n\r\n"), "", "Invalid chunk size line \"zz\" in chunk 2.",
       After::kClosed},
      {"negative size", Chunked("", "-5\r\nhello\r\n0\r\n\r\n"), "", "Invalid chunk size line \"-5\" in chunk 1.",
       After::kClosed},
      {"size with a prefix", Chunked("", "0x5\r\nhello\r\n0\r\n\r\n"), "", "Invalid chunk size line \"0x5\" in chunk 1.",
       After::kClosed},
      {"size past 63 bits", Chunked("", "3\r\nabc\r\n8000000000000000\r\n"), "",
       "Invalid chunk size line \"8000000000000000\" in chunk 2.", After::kClosed},
      {"empty size line", Chunked("", "\r\n5\r\nhello\r\n0\r\n\r\n"), "", "Invalid chunk size line \"\" in chunk 1.",
       After::kClosed},
      {"data not followed by CRLF", Chunked("", "5\r\nhelloXX\r\n0\r\n\r\n"), "", "Chunk 1 is not followed by CRLF.",
       After::kClosed},
      {"data running into the next size line", Chunked("", "3\r\nabc5\r\nhello\r\n0\r\n\r\n"), "",
       "Chunk 1 is not followed by CRLF.", After::kClosed},
  });
}

TEST(ExchangeFraming, TrailersAreReadAndDropped) {
  RunTable({
      {"two trailer fields", Chunked("", "5\r\nhello\r\n0\r\nX-T: 1\r\nX-U: 2\r\n\r\n"), "hello", "", After::kKept},
      {"bare LF line ends", Chunked("", "5\nhello\n0\nX-T: 1\n\n"), "hello", "", After::kKept},
  });
}

TEST(ExchangeFraming, TransferCodings) {
  RunTable({
      {"Chunked in another letter case", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "hello", "", After::kKept},
      {"CHUNKED with blanks", "HTTP/1.1 200 OK\r\ntransfer-encoding:  CHUNKED \r\n\r\n5\r\nhello\r\n0\r\n\r\n", "hello",
       "", After::kKept},
      {"chunked wins over Content-Length and the connection closes",
       Chunked("Content-Length: 3\r\n", "5\r\nhello\r\n0\r\n\r\n"), "hello", "", After::kClosed},
      {"a coding that cannot be decoded", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n\x1f\x8b", "",
       "Unsupported transfer coding \"gzip\".", After::kClosed},
      {"a coding under chunked", Chunked("Transfer-Encoding: gzip\r\n", "2\r\n\x1f\x8b\r\n0\r\n\r\n"), "",
       "Unsupported transfer coding \"gzip\".", After::kClosed},
      {"chunked twice", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, chunked\r\n\r\n0\r\n\r\n", "",
       "The chunked coding is applied more than once.", After::kClosed},
  });
}

TEST(ExchangeFraming, ContentLengths) {
  RunTable({
      {"one length", Response("HTTP/1.1 200 OK", {}, "hello"), "hello", "", After::kKept},
      {"a list of equal values", "HTTP/1.1 200 OK\r\nContent-Length: 5, 5\r\n\r\nhello", "hello", "", After::kKept},
      {"two equal fields", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello", "hello", "",
       After::kKept},
      {"a list of different values", "HTTP/1.1 200 OK\r\nContent-Length: 5, 10\r\n\r\nhello", "",
       "Conflicting Content-Length values.", After::kClosed},
      {"two different fields", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 10\r\n\r\nhello", "",
       "Conflicting Content-Length values.", After::kClosed},
      {"past 64 bits (would wrap to 5)", "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551621\r\n\r\nhello", "",
       "Content-Length \"18446744073709551621\" is too large.", After::kClosed},
      {"past 63 bits", "HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775808\r\n\r\nhello", "",
       "Content-Length \"9223372036854775808\" is too large.", After::kClosed},
  });
}

TEST(ExchangeFraming, PersistenceFollowsTheAnswersVersion) {
  RunTable({
      {"HTTP/1.0 without keep-alive", Response("HTTP/1.0 200 OK", {}, "hello"), "hello", "", After::kClosed},
      {"HTTP/1.0 with keep-alive", Response("HTTP/1.0 200 OK", {"Connection: Keep-Alive"}, "hello"), "hello", "",
       After::kKept},
      {"HTTP/1.1 with close in a list", Response("HTTP/1.1 200 OK", {"Connection: upgrade, close"}, "hello"), "hello",
       "", After::kClosed},
      {"HTTP/1.1 without a Connection header", Response("HTTP/1.1 200 OK", {}, "hello"), "hello", "", After::kKept},
  });
}

TEST(ExchangeFraming, BodilessAnswers) {
  RunTable({
      {"100 before the answer", "HTTP/1.1 100 Continue\r\n\r\n" + Response("HTTP/1.1 200 OK", {}, "hello"), "hello", "",
       After::kKept},
      {"103 Early Hints before the answer",
       "HTTP/1.1 103 Early Hints\r\nLink: </s.css>; rel=preload\r\n\r\n" + Response("HTTP/1.1 200 OK", {}, "hello"),
       "hello", "", After::kKept},
      {"several interim answers",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" +
           Response("HTTP/1.1 200 OK", {}, "hello"),
       "hello", "", After::kKept},
      {"204 without a length", "HTTP/1.1 204 No Content\r\n\r\n", "", "", After::kKept},
      {"304 without a length", "HTTP/1.1 304 Not Modified\r\nETag: \"x\"\r\n\r\n", "", "HTTP/1.1 304 Not Modified",
       After::kKept},
      {"101 is final and ends the connection", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n", "",
       "HTTP/1.1 101 Switching Protocols", After::kClosed},
  });
}

TEST(ExchangeFraming, HeadAnswersHaveNoBody) {
  for (bool byteByByte : {false, true}) {
    TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n"), ReadRequest(),
                             Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"), ReadRequest(), Send(kNext)}});
    TIdHTTP http;
    if (byteByByte) http.SetRecvBufferSize(1);
    TMemoryStream stream;
    http.PerformRequest(hmHead, server.Url("/h"), nullptr, &stream);
    http.PerformRequest(hmHead, server.Url("/h"), nullptr, &stream);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(http.FetchText(server.Url("/second")), "next");
    EXPECT_EQ(server.ConnectionsAccepted(), 1);
  }
}

// A server may close a kept connection between two requests without saying so.
TEST(ExchangeFraming, AKeptConnectionClosedByTheServerIsRetriedOnce) {
  const std::string first = Response("HTTP/1.1 200 OK", {}, "page 1");
  struct Case {
    const char* name;
    test::ExchangeScript script;
  } cases[] = {
      {"closed once the next request came", {ReadRequest(), Send(first), ReadRequest(), Close()}},
      {"closed with the request unread", {ReadRequest(), Send(first), Pause(200), Close()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TExchangeServer server({c.script, {ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "page 2"))}});
    TIdHTTP http;
    EXPECT_EQ(http.FetchText(server.Url("/p1")), "page 1");
    EXPECT_EQ(http.FetchText(server.Url("/p2")), "page 2");
    EXPECT_EQ(server.ConnectionsAccepted(), 2);
  }
}

TEST(ExchangeFraming, BytesAfterAnAnswerAreNeverReadAsTheNextOne) {
  const std::string stray = Response("HTTP/1.1 200 OK", {}, "stray");
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "page 1") + stray), ReadRequest(),
                           Send(kNext)},
                          {ReadRequest(), Send(kNext)}});
  TIdHTTP http;
  EXPECT_EQ(http.FetchText(server.Url("/p1")), "page 1");
  // Whatever was sent with the first answer has landed by the next request.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(http.FetchText(server.Url("/p2")), "next");
  EXPECT_EQ(server.ConnectionsAccepted(), 2);
}

TEST(ExchangeFraming, NoRetryOnceTheAnswerBegunOrForAPost) {
  {
    TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "page 1")), ReadRequest(),
                             Send("HTTP/1.1 2"), Close()},
                            {ReadRequest(), Send(kNext)}});
    TIdHTTP http;
    EXPECT_EQ(http.FetchText(server.Url("/p1")), "page 1");
    EXPECT_THROW(http.FetchText(server.Url("/p2")), EIdException);
    EXPECT_EQ(server.ConnectionsAccepted(), 1);
  }
  {
    TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "page 1")), ReadRequest(), Close()},
                            {ReadRequest(), Send(kNext)}});
    TIdHTTP http;
    EXPECT_EQ(http.FetchText(server.Url("/p1")), "page 1");
    TMemoryStream source;
    source.WriteBuffer("a=1", 3);
    TMemoryStream content;
    EXPECT_THROW(http.PerformRequest(hmPost, server.Url("/form"), &source, &content), EIdConnClosedGracefully);
    EXPECT_EQ(server.ConnectionsAccepted(), 1);
  }
}

TEST(ExchangeFraming, ALongCookieHeaderStaysOnOneLine) {
  const std::string a(700, 'a');
  const std::string b(700, 'b');
  TExchangeServer server({{ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {"Set-Cookie: a=" + a, "Set-Cookie: b=" + b}, "set")),
                           ReadRequest(), Send(kNext)}});
  TIdHTTP http;
  EXPECT_EQ(http.FetchText(server.Url("/c")), "set");
  EXPECT_EQ(http.FetchText(server.Url("/c")), "next");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string& head = requests[1];
  EXPECT_NE(head.find("\r\nCookie: "), std::string::npos);
  EXPECT_EQ(head.find("\r\n "), std::string::npos) << "a folded line";
  EXPECT_EQ(head.find("\r\n\t"), std::string::npos) << "a folded line";
  const size_t start = head.find("\r\nCookie: ") + 2;
  const std::string line = head.substr(start, head.find("\r\n", start) - start);
  EXPECT_GT(line.size(), 1400u);
  EXPECT_NE(line.find("a=" + a), std::string::npos);
  EXPECT_NE(line.find("b=" + b), std::string::npos);
}

std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }
std::string HostLine(const std::string& request) {
  const size_t start = request.find("\r\nHost: ") + 2;
  return request.substr(start, request.find("\r\n", start) - start);
}

TEST(ExchangeFraming, RedirectTargetsAreReferences) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 302 Found", {"Location: ?y=2"}, "")), ReadRequest(),
                           Send(Response("HTTP/1.1 302 Found", {"Location: ../up/./f"}, "")), ReadRequest(),
                           Send(Response("HTTP/1.1 302 Found", {"Location: //localhost:PORT/other?q"}, ""))},
                          {ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "arrived"))}});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  http.OnRedirect = [&](TIdCustomHTTP*, std::string& dest, int&, bool&, TIdHTTPMethod&) {
    const size_t at = dest.find("PORT");
    if (at != std::string::npos) dest.replace(at, 4, std::to_string(server.Port()));
  };
  EXPECT_EQ(http.FetchText(server.Url("/dir/r?x=1")), "arrived");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(RequestLine(requests[1]), "GET /dir/r?y=2 HTTP/1.1");
  EXPECT_EQ(RequestLine(requests[2]), "GET /up/f HTTP/1.1");
  // A new host on a new connection; the path is the reference's, not one under the old host's.
  EXPECT_EQ(RequestLine(requests[3]), "GET /other?q HTTP/1.1");
  EXPECT_EQ(HostLine(requests[3]), "Host: localhost:" + std::to_string(server.Port()));
  EXPECT_EQ(server.ConnectionsAccepted(), 2);
}

TEST(ExchangeFraming, AnAbsoluteRedirectWithoutAPortUsesTheDefaultPort) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 301 Moved", {"Location: http://127.0.0.1/x"}, ""))}});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  // Nothing listens on port 80 here, or something else does: either way the request left the
  // server's port behind.
  try {
    http.FetchText(server.Url("/a"));
  } catch (const EIdException&) {
  }
  EXPECT_EQ(http.URL().Port, "80");
  EXPECT_EQ(http.Port(), 80);
}

TEST(ExchangeFraming, InvalidPortsFailBeforeAnyConnection) {
  TExchangeServer server({});
  const std::string host = "http://127.0.0.1:";
  for (const char* port : {"84636", "0x4A9C", "0", "65536", "-80", "+80", "8o", " 80", "99999999999999999999"}) {
    TIdHTTP http;
    try {
      http.FetchText(host + port + "/");
      ADD_FAILURE() << port << ": no failure";
    } catch (const EIdInvalidPort& e) {
      EXPECT_EQ(e.Message, std::string("Invalid port \"") + port + "\".");
    }
  }
  EXPECT_EQ(server.ConnectionsAccepted(), 0);
  // A redirect to a bad port fails the same way.
  TExchangeServer redirecting({{ReadRequest(), Send(Response("HTTP/1.1 302 Found", {"Location: http://h:70000/"}, ""))}});
  TIdHTTP http;
  http.SetHandleRedirects(true);
  EXPECT_THROW(http.FetchText(redirecting.Url("/")), EIdInvalidPort);
}

}  // namespace
}  // namespace yl
