#include "http/IdURI.h"

#include "http/IdTextUtils.h"

namespace yl {
namespace {

struct PathSplit {
  std::string Path;
  std::string FileName;
  std::string Query;
};

// The query starts at the first "?" or, without one, at the first "="; the path part runs to the
// last "/" before it.
PathSplit SplitPath(const std::string& text) {
  size_t q = text.find('?');
  if (q == std::string::npos) q = text.find('=');
  size_t slash = q == std::string::npos ? text.rfind('/') : (q == 0 ? std::string::npos : text.rfind('/', q - 1));
  const size_t pathLength = slash == std::string::npos ? 0 : slash + 1;
  PathSplit split;
  split.Path = text.substr(0, pathLength);
  if (q == std::string::npos) {
    split.FileName = text.substr(pathLength);
  } else {
    split.FileName = text.substr(pathLength, q - pathLength);
    split.Query = text.substr(q);
  }
  return split;
}

// Backslashes become slashes; multi-byte characters are stepped over whole and never changed.
std::string Slashed(std::string_view text) {
  std::string out(text);
  size_t i = 0;
  while (i < out.size()) {
    const size_t length = CharByteLength(out, i);
    if (length == 1 && out[i] == '\\') out[i] = '/';
    i += length;
  }
  return out;
}

void CutAtHash(std::string& part, std::string& fragment) {
  const size_t hash = part.find('#');
  if (hash == std::string::npos) return;
  fragment = part.substr(hash + 1);
  part.erase(hash);
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// "." and ".." segments go, each ".." with the segment before it, as a URI reference resolves.
std::string RemoveDotSegments(std::string_view path) {
  std::string in(path);
  std::string out;
  while (!in.empty()) {
    if (in.rfind("../", 0) == 0) in.erase(0, 3);
    else if (in.rfind("./", 0) == 0) in.erase(0, 2);
    else if (in.rfind("/./", 0) == 0) in.erase(0, 2);
    else if (in == "/.") in = "/";
    else if (in.rfind("/../", 0) == 0 || in == "/..") {
      in = in.size() == 3 ? std::string("/") : in.substr(3);
      const size_t slash = out.rfind('/');
      out.erase(slash == std::string::npos ? 0 : slash);
    } else if (in == "." || in == "..") {
      in.clear();
    } else {
      const size_t next = in.find('/', in[0] == '/' ? 1 : 0);
      out.append(in, 0, next);
      in.erase(0, next == std::string::npos ? in.size() : next);
    }
  }
  return out;
}

// The scheme of a reference ("http" of "http://x/"), empty when it has none.
std::string SchemeOf(std::string_view reference) {
  const size_t colon = reference.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::string();
  const std::string_view scheme = reference.substr(0, colon);
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(scheme[0])) return std::string();
  for (char c : scheme) {
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return std::string();
  }
  return std::string(scheme);
}

}  // namespace

std::string TIdURI::ResolveReference(const TIdURI& base, std::string_view reference) {
  std::string ref = Slashed(reference);
  if (const size_t hash = ref.find('#'); hash != std::string::npos) ref.erase(hash);

  std::string protocol = base.Protocol.empty() ? std::string("http") : base.Protocol;
  std::string authority;
  std::string path;
  std::string query;
  const auto splitQuery = [](std::string& text, std::string& q) {
    const size_t mark = text.find('?');
    if (mark == std::string::npos) return false;
    q = text.substr(mark);
    text.erase(mark);
    return true;
  };

  const std::string scheme = SchemeOf(ref);
  // A scheme that names the base's own protocol and no host is read as a relative reference.
  if (!scheme.empty() && (ref.compare(scheme.size(), 3, "://") == 0 || !TextIsSame(scheme, protocol))) {
    protocol = scheme;
    ref.erase(0, scheme.size() + 1);
  } else if (!scheme.empty()) {
    ref.erase(0, scheme.size() + 1);
  }
  const bool hasAuthority = ref.rfind("//", 0) == 0;
  if (hasAuthority) {
    const size_t end = ref.find_first_of("/?", 2);
    authority = ref.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    ref.erase(0, end == std::string::npos ? ref.size() : end);
    splitQuery(ref, query);
    path = RemoveDotSegments(ref);
  } else {
    authority = base.Host;
    if (!base.Port.empty()) authority += ":" + base.Port;
    const bool hasQuery = splitQuery(ref, query);
    const std::string basePath = (base.Path.empty() ? std::string("/") : base.Path) + base.FileName;
    if (ref.empty()) {
      path = basePath;
      if (!hasQuery) query = base.Query;
    } else if (ref[0] == '/') {
      path = RemoveDotSegments(ref);
    } else {
      path = RemoveDotSegments(basePath.substr(0, basePath.rfind('/') + 1) + ref);
    }
  }
  if (path.empty()) path = "/";

  // user information stays with the host; the port is written out.
  std::string host = authority;
  std::string userInfo;
  if (const size_t at = host.rfind('@'); at != std::string::npos) {
    userInfo = host.substr(0, at + 1);
    host.erase(0, at + 1);
  }
  std::string port;
  if (const size_t colon = host.find(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host.erase(colon);
  }
  if (port.empty()) {
    if (TextIsSame(protocol, "http")) port = "80";
    else if (TextIsSame(protocol, "https")) port = "443";
  }
  return protocol + "://" + userInfo + host + (port.empty() ? "" : ":" + port) + path + query;
}

TIdURI::TIdURI(std::string_view address) {
  if (!address.empty()) SetAddress(address);
}

void TIdURI::SetAddress(std::string_view address) {
  FullText = Slashed(address);
  std::string work = FullText;
  Protocol.clear();
  UserName.clear();
  Password.clear();
  Host.clear();
  Port.clear();
  Path.clear();
  FileName.clear();
  Query.clear();
  Fragment.clear();

  const size_t scheme = work.find("://");
  if (scheme != std::string::npos) {
    Protocol = work.substr(0, scheme);
    work.erase(0, scheme + 3);
    std::string authority = Fetch(work, "/");
    if (authority.find('@') != std::string::npos) {
      std::string userInfo = Fetch(authority, "@");
      UserName = Fetch(userInfo, ":");
      Password = userInfo;
      if (UserName.empty()) Password.clear();
    }
    Host = Fetch(authority, ":");
    Port = authority;
    PathSplit split = SplitPath(work);
    Path = "/" + split.Path;
    FileName = std::move(split.FileName);
    Query = std::move(split.Query);
    CutAtHash(FileName, Fragment);
  } else {
    PathSplit split = SplitPath(work);
    Path = std::move(split.Path);
    FileName = std::move(split.FileName);
    Query = std::move(split.Query);
  }
  if (Fragment.empty()) CutAtHash(Query, Fragment);
}

std::string TIdURI::BuildAddress(bool withUserInfo, bool withFragment) const {
  if (Protocol.empty()) throw EIdURIException("Protocol field is empty");
  std::string out = Protocol + "://";
  if (withUserInfo && !UserName.empty()) {
    out += UserName;
    if (!Password.empty()) out += ":" + Password;
    out += "@";
  }
  if (Host.empty()) throw EIdURIException("Host field is empty");
  out += Host;
  if (!Port.empty()) out += ":" + Port;
  out += Path;
  out += FileName;
  out += Query;
  if (withFragment && !Fragment.empty()) out += "#" + Fragment;
  return out;
}

std::string TIdURI::AddressText() {
  FullText = BuildAddress(true, true);
  return BuildAddress(false, false);
}

// Rules: an absolute `path` wins; otherwise base + separator + path is walked once, collapsing runs
// of separators and letting each ".." drop the segment before it. Single-dot segments stay. A final
// separator survives only when `path` asked for one (it is empty or ends with one), or when the
// result is the separator alone.
std::string TIdURI::MergePath(std::string_view basePath, std::string_view path, std::string_view separator) {
  const std::string_view d = separator;
  if (path.substr(0, d.size()) == d) return std::string(path);

  const bool keepFinal = path.empty() || EndsWith(path, d);
  std::string work(basePath);
  if (!work.empty() && !EndsWith(work, d)) work += d;
  work += path;

  std::string result;
  size_t i = 0;
  while (i < work.size()) {
    if (work.compare(i, d.size(), d) == 0) {
      if (i == 0) result = std::string(d);
      else if (!EndsWith(result, d)) result += d;
      i += d.size();
    } else if (work[i] == '.' && EndsWith(result, d) && work.compare(i, 2, "..") == 0) {
      result.erase(result.size() - d.size());
      while (!result.empty() && !EndsWith(result, d)) result.pop_back();
      i += 2;
    } else {
      result += work[i];
      ++i;
    }
  }
  if (result != d && EndsWith(result, d) && !keepFinal) result.erase(result.size() - d.size());
  return result;
}

}  // namespace yl
