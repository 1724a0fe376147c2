#include "tools/site/ChmWriter.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

constexpr uint32_t kItsfHeaderLength = 0x60;
constexpr uint32_t kHeaderSection0Length = 0x18;
constexpr uint32_t kItspHeaderLength = 0x54;
constexpr uint32_t kPmglHeaderLength = 0x14;
constexpr uint32_t kPmgiHeaderLength = 0x08;
constexpr uint32_t kQuickRefDensity = 2;
// Every this-many-th entry of a chunk gets a quick-reference offset at the chunk's end.
constexpr uint32_t kQuickRefInterval = 1 + (1u << kQuickRefDensity);
constexpr uint32_t kNoChunk = 0xFFFFFFFF;

// GUIDs in their on-disk byte order (first three fields little-endian).
constexpr std::array<uint8_t, 16> kItsfGuid1 = {0x10, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                                0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
constexpr std::array<uint8_t, 16> kItsfGuid2 = {0x11, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                                0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
constexpr std::array<uint8_t, 16> kItspGuid = {0x6A, 0x92, 0x02, 0x5D, 0x2E, 0x21, 0xD0, 0x11,
                                               0x9D, 0xF9, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutGuid(std::string& out, const std::array<uint8_t, 16>& g) {
  out.append(reinterpret_cast<const char*>(g.data()), g.size());
}
void Poke16(std::string& out, size_t at, uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
void Poke32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Bytes of the quick-reference area (offsets plus the entry count) for a chunk of `entries` entries.
uint32_t QuickRefBytes(uint32_t entries) {
  return 2 * (entries == 0 ? 0 : (entries - 1) / kQuickRefInterval) + 2;
}

// A listing (PMGL) or index (PMGI) chunk being filled with encoded entries.
class TChunkBuilder {
public:
  explicit TChunkBuilder(uint32_t headerLength) : FHeaderLength(headerLength) {}

  bool Fits(const std::string& entry) const {
    return FHeaderLength + FEntries.size() + entry.size() +
               QuickRefBytes(static_cast<uint32_t>(FOffsets.size()) + 1) <= kChmChunkSize;
  }
  void Add(const std::string& entry) {
    FOffsets.push_back(static_cast<uint16_t>(FEntries.size()));
    FEntries += entry;
  }
  bool Empty() const { return FOffsets.empty(); }

  // The chunk's bytes after `header`; the free-space field (offset 4) counts the quick-reference area.
  std::string Finish(std::string header) const {
    std::string chunk = std::move(header);
    Poke32(chunk, 4, kChmChunkSize - FHeaderLength - static_cast<uint32_t>(FEntries.size()));
    chunk += FEntries;
    chunk.resize(kChmChunkSize, '\0');
    const uint32_t count = static_cast<uint32_t>(FOffsets.size());
    Poke16(chunk, kChmChunkSize - 2, static_cast<uint16_t>(count));
    size_t at = kChmChunkSize - 4;
    for (uint32_t i = kQuickRefInterval; i < count; i += kQuickRefInterval, at -= 2)
      Poke16(chunk, at, FOffsets[i]);
    return chunk;
  }

private:
  uint32_t FHeaderLength;
  std::string FEntries;
  std::vector<uint16_t> FOffsets;  // of each entry, from the first entry
};

std::string PmglHeader(uint32_t previous, uint32_t next) {
  std::string h = "PMGL";
  Put32(h, 0);  // free space, filled in by Finish
  Put32(h, 0);
  Put32(h, previous);
  Put32(h, next);
  return h;
}

std::string PmgiHeader() {
  std::string h = "PMGI";
  Put32(h, 0);
  return h;
}

}  // namespace

void AppendEncInt(std::string& out, uint64_t n) {
  char groups[10];
  int count = 0;
  do {
    groups[count++] = static_cast<char>(n & 0x7F);
    n >>= 7;
  } while (n != 0);
  while (count > 1) out += static_cast<char>(groups[--count] | 0x80);
  out += groups[0];
}

void TChmWriter::AddFile(std::string path, std::string content) {
  FEntries.push_back({std::move(path), std::move(content)});
}

std::string TChmWriter::Build() const {
  // Readers find entries by a case-insensitive binary walk, so the directory is sorted that way.
  std::vector<const TEntry*> sorted;
  for (const TEntry& e : FEntries) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(),
            [](const TEntry* a, const TEntry* b) { return Lower(a->Path) < Lower(b->Path); });
  for (size_t i = 1; i < sorted.size(); ++i)
    if (Lower(sorted[i - 1]->Path) == Lower(sorted[i]->Path))
      throw ESiteError("CHM path repeated: " + sorted[i]->Path);

  // Directory entries: name, content section 0, offset within the section, length.
  std::vector<TChunkBuilder> listing(1, TChunkBuilder(kPmglHeaderLength));
  std::vector<std::string> firstNames;
  uint64_t contentOffset = 0;
  for (const TEntry* e : sorted) {
    std::string entry;
    AppendEncInt(entry, e->Path.size());
    entry += e->Path;
    AppendEncInt(entry, 0);
    AppendEncInt(entry, contentOffset);
    AppendEncInt(entry, e->Content.size());
    contentOffset += e->Content.size();
    if (!listing.back().Fits(entry)) {
      listing.emplace_back(kPmglHeaderLength);
      if (!listing.back().Fits(entry)) throw ESiteError("CHM path too long: " + e->Path);
    }
    if (listing.back().Empty()) firstNames.push_back(e->Path);
    listing.back().Add(entry);
  }

  const uint32_t listingChunks = static_cast<uint32_t>(listing.size());
  std::string directory;
  for (uint32_t i = 0; i < listingChunks; ++i)
    directory += listing[i].Finish(PmglHeader(i == 0 ? kNoChunk : i - 1, i + 1 == listingChunks ? kNoChunk : i + 1));

  // With more than one listing chunk a reader needs the index to reach the later ones.
  const bool indexed = listingChunks > 1;
  if (indexed) {
    TChunkBuilder index(kPmgiHeaderLength);
    for (uint32_t i = 0; i < listingChunks; ++i) {
      std::string entry;
      AppendEncInt(entry, firstNames[i].size());
      entry += firstNames[i];
      AppendEncInt(entry, i);
      if (!index.Fits(entry)) throw ESiteError("CHM directory too large for one index chunk");
      index.Add(entry);
    }
    directory += index.Finish(PmgiHeader());
  }
  const uint32_t totalChunks = listingChunks + (indexed ? 1 : 0);

  std::string itsp = "ITSP";
  Put32(itsp, 1);
  Put32(itsp, kItspHeaderLength);
  Put32(itsp, 0x0A);
  Put32(itsp, kChmChunkSize);
  Put32(itsp, kQuickRefDensity);
  Put32(itsp, indexed ? 2 : 1);                   // depth of the index tree
  Put32(itsp, indexed ? listingChunks : kNoChunk);  // root index chunk
  Put32(itsp, 0);                                   // first listing chunk
  Put32(itsp, listingChunks - 1);                   // last listing chunk
  Put32(itsp, kNoChunk);
  Put32(itsp, totalChunks);
  Put32(itsp, FLanguageId);
  PutGuid(itsp, kItspGuid);
  Put32(itsp, kItspHeaderLength);
  Put32(itsp, kNoChunk);
  Put32(itsp, kNoChunk);
  Put32(itsp, kNoChunk);

  const uint64_t section1Offset = kItsfHeaderLength + kHeaderSection0Length;
  const uint64_t section1Length = itsp.size() + directory.size();
  const uint64_t contentStart = section1Offset + section1Length;
  const uint64_t fileSize = contentStart + contentOffset;

  std::string out = "ITSF";
  Put32(out, 3);
  Put32(out, kItsfHeaderLength);
  Put32(out, 1);
  Put32(out, 0);  // timestamp: fixed so that the same book gives the same bytes
  Put32(out, FLanguageId);
  PutGuid(out, kItsfGuid1);
  PutGuid(out, kItsfGuid2);
  Put64(out, kItsfHeaderLength);
  Put64(out, kHeaderSection0Length);
  Put64(out, section1Offset);
  Put64(out, section1Length);
  Put64(out, contentStart);

  Put32(out, 0x01FE);
  Put32(out, 0);
  Put64(out, fileSize);
  Put32(out, 0);
  Put32(out, 0);

  out.reserve(fileSize);
  out += itsp;
  out += directory;
  for (const TEntry* e : sorted) out += e->Content;
  return out;
}

}  // namespace yl::site
