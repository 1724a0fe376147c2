#pragma once
// The cookie store of an HTTP client: takes the cookies servers send, files them by domain and
// name, drops expired ones, and composes the "Cookie" request header.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "http/IdComponent.h"
#include "http/IdCookie.h"
#include "http/IdURI.h"

namespace yl {

class TIdCookieManager;

using TOnManagerEvent = std::function<void(TIdCookieManager* ASender, TIdCookies* ACookieCollection)>;
using TOnNewCookieEvent = std::function<void(TIdCookieManager* ASender, TIdCookieRFC2109* ACookie, bool& VAccept)>;

class TIdCookieManager : public TIdBaseComponent {
public:
  // What the store keeps: the least a cookie client is expected to support. A cookie
  // is measured as its whole header value: name, value and attributes.
  static constexpr size_t kMaxCookieBytes = 4096;
  static constexpr int kMaxCookiesPerDomain = 50;
  static constexpr int kMaxCookies = 3000;

  // OnCreate fires once the collection exists, so a handler for it is given here.
  explicit TIdCookieManager(TIdBaseComponent* owner = nullptr, TOnManagerEvent onCreate = nullptr);
  // Purges expired cookies, fires OnDestroy, then frees every cookie.
  ~TIdCookieManager() override;

  // A "Set-cookie" / "Set-cookie2" value received from `host`. A quoted "Port" list holding a
  // non-number raises EConvertError. A value longer than kMaxCookieBytes is refused. Past
  // kMaxCookiesPerDomain in the cookie's domain, or kMaxCookies in all, the oldest cookies there go
  // (a namesake that replaced a stored cookie keeps that cookie's age). Each call takes time in
  // proportion to the value's length, whatever the store holds.
  void AddSetCookie(std::string_view value, std::string_view host);
  void AddSetCookie2(std::string_view value, std::string_view host);

  // The "Cookie" value for a request to `uri` (its Host and Path); empty when no cookie applies.
  // Cookies with the secure flag go only over a secure connection; empty values are never sent.
  std::string CookieHeaderFor(const TIdURI& uri, bool secure);
  // Frees every cookie whose expiry date has passed.
  void PurgeExpired();

  TIdCookies& CookieCollection() { return cookies_; }

  TOnManagerEvent OnCreate;
  TOnManagerEvent OnDestroy;
  TOnNewCookieEvent OnNewCookie;

protected:
  virtual void DoOnCreate();
  virtual void DoOnDestroy();
  // True when the cookie is accepted (no handler: accepted).
  virtual bool DoOnNewCookie(TIdCookieRFC2109* cookie);

private:
  void StoreCookie(TIdCookieRFC2109& cookie, std::string_view value, std::string_view host);
  void FileCookie(TIdCookieRFC2109& cookie, std::string_view value, std::string_view host);
  void AddOrReplace(TIdCookieRFC2109& cookie);
  // Frees the oldest cookies until at most kMaxCookies are left.
  void KeepWithinTotal();

  TIdCookies cookies_;
};

// Whether a cookie filed under `domain` goes to `host`: the host itself, or, for a domain that
// begins with ".", any host ending with it. Letter case is ignored.
bool CookieDomainMatches(std::string_view domain, std::string_view host);

}  // namespace yl
