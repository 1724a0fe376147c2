// Status lines, request lines and the keep-alive rule.
#include <gtest/gtest.h>

#include "http/IdHTTPStatus.h"

namespace yl {
namespace {

TEST(ExchangeStatus, StatusCodeOfLine) {
  struct Case {
    const char* line;
    int code;
  } cases[] = {
      {"HTTP/1.1 200 OK", 200},
      {"HTTP/1.0 404 Not Found", 404},
      {"HTTP/1.1   302   Found", 302},  // blanks around the code are skipped
      {"HTTP/1.1 204", 204},
      {"HTTP/1.1 +201 Created", 201},
      {"HTTP/1.1 abc OK", kNoStatusCode},
      {"HTTP/1.1 2OO OK", kNoStatusCode},
      {"HTTP/1.1 99999999999 Big", kNoStatusCode},
      {"HTTP/1.1", kNoStatusCode},
      {"", kNoStatusCode},
      {"HTTP/1.1 0x1F OK", kNoStatusCode},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusCodeOf(c.line), c.code) << c.line;
  EXPECT_EQ(StatusClassOf(302), 3);
  EXPECT_EQ(StatusClassOf(kNoStatusCode), 0);
}

TEST(ExchangeStatus, ResponseVersion) {
  TIdHTTPProtocolVersion v = pv1_1;
  ReadResponseVersion("HTTP/1.0 200 OK", v);
  EXPECT_EQ(v, pv1_0);
  ReadResponseVersion("http/1.1 200 OK", v);
  EXPECT_EQ(v, pv1_1);
  ReadResponseVersion("HTTP/2.0 200 OK", v);  // neither: unchanged
  EXPECT_EQ(v, pv1_1);
  ReadResponseVersion("HTTP/", v);
  EXPECT_EQ(v, pv1_1);
}

TEST(ExchangeStatus, RequestLines) {
  EXPECT_EQ(RequestLineFor(hmGet, "/a?b", pv1_1), "GET /a?b HTTP/1.1");
  EXPECT_EQ(RequestLineFor(hmHead, "/", pv1_0), "HEAD / HTTP/1.0");
  EXPECT_EQ(RequestLineFor(hmPost, "/p", pv1_1), "POST /p HTTP/1.1");
  EXPECT_EQ(RequestLineFor(hmOptions, "*", pv1_1), "OPTIONS * HTTP/1.1");
  EXPECT_EQ(RequestLineFor(hmTrace, "/", pv1_1), "TRACE / HTTP/1.1");
  EXPECT_EQ(RequestLineFor(hmPut, "/", pv1_1), "PUT / HTTP/1.1");
  EXPECT_EQ(RequestLineFor(hmDelete, "/d", pv1_1), "DELETE /d HTTP/1.1");
  EXPECT_EQ(RequestLineFor(hmConnect, "h:443", pv1_1), "CONNECT h:443 HTTP/1.1");
}

TEST(ExchangeStatus, KeepAliveRule) {
  struct Case {
    TIdHTTPProtocolVersion version;
    const char* connection;
    const char* proxyConnection;
    bool keep;
  } cases[] = {
      {pv1_1, "", "", true},
      {pv1_1, "close", "", false},
      {pv1_1, " ClOsE ", "", false},
      {pv1_1, "", "CLOSE", false},
      {pv1_1, "keep-alive", "", true},
      {pv1_1, "close, upgrade", "", false},  // a comma list of tokens
      {pv1_1, "Upgrade,close", "", false},
      {pv1_1, "closed", "", true},           // only the whole token counts
      {pv1_0, "Upgrade, Keep-Alive", "", true},
      {pv1_0, "", "", false},
      {pv1_0, "Keep-Alive", "", true},
      {pv1_0, "", " keep-alive", true},
      {pv1_0, "close", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepAliveAllowed(c.version, c.connection, c.proxyConnection), c.keep)
        << c.version << " '" << c.connection << "' '" << c.proxyConnection << "'";
  }
}

}  // namespace
}  // namespace yl
