#include "http/IdHeaderInfo.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "http/IdAuthenticationBasic.h"
#include "http/IdDateTime.h"
#include "platform/sys/LocalTime.h"

namespace yl {
namespace {

class HeaderRecords : public ::testing::Test {
protected:
  void SetUp() override {
    platform::SetLocalOffsetSourceForTesting([](int& m) {
      m = 0;
      return true;
    });
  }
  void TearDown() override { platform::SetLocalOffsetSourceForTesting(nullptr); }
};

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  TDateTime date = 0;
  TDateTime time = 0;
  EXPECT_TRUE(TryEncodeDate(y, mo, d, date));
  EXPECT_TRUE(TryEncodeTime(h, mi, s, time));
  return date + time;
}

TEST_F(HeaderRecords, RequestDefaultsWriteTheFourLinesInWireOrder) {
  TIdRequestHeaderInfo request;
  request.SetHost("www.example.cn");
  request.WriteFields();
  EXPECT_EQ(request.RawLines.Text(),
            "Content-Type: text/html\r\n"
            "Host: www.example.cn\r\n"
            "Accept: text/html, */*\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\n");
}

TEST_F(HeaderRecords, RequestWritesEveryFieldInOrder) {
  TIdRequestHeaderInfo request;
  request.SetConnection("keep-alive");
  request.SetContentVersion("1");
  request.SetContentEncoding("gzip");
  request.SetContentLanguage("zh");
  request.SetContentType("application/x-www-form-urlencoded");
  request.SetContentLength(0);
  request.SetCacheControl("no-cache");
  request.SetDate(At(2020, 3, 1, 12));
  request.SetExpires(At(2020, 3, 2));
  request.SetPragma("no-cache");
  request.CustomHeaders().Add("X-One: 1");
  request.CustomHeaders().Add("Accept: custom");  // replaced in its place by the field
  request.CustomHeaders().Add("Referer: kept");  // kept: the field is empty
  request.SetProxyConnection("keep-alive");
  request.SetHost("h");
  request.SetAcceptCharSet("gbk");
  request.SetAcceptEncoding("identity");
  request.SetAcceptLanguage("zh-cn");
  request.SetFrom("me@h");
  request.SetLastModified(At(2019, 1, 1));
  request.SetContentRangeStart(100);
  request.WriteFields();
  EXPECT_EQ(request.RawLines.Text(),
            "Connection: keep-alive\r\n"
            "Content-Version: 1\r\n"
            "Content-Encoding: gzip\r\n"
            "Content-Language: zh\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: 0\r\n"
            "Cache-control: no-cache\r\n"
            "Date: Sun, 1 Mar 2020 12:00:00 +0000\r\n"
            "Expires: Mon, 2 Mar 2020 00:00:00 +0000\r\n"
            "Pragma: no-cache\r\n"
            "X-One: 1\r\n"
            "Accept: text/html, */*\r\n"
            "Referer: kept\r\n"
            "Proxy-Connection: keep-alive\r\n"
            "Host: h\r\n"
            "Accept-Charset: gbk\r\n"
            "Accept-Encoding: identity\r\n"
            "Accept-Language: zh-cn\r\n"
            "From: me@h\r\n"
            "User-Agent: Mozilla/3.0 (compatible; Yarrowleaf)\r\n"
            "If-Modified-Since: Tue, 1 Jan 2019 00:00:00 +0000\r\n"
            "Range: bytes=100-\r\n");

  // Writing again starts from an empty list.
  request.SetContentRangeEnd(199);
  request.WriteFields();
  EXPECT_EQ(request.RawLines.ValueOf("Range"), "bytes=100-199");
  EXPECT_EQ(request.RawLines.Count(), 22);
}

TEST_F(HeaderRecords, FieldsAndCustomLinesCannotAddHeaderLines) {
  TIdRequestHeaderInfo request;
  request.SetHost("h\r\nX-Evil: 1");
  request.SetUserAgent("ua\nX-Evil: 2");
  request.CustomHeaders().Add("X-Custom: a\r\nX-Evil: 3");
  request.CustomHeaders().Add("");  // a blank line would end the header block
  request.CustomHeaders().Add("   ");
  request.WriteFields();
  EXPECT_EQ(request.RawLines.FindName("X-Evil"), -1);
  for (const std::string& line : request.RawLines.Lines()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_FALSE(line.empty());
  }
  EXPECT_EQ(request.RawLines.ValueOf("X-Custom"), "a  X-Evil: 3");
}

TEST_F(HeaderRecords, BasicAuthenticationAddsAnAuthorizationLine) {
  TIdRequestHeaderInfo request;
  request.SetHost("h");
  request.SetUsername("Aladdin");
  request.SetPassword("open sesame");
  request.WriteFields();
  EXPECT_EQ(request.RawLines.FindName("Authorization"), -1);

  request.SetBasicAuthentication(true);
  request.WriteFields();
  EXPECT_EQ(request.RawLines.ValueOf("Authorization"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  ASSERT_NE(request.Authentication(), nullptr);
  EXPECT_EQ(request.RawLines.Strings(request.RawLines.Count() - 1).rfind("Authorization", 0), 0u);

  // An attached object is asked even when BasicAuthentication is off.
  auto other = std::make_unique<TIdBasicAuthentication>();
  other->SetUsername("u");
  request.SetAuthentication(std::move(other));
  request.SetBasicAuthentication(false);
  request.WriteFields();
  EXPECT_EQ(request.RawLines.ValueOf("Authorization"), "Basic dTo=");
}

TEST_F(HeaderRecords, ResponseReadsItsFields) {
  TIdResponseHeaderInfo response;
  response.RawLines.SetText(
      "Location: /next\r\n"
      "server: test\r\n"
      "Proxy-Connection: close\r\n"
      "Content-Range: bytes 100-199/1000\r\n"
      "WWW-Authenticate: Basic realm=\"r\"\r\n"
      "Proxy-Authenticate: Basic realm=\"p\"\r\n"
      "WWW-Authenticate: Digest x\r\n"
      "Connection: close\r\n"
      "Content-Type: text/html; charset=gbk\r\n"
      "Content-Length:    42\r\n"
      "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
      "Last-Modified: Sat, 05 Nov 1994 08:49:37 GMT\r\n"
      "Expires: Mon, 07 Nov 1994 08:49:37 GMT\r\n"
      "Pragma: no-cache\r\n");
  response.ReadFields();
  EXPECT_EQ(response.Location(), "/next");
  EXPECT_EQ(response.Server(), "test");
  EXPECT_EQ(response.ProxyConnection(), "close");
  EXPECT_EQ(response.ContentRangeStart(), 100u);
  EXPECT_EQ(response.ContentRangeEnd(), 199u);
  EXPECT_EQ(response.WWWAuthenticate().Lines(), (std::vector<std::string>{"Basic realm=\"r\"", "Digest x"}));
  EXPECT_EQ(response.ProxyAuthenticate().Lines(), (std::vector<std::string>{"Basic realm=\"p\""}));
  EXPECT_EQ(response.Connection(), "close");
  EXPECT_EQ(response.ContentType(), "text/html; charset=gbk");
  EXPECT_EQ(response.ContentLength(), 42);
  EXPECT_TRUE(response.ContentLengthGiven);
  EXPECT_NEAR(response.Date(), At(1994, 11, 6, 8, 49, 37), 1e-9);
  EXPECT_NEAR(response.LastModified(), At(1994, 11, 5, 8, 49, 37), 1e-9);
  EXPECT_NEAR(response.Expires(), At(1994, 11, 7, 8, 49, 37), 1e-9);
  EXPECT_EQ(response.Pragma(), "no-cache");

  // Reading another head forgets what is missing from it.
  response.RawLines.SetText("Content-Length: abc\r\n");
  response.ReadFields();
  EXPECT_EQ(response.Location(), "");
  EXPECT_EQ(response.ContentType(), "");
  EXPECT_EQ(response.ContentLength(), -1);
  EXPECT_FALSE(response.ContentLengthGiven);
  EXPECT_TRUE(response.WWWAuthenticate().Lines().empty());
  EXPECT_EQ(response.Date(), 0);
}

TEST_F(HeaderRecords, ExpiresInSecondsCountsFromNow) {
  TIdResponseHeaderInfo response;
  for (int seconds : {3600, 25 * 3600}) {
    response.RawLines.SetText("Expires: " + std::to_string(seconds) + "\r\n");
    const TDateTime before = platform::NowLocal();
    response.ReadFields();
    const TDateTime after = platform::NowLocal();
    EXPECT_GE(response.Expires(), before + seconds / kSecondsPerDay - 1e-9);
    EXPECT_LE(response.Expires(), after + seconds / kSecondsPerDay + 1e-9);
  }
  response.RawLines.SetText("Expires: -1\r\n");
  response.ReadFields();
  EXPECT_EQ(response.Expires(), 0);
}

TEST_F(HeaderRecords, BadContentRangeFailsWithTheConversionMessage) {
  TIdResponseHeaderInfo response;
  response.RawLines.SetText("Content-Range: bytes x-199/1000\r\n");
  try {
    response.ReadFields();
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'x' is not a valid integer value");
  }
  response.RawLines.SetText("Content-Range: bytes 1-*/1000\r\n");
  EXPECT_THROW(response.ReadFields(), EConvertError);
}

TEST_F(HeaderRecords, RequestReadsReceivedLines) {
  TIdRequestHeaderInfo request;
  request.RawLines.SetText(
      "Accept: a\r\nAccept-Charset: b\r\nAccept-Encoding: c\r\nAccept-Language: d\r\nHost: e\r\nFrom: f\r\n"
      "Referer: g\r\nUser-Agent: h\r\nRange: bytes=10-20 x\r\nContent-Length: 5\r\n");
  request.ReadFields();
  EXPECT_EQ(request.Accept(), "a");
  EXPECT_EQ(request.AcceptCharSet(), "b");
  EXPECT_EQ(request.AcceptEncoding(), "c");
  EXPECT_EQ(request.AcceptLanguage(), "d");
  EXPECT_EQ(request.Host(), "e");
  EXPECT_EQ(request.From(), "f");
  EXPECT_EQ(request.Referer(), "g");
  EXPECT_EQ(request.UserAgent(), "h");
  EXPECT_EQ(request.ContentRangeStart(), 10u);
  EXPECT_EQ(request.ContentRangeEnd(), 20u);
  EXPECT_EQ(request.ContentLength(), 5);

  request.RawLines.SetText("Range: bytes=x-y\r\n");
  request.ReadFields();
  EXPECT_EQ(request.ContentRangeStart(), 0u);
  EXPECT_EQ(request.ContentRangeEnd(), 0u);
}

TEST_F(HeaderRecords, ResetKeepsCacheControlAndPragma) {
  TIdRequestHeaderInfo request;
  request.SetAccept("x");
  request.SetUserAgent("y");
  request.SetBasicAuthentication(true);
  request.SetReferer("kept");
  request.SetCacheControl("no-cache");
  request.SetPragma("no-cache");
  request.SetContentType("a/b");
  request.SetContentLength(5);
  request.RawLines.Add("X: 1");
  request.ResetFields();
  EXPECT_EQ(request.Accept(), "text/html, */*");
  EXPECT_EQ(request.UserAgent(), "Mozilla/3.0 (compatible; Yarrowleaf)");
  EXPECT_FALSE(request.BasicAuthentication());
  EXPECT_EQ(request.Referer(), "kept");
  EXPECT_EQ(request.CacheControl(), "no-cache");
  EXPECT_EQ(request.Pragma(), "no-cache");
  EXPECT_EQ(request.ContentType(), "text/html");
  EXPECT_EQ(request.ContentLength(), -1);
  EXPECT_FALSE(request.ContentLengthGiven);
  EXPECT_EQ(request.RawLines.Count(), 0);
}

TEST_F(HeaderRecords, CopyingTakesFieldsTheRecordsShare) {
  TIdRequestHeaderInfo source;
  source.SetHost("h");
  source.SetReferer("r");
  source.SetBasicAuthentication(true);
  source.SetContentType("a/b");
  source.RawLines.Add("X: 1");
  TIdRequestHeaderInfo copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Host(), "h");
  EXPECT_EQ(copy.Referer(), "r");
  EXPECT_TRUE(copy.BasicAuthentication());
  EXPECT_EQ(copy.ContentType(), "a/b");
  EXPECT_EQ(copy.RawLines.Text(), "X: 1\r\n");

  TIdResponseHeaderInfo response;
  response.SetLocation("/l");
  response.Assign(source);  // only the entity part
  EXPECT_EQ(response.ContentType(), "a/b");
  EXPECT_EQ(response.Location(), "/l");
}

TEST_F(HeaderRecords, ProxySettingsWriteProxyAuthorization) {
  TIdProxyConnectionInfo proxy;
  TIdHeaderList lines;
  proxy.WriteProxyLines(lines);
  EXPECT_EQ(lines.Count(), 0);

  proxy.SetProxyServer("Proxy.Example");
  proxy.SetProxyPort(3128);
  proxy.SetProxyUsername("u");
  proxy.SetProxyPassword("p");
  proxy.SetBasicAuthentication(true);
  proxy.WriteProxyLines(lines);
  EXPECT_EQ(lines.ValueOf("Proxy-Authorization"), "Basic dTpw");
  ASSERT_NE(proxy.Authentication(), nullptr);

  proxy.SetProxyServer("proxy.example");  // same server: the object stays
  EXPECT_NE(proxy.Authentication(), nullptr);
  proxy.SetProxyPort(8080);
  EXPECT_EQ(proxy.Authentication(), nullptr);

  proxy.ResetFields();
  EXPECT_EQ(proxy.ProxyServer(), "");
  EXPECT_EQ(proxy.ProxyPort(), 0);
}

}  // namespace
}  // namespace yl
