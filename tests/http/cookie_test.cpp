/*
 * Exercises the cookie store through its public calls: ParseCookieText turns Set-Cookie text into
 * cookie objects, AddSetCookie and AddSetCookie2 file them per domain, and CookieHeaderFor builds
 * the request header, dropping expired cookies first. The Cookies fixture pins the local offset
 * source before each test and clears it afterwards, so expiry arithmetic does not depend on the
 * machine's zone. Its Index helper reads the per-domain index under a read access to show where
 * each cookie is filed. Further cases cover the size and count limits, the manager's events, the
 * address and host-name helpers, and the lock that guards the index.
 */
#include "http/IdCookieManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>

#include "core/Exception.h"
#include "http/IdDateTime.h"
#include "platform/sys/LocalTime.h"

namespace yl {
namespace {

// kPast lies before any run and kFuture after it, so one makes a cookie due for purging and the
// other keeps it; they also use different date spellings.
constexpr const char* kPast = "Thu, 01-Jan-1998 00:00:00 GMT";
constexpr const char* kFuture = "Fri, 31 Dec 2100 23:59:59 GMT";

class Cookies : public ::testing::Test {
protected:
  // Every fixture test sees the same offset, so converting expiry dates gives the same result on
  // any machine; TearDown passes nullptr so later tests start without the override.
  void SetUp() override {
    platform::SetLocalOffsetSourceForTesting([](int& m) {
      m = 8 * 60;
      return true;
    });
  }
  void TearDown() override { platform::SetLocalOffsetSourceForTesting(nullptr); }

  // The secure flag decides whether secure-only cookies may go into the header, as
  // SecureAndEmptyCookiesAreLeftOut shows.
  std::string HeaderFor(const char* address, bool secure = false) { return manager.CookieHeaderFor(TIdURI(address), secure); }

  // The names filed under each domain, as "domain: a b".
  std::vector<std::string> Index() {
    std::vector<std::string> out;
    // The read access is held for the whole walk so the domain list and each name list stay stable
    // while read; it is released when the function returns.
    TIdCookieIndexAccess access(manager.CookieCollection(), caRead);
    for (int d = 0; d < access.Domains().Count(); ++d) {
      std::string line = access.Domains().At(d).Domain + ":";
      const TIdCookieList& names = *access.Domains().At(d).Cookies;
      // ClientCookieText gives the name=value form, so an empty value shows as "b=".
      for (int i = 0; i < names.Count(); ++i) line.append(" ").append(names.At(i).Cookie->ClientCookieText());
      out.push_back(line);
    }
    return out;
  }

  TIdCookieManager manager;
};

// Each row gives raw Set-Cookie text and the fields ParseCookieText must fill; every row must come
// out as a Netscape-kind cookie.
TEST(CookieText, ParsesNameValueAndAttributes) {
  // The third row shows that spaces around '=' stay in the name and value, while quotes around an
  // attribute are dropped and the commas inside expires do not split it.
  struct Case {
    const char* text;
    const char* name;
    const char* value;
    const char* path;
    const char* domain;
    const char* expires;
    bool secure;
  } cases[] = {
      {"a=b", "a", "b", "", "", "", false},
      {"a=b=c; Path=/x/; DOMAIN=.ex.cn; secure", "a", "b=c", "/x/", ".ex.cn", "", true},
      {" a = b ;path=\"/q/\"; expires=Fri, 31 Dec 2100 23:59:59 GMT", "a ", " b", "/q/", "", kFuture, false},
      {"a=b; path=/1; path=/2", "a", "b", "/1", "", "", false},  // the first of two wins
      {"a=b; secured; x=secure", "a", "b", "", "", "", false},    // only a whole "secure" item is the flag
      {"novalue", "novalue", "", "", "", "", false},
      {"a=;", "a", "", "", "", "", false},
      {"", "", "", "", "", "", false},
  };
  // This test runs outside the fixture, so it sets its own zero offset and clears it again at the
  // end to keep it from leaking into other tests.
  platform::SetLocalOffsetSourceForTesting([](int& m) {
    m = 0;
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh cookie for each row keeps fields from carrying over from an earlier row.
    TIdNetscapeCookie cookie;
    cookie.ParseCookieText(c.text);
    EXPECT_EQ(cookie.CookieName, c.name);
    EXPECT_EQ(cookie.CookieValue, c.value);
    EXPECT_EQ(cookie.CookiePath, c.path);
    EXPECT_EQ(cookie.CookieDomain, c.domain);
    EXPECT_EQ(cookie.ExpiresText, c.expires);
    EXPECT_EQ(cookie.IsSecure, c.secure);
    EXPECT_EQ(cookie.CookieKind, ckNetscape);
  }
  platform::SetLocalOffsetSourceForTesting(nullptr);
}

// The server form repeats every parsed attribute in a fixed order, while the client form is only
// name=value.
TEST_F(Cookies, ServerAndClientForms) {
  TIdNetscapeCookie netscape;
  netscape.ParseCookieText(std::string("a=1; path=/p; expires=") + kFuture + "; domain=h.cn; secure");
  EXPECT_EQ(netscape.ServerCookieText(), std::string("a=1; path=/p; expires=") + kFuture + "; domain=h.cn; secure");
  EXPECT_EQ(netscape.ClientCookieText(), "a=1");

  TIdCookieRFC2109 rfc;
  rfc.ParseCookieText(std::string("a=1; expires=") + kFuture + "; comment=c; version=1");
  EXPECT_EQ(rfc.CookieKind, ckRFC2109);
  EXPECT_EQ(rfc.ServerCookieText(), "a=1; comment=c; version=1");  // no expiry outside the Netscape form

  // A max-age makes the cookie report ckNetscape and turns the seconds into an absolute
  // ExpiresText, which the server form then carries.
  TIdCookieRFC2109 aged;
  aged.ParseCookieText("a=1; max-age=3600");
  EXPECT_EQ(aged.CookieKind, ckNetscape);
  EXPECT_EQ(aged.MaxAgeSeconds, 3600);
  const TDateTime expiry = GMTToLocalDateTime(aged.ExpiresText);
  // The expected expiry is now plus 3600 seconds expressed as a fraction of a day, with two
  // seconds of slack for the time between parsing and reading the clock.
  EXPECT_NEAR(expiry, platform::NowLocal() + 3600 / kSecondsPerDay, 2 / kSecondsPerDay);
  EXPECT_EQ(aged.ServerCookieText(), "a=1; expires=" + aged.ExpiresText);

  TIdCookieRFC2109 plain;
  // A max-age that is not a number leaves MaxAgeSeconds at -1 and produces no expiry text.
  plain.ParseCookieText("a=1; max-age=x");
  EXPECT_EQ(plain.MaxAgeSeconds, -1);
  EXPECT_EQ(plain.ExpiresText, "");
}

// AddSetCookie files a cookie even when its expiry has already passed; it is removed only when the
// next header is built.
TEST_F(Cookies, PastExpiryIsStoredThenPurgedBeforeTheNextRequest) {
  manager.AddSetCookie(std::string("SID=abc; path=/; expires=") + kPast, "www.example.cn");
  ASSERT_EQ(manager.CookieCollection().Count(), 1);
  const TIdCookieRFC2109& cookie = manager.CookieCollection().Items(0);
  EXPECT_EQ(cookie.CookieName, "SID");
  EXPECT_EQ(cookie.CookieValue, "abc");
  EXPECT_EQ(cookie.CookiePath, "/");
  // With no domain attribute, the request host becomes the cookie's domain.
  EXPECT_EQ(cookie.CookieDomain, "www.example.cn");
  EXPECT_EQ(cookie.CookieKind, ckRFC2109);
  EXPECT_LT(cookie.MaxAgeSeconds, 0);

  EXPECT_EQ(HeaderFor("http://www.example.cn/"), "");
  EXPECT_EQ(manager.CookieCollection().Count(), 0);
  EXPECT_EQ(Index(), std::vector<std::string>{"www.example.cn:"});  // the domain entry stays
}

// An expiry that cannot be read behaves like a past date: the cookie is purged on the next header
// request.
TEST_F(Cookies, UnreadableExpiryCountsAsLongPast) {
  manager.AddSetCookie("a=1; expires=whenever", "h.cn");
  EXPECT_EQ(HeaderFor("http://h.cn/"), "");
  EXPECT_EQ(manager.CookieCollection().Count(), 0);
}

// An empty path matches every path on its own host, query strings included, but the cookie never
// reaches another host.
TEST_F(Cookies, CookieWithoutPathGoesWithEveryRequest) {
  manager.AddSetCookie("a=1", "h.cn");
  EXPECT_EQ(HeaderFor("http://h.cn/"), "a=1");
  EXPECT_EQ(HeaderFor("http://h.cn/deep/er/page.html?x"), "a=1");
  EXPECT_EQ(HeaderFor("http://other.cn/"), "");
}

// A namesake takes over the stored cookie's slot in the index, so a=3 stays ahead of B=4 there.
TEST_F(Cookies, ANamesakeReplacesTheStoredCookieInPlace) {
  manager.AddSetCookie("a=1", "h.cn");
  manager.AddSetCookie("b=2", "h.cn");
  manager.AddSetCookie("a=3", "h.cn");
  manager.AddSetCookie("B=4", "h.cn");  // names match ignoring case; the newcomer's spelling is taken
  EXPECT_EQ(manager.CookieCollection().Count(), 2);
  EXPECT_EQ(Index(), std::vector<std::string>{"h.cn: a=3 B=4"});
  EXPECT_EQ(HeaderFor("http://h.cn/"), "B=4; a=3");
}

// A replacement's past expiry deletes the cookie on the next request, which is how a server
// removes one.
TEST_F(Cookies, AReplacementKeepsItsExpiryAndItsEmptyValue) {
  manager.AddSetCookie("a=1; path=/", "h.cn");
  manager.AddSetCookie(std::string("a=deleted; path=/; expires=") + kPast, "h.cn");
  EXPECT_EQ(HeaderFor("http://h.cn/"), "");  // the server's deletion takes effect
  EXPECT_EQ(manager.CookieCollection().Count(), 0);

  manager.AddSetCookie("b=1; path=/", "h.cn");
  // The empty-valued replacement is filed in place of b=1 but never sent, because empty cookies
  // are left out of the header.
  manager.AddSetCookie("b=; path=/", "h.cn");
  EXPECT_EQ(Index(), std::vector<std::string>{"h.cn: b="});
  EXPECT_EQ(HeaderFor("http://h.cn/"), "");
}

TEST_F(Cookies, AcceptancePerHostAndDomain) {
  // A domain attribute is accepted when it equals the host exactly or, for a host name, is its
  // direct parent with a leading dot; an IPv4 host accepts only its exact address.
  struct Case {
    const char* host;
    const char* domain;  // nullptr: no domain attribute
    bool accepted;
  } cases[] = {
      {"www.example.cn", nullptr, true},
      {"www.example.cn", "www.example.cn", true},
      {"www.example.cn", ".example.cn", true},
      {"www.example.cn", "example.cn", false},
      {"www.example.cn", "other.cn", false},
      {"www.example.cn", ".www.example.cn", false},
      {"www.example.cn", "WWW.example.cn", false},  // host names compare exactly
      {"a.b.example.cn", ".example.cn", false},     // only the direct parent
      {"localhost", nullptr, true},
      {"127.0.0.1", nullptr, true},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", ".0.0.1", false},
      {".odd.cn", ".ODD.CN", true},                 // neither address nor host name: parent, any case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " / " + (c.domain ? c.domain : "(none)"));
    // A new store for each row keeps earlier rows from affecting the count.
    TIdCookieManager store;
    std::string value = "n=v";
    if (c.domain != nullptr) value += std::string("; domain=") + c.domain;
    store.AddSetCookie(value, c.host);
    EXPECT_EQ(store.CookieCollection().Count(), c.accepted ? 1 : 0);
  }
}

// Send-time matching works on whole domain names: the exact-host cookie reaches the host in any
// letter case but no name that merely contains it, and the parent-domain cookie reaches sibling
// subdomains.
TEST_F(Cookies, CookiesGoOnlyToTheirDomain) {
  manager.AddSetCookie("exact=1", "bank.cn");
  manager.AddSetCookie("parent=2; domain=.shop.cn", "www.shop.cn");
  EXPECT_EQ(HeaderFor("http://bank.cn/"), "exact=1");
  EXPECT_EQ(HeaderFor("http://BANK.CN/"), "exact=1");
  EXPECT_EQ(HeaderFor("http://mybank.cn/"), "");
  EXPECT_EQ(HeaderFor("http://bank.cn.evil.net/"), "");
  EXPECT_EQ(HeaderFor("http://www.shop.cn/"), "parent=2");
  EXPECT_EQ(HeaderFor("http://img.shop.cn/"), "parent=2");
  EXPECT_EQ(HeaderFor("http://shop.cn.evil.net/"), "");
  EXPECT_EQ(HeaderFor("http://badshop.cn/"), "");
}

// A header lists longer matching paths first; among the two cookies on "/" here, also=3 comes
// ahead of root=1.
TEST_F(Cookies, LongerPathsComeFirst) {
  manager.AddSetCookie("root=1; path=/", "h.cn");
  manager.AddSetCookie("book=2; path=/book/", "h.cn");
  manager.AddSetCookie("also=3; path=/", "h.cn");
  EXPECT_EQ(HeaderFor("http://h.cn/book/list.aspx"), "book=2; also=3; root=1");
  EXPECT_EQ(HeaderFor("http://h.cn/"), "also=3; root=1");
  // "/books/" does not match the path "/book/", so a shared leading string alone is not enough.
  EXPECT_EQ(HeaderFor("http://h.cn/books/"), "also=3; root=1");
}

// Both left-out cookies are still stored; only the header leaves them out.
TEST_F(Cookies, SecureAndEmptyCookiesAreLeftOut) {
  manager.AddSetCookie("s=1; secure", "h.cn");
  manager.AddSetCookie("e=", "h.cn");
  manager.AddSetCookie("p=2", "h.cn");
  EXPECT_EQ(manager.CookieCollection().Count(), 3);
  EXPECT_EQ(HeaderFor("http://h.cn/"), "p=2");
  // With secure set, the secure-only cookie joins the header after p=2.
  EXPECT_EQ(HeaderFor("http://h.cn/", true), "p=2; s=1");
}

// AddSetCookie2 files RFC 2965 cookies in arrival order. A quoted Port value is split on commas;
// with no Port attribute, or an empty one, the list here holds 80.
TEST_F(Cookies, SetCookie2Ports) {
  manager.AddSetCookie2("a=1; Port=\"80,8080\"; Discard; CommentURL=http://h.cn/c", "h.cn");
  manager.AddSetCookie2("b=1", "h.cn");
  manager.AddSetCookie2("c=1; port=\"\"", "h.cn");
  ASSERT_EQ(manager.CookieCollection().Count(), 3);
  const auto& a = dynamic_cast<const TIdCookieRFC2965&>(manager.CookieCollection().Items(0));
  EXPECT_EQ(a.PortList, (std::vector<int32_t>{80, 8080}));
  EXPECT_TRUE(a.IsDiscard);
  EXPECT_EQ(a.CookieCommentURL, "http://h.cn/c");
  const auto& b = dynamic_cast<const TIdCookieRFC2965&>(manager.CookieCollection().Items(1));
  EXPECT_EQ(b.PortList, (std::vector<int32_t>{80}));
  EXPECT_FALSE(b.IsDiscard);
  EXPECT_EQ(dynamic_cast<const TIdCookieRFC2965&>(manager.CookieCollection().Items(2)).PortList,
            (std::vector<int32_t>{80}));
}

// The conversion error escapes AddSetCookie2 after the cookie has entered the collection but
// before it is filed under its domain, so the count is 1 while the index and the header stay
// empty.
TEST_F(Cookies, ABadPortListFailsAndLeavesTheCookieUnfiled) {
  try {
    manager.AddSetCookie2("a=1; Port=\"80,x\"", "h.cn");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'x' is not a valid integer value");
  }
  EXPECT_EQ(manager.CookieCollection().Count(), 1);
  EXPECT_TRUE(Index().empty());
  EXPECT_EQ(HeaderFor("http://h.cn/"), "");
}

TEST_F(Cookies, AValueOverTheSizeLimitIsRefused) {
  const size_t limit = TIdCookieManager::kMaxCookieBytes;
  struct Case {
    const char* name;
    size_t size;  // of the whole header value
    bool stored;
  } cases[] = {{"at", limit, true}, {"over", limit + 1, false}, {"far", size_t{1} << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string head = std::string(c.name) + "=";
    const std::string tail = "; path=/";
    // The filler length makes the whole value exactly c.size bytes, e.g. "at=" (3) plus filler
    // plus "; path=/" (8) adds up to limit.
    manager.AddSetCookie(head + std::string(c.size - head.size() - tail.size(), 'v') + tail, "h.cn");
    EXPECT_EQ(HeaderFor("http://h.cn/").find(head) != std::string::npos, c.stored);
  }
  // Of the three values, only the one at the limit was stored.
  EXPECT_EQ(manager.CookieCollection().Count(), 1);
  // An over-long value does not replace a stored namesake either.
  manager.AddSetCookie("at=" + std::string(limit, 'w'), "h.cn");
  // "at=" plus limit bytes of 'w' is three bytes over the limit, so the stored value still starts
  // with v.
  EXPECT_EQ(HeaderFor("http://h.cn/").substr(0, 4), "at=v");
}

TEST_F(Cookies, ADomainKeepsItsNewestCookiesAndANamesakeKeepsItsAge) {
  const int limit = TIdCookieManager::kMaxCookiesPerDomain;
  manager.AddSetCookie("other=1", "other.cn");
  for (int i = 0; i < limit; ++i) manager.AddSetCookie("n" + std::to_string(i) + "=1", "h.cn");
  manager.AddSetCookie("n0=2", "h.cn");  // replaced in place: still the oldest of its domain
  // This is the cookie one past the per-domain limit for h.cn, so the oldest goes, and that is n0
  // even though it was just replaced.
  manager.AddSetCookie("late=1", "h.cn");
  const std::string sent = HeaderFor("http://h.cn/");
  EXPECT_EQ(sent.find("n0="), std::string::npos);
  EXPECT_NE(sent.find("n1=1"), std::string::npos);
  EXPECT_NE(sent.find("late=1"), std::string::npos);
  // h.cn is back at its limit and other.cn keeps its one cookie.
  EXPECT_EQ(manager.CookieCollection().Count(), limit + 1);
  EXPECT_EQ(HeaderFor("http://other.cn/"), "other=1");  // another domain keeps its cookie
}

TEST_F(Cookies, TheStoreKeepsItsNewestCookiesInAll) {
  const int perDomain = TIdCookieManager::kMaxCookiesPerDomain;
  // hosts times perDomain fills the store exactly, as the count check below confirms.
  const int hosts = TIdCookieManager::kMaxCookies / perDomain;
  for (int h = 0; h < hosts; ++h) {
    for (int i = 0; i < perDomain; ++i) manager.AddSetCookie("n" + std::to_string(i) + "=1", "h" + std::to_string(h));
  }
  EXPECT_EQ(manager.CookieCollection().Count(), TIdCookieManager::kMaxCookies);
  // One more cookie on a new host goes over the total limit, so the oldest cookie overall, n0 on
  // h0, is removed.
  manager.AddSetCookie("new=1", "latecomer");
  EXPECT_EQ(manager.CookieCollection().Count(), TIdCookieManager::kMaxCookies);
  EXPECT_EQ(HeaderFor("http://latecomer/"), "new=1");
  EXPECT_EQ(HeaderFor("http://h0/").find("n0="), std::string::npos);  // the oldest of all went
  EXPECT_NE(HeaderFor("http://h0/").find("n1="), std::string::npos);
  // The collection stays oldest first, so n1=1 now leads it.
  EXPECT_EQ(manager.CookieCollection().Items(0).ClientCookieText(), "n1=1");

  // Cookies left unfiled by a bad port list count too, and are the first to go.
  for (int i = 0; i < 5; ++i) EXPECT_THROW(manager.AddSetCookie2("p=1; Port=\"x\"", "latecomer"), EConvertError);
  // After five failed adds that each left a cookie in the collection, the count is still
  // kMaxCookies, so each one pushed another cookie out.
  EXPECT_EQ(manager.CookieCollection().Count(), TIdCookieManager::kMaxCookies);
}

// SetPort may overwrite an existing index or append exactly at Count. A new cookie already holds
// one port, so index 1 appends 8080 and index 0 overwrites with 81; index 3 is past the end and -1
// is negative, and both throw.
TEST(TIdCookieRFC2965, SetPortGrowsByOneAtMost) {
  TIdCookieRFC2965 cookie;
  cookie.SetPort(1, 8080);
  cookie.SetPort(0, 81);
  EXPECT_EQ(cookie.PortList, (std::vector<int32_t>{81, 8080}));
  for (int bad : {3, -1}) {
    try {
      cookie.SetPort(bad, 1);
      FAIL() << "no exception for " << bad;
    } catch (const EIdException& e) {
      EXPECT_EQ(e.Message, "Index out of range.");
    }
  }
}

TEST_F(Cookies, EventsFireAndCanRefuse) {
  std::vector<std::string> events;
  {
    // The create handler goes to the constructor, so it fires during construction while the
    // collection is still empty.
    TIdCookieManager store(nullptr, [&](TIdCookieManager*, TIdCookies* c) { events.push_back("create " + std::to_string(c->Count())); });
    store.OnDestroy = [&](TIdCookieManager*, TIdCookies* c) { events.push_back("destroy " + std::to_string(c->Count())); };
    // OnNewCookie runs only for cookies that passed the domain check, including expired ones;
    // clearing accept drops the cookie.
    store.OnNewCookie = [&](TIdCookieManager* sender, TIdCookieRFC2109* cookie, bool& accept) {
      EXPECT_EQ(sender, &store);
      events.push_back("new " + cookie->CookieName);
      accept = cookie->CookieName != "tracker";
    };
    store.AddSetCookie("keep=1", "h.cn");
    store.AddSetCookie("tracker=1", "h.cn");
    store.AddSetCookie("refused=1; domain=other.cn", "h.cn");  // refused before the event
    store.AddSetCookie(std::string("old=1; expires=") + kPast, "h.cn");
    // keep and old are stored, and tracker was refused by the handler.
    EXPECT_EQ(store.CookieCollection().Count(), 2);
  }
  // The expired cookie is purged before OnDestroy.
  EXPECT_EQ(events, (std::vector<std::string>{"create 0", "new keep", "new tracker", "new old", "destroy 1"}));
}

TEST(CookieHelpers, AddressesAndHostNames) {
  struct Case {
    const char* text;
    bool ipv4;
    bool hostName;
  } cases[] = {
      {"127.0.0.1", true, false},
      {" 10.1.2.3 ", true, false},
      {"1.2.3.4.5", true, false},  // past the fourth dot nothing counts
      {"1.2.3", false, true},
      {"256.1.1.1", false, true},
      {"a.b.c.d", false, true},
      {"www.example.cn", false, true},
      {".example.cn", false, false},
      {"localhost", false, true},
      {"", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LooksLikeIPv4(c.text), c.ipv4);
    EXPECT_EQ(LooksLikeHostName(c.text), c.hostName);
  }
  // ParentDomainOf drops the first label and keeps the leading dot; a name without a dot comes
  // back unchanged.
  EXPECT_EQ(ParentDomainOf("www.example.cn"), ".example.cn");
  EXPECT_EQ(ParentDomainOf("localhost"), "localhost");
  std::string text;
  // An empty value adds nothing, and "; " is placed only between items.
  AppendAttribute("a", "", text);
  EXPECT_EQ(text, "");
  AppendFlag("secure", text);
  AppendAttribute("path", "/", text);
  EXPECT_EQ(text, "secure; path=/");
}

TEST(TReadWriteLock, AWriterMayReenterAndOthersWait) {
  TIdCookies cookies;
  std::optional<TIdCookieIndexAccess> writer;
  writer.emplace(cookies, caReadWrite);
  {
    // Re-entry works for writing and reading on the writer's own thread; both nested accesses are
    // released at the closing brace.
    TIdCookieIndexAccess again(cookies, caReadWrite);  // the same thread re-enters
    TIdCookieIndexAccess read(cookies, caRead);
  }
  auto reader = std::async(std::launch::async, [&] {
    TIdCookieIndexAccess access(cookies, caRead);
    return access.Domains().Count();
  });
  // The reader on another thread is still blocked after 100 ms because the writer holds the lock.
  EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  writer.reset();
  // A read access taken here while the other thread reads shows that readers do not block each
  // other.
  TIdCookieIndexAccess shared(cookies, caRead);  // readers share
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // An empty store has no domain entries.
  EXPECT_EQ(reader.get(), 0);
}

}  // namespace
}  // namespace yl
