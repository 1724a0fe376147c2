// Differential: compiles an arbitrary pattern under arbitrary settings and walks every match of an
// arbitrary subject (Exec or ExecPos at an offset, then ExecNext until none) with the engine and
// with the plain backtracker kept as the test reference. Both must find the same matches with the
// same groups. Where the plain one stops with a run-time error the engine may stop too (it reports
// an endless loop sooner and under its own number) or get through; never the other way round.
//
// Input layout:
//   byte 0  modifier bits
//   byte 1  pattern length
//   byte 2  settings: bit 0 record from the first step, bit 1 own line separators, bit 2 no paired
//           separator, bit 3 own word characters, bit 4 own space characters, bit 5 replaced case
//           inversion, bit 6 start at an offset
//   byte 3  offset / list seed
//   then the pattern, then the subject (up to kMaxSubject bytes)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "regex/Regex.h"
#include "tests/regex/support/ReferenceMatcher.h"

namespace {
constexpr size_t kMaxPattern = 64;
constexpr size_t kMaxSubject = 512;
constexpr int kMaxMatches = 64;
constexpr uint32_t kModifierMask = 0x3F;
constexpr int64_t kReferenceSteps = 300000;  // beyond this the input is not judged

struct TWalk {
  std::vector<std::vector<int32_t>> Matches;  // per match: (pos, len) of groups 0..14
  bool Error = false;
};

template <class TEngine>
std::vector<int32_t> Groups(const TEngine& re, const std::string& subject) {
  std::vector<int32_t> g;
  for (int n = 0; n < yl::kRegexGroupSlots; ++n) {
    int32_t pos = re.MatchPos(n);
    g.push_back(pos);
    g.push_back(pos < 0 ? -1 : static_cast<int32_t>(re.MatchText(n).size()));
  }
  return g;
}

template <class TEngine>
TWalk Walk(TEngine& re, const std::string& subject, int32_t offset) {
  TWalk w;
  try {
    bool found = re.Exec(subject);
    if (offset > 1) found = re.ExecPos(offset);
    for (int i = 0; found && i < kMaxMatches; ++i) {
      w.Matches.push_back(Groups(re, subject));
      found = re.ExecNext();
    }
  } catch (const yl::ERegex&) {
    w.Error = true;
  }
  return w;
}

std::string ListFrom(uint8_t seed, const char* pool) {
  std::string list;
  for (int i = 0; pool[i]; ++i)
    if (seed & (1u << (i % 8))) list += pool[i];
  return list;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t modifiers = data[0] & kModifierMask;
  size_t patternLength = data[1] % (kMaxPattern + 1);
  const uint8_t settings = data[2];
  const uint8_t seed = data[3];
  data += 4;
  size -= 4;
  if (patternLength > size) patternLength = size;
  const std::string pattern(reinterpret_cast<const char*>(data), patternLength);
  const size_t subjectLength = size - patternLength < kMaxSubject ? size - patternLength : kMaxSubject;
  const std::string subject(reinterpret_cast<const char*>(data + patternLength), subjectLength);

  yl::TRegex re;
  try {
    re.SetModifiers(modifiers);
    re.SetExpression(pattern);
    re.SetEagerMemo(settings & 1);
    if (settings & 2) re.SetLineSeparatorList(ListFrom(seed, "\n;|\r"));
    if (settings & 4) re.SetLinePairedSeparator("");
    if (settings & 8) re.SetWordCharList(ListFrom(seed, "ab_19;<>"));
    if (settings & 16) re.SetSpaceCharList(ListFrom(static_cast<uint8_t>(~seed), " \tab:"));
    if (settings & 32) {
      const char key = static_cast<char>(seed & 0x1F);
      re.SetInvertCase([key](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? static_cast<char>(c ^ key) : c; });
    }
    re.Compile();
  } catch (const yl::ERegex&) {
    // The reference compiles with the same compiler: nothing more to compare.
    return 0;
  }
  const int32_t offset = (settings & 64) && !subject.empty() ? 1 + seed % static_cast<int32_t>(subject.size() + 1) : 1;

  TWalk expected;
  try {
    yl::reference::TReferenceRegex plain(re);
    plain.SetStepLimit(kReferenceSteps);
    expected = Walk(plain, subject, offset);
  } catch (const yl::reference::TReferenceGaveUp&) {
    // Too slow to judge; still run the engine for its own safety checks.
    (void)Walk(re, subject, offset);
    return 0;
  }
  TWalk actual = Walk(re, subject, offset);
  if (actual.Error && !expected.Error) __builtin_trap();
  if (expected.Error) {
    // The engine may stop too (sooner, with its own number), or get through: it does not try a
    // start too close to the end for the shortest match, where the plain one ran into its error.
    // The matches before the stop must agree as far as both got.
    size_t n = actual.Matches.size() < expected.Matches.size() ? actual.Matches.size() : expected.Matches.size();
    for (size_t i = 0; i < n; ++i)
      if (actual.Matches[i] != expected.Matches[i]) __builtin_trap();
    return 0;
  }
  if (actual.Matches != expected.Matches) __builtin_trap();
  (void)re.Dump();
  return 0;
}
