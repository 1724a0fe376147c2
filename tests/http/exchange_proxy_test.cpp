// Requests through a proxy: the absolute address in the request line, the proxy's own connection
// header and authorization.
#include <gtest/gtest.h>

#include <string>

#include "http/IdHTTP.h"
#include "tests/http/support/ExchangeServer.h"

namespace yl {
namespace {

using test::ReadRequest;
using test::Response;
using test::Send;
using test::TExchangeServer;

std::string FirstLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

TEST(ExchangeProxy, AbsoluteAddressThroughTheProxy) {
  TExchangeServer proxy({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "via proxy")), ReadRequest(),
                          Send(Response("HTTP/1.1 200 OK", {}, "again"))}});
  TIdHTTP http;
  http.ProxyParams().SetProxyServer("127.0.0.1");
  http.ProxyParams().SetProxyPort(proxy.Port());
  EXPECT_EQ(http.FetchText("http://books.example:8361/book/list.aspx?page=2"), "via proxy");
  // A relative address merges into the target's address, not the proxy's.
  EXPECT_EQ(http.FetchText("next.aspx"), "again");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0],
            "GET http://books.example:8361/book/list.aspx?page=2 HTTP/1.1\r\n"
            "Content-Type: text/html\r\nHost: books.example:8361\r\nAccept: text/html, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\n\r\n");
  EXPECT_EQ(FirstLine(requests[1]), "GET http://books.example:8361/book/next.aspx HTTP/1.1");
  EXPECT_EQ(http.URL().Host, "books.example");
  EXPECT_EQ(proxy.ConnectionsAccepted(), 1);
}

TEST(ExchangeProxy, Version10AsksTheProxyToKeepAlive) {
  TExchangeServer proxy({{ReadRequest(), Send(Response("HTTP/1.0 200 OK", {"Proxy-Connection: keep-alive"}, "x"))}});
  TIdHTTP http;
  http.SetProtocolVersion(pv1_0);
  http.ProxyParams().SetProxyServer("127.0.0.1");
  http.ProxyParams().SetProxyPort(proxy.Port());
  EXPECT_EQ(http.FetchText("http://books.example/"), "x");
  EXPECT_TRUE(http.IsConnected());
  const std::string request = proxy.Requests().at(0);
  EXPECT_EQ(FirstLine(request), "GET http://books.example:80/ HTTP/1.0");
  EXPECT_NE(request.find("\r\nProxy-Connection: keep-alive\r\n"), std::string::npos);
  EXPECT_EQ(request.find("\r\nConnection:"), std::string::npos);
  EXPECT_NE(request.find("\r\nHost: books.example\r\n"), std::string::npos);
}

TEST(ExchangeProxy, ProxyChallengeAnswered) {
  TExchangeServer proxy(
      {{ReadRequest(),
        Send("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
             "Content-Length: 4\r\n\r\nauth"),
        ReadRequest(), Send(Response("HTTP/1.1 200 OK", {}, "through"))}});
  TIdHTTP http;
  http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
  http.ProxyParams().SetProxyServer("127.0.0.1");
  http.ProxyParams().SetProxyPort(proxy.Port());
  http.OnProxyAuthorization = [](TIdCustomHTTP*, TIdAuthentication* auth, bool& handled) {
    auth->SetUsername("proxyuser");
    auth->SetPassword("proxypass");
    handled = true;
  };
  EXPECT_EQ(http.FetchText("http://books.example/"), "through");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].find("Proxy-Authorization"), std::string::npos);
  EXPECT_NE(requests[1].find("\r\nProxy-Authorization: Basic cHJveHl1c2VyOnByb3h5cGFzcw==\r\n"), std::string::npos);
  EXPECT_EQ(http.ProxyParams().ProxyUsername(), "proxyuser");
}

TEST(ExchangeProxy, HttpsThroughAProxyNeedsTls) {
  TExchangeServer proxy({});
  TIdHTTP http;
  http.ProxyParams().SetProxyServer("127.0.0.1");
  http.ProxyParams().SetProxyPort(proxy.Port());
  EXPECT_THROW(http.FetchText("https://books.example/"), EIdIOHandlerPropInvalid);
  EXPECT_EQ(proxy.ConnectionsAccepted(), 0);
}

}  // namespace
}  // namespace yl
