#pragma once
// printf-style formatting into a std::string, for the system's fixed message texts.
#include <string>

namespace yl {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace yl
