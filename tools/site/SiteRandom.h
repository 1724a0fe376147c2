#pragma once
// A small deterministic generator for the site's data. The standard library's distributions differ
// between implementations, so every draw is computed here to keep the catalogue identical per seed.
#include <cstdint>

namespace yl::site {

class TSiteRandom {
public:
  explicit TSiteRandom(uint64_t seed) : State(seed) {}

  // splitmix64: full-period, good enough for test data and cheap to seed from a mix of values.
  uint64_t Next() {
    uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, bound); bound must be positive.
  uint64_t Below(uint64_t bound) { return Next() % bound; }

  // Uniform in [low, high], both included.
  int64_t Range(int64_t low, int64_t high) {
    return low + static_cast<int64_t>(Below(static_cast<uint64_t>(high - low) + 1));
  }

  // True with the given chance in percent.
  bool Percent(int chance) { return Below(100) < static_cast<uint64_t>(chance); }

  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

private:
  uint64_t State;
};

// Combines values into one seed so that every book and chapter has a stream of its own.
inline uint64_t MixSeed(uint64_t a, uint64_t b) {
  TSiteRandom r(a * 0x100000001B3ull ^ (b + 0x632BE59BD9B4E019ull));
  return r.Next();
}

}  // namespace yl::site
