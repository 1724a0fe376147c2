#pragma once
// Search hints derived from a compiled program: they decide which start positions a search tries.
#include <string_view>

#include "regex/RegexCharSet.h"
#include "regex/RegexProgram.h"

namespace yl {

class TRegex;

struct TRegexHints {
  char StartChar = '\0';        // every match starts with this character ('\0': no hint)
  bool Anchored = false;        // a match can only start at the subject's start
  std::string_view MustText;    // text every match contains (points into the program)
  TRegexCharSet FirstChars;     // characters a match can start with
  // FirstChars listed when it has at most kFewFirstChars members (FirstCount 0 otherwise), so the
  // search loop can jump between their occurrences instead of testing every character.
  static constexpr int kFewFirstChars = 3;
  int FirstCount = 0;
  unsigned char FirstList[kFewFirstChars] = {};

  void Clear() {
    StartChar = '\0';
    Anchored = false;
    MustText = {};
    FirstChars.Clear();
    FirstCount = 0;
  }
};

// `topFlags` are the item flags of the pattern's top level. An opcode that the compiler never
// produces raises error 1001 through `owner`.
void ComputeHints(const TRegexProgramData& program, int topFlags, TRegexHints& hints, TRegex& owner);

}  // namespace yl
