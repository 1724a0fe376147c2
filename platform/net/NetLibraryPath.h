#pragma once
// Where the socket stack finds our socket library. The stack asks for the platform's title
// ("WS2_32.DLL"); the loader maps that title to the file name of our shared object and looks for it
//   1. next to the running executable (a copied program carries it beside itself),
//   2. in the program's own library folder beside the executable's folder, "../lib/yarrowleaf"
//      (where `cmake --install` and the package put it: programs in <prefix>/bin, the library in
//      <prefix>/lib/yarrowleaf),
//   3. at the path where this build tree produced it (test programs, tools and benchmarks run
//      from the build tree without installing anything).
// No environment variable or setting is consulted.
#include <string>
#include <vector>

namespace yl::platform::net {

// The file name of our socket library (e.g. "libyl_ws2_32.so").
const char* NetLibraryFileName();

// The candidate paths for a library title, in search order; empty when the title is not one we
// provide (the caller then tries the title as given).
std::vector<std::string> NetLibraryCandidates(const std::string& title);

}  // namespace yl::platform::net
