#pragma once
// The engine's error numbers (TRegex::ErrorText gives their texts).
#include <cstdint>

namespace yl {

// Error numbers. Below 1000: compile errors (message gets " (pos N)"); 1000 and up: search errors.
enum TRegexError : int32_t {
  reNoErrors = 0,
  reCompNullArgument = 100,
  reCompRegTooManyGroups = 102,
  reCompRegUnmatchedBrackets = 103,
  reCompRegUnmatchedBrackets2 = 104,
  reCompRegJunkOnEnd = 105,
  reCompPlusStarOperandCouldBeEmpty = 106,
  reCompNestedSQP = 107,
  reCompBadHexDigit = 108,
  reCompInvalidRange = 109,
  reCompParseAtomTrailingBackSlash = 110,
  reCompNoHexCodeAfterBSlashX = 111,
  reCompHexCodeAfterBSlashXTooBig = 112,
  reCompUnmatchedSqBrackets = 113,
  reCompInternalUrp = 114,
  reCompQuantifierFollowsNothing = 115,
  reCompTrailingBackSlash = 116,
  reCompRarseAtomInternalDisaster = 119,
  reCompBracesArgTooBig = 122,
  reCompBracesMinParamGreaterMax = 124,
  reCompUnclosedComment = 125,
  reCompUnrecognizedModifier = 127,
  reCompBadLinePairedSeparator = 128,
  reCompProgramTooBig = 129,
  reExecRegRepeatCalledInappropriately = 1000,
  reExecMatchPrimMemoryCorruption = 1001,
  reExecMatchPrimCorruptedPointers = 1002,
  reExecNotAssignedExpression = 1003,
  reExecCorruptedProgram = 1004,
  reExecNoInputString = 1005,
  reExecOffsetMustBeGreaterThan0 = 1006,
  reExecNextWithoutExec = 1007,
  reExecLoopStackExceeded = 1014,
  reExecLoopWithoutEntry = 1015,
  // The matcher keeps its backtracking state on a bounded explicit stack instead of the native
  // one; a search that would need more raises this instead of exhausting memory or crashing.
  reExecBacktrackLimitExceeded = 1016,
  // A repetition whose iteration matched nothing would repeat it for ever.
  reExecEmptyLoopIteration = 1017,
  // Subjects are indexed with 32-bit positions.
  reExecSubjectTooLong = 1018,
};

}  // namespace yl
