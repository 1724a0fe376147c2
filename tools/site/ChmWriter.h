#pragma once
// Writes a compiled-help file: an ITSF header, a directory of PMGL listing chunks (with one PMGI
// index chunk once the listing needs more than one chunk) and every file stored uncompressed in
// content section 0.
//
// File layout:
//   0x0000  ITSF header (0x60 bytes, version 3)
//   0x0060  header section 0 (0x18 bytes: the total file size)
//   0x0078  header section 1: ITSP directory header (0x54 bytes), then the directory chunks
//   ....    content section 0: the files' bytes, one after another
#include <cstdint>
#include <string>
#include <vector>

namespace yl::site {

constexpr uint32_t kLanguageChineseSimplified = 0x0804;
constexpr uint32_t kChmChunkSize = 0x1000;

class TChmWriter {
public:
  explicit TChmWriter(uint32_t languageId = kLanguageChineseSimplified) : FLanguageId(languageId) {}

  // path: "/..." for ordinary and special ("/#SYSTEM") files, "::..." for storage metadata.
  // Paths are unique regardless of letter case, as readers look them up without regard to it.
  void AddFile(std::string path, std::string content);

  // The whole file. Throws ESiteError when a path is repeated or the directory outgrows one index chunk.
  std::string Build() const;

private:
  struct TEntry {
    std::string Path;
    std::string Content;
  };
  uint32_t FLanguageId;
  std::vector<TEntry> FEntries;
};

// Appends n as an ENCINT: big-endian groups of 7 bits, the high bit set on all but the last byte.
void AppendEncInt(std::string& out, uint64_t n);

}  // namespace yl::site
