#include "platform/net/NetLibraryPath.h"

#include <unistd.h>

#include <cctype>
#include <climits>

#include "platform/net/Ws2Api.h"

namespace yl::platform::net {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

}  // namespace

const char* NetLibraryFileName() { return YL_NET_LIBRARY_FILE; }

std::vector<std::string> NetLibraryCandidates(const std::string& title) {
  if (Upper(title) != kWs2LibraryTitle) return {};
  std::vector<std::string> paths;
  std::string folder = ExecutableFolder();
  if (!folder.empty()) {
    paths.push_back(folder + "/" + NetLibraryFileName());
    paths.push_back(folder + "/" YL_NET_LIBRARY_INSTALL_FOLDER "/" + NetLibraryFileName());
  }
  paths.push_back(YL_NET_LIBRARY_BUILT_PATH);
  return paths;
}

}  // namespace yl::platform::net
