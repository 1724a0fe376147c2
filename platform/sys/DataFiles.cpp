/*
 * Finds the program's data folder from environment variables and creates folder chains. Small
 * files are read and written through POSIX descriptors. Reads and writes interrupted by a signal
 * (EINTR) are retried.
 */
#include "platform/sys/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace yl::platform {
namespace {

constexpr mode_t kFolderMode = 0777;  // narrowed by the process umask
constexpr size_t kReadChunk = 4096;

// Continues after short writes; a zero or failed write other than EINTR answers false.
bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string UserDataFolder(const std::string& program) {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/" + program;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/" + program;
  return {};
}

bool CreateFolderPath(const std::string& path) {
  if (path.empty()) return false;
  // Starts at index 1 so the root slash is skipped; for /a/b/c it makes /a and /a/b, ignoring
  // their results.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), kFolderMode);  // an existing parent answers EEXIST
  }
  ::mkdir(path.c_str(), kFolderMode);
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string content;
  bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  char buffer[kReadChunk];
  while (good) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) good = false;
    if (n <= 0) break;
    content.append(buffer, static_cast<size_t>(n));
    // Stops once content passes maxBytes, so an oversized file is never read whole.
    good = content.size() <= maxBytes;
  }
  ::close(fd);
  if (!good) return std::nullopt;
  return content;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& content) {
  std::string temporary = path + ".XXXXXX";
  // mkostemp replaces the six X's in place with a unique suffix, so temporary then names the
  // created file.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool good = WriteAll(fd, content) && ::fsync(fd) == 0;
  // Closes even after a failed write, so the descriptor is released either way.
  good = ::close(fd) == 0 && good;
  if (good) good = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!good) ::unlink(temporary.c_str());
  return good;
}

}  // namespace yl::platform
