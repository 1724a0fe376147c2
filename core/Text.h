#pragma once
// Narrow text is bytes in the system code page (UTF-8 here); wide text is UTF-16.
#include <string>
#include <string_view>

namespace yl {

// Invalid or truncated UTF-8 sequences become U+FFFD, one per offending byte.
std::u16string NarrowToWide(std::string_view narrow);
// Unpaired surrogates become U+FFFD.
std::string WideToNarrow(std::u16string_view wide);

// Replaces every occurrence of `from` (exact bytes) with `to`; an empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace yl
