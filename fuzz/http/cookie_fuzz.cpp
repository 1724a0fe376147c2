// Cookie parsing and storing: the first line is the answering host, every further line one
// "Set-cookie" (or, behind a leading "2", "Set-cookie2") value; then the store composes headers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "http/IdCookieManager.h"
#include "platform/sys/LocalTime.h"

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
  auto nextLine = [&rest] {
    const size_t end = rest.find('\n');
    std::string line = rest.substr(0, end);
    rest.erase(0, end == std::string::npos ? rest.size() : end + 1);
    return line;
  };
  const std::string host = nextLine();
  yl::TIdCookieManager manager;
  while (!rest.empty()) {
    const std::string line = nextLine();
    try {
      if (!line.empty() && line[0] == '2') manager.AddSetCookie2(line.substr(1), host);
      else manager.AddSetCookie(line, host);
    } catch (const yl::EConvertError&) {
    }
  }
  // Every stored cookie can be copied through its server form.
  for (int i = 0; i < manager.CookieCollection().Count(); ++i) {
    yl::TIdCookieRFC2109 copy;
    try {
      copy.Assign(manager.CookieCollection().Items(i));
    } catch (const yl::EConvertError&) {
    }
  }
  for (bool secure : {false, true}) {
    const std::string header = manager.CookieHeaderFor(yl::TIdURI("http://" + host + "/book/x.html"), secure);
    (void)header;
  }
  return 0;
}
