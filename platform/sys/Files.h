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

}  // namespace yl::platform
