// What an exchange carries into the next one: cookies, and credentials after a challenge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/IdAuthenticationBasic.h"
#include "http/IdHTTP.h"
#include "tests/http/support/ExchangeServer.h"

namespace yl {
namespace {

using test::ReadRequest;
using test::Response;
using test::Send;
using test::TExchangeServer;

std::string HeaderOf(const std::string& request, const std::string& name) {
  const std::string key = "\r\n" + name + ": ";
  const size_t at = request.find(key);
  if (at == std::string::npos) return "<none>";
  const size_t start = at + key.size();
  return request.substr(start, request.find("\r\n", start) - start);
}

TEST(ExchangeSession, CookiesGoBackOnTheNextRequest) {
  TExchangeServer server(
      {{ReadRequest(),
        Send(Response("HTTP/1.1 200 OK", {"Set-Cookie: session=abc; path=/", "set-cookie: theme=dark; path=/book/"}, "1")),
        ReadRequest(), Send(Response("HTTP/1.1 200 OK", {"Set-Cookie: session=xyz; path=/"}, "2")), ReadRequest(),
        Send(Response("HTTP/1.1 200 OK", {}, "3"))}});
  TIdHTTP http;
  EXPECT_EQ(http.CookieManager(), nullptr);
  http.FetchText(server.Url("/"));
  ASSERT_NE(http.CookieManager(), nullptr);  // created on the first response
  http.FetchText(server.Url("/book/list"));
  http.FetchText(server.Url("/"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(HeaderOf(requests[0], "Cookie"), "<none>");
  // The longer path first; the Cookie line stands last, after User-Agent.
  EXPECT_EQ(HeaderOf(requests[1], "Cookie"), "theme=dark; session=abc");
  EXPECT_NE(requests[1].find("User-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\nCookie: "), std::string::npos);
  // A namesake replaces the stored value; a path that does not apply leaves its cookie out.
  EXPECT_EQ(HeaderOf(requests[2], "Cookie"), "session=xyz");
}

TEST(ExchangeSession, ServerCookiesAreHeldToTheStoresLimits) {
  std::vector<std::string> headers{"Set-Cookie: big=" + std::string(TIdCookieManager::kMaxCookieBytes, 'v')};
  for (int i = 0; i <= TIdCookieManager::kMaxCookiesPerDomain; ++i) headers.push_back("Set-Cookie: n" + std::to_string(i) + "=1");
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", headers, "1")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "2"))}});
  TIdHTTP http;
  http.FetchText(server.Url("/"));
  http.FetchText(server.Url("/"));
  const std::string sent = HeaderOf(server.Requests()[1], "Cookie");
  EXPECT_EQ(sent.find("big="), std::string::npos);  // over the size limit
  EXPECT_EQ(sent.find("n0="), std::string::npos);   // the oldest of 51 in one domain
  EXPECT_NE(sent.find("n1=1"), std::string::npos);
  EXPECT_NE(sent.find("n50=1"), std::string::npos);
  EXPECT_EQ(http.CookieManager()->CookieCollection().Count(), TIdCookieManager::kMaxCookiesPerDomain);
}

TEST(ExchangeSession, NoCookieManagerWithoutAllowCookies) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {"Set-Cookie: a=1"}, "1")), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "2"))}});
  TIdHTTP http;
  http.SetAllowCookies(false);
  http.FetchText(server.Url("/"));
  http.FetchText(server.Url("/"));
  EXPECT_EQ(http.CookieManager(), nullptr);
  EXPECT_EQ(HeaderOf(server.Requests()[1], "Cookie"), "<none>");
}

TEST(ExchangeSession, AssignedCookieManagerIsKeptAndForgotten) {
  TExchangeServer server({{ReadRequest(), Send(Response("HTTP/1.1 200 OK", {"Set-Cookie: a=1"}, "1"))}});
  TIdHTTP http;
  {
    TIdCookieManager manager;
    http.SetCookieManager(&manager);
    http.FetchText(server.Url("/"));
    EXPECT_EQ(manager.CookieHeaderFor(http.URL(), false), "a=1");
  }
  EXPECT_EQ(http.CookieManager(), nullptr);  // told of the manager's end
}

const std::string kChallenge = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"books\"\r\n";

TEST(ExchangeSession, BasicAuthenticationAfterChallenge) {
  TExchangeServer server({{ReadRequest(), Send(kChallenge + "Content-Length: 6\r\n\r\ndenied"), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "secret page"))}});
  TIdHTTP http;
  http.SetHTTPOptions(http.HTTPOptions() | HTTPOption(hoInProcessAuth));
  int asked = 0;
  http.OnAuthorization = [&](TIdCustomHTTP*, TIdAuthentication* auth, bool& handled) {
    ++asked;
    auth->SetUsername("Aladdin");
    auth->SetPassword("open sesame");
    handled = true;
  };
  TMemoryStream stream;
  http.FetchToStream(server.Url("/private"), &stream);
  EXPECT_EQ(stream.DataString(), "secret page");  // the challenge's body was drained, not kept
  EXPECT_EQ(asked, 1);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(HeaderOf(requests[0], "Authorization"), "<none>");
  EXPECT_EQ(HeaderOf(requests[1], "Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(http.Request().Username(), "Aladdin");
  ASSERT_NE(dynamic_cast<TIdBasicAuthentication*>(http.Request().Authentication()), nullptr);
  EXPECT_EQ(dynamic_cast<TIdBasicAuthentication*>(http.Request().Authentication())->Realm, "books");
  EXPECT_EQ(server.ConnectionsAccepted(), 1);
}

TEST(ExchangeSession, CredentialsFromTheAddressAreSentWithoutAsking) {
  TExchangeServer server({{ReadRequest(), Send(kChallenge + "Content-Length: 0\r\n\r\n"), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "ok"))}});
  TIdHTTP http;
  http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
  http.OnAuthorization = [](TIdCustomHTTP*, TIdAuthentication*, bool&) { ADD_FAILURE() << "not asked"; };
  const std::string url = "http://user:pw@127.0.0.1:" + std::to_string(server.Port()) + "/";
  EXPECT_EQ(http.FetchText(url), "ok");
  EXPECT_EQ(HeaderOf(server.Requests()[1], "Authorization"), "Basic dXNlcjpwdw==");
}

TEST(ExchangeSession, AuthorizationGivesUp) {
  // Refused by the handler, and a server that never accepts: AuthRetries ends the request.
  struct Case {
    const char* name;
    bool handled;
    int challenges;
  } cases[] = {{"refused", false, 1}, {"never accepted", true, 3}};
  for (const Case& c : cases) {
    test::ExchangeScript script;
    for (int i = 0; i < 5; ++i) {
      script.push_back(ReadRequest());
      script.push_back(Send(kChallenge + "Content-Length: 2\r\n\r\nno"));
    }
    TExchangeServer server({script});
    TIdHTTP http;
    http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
    http.OnAuthorization = [&](TIdCustomHTTP*, TIdAuthentication* auth, bool& handled) {
      auth->SetUsername("u");
      handled = c.handled;
    };
    try {
      http.FetchText(server.Url("/"));
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EIdHTTPProtocolException& e) {
      EXPECT_EQ(e.ErrorCode, 401) << c.name;
      EXPECT_EQ(e.ErrorBody, "no") << c.name;
    }
    EXPECT_EQ(server.Requests().size(), static_cast<size_t>(c.challenges + 1 - (c.handled ? 0 : 1))) << c.name;
  }
}

TEST(ExchangeSession, HandlerThatSuppliesNothingCannotSpin) {
  TExchangeServer server({{ReadRequest(), Send(kChallenge + "Content-Length: 0\r\n\r\n")}});
  TIdHTTP http;
  http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
  int asked = 0;
  http.OnAuthorization = [&](TIdCustomHTTP*, TIdAuthentication*, bool& handled) {
    ++asked;
    handled = true;  // accepts, but leaves the user name empty
  };
  EXPECT_THROW(http.FetchText(server.Url("/")), EIdHTTPProtocolException);
  EXPECT_LE(asked, 3);
}

TEST(ExchangeSession, ChallengeWithoutInProcessAuthEndsWithItsBody) {
  TExchangeServer server({{ReadRequest(), Send(kChallenge + "Content-Length: 5\r\n\r\nlogin")}});
  TIdHTTP http;
  http.OnAuthorization = [](TIdCustomHTTP*, TIdAuthentication* auth, bool& handled) {
    auth->SetUsername("u");
    handled = true;
  };
  EXPECT_EQ(http.FetchText(server.Url("/")), "login");
  EXPECT_EQ(http.ResponseCode(), 401);
}

// Basic credentials belong to the origin (scheme, host, port) they were given for or that
// challenged: never sent to another host or port, also not after a redirect, and never empty.
TEST(ExchangeSession, CredentialsStayWithTheirOrigin) {
  const std::string ok = Response("HTTP/1.1 200 OK", {}, "ok");
  const std::string credentials = "Basic dXNlcjpwdw==";  // user:pw
  TExchangeServer other({{ReadRequest(), Send(ok)}, {ReadRequest(), Send(ok)}});
  const std::string otherUrl = other.Url("/x");
  TExchangeServer origin({{ReadRequest(), Send(kChallenge + "Content-Length: 0\r\n\r\n"), ReadRequest(), Send(ok)},
                          {ReadRequest(), Send(ok)},
                          {ReadRequest(), Send(ok), ReadRequest(),
                           Send(Response("HTTP/1.1 302 Found", {"Location: " + otherUrl}, ""))}});
  const std::string port = std::to_string(origin.Port());
  TIdHTTP http;
  http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
  http.SetHandleRedirects(true);
  http.OnAuthorization = [](TIdCustomHTTP*, TIdAuthentication*, bool& handled) { handled = false; };

  http.FetchText("http://user:pw@127.0.0.1:" + port + "/a");  // challenged, answered from the address
  http.FetchText(other.Url("/b"));                           // another port
  http.FetchText("http://localhost:" + port + "/c");         // another host name, same server
  http.FetchText("http://127.0.0.1:" + port + "/d");         // the origin again: sent unasked
  http.FetchText("http://127.0.0.1:" + port + "/e");         // redirected to the other port

  const auto sent = origin.Requests();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(HeaderOf(sent[0], "Authorization"), "<none>");
  EXPECT_EQ(HeaderOf(sent[1], "Authorization"), credentials);
  EXPECT_EQ(HeaderOf(sent[2], "Authorization"), "<none>") << "localhost";
  EXPECT_EQ(HeaderOf(sent[3], "Authorization"), credentials);
  EXPECT_EQ(HeaderOf(sent[4], "Authorization"), credentials);
  const auto elsewhere = other.Requests();
  ASSERT_EQ(elsewhere.size(), 2u);
  EXPECT_EQ(HeaderOf(elsewhere[0], "Authorization"), "<none>");
  EXPECT_EQ(HeaderOf(elsewhere[1], "Authorization"), "<none>") << "after the redirect";
}

TEST(ExchangeSession, ProgramCredentialsBelongToTheFirstOriginTheyGoTo) {
  const std::string ok = Response("HTTP/1.1 200 OK", {}, "ok");
  TExchangeServer first({{ReadRequest(), Send(ok)}});
  TExchangeServer second({{ReadRequest(), Send(kChallenge + "Content-Length: 0\r\n\r\n"), ReadRequest(), Send(ok)}});
  TIdHTTP http;
  http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
  std::vector<std::string> offered;
  http.OnAuthorization = [&](TIdCustomHTTP*, TIdAuthentication* auth, bool& handled) {
    offered.push_back(auth->Username());
    auth->SetUsername("other");
    auth->SetPassword("secret");
    handled = true;
  };
  http.Request().SetUsername("user");
  http.Request().SetPassword("pw");
  http.Request().SetBasicAuthentication(true);
  http.FetchText(first.Url("/"));
  // The second server challenges: the first one's credentials are not offered to it.
  http.FetchText(second.Url("/"));
  EXPECT_EQ(HeaderOf(first.Requests()[0], "Authorization"), "Basic dXNlcjpwdw==");
  EXPECT_EQ(offered, std::vector<std::string>{""});
  const auto sent = second.Requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(HeaderOf(sent[0], "Authorization"), "<none>");
  EXPECT_EQ(HeaderOf(sent[1], "Authorization"), "Basic b3RoZXI6c2VjcmV0");  // other:secret
}

TEST(ExchangeSession, ARefusedChallengeSendsNoEmptyCredentials) {
  const std::string challenge = kChallenge + "Content-Length: 0\r\n\r\n";
  TExchangeServer server({{ReadRequest(), Send(challenge), ReadRequest(), Send(challenge), ReadRequest(),
                           Send(Response("HTTP/1.1 200 OK", {}, "ok"))}});
  TIdHTTP http;
  http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
  EXPECT_THROW(http.FetchText(server.Url("/")), EIdHTTPProtocolException);  // nobody to ask
  http.OnAuthorization = [](TIdCustomHTTP*, TIdAuthentication*, bool& handled) { handled = false; };
  EXPECT_THROW(http.FetchText(server.Url("/")), EIdHTTPProtocolException);  // the program refuses
  EXPECT_EQ(http.FetchText(server.Url("/")), "ok");
  const auto sent = server.Requests();
  ASSERT_EQ(sent.size(), 3u);
  for (const std::string& request : sent) EXPECT_EQ(HeaderOf(request, "Authorization"), "<none>");
}

}  // namespace
}  // namespace yl
