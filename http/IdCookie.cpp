/*
 * Parses server cookie header values into cookie objects of three kinds, writes them back in
 * server and client form, and keeps the lists and the store that file stored cookies by domain and
 * name. ParseCookieText splits a value into a name/value pair and upper-cased attribute items,
 * then passes them to the virtual LoadAttributes; each subclass calls its base version first and
 * then reads its own attributes. SetExpires is also virtual, so the RFC 2109 kind can derive an
 * age from a date. Assign copies a cookie by parsing the source's server text. TIdCookies owns
 * each cookie in a creation-ordered list, with a pointer-to-position map for removal, while each
 * cookie's filedIn_ back-pointer ties it to the name list that TIdCookieList::Add and Remove keep
 * up to date.
 */
#include "http/IdCookie.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "core/Convert.h"
#include "core/Exception.h"
#include "http/IdDateTime.h"
#include "http/IdTextUtils.h"
#include "platform/sys/LocalTime.h"

namespace yl {

// ---- text helpers ----

void AppendAttribute(std::string_view name, std::string_view value, std::string& text) {
  // The name is dropped together with an empty value, which is why Assign has to put back a cookie
  // whose value is empty.
  if (value.empty()) return;
  if (!text.empty()) text += "; ";
  text.append(name).append("=").append(value);
}

void AppendFlag(std::string_view flag, std::string& text) {
  if (!text.empty()) text += "; ";
  text.append(flag);
}

bool LooksLikeIPv4(std::string_view text) {
  constexpr int kParts = 4;
  constexpr int64_t kMaxPart = 255;
  std::string rest = Trim(text);
  for (int i = 0; i < kParts; ++i) {
    int64_t part = 0;
    if (!TryStrToDecimal(Fetch(rest, "."), part) || part < 0 || part > kMaxPart) return false;
  }
  return true;
}

bool LooksLikeHostName(std::string_view text) {
  if (text.find('.') != std::string_view::npos && text.substr(0, 1) == ".") return false;
  return !LooksLikeIPv4(text);
}

std::string ParentDomainOf(std::string_view host) {
  const size_t dot = host.find('.');
  return std::string(dot == std::string_view::npos ? host : host.substr(dot));
}

// ---- attribute items ----

const std::string* TIdNetscapeCookie::Attributes::Find(std::string_view name) const {
  // The name is the part before "=", or the whole item when there is none, since substr with npos
  // takes everything. The first match wins, so later duplicates are never seen.
  for (const std::string& item : items_) {
    const size_t equals = item.find('=');
    const std::string_view itemName = std::string_view(item).substr(0, equals);
    if (TextIsSame(itemName, name)) return &item;
  }
  return nullptr;
}

std::string TIdNetscapeCookie::Attributes::Value(std::string_view name) const {
  const std::string* item = Find(name);
  if (item == nullptr) return std::string();
  const size_t equals = item->find('=');
  return equals == std::string::npos ? std::string() : item->substr(equals + 1);
}

// Find also matches "SECURE=1", so the full-text comparison makes sure only a bare flag counts.
bool TIdNetscapeCookie::Attributes::HasFlag(std::string_view flag) const {
  const std::string* item = Find(flag);
  return item != nullptr && TextIsSame(*item, flag);
}

// ---- TIdNetscapeCookie ----

void TIdNetscapeCookie::ParseCookieText(std::string_view value) {
  // Parsing the same text again does not reset fields that were edited since the last parse.
  if (value == RawText) return;
  RawText = std::string(value);

  // Items between ";" and, when there was one, the rest after the last ";" (unless it is empty).
  std::vector<std::string> items;
  size_t start = 0;
  // "a=1; path=/; secure" gives "a=1", "path=/" and "secure"; a trailing ";" leaves start at the
  // end, so no empty item is added.
  for (size_t semicolon; (semicolon = value.find(';', start)) != std::string_view::npos; start = semicolon + 1) {
    items.push_back(Trim(value.substr(start, semicolon - start)));
  }
  if (!items.empty() && start < value.size()) items.push_back(Trim(value.substr(start)));
  // Text with no ";" at all is split into lines instead, so a plain "a=1" still becomes one item.
  if (items.empty()) {
    TStringList lines;
    lines.SetText(value);
    items = lines.Lines();
  }

  // Both fields are cleared first, so text with no items leaves them empty rather than holding
  // stale values.
  CookieName.clear();
  CookieValue.clear();
  if (!items.empty()) {
    std::string first = items.front();
    // The split is at the first "=": "a=b=c" gives the name "a" and the value "b=c".
    CookieName = Fetch(first, "=");
    CookieValue = first;
    items.erase(items.begin());
  }
  // Only attribute names are upper-cased, so lookups such as "PATH" match while values keep their
  // case: "Path=/Docs" becomes "PATH=/Docs".
  for (std::string& item : items) {
    const size_t equals = item.find('=');
    if (equals == std::string::npos) item = UpperCase(item);
    else item = UpperCase(std::string_view(item).substr(0, equals)) + item.substr(equals);
  }
  LoadAttributes(Attributes(std::move(items)));
}

void TIdNetscapeCookie::LoadAttributes(const Attributes& attributes) {
  std::string path = attributes.Value("PATH");
  // One quote is stripped from each end: "\"/x\"" becomes "/x".
  if (!path.empty() && path.front() == '"') path.erase(0, 1);
  if (!path.empty() && path.back() == '"') path.pop_back();
  CookiePath = path;
  // The call is virtual, so the RFC 2109 override runs here; the age it computes is then
  // overwritten from MAX-AGE in TIdCookieRFC2109::LoadAttributes.
  SetExpires(attributes.Value("EXPIRES"));
  CookieDomain = attributes.Value("DOMAIN");
  IsSecure = attributes.HasFlag("SECURE");
}

void TIdNetscapeCookie::SetExpires(std::string_view text) { ExpiresText = std::string(text); }

// The parts come in a fixed order, for example "a=1; path=/; expires=...; domain=.x.cn; secure".
std::string TIdNetscapeCookie::ServerCookieText() const {
  std::string text;
  AppendAttribute(CookieName, CookieValue, text);
  AppendAttribute("path", CookiePath, text);
  if (CookieKind == ckNetscape) AppendAttribute("expires", ExpiresText, text);
  AppendAttribute("domain", CookieDomain, text);
  if (IsSecure) AppendFlag("secure", text);
  return text;
}

void TIdNetscapeCookie::Assign(const TIdNetscapeCookie& source) {
  if (&source == this) return;
  // The server form leaves out an empty value (and with it the name) and, outside the Netscape
  // form, the expiry; both are put back so that a replacement keeps its name, its value and its
  // expiry (a server deletes a cookie by sending it again with a past date).
  std::string text = source.ServerCookieText();
  // With name "a", an empty value and the other text "path=/", this gives "a=; path=/".
  if (source.CookieValue.empty()) text = source.CookieName + "=" + (text.empty() ? "" : "; " + text);
  if (source.CookieKind != ckNetscape && !source.ExpiresText.empty()) text += "; expires=" + source.ExpiresText;
  // Parsing runs this object's LoadAttributes, which can set CookieKind to ckNetscape, so the
  // source's kind is copied only afterwards.
  ParseCookieText(text);
  CookieKind = source.CookieKind;
}

bool TIdNetscapeCookie::IsValidForHost(std::string_view host) const {
  if (LooksLikeIPv4(host)) return CookieDomain == host;
  if (LooksLikeHostName(host)) {
    if (LooksLikeHostName(CookieDomain)) return CookieDomain == host;
    return CookieDomain == ParentDomainOf(host);
  }
  return TextIsSame(CookieDomain, ParentDomainOf(host));
}

// ---- TIdCookieRFC2109 ----

void TIdCookieRFC2109::SetExpires(std::string_view text) {
  if (!text.empty()) {
    try {
      // The day difference is scaled to seconds and truncated toward zero: a date 90.7 s ahead
      // gives 90, and a past date gives a negative age.
      const double seconds = (GMTToLocalDateTime(text) - platform::NowLocal()) * kSecondsPerDay;
      MaxAgeSeconds = static_cast<int64_t>(std::trunc(seconds));
    } catch (const Exception&) {
      // Without zone information the age stays as it was; the text is still kept.
    }
  }
  // The text is stored even when no age could be derived from it.
  TIdNetscapeCookie::SetExpires(text);
}

void TIdCookieRFC2109::LoadAttributes(const Attributes& attributes) {
  TIdNetscapeCookie::LoadAttributes(attributes);
  // A missing or non-numeric MAX-AGE gives -1. This replaces whatever SetExpires computed during
  // the base load.
  MaxAgeSeconds = StrToDecimalDef(attributes.Value("MAX-AGE"), -1);
  CookieVersion = attributes.Value("VERSION");
  CookieComment = attributes.Value("COMMENT");
  // With no expires attribute the cookie switches to the Netscape kind, so ServerCookieText writes
  // the expiry that is derived from max-age below (max-age 3600 gives a date one hour from now).
  if (ExpiresText.empty()) {
    CookieKind = ckNetscape;
    if (MaxAgeSeconds >= 0) {
      // Only the text is stored: the age stays exactly what the server gave, not a value
      // recomputed from a date rounded to the second.
      TIdNetscapeCookie::SetExpires(
          DateTimeToInternetStr(platform::NowLocal() + static_cast<double>(MaxAgeSeconds) / kSecondsPerDay));
    }
  }
}

std::string TIdCookieRFC2109::ServerCookieText() const {
  std::string text = TIdNetscapeCookie::ServerCookieText();
  // Once an expiry text exists, which LoadAttributes creates from max-age, only "expires" is
  // written and max-age is not.
  if (MaxAgeSeconds >= 0 && ExpiresText.empty()) AppendAttribute("max-age", IntToStr(MaxAgeSeconds), text);
  AppendAttribute("comment", CookieComment, text);
  AppendAttribute("version", CookieVersion, text);
  return text;
}

// ---- TIdCookieRFC2965 ----

void TIdCookieRFC2965::SetPort(int index, int32_t port) {
  // On {80}, SetPort(1, 8080) appends to give {80, 8080}, while SetPort(2, ...) throws.
  if (index < 0 || index > static_cast<int>(PortList.size())) throw EIdException("Index out of range.");
  if (index == static_cast<int>(PortList.size())) PortList.push_back(port);
  else PortList[static_cast<size_t>(index)] = port;
}

void TIdCookieRFC2965::LoadAttributes(const Attributes& attributes) {
  TIdCookieRFC2109::LoadAttributes(attributes);
  // The lookup ignores case, so this key matches the upper-cased "COMMENTURL" item.
  CookieCommentURL = attributes.Value("CommentURL");
  IsDiscard = attributes.HasFlag("DISCARD");

  const std::string port = attributes.Value("PORT");
  if (port.empty()) {
    PortList = {kDefaultPort};
    return;
  }
  if (port.size() < 2 || port.front() != '"' || port.back() != '"') return;  // unquoted: left as it was
  std::string inner = port.substr(1, port.size() - 2);
  if (Trim(inner).empty()) {
    PortList = {kDefaultPort};
    return;
  }
  std::vector<int32_t> ports;
  // "\"80, 8080\"" gives the pieces "80" and "8080". `last` is tested before Fetch removes the
  // separator, and PortList is replaced only after every piece converts, so a failing piece leaves
  // the old list.
  while (true) {
    const bool last = inner.find(',') == std::string::npos;
    const std::string piece = Trim(Fetch(inner, ","));
    ports.push_back(static_cast<int32_t>(StrToDecimal32(piece, INT32_MIN, INT32_MAX)));
    if (last) break;
  }
  PortList = std::move(ports);
}

// ---- the lists ----

int TIdCookieList::IndexOf(std::string_view name) const {
  // Linear search ignoring case; the first matching name wins.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (TextIsSame(entries_[i].Name, name)) return static_cast<int>(i);
  }
  return -1;
}

// No duplicate check happens here: AddOrReplace calls IndexOf first. The back-pointer lets
// TIdCookies::Delete find this list.
void TIdCookieList::Add(std::string name, TIdCookieRFC2109* cookie) {
  entries_.push_back({std::move(name), cookie});
  cookie->filedIn_ = this;
}

bool TIdCookieList::Remove(TIdCookieRFC2109* cookie) {
  // Matches by identity, not by name, then clears the cookie's back-pointer.
  auto it = std::find_if(entries_.begin(), entries_.end(), [cookie](const Entry& e) { return e.Cookie == cookie; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  cookie->filedIn_ = nullptr;
  return true;
}

int TIdCookieDomainList::IndexOf(std::string_view domain) const {
  // The map holds upper-cased domains with their entry indexes. Entries are only appended, so a
  // stored index stays valid.
  const auto it = indexOfUpper_.find(UpperCase(domain));
  return it == indexOfUpper_.end() ? -1 : it->second;
}

TIdCookieList& TIdCookieDomainList::Add(std::string domain) {
  // Count() taken before push_back is the new entry's index.
  indexOfUpper_.emplace(UpperCase(domain), Count());
  entries_.push_back({std::move(domain), std::make_unique<TIdCookieList>()});
  return *entries_.back().Cookies;
}

// ---- TIdCookies ----

TIdCookies::~TIdCookies() {
  // The cookies go first, then the name lists and the domain index (members, in reverse order).
  positions_.clear();
  items_.clear();
}

TIdCookieRFC2109& TIdCookies::Items(int index) const {
  // std::next on a list walks `index` steps from the front.
  if (index < 0 || index >= Count()) throw std::out_of_range("cookie index");
  return **std::next(items_.begin(), index);
}

void TIdCookies::Delete(TIdCookieRFC2109* cookie) {
  {
    // The re-entrant lock lets this run while a caller such as AddOrReplace or PurgeExpired
    // already holds write access. The scope releases it before the cookie is freed.
    TIdCookieIndexAccess access(*this, caReadWrite);
    if (cookie->filedIn_ != nullptr) cookie->filedIn_->Remove(cookie);
  }
  const auto it = positions_.find(cookie);
  // A cookie that has no position in this store is only unfiled, not freed.
  if (it == positions_.end()) return;
  // The iterator is copied before the map entry is erased; erasing the list item destroys the
  // unique_ptr, so `cookie` dangles afterwards.
  const ItemList::iterator item = it->second;
  positions_.erase(it);
  items_.erase(item);
}

TIdCookieDomainList& TIdCookies::LockCookieListByDomain(TIdCookieAccess access) {
  // Any access other than caRead takes write, so Unlock must be given the same value to release
  // the same kind of hold.
  if (access == caRead) lock_.BeginRead();
  else lock_.BeginWrite();
  return domains_;
}

void TIdCookies::UnlockCookieListByDomain(TIdCookieAccess access) {
  if (access == caRead) lock_.EndRead();
  else lock_.EndWrite();
}

}  // namespace yl
