#pragma once
// Cookies as servers send them ("Set-cookie", "Set-cookie2") and the store that files them by
// domain and name.
//
// A header value is "name=value" followed by "; "-separated attributes:
//   path=/dir  expires=<date>  domain=.example.cn  secure          (all forms)
//   max-age=<seconds>  version=1  comment=<text>                    (Set-cookie, RFC 2109)
//   commenturl=<address>  discard  port="80,8080"                   (Set-cookie2, RFC 2965)
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ReadWriteLock.h"
#include "core/StringList.h"
#include "http/IdExceptions.h"

namespace yl {

enum TIdCookieKind { ckNetscape, ckRFC2109, ckRFC2965 };

class TIdCookies;
class TIdCookieList;

// Text helpers of the cookie forms.
// "name=value" appended after "; " when text is not empty; nothing for an empty value.
void AppendAttribute(std::string_view name, std::string_view value, std::string& text);
void AppendFlag(std::string_view flag, std::string& text);
// Four dot-separated decimal parts of 0..255 (anything after a fourth dot is ignored).
bool LooksLikeIPv4(std::string_view text);
// Neither an IPv4 address nor a dotted text that begins with ".".
bool LooksLikeHostName(std::string_view text);
// The host from its first "." on (the whole host without a dot).
std::string ParentDomainOf(std::string_view host);

class TIdNetscapeCookie {
public:
  TIdNetscapeCookie() = default;
  virtual ~TIdNetscapeCookie() = default;
  TIdNetscapeCookie(const TIdNetscapeCookie&) = delete;
  TIdNetscapeCookie& operator=(const TIdNetscapeCookie&) = delete;

  // Parses a header value (nothing happens when it equals RawText).
  void ParseCookieText(std::string_view value);
  virtual std::string ServerCookieText() const;
  std::string ServerCookie() const { return ServerCookieText(); }
  std::string ClientCookieText() const { return CookieName + "=" + CookieValue; }
  virtual bool IsValidForHost(std::string_view host) const;
  // Takes over another cookie's attributes and kind (by parsing its server form).
  void Assign(const TIdNetscapeCookie& source);

  // The store this cookie is an item of; nullptr for a free-standing cookie.
  TIdCookies* Collection() const { return collection_; }

  std::string RawText;
  std::string CookieName;
  std::string CookieValue;
  std::string CookiePath;
  std::string CookieDomain;
  std::string ExpiresText;  // an Internet date as received, or empty
  bool IsSecure = false;
  TIdCookieKind CookieKind = ckNetscape;

protected:
  // The attribute items of a parsed value: "NAME=value" (name upper-cased) or "FLAG".
  class Attributes {
  public:
    explicit Attributes(std::vector<std::string> items) : items_(std::move(items)) {}
    // The value of the first item called `name` (ignoring case); empty when there is none.
    std::string Value(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool HasFlag(std::string_view flag) const;

  private:
    const std::string* Find(std::string_view name) const;
    std::vector<std::string> items_;
  };

  virtual void SetExpires(std::string_view text);
  virtual void LoadAttributes(const Attributes& attributes);

private:
  friend class TIdCookies;
  friend class TIdCookieList;
  TIdCookies* collection_ = nullptr;
  TIdCookieList* filedIn_ = nullptr;  // the name list holding this cookie; nullptr while unfiled
};

class TIdCookieRFC2109 : public TIdNetscapeCookie {
public:
  TIdCookieRFC2109() { CookieKind = ckRFC2109; }

  std::string ServerCookieText() const override;

  int64_t MaxAgeSeconds = -1;  // -1: none
  std::string CookieVersion;
  std::string CookieComment;

protected:
  void SetExpires(std::string_view text) override;
  void LoadAttributes(const Attributes& attributes) override;
};

class TIdCookieRFC2965 : public TIdCookieRFC2109 {
public:
  static constexpr int32_t kDefaultPort = 80;

  TIdCookieRFC2965() { CookieKind = ckRFC2965; }

  // Index 0..Count sets or appends; anything else raises EIdException "Index out of range.".
  void SetPort(int index, int32_t port);

  std::string CookieCommentURL;
  bool IsDiscard = false;
  std::vector<int32_t> PortList{kDefaultPort};

protected:
  // Raises EConvertError for a quoted port list holding a non-number.
  void LoadAttributes(const Attributes& attributes) override;
};

// Cookie name -> cookie, in filing order (the first entry is the oldest); names compared ignoring
// case. A cookie is filed in one list at most and knows which. Lookups walk the list: the store
// keeps a domain's list short (TIdCookieManager::kMaxCookiesPerDomain).
class TIdCookieList {
public:
  struct Entry {
    std::string Name;
    TIdCookieRFC2109* Cookie;
  };
  int IndexOf(std::string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
  void Add(std::string name, TIdCookieRFC2109* cookie);
  // Removes the entry holding exactly this cookie; false when there is none.
  bool Remove(TIdCookieRFC2109* cookie);

private:
  std::vector<Entry> entries_;
};

// Domain text -> its cookie list, in filing order; domains compared ignoring case and found in
// constant time. A domain stays when its last cookie goes.
class TIdCookieDomainList {
public:
  struct Entry {
    std::string Domain;
    std::unique_ptr<TIdCookieList> Cookies;
  };
  int IndexOf(std::string_view domain) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
  TIdCookieList& Add(std::string domain);

private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> indexOfUpper_;  // upper-cased domain -> entry index
};

enum TIdCookieAccess { caRead, caReadWrite };

// Owns every stored cookie and guards the domain index with a re-entrant multi-reader/
// single-writer lock. The item list itself is not locked.
class TIdCookies {
public:
  TIdCookies() = default;
  ~TIdCookies();
  TIdCookies(const TIdCookies&) = delete;
  TIdCookies& operator=(const TIdCookies&) = delete;

  // A new item, the newest of the collection.
  template <class Cookie>
  Cookie& Add() {
    auto cookie = std::make_unique<Cookie>();
    Cookie& ref = *cookie;
    ref.collection_ = this;
    items_.push_back(std::move(cookie));
    positions_.emplace(&ref, std::prev(items_.end()));
    return ref;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  // Items in the order they were created, the oldest first. Reaching an item walks from the
  // oldest, so a loop over all of them uses ForEach.
  TIdCookieRFC2109& Items(int index) const;
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const auto& item : items_) visit(*item);
  }
  // The item created first; nullptr when there is none.
  TIdCookieRFC2109* Oldest() const { return items_.empty() ? nullptr : items_.front().get(); }

  // Removes the cookie from its domain's list (under write access) and frees it, in constant time
  // apart from that short list.
  void Delete(TIdCookieRFC2109* cookie);

  // The domain index, held until the matching Unlock with the same access.
  TIdCookieDomainList& LockCookieListByDomain(TIdCookieAccess access);
  void UnlockCookieListByDomain(TIdCookieAccess access);

private:
  using ItemList = std::list<std::unique_ptr<TIdCookieRFC2109>>;
  ItemList items_;
  std::unordered_map<const TIdCookieRFC2109*, ItemList::iterator> positions_;
  TIdCookieDomainList domains_;
  TReadWriteLock lock_;
};

// Holds the domain index for one scope.
class TIdCookieIndexAccess {
public:
  TIdCookieIndexAccess(TIdCookies& cookies, TIdCookieAccess access)
      : cookies_(cookies), access_(access), domains_(cookies.LockCookieListByDomain(access)) {}
  ~TIdCookieIndexAccess() { cookies_.UnlockCookieListByDomain(access_); }
  TIdCookieIndexAccess(const TIdCookieIndexAccess&) = delete;
  TIdCookieIndexAccess& operator=(const TIdCookieIndexAccess&) = delete;
  TIdCookieDomainList& Domains() { return domains_; }

private:
  TIdCookies& cookies_;
  TIdCookieAccess access_;
  TIdCookieDomainList& domains_;
};

}  // namespace yl
