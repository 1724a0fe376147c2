#pragma once
// A set of the 256 byte values (bit c is set when byte c is a member).
#include <cstdint>
#include <cstring>

namespace yl {

struct TRegexCharSet {
  uint64_t Words[4] = {0, 0, 0, 0};

  bool Has(unsigned char c) const { return (Words[c >> 6] >> (c & 63)) & 1; }
  void Add(unsigned char c) { Words[c >> 6] |= uint64_t{1} << (c & 63); }
  void AddRange(unsigned lo, unsigned hi) {
    for (unsigned c = lo; c <= hi; ++c) Add(static_cast<unsigned char>(c));
  }
  void AddAll(const TRegexCharSet& other) {
    for (int i = 0; i < 4; ++i) Words[i] |= other.Words[i];
  }
  void Fill() { std::memset(Words, 0xFF, sizeof Words); }
  void Clear() { std::memset(Words, 0, sizeof Words); }
  void Invert() {
    for (auto& w : Words) w = ~w;
  }
  int Count() const {
    int n = 0;
    for (auto w : Words) n += __builtin_popcountll(w);
    return n;
  }
  bool operator==(const TRegexCharSet& other) const { return std::memcmp(Words, other.Words, sizeof Words) == 0; }
};

}  // namespace yl
