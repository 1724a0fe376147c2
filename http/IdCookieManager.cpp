/*
 * Takes cookie header values from servers, creates a cookie of the matching kind inside the store,
 * checks it and files it by domain and name, replacing any stored cookie with the same name. It
 * then trims the per-domain and total counts. Because each AddSetCookie call creates the cookie in
 * the collection before parsing, every refusing path deletes it again, and StoreCookie trims the
 * total on both normal and exceptional exits. Filing and purging take write access to the domain
 * index; building the Cookie header purges first and then takes read access. Handlers fire on
 * creation, on destruction and for each new cookie.
 */
#include "http/IdCookieManager.h"

#include <algorithm>

#include "core/Exception.h"
#include "http/IdDateTime.h"
#include "http/IdTextUtils.h"
#include "platform/sys/LocalTime.h"

namespace yl {

bool CookieDomainMatches(std::string_view domain, std::string_view host) {
  if (TextIsSame(domain, host)) return true;
  return domain.size() > 1 && domain.front() == '.' && host.size() > domain.size() &&
         TextIsSame(host.substr(host.size() - domain.size()), domain);
}

TIdCookieManager::TIdCookieManager(TIdBaseComponent* owner, TOnManagerEvent onCreate)
    : TIdBaseComponent(owner), OnCreate(std::move(onCreate)) {
  // Called from the constructor, so this class's DoOnCreate runs, not a derived override.
  DoOnCreate();
}

TIdCookieManager::~TIdCookieManager() {
  try {
    PurgeExpired();
  } catch (const Exception&) {
    // Without zone information nothing can be judged expired; every cookie is freed below anyway.
  }
  DoOnDestroy();
}

void TIdCookieManager::DoOnCreate() {
  if (OnCreate) OnCreate(this, &cookies_);
}

void TIdCookieManager::DoOnDestroy() {
  if (OnDestroy) OnDestroy(this, &cookies_);
}

bool TIdCookieManager::DoOnNewCookie(TIdCookieRFC2109* cookie) {
  bool accept = true;
  // A handler refuses the cookie by setting `accept` to false.
  if (OnNewCookie) OnNewCookie(this, cookie, accept);
  return accept;
}

void TIdCookieManager::AddSetCookie(std::string_view value, std::string_view host) {
  StoreCookie(cookies_.Add<TIdCookieRFC2109>(), value, host);
}

void TIdCookieManager::AddSetCookie2(std::string_view value, std::string_view host) {
  StoreCookie(cookies_.Add<TIdCookieRFC2965>(), value, host);
}

void TIdCookieManager::StoreCookie(TIdCookieRFC2109& cookie, std::string_view value, std::string_view host) {
  // A cookie left unfiled by a failure stays in the collection, so the total is kept on every way out.
  try {
    FileCookie(cookie, value, host);
  } catch (...) {
    KeepWithinTotal();
    throw;
  }
  KeepWithinTotal();
}

void TIdCookieManager::FileCookie(TIdCookieRFC2109& cookie, std::string_view value, std::string_view host) {
  // A value over the limit is freed without being parsed.
  if (value.size() > kMaxCookieBytes) {
    cookies_.Delete(&cookie);
    return;
  }
  cookie.ParseCookieText(value);
  if (cookie.CookieDomain.empty()) cookie.CookieDomain = std::string(host);
  if (!cookie.IsValidForHost(host) || !DoOnNewCookie(&cookie)) {
    cookies_.Delete(&cookie);
    return;
  }
  AddOrReplace(cookie);
}

void TIdCookieManager::AddOrReplace(TIdCookieRFC2109& cookie) {
  TIdCookieIndexAccess access(cookies_, caReadWrite);
  TIdCookieDomainList& domains = access.Domains();
  int d = domains.IndexOf(cookie.CookieDomain);
  TIdCookieList& names = d < 0 ? domains.Add(cookie.CookieDomain) : *domains.At(d).Cookies;
  const int n = names.IndexOf(cookie.CookieName);
  if (n < 0) {
    names.Add(cookie.CookieName, &cookie);
    // Filing order is age order: the first entry is the domain's oldest cookie.
    if (names.Count() > kMaxCookiesPerDomain) cookies_.Delete(names.At(0).Cookie);
    return;
  }
  // The stored cookie keeps its class and its place; the newcomer goes.
  names.At(n).Cookie->Assign(cookie);
  cookies_.Delete(&cookie);
}

void TIdCookieManager::KeepWithinTotal() {
  while (cookies_.Count() > kMaxCookies) cookies_.Delete(cookies_.Oldest());
}

void TIdCookieManager::PurgeExpired() {
  TIdCookieIndexAccess access(cookies_, caReadWrite);
  TIdCookieDomainList& domains = access.Domains();
  const TDateTime now = platform::NowLocal();
  for (int d = 0; d < domains.Count(); ++d) {
    TIdCookieList& names = *domains.At(d).Cookies;
    // Delete removes entries from this same list, so walking from the end keeps the indexes still
    // to be visited valid.
    for (int i = names.Count() - 1; i >= 0; --i) {
      TIdCookieRFC2109* cookie = names.At(i).Cookie;
      if (!cookie->ExpiresText.empty() && now > GMTToLocalDateTime(cookie->ExpiresText)) cookies_.Delete(cookie);
    }
  }
}

std::string TIdCookieManager::CookieHeaderFor(const TIdURI& uri, bool secure) {
  // The purge takes and releases write access before read access is taken here.
  PurgeExpired();
  TIdCookieIndexAccess access(cookies_, caRead);
  TIdCookieDomainList& domains = access.Domains();

  std::vector<const TIdCookieRFC2109*> collected;
  for (int d = 0; d < domains.Count(); ++d) {
    if (!CookieDomainMatches(domains.At(d).Domain, uri.Host)) continue;
    const TIdCookieList& names = *domains.At(d).Cookies;
    for (int i = names.Count() - 1; i >= 0; --i) {
      const TIdCookieRFC2109* cookie = names.At(i).Cookie;
      // This is a case-sensitive prefix test: "/docs" matches "/docs/a" and also "/docsx", and an
      // empty path matches every request.
      if (uri.Path.compare(0, cookie->CookiePath.size(), cookie->CookiePath) != 0) continue;
      if (cookie->IsSecure && !secure) continue;
      if (cookie->CookieValue.empty()) continue;
      collected.push_back(cookie);
    }
  }
  // Longest (greatest) path first; equal paths keep the order they were collected in.
  std::stable_sort(collected.begin(), collected.end(), [](const TIdCookieRFC2109* a, const TIdCookieRFC2109* b) {
    // A greater string comes first, so "/a/b" sorts before "/a", because a longer text that starts
    // with the shorter one compares greater.
    return UpperCase(a->CookiePath) > UpperCase(b->CookiePath);
  });
  std::string result;
  for (const TIdCookieRFC2109* cookie : collected) {
    if (!result.empty()) result += "; ";
    // The result reads like "a=1; b=2".
    result += cookie->CookieName + "=" + cookie->CookieValue;
  }
  return result;
}

}  // namespace yl
