// One request from start to end against a scripted loopback server: the bytes on the wire, the
// body readers, keep-alive and the work events.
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
using test::TExchangeServer;

const char kListingPath[] =
    "/book/bookstore.aspx?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5&OrderId=6&P=all&PageIndex=";
const char kListingTail[] = "&update=-1&Vip=-1&Boutique=-1&SignStatus=-1";

// Builds the exact request head a GET is expected to send: the request line, then Content-Type,
// Host, Accept and User-Agent in that order. Any extra lines go just before the blank line that
// ends the head.
std::string ExpectedHead(const std::string& target, const std::string& host, const std::string& extra = "") {
  return "GET " + target + " HTTP/1.1\r\n"
         "Content-Type: text/html\r\n"
         "Host: " + host + "\r\n"
         "Accept: text/html, */*\r\n"
         "User-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\n" +
         extra + "\r\n";
}


// Records work and status events as text. The lambdas capture this, so the log must outlive every
// request made with the client and must not be copied or moved.
struct EventLog {
  explicit EventLog(TIdHTTP& http) {
    http.OnWorkBegin = [this](TIdComponent*, TWorkMode mode, int32_t max) {
      // max is the announced size: the Content-Length, the chunk size, or 0 when the length is
      // unknown.
      lines.push_back((mode == wmRead ? "read begin " : "write begin ") + std::to_string(max));
    };
    http.OnWork = [this](TIdComponent*, TWorkMode, int32_t count) { lastWork = count; };
    // The end line reports the last count from OnWork, which lastWork carries between the two
    // events.
    http.OnWorkEnd = [this](TIdComponent*, TWorkMode mode) {
      lines.push_back((mode == wmRead ? "read end " : "write end ") + std::to_string(lastWork));
    };
    http.OnStatus = [this](TIdComponent*, TIdStatus status, const std::string& text) {
      if (status == hsStatusText) lines.push_back("status " + text);
    };
  }
  std::vector<std::string> lines;
  int32_t lastWork = 0;
};

TEST(ExchangeFetch, DefaultsOfANewClient) {
  TIdHTTP http;
  EXPECT_EQ(http.Host(), "");
  EXPECT_EQ(http.Port(), 80);
  EXPECT_TRUE(http.AllowCookies());
  EXPECT_EQ(http.CookieManager(), nullptr);
  EXPECT_EQ(http.AuthRetries(), 3);
  EXPECT_FALSE(http.HandleRedirects());
  EXPECT_EQ(http.RedirectMaximum(), 15);
  EXPECT_EQ(http.ProtocolVersion(), pv1_1);
  EXPECT_EQ(http.HTTPOptions(), HTTPOption(hoForceEncodeParams));
  EXPECT_EQ(http.ProxyParams().ProxyServer(), "");
  EXPECT_EQ(http.ProxyParams().ProxyPort(), 0);
  EXPECT_EQ(http.ReadTimeout(), 0);
  // The current address holds its port as text.
  EXPECT_EQ(http.URL().Port, "80");
  // Host and Port keep the current address in step.
  http.SetHost("books.example");
  http.SetPort(8361);
  EXPECT_EQ(http.URL().Host, "books.example");
  EXPECT_EQ(http.URL().Port, "8361");
}

TEST(ExchangeFetch, ListingRequestHeadIsExact) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "<html>page</html>"))}});
  TIdHTTP http;
  const std::string target = std::string(kListingPath) + "1" + kListingTail;
  EXPECT_EQ(http.FetchText(server.Url(target)), "<html>page</html>");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], ExpectedHead(target, "127.0.0.1:" + std::to_string(server.Port())));
}

TEST(ExchangeFetch, HostHeaderAndPortRules) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "a")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "b")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "c"))}});
  TIdHTTP http;
  const std::string hostWithPort = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(http.FetchText(server.Url("/dir/a")), "a");
  // A relative target keeps host and port; a full address without a port keeps the other port.
  EXPECT_EQ(http.FetchText("b?x=1"), "b");
  EXPECT_EQ(http.FetchText("http://127.0.0.1/c"), "c");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], ExpectedHead("/dir/a", hostWithPort));
  EXPECT_EQ(requests[1], ExpectedHead("/dir/b?x=1", hostWithPort));
  EXPECT_EQ(requests[2], ExpectedHead("/c", hostWithPort));
  EXPECT_EQ(server.ConnectionsAccepted(), 1);  // all three over one kept-alive connection

  // On port 80 the Host header is the host alone (nothing listens there, so the connect fails
  // after the head was prepared).
  TIdHTTP other;
  EXPECT_THROW(other.FetchText("http://127.0.0.1/"), EIdException);
  // On port 80 the Host header carries no port, unlike the host:port form above.
  EXPECT_EQ(other.Request().Host(), "127.0.0.1");
}

TEST(ExchangeFetch, FixedLengthBodyKeepsConnection) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "12345")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "67890"))}});
  TIdHTTP http;
  EventLog log(http);
  TMemoryStream stream;
  http.FetchToStream(server.Url("/f"), &stream);
  EXPECT_EQ(stream.DataString(), "12345");
  // A fixed-length body gives one read bracket, from the announced 5 to the final count of 5.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"read begin 5", "read end 5"}));
  EXPECT_TRUE(http.IsConnected());
  // The second body is appended at the stream's position.
  http.FetchToStream(server.Url("/g"), &stream);
  EXPECT_EQ(stream.DataString(), "1234567890");
  EXPECT_EQ(server.ConnectionsAccepted(), 1);
}

TEST(ExchangeFetch, ConnectionCloseInAnyCaseReconnects) {
  // The Connection value is matched without regard to case or surrounding spaces. Each value gets
  // a fresh server with two scripted connections.
  for (const char* value : {"close", "CLOSE", "Close", " cLoSe "}) {
    TExchangeServer server(
        {{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {std::string("Connection: ") + value}, "one"))},
         {ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "two"))}});
    TIdHTTP http;
    EXPECT_EQ(http.FetchText(server.Url("/1")), "one") << value;
    EXPECT_FALSE(http.IsConnected()) << value;
    EXPECT_EQ(http.FetchText(server.Url("/2")), "two") << value;
    EXPECT_EQ(server.ConnectionsAccepted(), 2) << value;
  }
}

TEST(ExchangeFetch, ChunkedBodyOneBracketPerChunk) {
  const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Whole, and split inside size lines, data and line ends.
  const std::vector<std::vector<std::string>> sends = {
      {head + "4\r\nWiki\r\n3\r\npe!\r\n0\r\n\r\n"},
      {head + "4", "\r\nWi", "ki\r", "\n3\r\npe", "!\r\n0\r", "\n\r\n"},
  };
  for (const auto& pieces : sends) {
    test::ExchangeScript script{ReadRequest()};
    for (const auto& piece : pieces) {
      script.push_back(Send(piece));
      // The pauses make the reader meet each piece on its own, including splits inside size lines
      // and line ends.
      script.push_back(test::Pause(20));
    }
    script.push_back(ReadRequest());
    script.push_back(Send(Response("HTTP/1.1 200 OK", {}, "next")));
    TExchangeServer server({script});
    TIdHTTP http;
    EventLog log(http);
    EXPECT_EQ(http.FetchText(server.Url("/c")), "Wikipe!");
    // The status text comes once, then there is one bracket per data chunk with its size. The
    // closing zero chunk adds no bracket.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"status Chunk Started", "read begin 4", "read end 4",
                                                   "read begin 3", "read end 3"}));
    // The end line was consumed: the next answer on the same connection reads cleanly.
    EXPECT_EQ(http.FetchText(server.Url("/d")), "next");
  }
}

// The connection's chunk reader and the fragment decoder read the same grammar.
TEST(ExchangeFetch, ChunkReaderAgreesWithDecoder) {
  // The bodies cover a hex size (1a is 26 letters), bare LF line ends, chunk data that is itself
  // CR LF bytes, extensions after a semicolon (with a space before it), a size with leading zeros,
  // and a trailer.
  const std::string bodies[] = {
      "1a\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n",
      "3\nabc\n0\n\n",
      "4\r\n\r\n\r\n\r\n0\r\n\r\n",
      "3 ; ext\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n",
      "0000003\r\nabc\r\n0\r\nX-Trailer: 1\r\n\r\n",
  };
  for (const std::string& chunks : bodies) {
    SCOPED_TRACE(chunks);
    TIdChunkedDecoder decoder;
    std::string decoded = chunks;
    // FilterBuf decodes in place and returns the decoded length, and resize cuts off the leftover
    // encoded bytes.
    decoded.resize(static_cast<size_t>(decoder.FilterBuf(decoded.data(), static_cast<int64_t>(decoded.size()))));
    ASSERT_TRUE(decoder.ReachedEnd());

    TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks),
                             ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "next"))}});
    TIdHTTP http;
    EXPECT_EQ(http.FetchText(server.Url("/")), decoded);
    // Both stop at the same byte: with nothing left over, the next answer reads cleanly.
    EXPECT_EQ(decoder.BytesAfterEnd(), 0);
    EXPECT_EQ(http.FetchText(server.Url("/")), "next");
  }
}

TEST(ExchangeFetch, BodyUntilCloseAndShortBody) {
  // An HTTP/1.0 answer with neither a length nor chunking is read until the server closes.
  TExchangeServer server({{ReadRequest(), Send("HTTP/1.0 200 OK\r\nServer: x\r\n\r\nuntil the end"), Close()},
                          {ReadRequest(), Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort"), Close()}});
  TIdHTTP http;
  EventLog log(http);
  EXPECT_EQ(http.FetchText(server.Url("/u")), "until the end");
  ASSERT_FALSE(log.lines.empty());
  // No length is known up front, so the read bracket opens with 0.
  EXPECT_EQ(log.lines[0], "read begin 0");
  EXPECT_FALSE(http.IsConnected());
  // Short of its Content-Length: what arrived is the body, without failure.
  EXPECT_EQ(http.FetchText(server.Url("/s")), "short");
}

TEST(ExchangeFetch, InterimContinueIsSkipped) {
  // The interim head and the final answer arrive in a single send. The interim one is dropped and
  // the final code is kept.
  TExchangeServer server(
      {{ReadRequest(), Send("HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n" + Response("HTTP/1.1 200 OK", {}, "done"))}});
  TIdHTTP http;
  EXPECT_EQ(http.FetchText(server.Url("/")), "done");
  EXPECT_EQ(http.ResponseCode(), 200);
}

TEST(ExchangeFetch, NoContentAndZeroLengthReadNothing) {
  // A 204 with no length and a 200 with a length of 0 both end at the head and leave the
  // connection usable for the third request.
  TExchangeServer server({{ReadRequest(), Send("HTTP/1.1 204 No Content\r\n\r\n"), ReadRequest(),
                           Send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "third"))}});
  TIdHTTP http;
  EXPECT_EQ(http.FetchText(server.Url("/a")), "");
  EXPECT_EQ(http.FetchText(server.Url("/b")), "");
  EXPECT_EQ(http.FetchText(server.Url("/c")), "third");
  EXPECT_EQ(server.ConnectionsAccepted(), 1);
}

TEST(ExchangeFetch, OtherMethods) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "gone")), ReadRequest(),
                           Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n"), ReadRequest(),
                           Send(Response("HTTP/1.1 201 Created", {}, "")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "after"))}});
  TIdHTTP http;
  TMemoryStream out;
  // The arguments are the method, the address, the body source and the destination. nullptr means
  // no body to send or nothing to keep.
  http.PerformRequest(hmDelete, server.Url("/item"), nullptr, &out);
  EXPECT_EQ(out.DataString(), "gone");
  // A HEAD answer announces a length but carries no body: the next answer reads cleanly.
  http.PerformRequest(hmHead, server.Url("/item"), nullptr, &out);
  TMemoryStream body;
  body.WriteBuffer("name=value", 10);
  http.PerformRequest(hmPost, server.Url("/form"), &body, nullptr);
  http.PerformRequest(hmOptions, server.Url("/*"), nullptr, nullptr);
  EXPECT_EQ(http.FetchText(server.Url("/next")), "after");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[3].substr(0, requests[3].find("\r\n")), "OPTIONS * HTTP/1.1");
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "DELETE /item HTTP/1.1");
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "HEAD /item HTTP/1.1");
  EXPECT_EQ(requests[2],
            "POST /form HTTP/1.1\r\nContent-Type: text/html\r\nContent-Length: 10\r\nHost: " + host +
                "\r\nAccept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\n\r\nname=value");
  EXPECT_EQ(server.ConnectionsAccepted(), 1);
}

TEST(ExchangeFetch, Version10KeepAlive) {
  // Two connections are scripted. The second opens only after the answer without keep-alive has
  // ended the first.
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.0 200 OK", {"Connection: Keep-Alive"}, "one")),
                           ReadRequest(), Send(Response("HTTP/1.0 200 OK", {}, "two"))},
                          {ReadRequest(), Send(Response("HTTP/1.0 200 OK", {}, "three"))}});
  TIdHTTP http;
  http.SetProtocolVersion(pv1_0);
  EXPECT_EQ(http.FetchText(server.Url("/a")), "one");
  EXPECT_TRUE(http.IsConnected());
  // Without an explicit keep-alive an HTTP/1.0 answer ends the connection.
  EXPECT_EQ(http.FetchText(server.Url("/b")), "two");
  EXPECT_FALSE(http.IsConnected());
  EXPECT_EQ(http.FetchText(server.Url("/c")), "three");
  EXPECT_EQ(server.ConnectionsAccepted(), 2);
  const std::string host = "127.0.0.1:" + std::to_string(server.Port());
  // In HTTP/1.0 mode the client asks for keep-alive itself, as the first header line.
  EXPECT_EQ(server.Requests()[0],
            "GET /a HTTP/1.0\r\nConnection: keep-alive\r\nContent-Type: text/html\r\nHost: " + host +
                "\r\nAccept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\n\r\n");
  try {
    // DELETE is refused in HTTP/1.0 mode.
    http.PerformRequest(hmDelete, server.Url("/x"), nullptr, nullptr);
    ADD_FAILURE() << "no failure";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message, "This request method is supported in HTTP 1.1");
  }
}

TEST(ExchangeFetch, AddressesThatCannotBeFetched) {
  TIdHTTP http;
  // An https address is refused with an IOHandler error, and ftp is rejected as an unknown
  // protocol.
  EXPECT_THROW(http.FetchText("https://127.0.0.1/"), EIdIOHandlerPropInvalid);
  try {
    http.FetchText("https://127.0.0.1/");
  } catch (const EIdIOHandlerPropInvalid& e) {
    EXPECT_EQ(e.Message, "IOHandler value is not valid");
  }
  TIdHTTP ftp;
  EXPECT_THROW(ftp.FetchText("ftp://127.0.0.1/file"), EIdUnknownProtocol);
  TIdHTTP badPort;
  try {
    // The port text holds the letter o, and it is quoted back in the message.
    badPort.FetchText("http://127.0.0.1:8o/");
    ADD_FAILURE() << "no failure";
  } catch (const EIdInvalidPort& e) {
    EXPECT_EQ(e.Message, "Invalid port \"8o\".");
  }
  // A line break in an address never reaches the wire.
  TExchangeServer server({});
  TIdHTTP injected;
  try {
    injected.FetchText(server.Url("/a\r\nX-Evil: 1"));
    ADD_FAILURE() << "no failure";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message, "Invalid character in request target.");
  }
  // No accepted connection shows that the target is rejected before any connect.
  EXPECT_EQ(server.ConnectionsAccepted(), 0);
}

}  // namespace
}  // namespace yl
