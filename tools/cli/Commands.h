#pragma once
// Subcommands of yarrowleaf-cli. Each takes the arguments after its name and returns the exit status.
#include <string>
#include <vector>

#include "app/WindowParts.h"

namespace yl::cli {

using Args = std::vector<std::string>;

// The HTTP clients' time-outs for every network command: "--timeout SECONDS" anywhere on the
// command line sets both the idle and the connect limit (0: none); without it the window's
// defaults hold.
struct TNetworkLimits {
  int IdleTimeoutMs = kDefaultIdleTimeoutMs;
  int ConnectTimeoutMs = kDefaultConnectTimeoutMs;
};
TNetworkLimits& NetworkLimits();
// Takes "--timeout SECONDS" out of `args` into NetworkLimits(); false for a missing or bad value.
bool TakeTimeoutOption(Args& args);
// Window services with NetworkLimits() applied.
TWindowServices NetworkServices();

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
