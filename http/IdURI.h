#pragma once
// An address split into its parts, and built back from them. No percent-coding happens anywhere:
// parts are kept exactly as written, so the caller's address reaches the wire byte for byte
// (apart from backslashes, which become slashes).
//
//   protocol://user:password@host:port/path/file.ext?query#fragment
#include <string>
#include <string_view>

#include "http/IdExceptions.h"

namespace yl {

class EIdURIException : public EIdException {
public:
  using EIdException::EIdException;
};

class TIdURI {
public:
  TIdURI() = default;
  explicit TIdURI(std::string_view address);

  // Parsing never fails: any text gives some split.
  void SetAddress(std::string_view address);

  // Raises EIdURIException "Protocol field is empty" / "Host field is empty".
  std::string BuildAddress(bool withUserInfo, bool withFragment) const;
  // Rewrites FullText as BuildAddress(true, true); returns BuildAddress(false, false).
  std::string AddressText();

  // The absolute address that `reference` names when read against `base` (a full address: protocol,
  // host, path), by the rules for resolving a relative reference: a full address stands alone, "//"
  // starts a new host, "/" a new path, "?" a new query on the same path, anything else is merged
  // with the base path; dot segments are removed and the fragment dropped. The port is written
  // out: the one given, else the default of the protocol (80 for http, 443 for https).
  static std::string ResolveReference(const TIdURI& base, std::string_view reference);

  // Resolves `path` against `basePath` with `separator` (see the .cpp for the rules).
  static std::string MergePath(std::string_view basePath, std::string_view path, std::string_view separator);

  std::string FullText;
  std::string Protocol;
  std::string UserName;
  std::string Password;  // empty whenever UserName is empty
  std::string Host;
  std::string Port;
  std::string Path;      // empty, or ends in "/"; a full address gives at least "/"
  std::string FileName;
  std::string Query;     // starts with its "?" (or "=" when there is no "?")
  std::string Fragment;  // without the "#"
};

}  // namespace yl
