// Compiles an arbitrary pattern with arbitrary modifiers and runs it over an arbitrary subject,
// walking every match the way the program does (Exec, then ExecNext until none).
//
// Input layout: byte 0 = modifier bits, byte 1 = pattern length, then the pattern, then the subject.
// Sizes are bounded: a backtracking engine may take time exponential in the subject by design, so the
// subject stays short enough for that never to look like a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "regex/Regex.h"

namespace {
constexpr size_t kMaxPattern = 64;
constexpr size_t kMaxSubject = 24;
constexpr int kMaxMatches = 64;
constexpr uint32_t kModifierMask = 0x3F;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t modifiers = data[0] & kModifierMask;
  size_t patternLength = data[1] % (kMaxPattern + 1);
  data += 2;
  size -= 2;
  if (patternLength > size) patternLength = size;
  const std::string pattern(reinterpret_cast<const char*>(data), patternLength);
  const size_t subjectLength = size - patternLength < kMaxSubject ? size - patternLength : kMaxSubject;
  const std::string subject(reinterpret_cast<const char*>(data + patternLength), subjectLength);

  yl::TRegex re;
  try {
    re.SetModifiers(modifiers);
    re.SetExpression(pattern);
    int matches = 0;
    if (re.Exec(subject)) {
      do {
        for (int g = -1; g <= 15; ++g) (void)re.MatchText(g);
      } while (++matches < kMaxMatches && re.ExecNext());
    }
    (void)re.Dump();
  } catch (const yl::ERegex&) {
    // Compile errors and the engine's own run-time limits are expected outcomes.
  }
  return 0;
}
