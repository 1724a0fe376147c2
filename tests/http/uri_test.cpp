#include "http/IdURI.h"

#include <gtest/gtest.h>

namespace yl {
namespace {

constexpr const char* kListing =
    "http://www.example.cn/book/bookstore.aspx?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5&OrderId=6"
    "&P=all&PageIndex=3&update=-1&Vip=-1&Boutique=-1&SignStatus=-1";

struct UriCase {
  const char* text;
  const char* protocol;
  const char* user;
  const char* password;
  const char* host;
  const char* port;
  const char* path;
  const char* file;
  const char* query;
  const char* fragment;
};

TEST(TIdURI, SplitsAddressesIntoTheirParts) {
  const UriCase cases[] = {
      {kListing, "http", "", "", "www.example.cn", "", "/book/", "bookstore.aspx",
       "?ChannelId=-1&SubCategoryId=-1&Tag=all&Size=-1&Action=5&OrderId=6&P=all&PageIndex=3&update=-1&Vip=-1"
       "&Boutique=-1&SignStatus=-1",
       ""},
      {"http://dl.example.cn/pda/123456.txt", "http", "", "", "dl.example.cn", "", "/pda/", "123456.txt", "", ""},
      {"http://me:secret@host.cn:8080/a/b.html", "http", "me", "secret", "host.cn", "8080", "/a/", "b.html", "", ""},
      {"http://me@host.cn:8080/", "http", "me", "", "host.cn", "8080", "/", "", "", ""},
      // ":" without user information: everything before it is the host.
      {"http://host.cn:81/x", "http", "", "", "host.cn", "81", "/", "x", "", ""},
      // A password without a user name is dropped.
      {"http://:pw@host.cn/", "http", "", "", "host.cn", "", "/", "", "", ""},
      {"http://host.cn", "http", "", "", "host.cn", "", "/", "", "", ""},
      {"http:\\\\host.cn\\dir\\f.txt", "http", "", "", "host.cn", "", "/dir/", "f.txt", "", ""},
      // No "?": the query starts at the first "=".
      {"http://h/dir/page=5", "http", "", "", "h", "", "/dir/", "page", "=5", ""},
      {"http://h/dir/f.html#top", "http", "", "", "h", "", "/dir/", "f.html", "", "top"},
      {"http://h/f?a=1#frag", "http", "", "", "h", "", "/", "f", "?a=1", "frag"},
      // A "/" inside the query does not move the path.
      {"http://h/a/f?next=/b/c", "http", "", "", "h", "", "/a/", "f", "?next=/b/c", ""},
      // Relative addresses keep their path as written.
      {"book/list.aspx?p=2", "", "", "", "", "", "book/", "list.aspx", "?p=2", ""},
      {"/pda/9.txt", "", "", "", "", "", "/pda/", "9.txt", "", ""},
      {"?q=1#x", "", "", "", "", "", "", "", "?q=1", "x"},
      {"", "", "", "", "", "", "", "", "", ""},
  };
  for (const UriCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TIdURI uri(c.text);
    EXPECT_EQ(uri.Protocol, c.protocol);
    EXPECT_EQ(uri.UserName, c.user);
    EXPECT_EQ(uri.Password, c.password);
    EXPECT_EQ(uri.Host, c.host);
    EXPECT_EQ(uri.Port, c.port);
    EXPECT_EQ(uri.Path, c.path);
    EXPECT_EQ(uri.FileName, c.file);
    EXPECT_EQ(uri.Query, c.query);
    EXPECT_EQ(uri.Fragment, c.fragment);
  }
}

TEST(TIdURI, BackslashesBecomeSlashesButMultiByteCharactersStayWhole) {
  const TIdURI uri("http://h/\xE4\xB9\xA6\\a\\b.txt");  // a three-byte character, then backslashes
  EXPECT_EQ(uri.FullText, "http://h/\xE4\xB9\xA6/a/b.txt");
  EXPECT_EQ(uri.Path, "/\xE4\xB9\xA6/a/");
}

TEST(TIdURI, ReparsingForgetsEarlierParts) {
  TIdURI uri("http://u:p@h:1/a/b?c#d");
  uri.SetAddress("x.html");
  EXPECT_EQ(uri.Protocol, "");
  EXPECT_EQ(uri.Host, "");
  EXPECT_EQ(uri.UserName, "");
  EXPECT_EQ(uri.Fragment, "");
  EXPECT_EQ(uri.FileName, "x.html");
}

TEST(TIdURI, BuildsAddressesBack) {
  TIdURI listing(kListing);
  EXPECT_EQ(listing.BuildAddress(false, false), kListing);

  TIdURI full("http://me:pw@h:81/d/f.txt?q=1#frag");
  EXPECT_EQ(full.BuildAddress(true, true), "http://me:pw@h:81/d/f.txt?q=1#frag");
  EXPECT_EQ(full.BuildAddress(false, true), "http://h:81/d/f.txt?q=1#frag");
  EXPECT_EQ(full.AddressText(), "http://h:81/d/f.txt?q=1");
  EXPECT_EQ(full.FullText, "http://me:pw@h:81/d/f.txt?q=1#frag");

  TIdURI userOnly("http://me@h/");
  EXPECT_EQ(userOnly.BuildAddress(true, false), "http://me@h/");
}

TEST(TIdURI, BuildingNeedsProtocolAndHost) {
  TIdURI relative("/a/b.txt");
  try {
    relative.BuildAddress(false, false);
    FAIL() << "no exception";
  } catch (const EIdURIException& e) {
    EXPECT_EQ(e.Message, "Protocol field is empty");
  }
  relative.Protocol = "http";
  try {
    relative.AddressText();
    FAIL() << "no exception";
  } catch (const EIdURIException& e) {
    EXPECT_EQ(e.Message, "Host field is empty");
  }
}

TEST(TIdURI, MergePath) {
  struct Case {
    const char* base;
    const char* path;
    const char* expected;
  } cases[] = {
      {"/a/b/", "../c/", "/a/c/"},
      {"/a/b/", "c/", "/a/b/c/"},
      {"/a/", "/x/", "/x/"},
      {"/a/", "c//d/", "/a/c/d/"},
      {"/a/b/", "c", "/a/b/c"},
      {"/a/b", "c", "/a/b/c"},          // a separator is put between base and path
      {"/a/b/", "", "/a/b/"},           // an empty path keeps the final separator
      {"/", "../../x", "/x"},           // ".." cannot climb above the root
      {"/a/", "./b", "/a/./b"},         // single dots stay
      {"/a/b/", "..", "/a"},
      {"", "", ""},
      {"", "x/", "x/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    EXPECT_EQ(TIdURI::MergePath(c.base, c.path, "/"), c.expected);
  }
}

// The standard reference resolution examples (with an http base), and the forms
// redirects use.
TEST(TIdURI, ResolveReference) {
  const TIdURI base("http://a/b/c/d;p?q");
  struct Case {
    const char* reference;
    const char* expected;
  } cases[] = {
      {"g", "http://a:80/b/c/g"},
      {"./g", "http://a:80/b/c/g"},
      {"g/", "http://a:80/b/c/g/"},
      {"/g", "http://a:80/g"},
      {"//g", "http://g:80/"},
      {"?y", "http://a:80/b/c/d;p?y"},
      {"g?y", "http://a:80/b/c/g?y"},
      {"#s", "http://a:80/b/c/d;p?q"},
      {"g#s", "http://a:80/b/c/g"},
      {";x", "http://a:80/b/c/;x"},
      {"", "http://a:80/b/c/d;p?q"},
      {".", "http://a:80/b/c/"},
      {"./", "http://a:80/b/c/"},
      {"..", "http://a:80/b/"},
      {"../g", "http://a:80/b/g"},
      {"../..", "http://a:80/"},
      {"../../g", "http://a:80/g"},
      {"../../../g", "http://a:80/g"},
      {"/./g", "http://a:80/g"},
      {"/../g", "http://a:80/g"},
      {"g.", "http://a:80/b/c/g."},
      {"..g", "http://a:80/b/c/..g"},
      {"./g/.", "http://a:80/b/c/g/"},
      {"g/../h", "http://a:80/b/c/h"},
      {"http:g", "http://a:80/b/c/g"},  // the same scheme without a host reads as relative
      // Full addresses: the port of the new address, or its protocol's default.
      {"http://other/x", "http://other:80/x"},
      {"http://other:8362/x?y", "http://other:8362/x?y"},
      {"https://secure/x", "https://secure:443/x"},
      {"HTTP://Other", "HTTP://Other:80/"},
      {"//h:81", "http://h:81/"},
      {"http://u:p@h/x", "http://u:p@h:80/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(TIdURI::ResolveReference(base, c.reference), c.expected) << c.reference;

  const TIdURI dir("http://127.0.0.1:8361/dir/r?x=1");
  EXPECT_EQ(TIdURI::ResolveReference(dir, "?y=2"), "http://127.0.0.1:8361/dir/r?y=2");
  EXPECT_EQ(TIdURI::ResolveReference(dir, "//host/path"), "http://host:80/path");
  EXPECT_EQ(TIdURI::ResolveReference(dir, "next"), "http://127.0.0.1:8361/dir/next");
  EXPECT_EQ(TIdURI::ResolveReference(dir, "\\win\\path"), "http://127.0.0.1:8361/win/path");  // backslashes are slashes
}

}  // namespace
}  // namespace yl
