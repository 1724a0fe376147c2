#pragma once
// Files and folders, with paths as narrow (UTF-8) text. None of these raise: they answer false or
// -1 when the file system refuses.
#include <cstdint>
#include <string>

namespace yl::platform {

bool DirectoryExists(const std::string& path);
// Creates one folder (its parent must exist); false when it cannot.
bool CreateDir(const std::string& path);
// The size of a file in bytes, read through a handle opened for reading; -1 when it cannot be opened.
int64_t FileSizeOf(const std::string& path);
bool DeleteFileAt(const std::string& path);
// Creates `path` as a new file (never an existing file, never through a link), writes `size` bytes
// of `data` and flushes them to the disk before closing. False when any step fails; the
// half-written file is then removed.
bool WriteNewFile(const std::string& path, const void* data, int64_t size);
// Renames `from` over `to` in one step: `to` names either its old content or the new one, never
// neither. False when the file system refuses (for one, across file systems).
bool ReplaceFileWith(const std::string& to, const std::string& from);

}  // namespace yl::platform
