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

}  // namespace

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
