/*
 * Wraps POSIX stat, mkdir, open, unlink and rename, reporting failure as false or -1. WriteNewFile
 * loops over write to finish short writes and retries calls interrupted by EINTR.
 */
#include "platform/sys/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace yl::platform {

bool DirectoryExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDir(const std::string& path) {
  constexpr mode_t kFolderMode = 0777;  // narrowed by the process umask
  return ::mkdir(path.c_str(), kFolderMode) == 0;
}

int64_t FileSizeOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  // The handle is closed before the result is checked, so it is released even when fstat fails.
  const int rc = ::fstat(fd, &info);
  ::close(fd);
  if (rc != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

bool DeleteFileAt(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool WriteNewFile(const std::string& path, const void* data, int64_t size) {
  constexpr mode_t kFileMode = 0666;  // narrowed by the process umask, as any created file
  // O_EXCL makes open fail when anything, a link included, already has this name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
  if (fd < 0) return false;
  const auto* next = static_cast<const char*>(data);
  int64_t left = size;
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) {
      next += written;
      left -= written;
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // Unlinking only touches a file this call created, since O_EXCL refused any existing one.
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool ReplaceFileWith(const std::string& to, const std::string& from) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace yl::platform
