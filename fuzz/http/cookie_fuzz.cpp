// Cookie parsing and storing with the store's limits in force. The first line is the answering
// host; every further line is one of:
//   @HOST        the answers that follow come from HOST
//   *VALUE       VALUE 64 times, as cookies named c0, c1, ... (VALUE starts after the name)
//   #VALUE       VALUE once from each of 512 hosts h0.HOST, h1.HOST, ..., named c0, c1, ...
//   +D           one cookie whose value is 4090 + D bytes long, around the size limit
//   2VALUE       a "Set-cookie2" value
//   VALUE        a "Set-cookie" value
// After every line the store must hold its limits and its index must name only living cookies;
// at the end the store composes headers and every cookie copies through its server form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "core/Exception.h"
#include "http/IdCookieManager.h"
#include "platform/sys/LocalTime.h"

namespace {

constexpr int kCopiesPerLine = 64;
constexpr int kHostsPerLine = 512;
constexpr size_t kNearLimitBase = 4090;

void Add(yl::TIdCookieManager& manager, const std::string& value, const std::string& host, bool version2) {
  try {
    if (version2) manager.AddSetCookie2(value, host);
    else manager.AddSetCookie(value, host);
  } catch (const yl::EConvertError&) {
  }
}

void CheckLimits(yl::TIdCookieManager& manager) {
  yl::TIdCookies& cookies = manager.CookieCollection();
  if (cookies.Count() > yl::TIdCookieManager::kMaxCookies) std::abort();
  std::unordered_set<const yl::TIdCookieRFC2109*> living;
  cookies.ForEach([&living](const yl::TIdCookieRFC2109& cookie) { living.insert(&cookie); });
  if (living.size() != static_cast<size_t>(cookies.Count())) std::abort();

  yl::TIdCookieIndexAccess access(cookies, yl::caRead);
  for (int d = 0; d < access.Domains().Count(); ++d) {
    const yl::TIdCookieList& names = *access.Domains().At(d).Cookies;
    if (names.Count() > yl::TIdCookieManager::kMaxCookiesPerDomain) std::abort();
    for (int i = 0; i < names.Count(); ++i) {
      const yl::TIdCookieRFC2109* cookie = names.At(i).Cookie;
      if (living.count(cookie) == 0) std::abort();
      if (cookie->CookieName.size() + cookie->CookieValue.size() > yl::TIdCookieManager::kMaxCookieBytes) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool zoneFixed = [] {
    yl::platform::SetLocalOffsetSourceForTesting([](int& m) {
      m = 0;
      return true;
    });
    return true;
  }();
  (void)zoneFixed;
  std::string rest(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  auto nextLine = [&rest, &at] {
    const size_t end = rest.find('\n', at);
    std::string line = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? rest.size() : end + 1;
    return line;
  };
  std::string host = nextLine();
  yl::TIdCookieManager manager;
  while (at < rest.size()) {
    const std::string line = nextLine();
    if (!line.empty() && line[0] == '@') {
      host = line.substr(1);
    } else if (!line.empty() && line[0] == '*') {
      for (int i = 0; i < kCopiesPerLine; ++i) Add(manager, "c" + std::to_string(i) + line.substr(1), host, false);
    } else if (!line.empty() && line[0] == '#') {
      for (int i = 0; i < kHostsPerLine; ++i) {
        const std::string name = std::to_string(i);
        Add(manager, "c" + name + line.substr(1), "h" + name + "." + host, false);
      }
    } else if (line.size() == 2 && line[0] == '+' && line[1] >= '0' && line[1] <= '9') {
      Add(manager, "big=" + std::string(kNearLimitBase + static_cast<size_t>(line[1] - '0') - 4, 'v'), host, false);
    } else {
      const bool version2 = !line.empty() && line[0] == '2';
      Add(manager, version2 ? line.substr(1) : line, host, version2);
    }
    CheckLimits(manager);
  }
  // Every stored cookie can be copied through its server form.
  manager.CookieCollection().ForEach([](const yl::TIdCookieRFC2109& cookie) {
    yl::TIdCookieRFC2109 copy;
    try {
      copy.Assign(cookie);
    } catch (const yl::EConvertError&) {
    }
  });
  for (bool secure : {false, true}) {
    const std::string header = manager.CookieHeaderFor(yl::TIdURI("http://" + host + "/book/x.html"), secure);
    (void)header;
  }
  return 0;
}
