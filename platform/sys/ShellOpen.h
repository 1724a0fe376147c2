#pragma once
// The shell's "open" of a web address: the desktop's default browser, started with xdg-open.
#include <string>

namespace yl::platform {

// Starts the opener without a shell (the address is one argument, never interpreted) and does not
// wait for it. False when it could not be started; whether the browser then appears is not known.
bool ShellOpen(const std::string& address);

}  // namespace yl::platform
