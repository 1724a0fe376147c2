#pragma once
// The user's data folder and small state files in it. A state file is replaced as a whole: the new
// content goes to a temporary file beside it, which is then renamed over the old one, so that a
// reader sees either the old file or the new one, never a part of either.
#include <optional>
#include <string>

namespace yl::platform {

// The program's folder under the user's data folder: $XDG_DATA_HOME/<program> when XDG_DATA_HOME
// holds an absolute path, else $HOME/.local/share/<program>; empty when neither is known.
// Nothing is created.
std::string UserDataFolder(const std::string& program);

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolderPath(const std::string& path);

// The whole content of a regular file no larger than maxBytes; nothing when it is missing,
// unreadable or larger.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes);

// Writes `content` to a temporary file in the same folder, flushes it to the disk and renames it
// over `path`. False (and `path` untouched) when any step fails.
bool ReplaceFileAtomically(const std::string& path, const std::string& content);

}  // namespace yl::platform
