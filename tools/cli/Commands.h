#pragma once
// Subcommands of yarrowleaf-cli. Each takes the arguments after its name and returns the exit status.
#include <string>
#include <vector>

namespace yl::cli {

using Args = std::vector<std::string>;

int MatchCommand(const Args& args);
int ParseCommand(const Args& args);
int FetchCommand(const Args& args);
int SearchCommand(const Args& args);
int DownloadCommand(const Args& args);

// Reads a whole file, or standard input for an empty path; throws yl::Exception when it cannot.
std::string ReadInput(const std::string& path);

// TAB, CR, LF and backslash as \t \r \n \\ so that every match stays on one line.
std::string EscapeField(const std::string& text);

}  // namespace yl::cli
