// Address parsing, building and path merging on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "http/IdURI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  yl::TIdURI uri(text);
  // A backslash is never part of a multi-byte character of the code page, so none survives.
  if (uri.FullText.find('\\') != std::string::npos || uri.FullText.size() != text.size()) abort();
  if (!uri.Protocol.empty() && (uri.Path.empty() || uri.Path[0] != '/')) abort();
  if (!uri.Path.empty() && uri.Path.back() != '/') abort();
  if (uri.UserName.empty() && !uri.Password.empty()) abort();
  try {
    const std::string built = uri.BuildAddress(true, true);
    yl::TIdURI again(built);
    // Parts free of the separators survive a round trip.
    auto plain = [](const std::string& part) { return part.find_first_of(":/@?#=\\") == std::string::npos; };
    if (plain(uri.Host) && plain(uri.Port) && plain(uri.UserName) && plain(uri.Password) &&
        uri.Protocol.find("://") == std::string::npos && again.Host != uri.Host)
      abort();
    uri.AddressText();
  } catch (const yl::EIdURIException&) {
  }
  // Merge the two halves of the input as base and relative path.
  const size_t half = size / 2;
  const std::string merged = yl::TIdURI::MergePath(text.substr(0, half), text.substr(half), "/");
  if (merged.find("//") != std::string::npos && text.substr(half).rfind("/", 0) != 0) abort();
  return 0;
}
