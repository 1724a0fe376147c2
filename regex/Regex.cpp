/*
 * Implements TRegex, which holds the expression, its modifiers and its character lists, compiles
 * on demand, and searches a stored subject with its matcher. Each setter that changes something
 * the compiled program depends on calls DiscardProgram, and changes to the lists also mark the
 * matcher's sets as stale. CheckProgram runs at the start of each search: it rebuilds the sets,
 * recompiles if needed and checks the program's signature. Before calling the matcher, a search
 * uses the compiler's hints (required text, anchoring, a start character, a first-character set)
 * to skip positions. Errors go through RaiseError, which records the number and throws ERegex.
 */
#include "regex/Regex.h"

#include <cstring>

#include "core/Format.h"
#include "platform/sys/CaseMap.h"
#include "regex/RegexCompiler.h"

namespace yl {

namespace {

// The array has no terminating NUL, so the constructor passes its size explicitly.
constexpr const char kDefaultSpaceChars[] = {' ', '\t', '\n', '\r', '\f'};
constexpr const char* kDefaultWordChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr const char* kDefaultLineSeparators = "\r\n";
// Error numbers from here up are search errors. Numbers below this are compile errors, and their
// messages get a position appended.
constexpr int32_t kFirstSearchErrorNumber = 1000;
// Positions are 32-bit: one byte less than the largest, so that "one past the end" still fits.
constexpr int64_t kMaxSubjectLength = INT32_MAX - 1;

struct TDefaultSets {
  TRegexCharSet Separators;
  TRegexCharSet Words;
};

// The default lists' sets, built once per process; objects that keep the defaults copy them.
const TDefaultSets& DefaultSets() {
  // This is built on the first call, and function-local static initialisation is thread-safe in
  // C++11 and later.
  static const TDefaultSets sets = [] {
    TDefaultSets d;
    for (const char* p = kDefaultLineSeparators; *p; ++p) d.Separators.Add(static_cast<unsigned char>(*p));
    for (const char* p = kDefaultWordChars; *p; ++p) d.Words.Add(static_cast<unsigned char>(*p));
    return d;
  }();
  return sets;
}

// The subject is seen up to its first NUL.
std::string_view UpToNul(std::string_view text) {
  // For example, "ab\0cd" is seen as "ab".
  size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

// The object starts with the default lists and their prebuilt sets, so matchSetsStale_ is false
// and no rebuild is needed before the first search.
TRegex::TRegex()
    : spaceCharList_(kDefaultSpaceChars, sizeof kDefaultSpaceChars),
      wordCharList_(kDefaultWordChars),
      lineSeparatorList_(kDefaultLineSeparators),
      invertCase_(&TRegex::DefaultInvertCase),
      matcher_(*this) {
  matcher_.ClearGroups();
  matcher_.SeparatorSet = DefaultSets().Separators;
  matcher_.WordSet = DefaultSets().Words;
  matchSetsStale_ = false;
}

TRegex::~TRegex() = default;

// Letters flip case: upper-casing is tried first, then lower-casing, and characters without case
// come back unchanged. For example, 'a' gives 'A', 'A' gives 'a' and '1' gives '1'.
char TRegex::DefaultInvertCase(char c) {
  auto b = static_cast<unsigned char>(c);
  unsigned char upper = platform::CharUpper(b);
  return static_cast<char>(upper != b ? upper : platform::CharLower(b));
}

// --- properties ---

void TRegex::SetExpression(std::string_view text) {
  // Setting the same non-empty expression again keeps the compiled program; any other case
  // discards it.
  if (text == expression_ && hasExpression_ && HasProgram()) return;
  expression_.assign(text);
  hasExpression_ = !text.empty();
  // An empty expression drops the old program too, so a search then reports the missing
  // expression instead of running a pattern that is no longer set.
  DiscardProgram();
}

void TRegex::SetList(std::string& list, std::string_view chars) {
  // An unchanged list leaves both the program and the sets alone.
  if (list == chars) return;
  list.assign(chars);
  matchSetsStale_ = true;
  DiscardProgram();  // \s, \w and the choice of "^"/"$" nodes are compiled from the lists
}

void TRegex::SetSpaceCharList(std::string_view chars) { SetList(spaceCharList_, chars); }
void TRegex::SetWordCharList(std::string_view chars) { SetList(wordCharList_, chars); }
void TRegex::SetLineSeparatorList(std::string_view chars) { SetList(lineSeparatorList_, chars); }

std::string TRegex::LinePairedSeparator() const {
  return pairedAssigned_ ? std::string{pairedHead_, pairedTail_} : std::string();
}

void TRegex::SetLinePairedSeparator(std::string_view text) {
  // Only two different characters set the pair, and setting the same pair again changes nothing
  // else. For example, "\r\n" sets head '\r' and tail '\n'; "aa" and "abc" raise
  // reCompBadLinePairedSeparator; "" clears the pair.
  if (text.size() == 2 && text[0] != text[1]) {
    bool same = pairedAssigned_ && pairedHead_ == text[0] && pairedTail_ == text[1];
    pairedHead_ = text[0];
    pairedTail_ = text[1];
    pairedAssigned_ = true;
    if (!same) {
      matchSetsStale_ = true;
      DiscardProgram();
    }
  } else if (text.empty()) {
    if (pairedAssigned_) {
      pairedAssigned_ = false;
      matchSetsStale_ = true;
      DiscardProgram();
    }
  } else {
    RaiseError(reCompBadLinePairedSeparator);
  }
}

void TRegex::SetInvertCase(TRegexInvertCase function) {
  // An empty function restores the default.
  invertCase_ = function ? std::move(function) : TRegexInvertCase(&TRegex::DefaultInvertCase);
  DiscardProgram();  // case-insensitive classes and hints were built with the old function
}

// --- compiling ---

void TRegex::DiscardProgram() {
  // Setting fewFrom_ to -1 invalidates the few-first-chars cache, whose positions were found with
  // the old hints.
  program_.Clear();
  hints_.Clear();
  matcher_.ForgetProgram();
  fewFrom_ = -1;
}

// This forgets what the last search walk kept about positions, without touching the program.
void TRegex::ForgetWalk() {
  matcher_.ForgetWalk();
  fewFrom_ = -1;
}

void TRegex::Compile() {
  // RaiseError throws, so nothing below runs without an expression.
  if (!hasExpression_) RaiseError(reExecNotAssignedExpression);
  DiscardProgram();
  // These are the modifiers the program was compiled with, which CheckProgram and Dump compare
  // against.
  programModifiers_ = modifiers_;
  TRegexCompiler compiler(*this);
  // activeCompiler_ lets RaiseError report the compiler's error position. It is cleared on both
  // paths, because the compiler is a local that is about to go away.
  activeCompiler_ = &compiler;
  int topFlags = 0;
  try {
    compiler.Compile(expression_.c_str(), modifiers_, program_, topFlags);
    activeCompiler_ = nullptr;
    // ComputeHints runs after activeCompiler_ has been cleared, so any error it raises reports
    // position 0.
    ComputeHints(program_, topFlags, hints_, *this);
  } catch (...) {
    activeCompiler_ = nullptr;
    // A failed compile leaves no partial program, so the next search compiles again.
    DiscardProgram();
    throw;
  }
}

void TRegex::RebuildMatchSets() {
  matcher_.SeparatorSet.Clear();
  // The sets are rebuilt from the current lists. The space list has no matcher set here.
  for (char c : lineSeparatorList_) matcher_.SeparatorSet.Add(static_cast<unsigned char>(c));
  matcher_.WordSet.Clear();
  for (char c : wordCharList_) matcher_.WordSet.Add(static_cast<unsigned char>(c));
  matcher_.PairedAssigned = pairedAssigned_;
  matcher_.PairedHead = static_cast<unsigned char>(pairedHead_);
  matcher_.PairedTail = static_cast<unsigned char>(pairedTail_);
  matchSetsStale_ = false;
  // The walk cache depends on the sets, so it is forgotten as well.
  ForgetWalk();
}

void TRegex::CheckProgram() {
  // The order matters: changed modifiers discard the program, then the sets are rebuilt before
  // compiling, and the signature is checked on whatever program results.
  if (HasProgram() && modifiers_ != programModifiers_) DiscardProgram();
  if (matchSetsStale_) RebuildMatchSets();
  if (!HasProgram()) Compile();
  // Byte 0 of every program must be the signature.
  if (program_.Bytes[0] != kProgramSignature) RaiseError(reExecCorruptedProgram);
}

std::string TRegex::Dump() {
  // Dump compiles if needed but does not rebuild the matcher's sets, because it only prints the
  // program.
  if (HasProgram() && modifiers_ != programModifiers_) DiscardProgram();
  if (!HasProgram()) Compile();
  return DumpProgram(program_.Bytes, program_.Size);
}

// --- searching ---

void TRegex::SetInputString(std::string_view text) {
  // The length is checked after cutting at the first NUL and before anything changes, so a refused
  // subject leaves the previous input and groups as they were.
  std::string_view subject = UpToNul(text);
  if (static_cast<uint64_t>(subject.size()) > static_cast<uint64_t>(kMaxSubjectLength))
    RaiseError(reExecSubjectTooLong);  // refused before the copy
  // The groups and the walk cache refer to the old subject, so they are cleared.
  matcher_.ClearGroups();
  ForgetWalk();
  input_.assign(subject);
  hasInput_ = true;
}

void TRegex::SetInputString(std::string&& text) {
  size_t nul = text.find('\0');
  // This overload cuts the string in place and then takes over its buffer by move.
  if (nul != std::string::npos) text.resize(nul);
  if (static_cast<uint64_t>(text.size()) > static_cast<uint64_t>(kMaxSubjectLength))
    RaiseError(reExecSubjectTooLong);
  matcher_.ClearGroups();
  ForgetWalk();
  input_ = std::move(text);
  hasInput_ = true;
}

bool TRegex::Exec(std::string_view subject) {
  SetInputString(subject);
  // Offsets are 1-based, so 1 searches from the first character.
  return ExecPos(1);
}

bool TRegex::Exec(std::string&& subject) {
  SetInputString(std::move(subject));
  return ExecPos(1);
}

bool TRegex::ExecNext() {
  // The search continues after the last match's group 0. For example, a match at 0-based [2,5)
  // gives offset 6, which starts at index 5. An empty match at [3,3) gives offset 5, which starts
  // at index 4, so the same empty match is not found again.
  int32_t start = matcher_.StartP[0], end = matcher_.EndP[0];
  // Negative positions mean there was no match, either because no search ran or because a miss
  // cleared the groups.
  if (start < 0 || end < 0) RaiseError(reExecNextWithoutExec);
  int32_t offset = end + 1;
  if (end == start) ++offset;  // never the same empty match twice
  return ExecPos(offset);
}

bool TRegex::ExecPos(int32_t offset) {
  CheckProgram();
  if (!hasInput_) RaiseError(reExecNoInputString);
  const int64_t length = static_cast<int64_t>(input_.size());
  // An offset of length+1 starts at the end, where an empty match is still possible. Any larger
  // offset returns false without touching the groups.
  if (offset < 1) RaiseError(reExecOffsetMustBeGreaterThan0);
  if (offset > length + 1) return false;
  const char* subject = input_.c_str();
  const int32_t len = static_cast<int32_t>(length);
  int32_t from = offset - 1;

  // When the compiler found text that every match must contain and it does not occur from the
  // start position on, the search returns false before the matcher is started.
  if (!hints_.MustText.empty() &&
      !memmem(subject + from, static_cast<size_t>(len - from), hints_.MustText.data(), hints_.MustText.size()))
    return false;

  matcher_.Begin(program_, subject, len);
  // A start closer to the end than the shortest possible match cannot match, so it is not tried.
  // The search still reports that it would have made an attempt there: a miss after an attempt
  // leaves the groups unset.
  const int64_t lastStart = int64_t{len} - matcher_.MinLength();
  // An anchored pattern is tried at from only. For example, with len 10 and MinLength 3, lastStart
  // is 7, so a from of 8 is skipped without an attempt.
  if (hints_.Anchored) return from > lastStart ? SkipAttempt() : matcher_.Attempt(from);

  // With a single known first character, memchr finds each occurrence in turn and the matcher runs
  // only at those positions.
  if (hints_.StartChar != '\0') {
    for (const char* p = subject + from;; ++p) {
      p = static_cast<const char*>(std::memchr(p, hints_.StartChar, static_cast<size_t>(subject + len - p)));
      if (!p) return false;
      if (p - subject > lastStart) return SkipAttempt();
      if (matcher_.Attempt(static_cast<int32_t>(p - subject))) return true;
    }
  }

  // A few possible first characters use the cached memchr search below; otherwise each byte is
  // tested against the FirstChars set.
  if (hints_.FirstCount > 0) return SearchFewFirstChars(from, len, lastStart);
  const TRegexCharSet& first = hints_.FirstChars;
  // Bytes are read as unsigned, so characters 128 to 255 look up the set correctly.
  const auto* s = reinterpret_cast<const unsigned char*>(input_.c_str());
  for (int32_t p = from; p < len; ++p) {
    if (!first.Has(s[p])) continue;
    if (p > lastStart) return SkipAttempt();
    if (matcher_.Attempt(p)) return true;
  }
  return false;
}

// Tries, in order, every position holding one of the few FirstChars members; each member's next
// occurrence is found with memchr and kept until the search passes it, also from one search of
// the walk to the next (so a member that is rare in the subject is not looked for again and
// again across the same stretch).
bool TRegex::SearchFewFirstChars(int32_t from, int32_t len, int64_t lastStart) {
  const char* subject = input_.c_str();
  const int count = hints_.FirstCount;
  // find gives the index of member i's next occurrence at or after `at`, or len when there is
  // none; len means "none" throughout.
  auto find = [&](int i, int64_t at) -> int64_t {
    const void* hit = std::memchr(subject + at, hints_.FirstList[i], static_cast<size_t>(len - at));
    return hit ? static_cast<const char*>(hit) - subject : len;
  };
  int64_t next[TRegexHints::kFewFirstChars];
  // The cache is used only if it was taken at or before from, and entries below from are searched
  // again. For example, with fewFrom_ 4 and from 10, an entry at 7 is searched again while one at
  // 15 is reused.
  bool cached = fewFrom_ >= 0 && fewFrom_ <= from;
  for (int i = 0; i < count; ++i) next[i] = cached && fewNext_[i] >= from ? fewNext_[i] : find(i, from);
  auto keep = [&](int64_t p) {  // every member's first occurrence at or after p is in next[]
    for (int i = 0; i < count; ++i) fewNext_[i] = next[i];
    fewFrom_ = p;
  };
  // Each round takes the smallest next position p and tries the matcher there; if that fails, it
  // moves on only the members found at p.
  for (;;) {
    int64_t p = len;
    for (int i = 0; i < count; ++i)
      if (next[i] < p) p = next[i];
    // The cache is saved on every exit, so the next search of the walk can start from it.
    if (p == len || p > lastStart) {
      keep(p);
      return p == len ? false : SkipAttempt();
    }
    if (matcher_.Attempt(static_cast<int32_t>(p))) {
      keep(p);
      return true;
    }
    // Members whose next occurrence was p are searched again from p+1; the others are already past
    // p and stay as they are.
    for (int i = 0; i < count; ++i)
      if (next[i] == p) next[i] = find(i, p + 1);
  }
}

// An attempt at p that cannot succeed, skipped: the groups end up unset as after a failed one.
bool TRegex::SkipAttempt() {
  // With the groups cleared, MatchPos and MatchLen report -1 and ExecNext raises
  // reExecNextWithoutExec.
  matcher_.ClearGroups();
  return false;
}

std::string TRegex::MatchText(int n) const {
  // A group number outside the slots, a missing subject or an unset group gives an empty string.
  if (n < 0 || n >= kRegexGroupSlots || !hasInput_) return std::string();
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  if (start < 0 || end < start) return std::string();
  return input_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int32_t TRegex::MatchPos(int n) const {
  if (n < 0 || n >= kRegexGroupSlots || !hasInput_) return -1;
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  // Positions are reported 1-based: a match at index 0 gives 1, and -1 marks an unset group.
  return (start < 0 || end < start) ? -1 : start + 1;
}

int32_t TRegex::MatchLen(int n) const {
  if (n < 0 || n >= kRegexGroupSlots || !hasInput_) return -1;
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  // The length is in bytes, with 0 for an empty match and -1 for an unset group.
  return (start < 0 || end < start) ? -1 : end - start;
}

// --- errors ---

std::string TRegex::ErrorText(int32_t number) const {
  // Any number without a text here gives "Unknown error".
  switch (number) {
    case reNoErrors: return "No errors";
    case reCompNullArgument: return "TRegex(comp): Null Argument";
    case reCompRegTooManyGroups: return "TRegex(comp): ParseReg Too Many ()";
    case reCompRegUnmatchedBrackets: return "TRegex(comp): ParseReg Unmatched ()";
    case reCompRegUnmatchedBrackets2: return "TRegex(comp): ParseReg Unmatched ()";
    case reCompRegJunkOnEnd: return "TRegex(comp): ParseReg Junk On End";
    case reCompPlusStarOperandCouldBeEmpty: return "TRegex(comp): *+ Operand Could Be Empty";
    case reCompNestedSQP: return "TRegex(comp): Nested *?+";
    case reCompBadHexDigit: return "TRegex(comp): Bad Hex Digit";
    case reCompInvalidRange: return "TRegex(comp): Invalid [] Range";
    case reCompParseAtomTrailingBackSlash: return "TRegex(comp): Parse Atom Trailing \\";
    case reCompNoHexCodeAfterBSlashX: return "TRegex(comp): No Hex Code After \\x";
    case reCompHexCodeAfterBSlashXTooBig: return "TRegex(comp): Hex Code After \\x Is Too Big";
    case reCompUnmatchedSqBrackets: return "TRegex(comp): Unmatched []";
    case reCompInternalUrp: return "TRegex(comp): Internal Urp";
    case reCompQuantifierFollowsNothing: return "TRegex(comp): ?+*{ Follows Nothing";
    case reCompTrailingBackSlash: return "TRegex(comp): Trailing \\";
    case reCompRarseAtomInternalDisaster: return "TRegex(comp): RarseAtom Internal Disaster";
    case reCompBracesArgTooBig: return "TRegex(comp): BRACES Argument Too Big";
    case reCompBracesMinParamGreaterMax: return "TRegex(comp): BRACE Min Param Greater then Max";
    case reCompUnclosedComment: return "TRegex(comp): Unclosed (?#Comment)";
    case reCompUnrecognizedModifier: return "TRegex(comp): Urecognized Modifier";
    case reCompBadLinePairedSeparator:
      return "TRegex(comp): LinePairedSeparator must countain two different chars or no chars at all";
    case reCompProgramTooBig: return "TRegex(comp): Compiled Program Too Big (2147483647 bytes at most)";
    case reExecRegRepeatCalledInappropriately: return "TRegex(exec): RegRepeat Called Inappropriately";
    case reExecMatchPrimMemoryCorruption: return "TRegex(exec): MatchPrim Memory Corruption";
    case reExecMatchPrimCorruptedPointers: return "TRegex(exec): MatchPrim Corrupted Pointers";
    case reExecNotAssignedExpression: return "TRegex(exec): Not Assigned Expression Property";
    case reExecCorruptedProgram: return "TRegex(exec): Corrupted Program";
    case reExecNoInputString: return "TRegex(exec): No Inpit String Specified";
    case reExecOffsetMustBeGreaterThan0: return "TRegex(exec): Offset Must Be Greater Then 0";
    case reExecNextWithoutExec: return "TRegex(exec): ExecNext Without Exec[Pos]";
    case reExecLoopStackExceeded: return "TRegex(exec): Loop Stack Exceeded";
    case reExecLoopWithoutEntry: return "TRegex(exec): Loop Without LoopEntry !";
    case reExecBacktrackLimitExceeded:
      return "TRegex(exec): Backtracking Limit Exceeded (subject too long for this pattern)";
    case reExecEmptyLoopIteration:
      return "TRegex(exec): Loop Iteration Matched Nothing (the loop would never end)";
    case reExecSubjectTooLong: return "TRegex(exec): Subject Too Long (2147483646 bytes at most)";
    default: return "Unknown error";
  }
}

// RaiseError records the number, then throws ERegex. Compile errors (below 1000) get a position
// appended, which is the compiler's error position while compiling and 0 otherwise. For example,
// SetLinePairedSeparator("abc") produces a message ending in "(pos 0)".
void TRegex::RaiseError(int32_t number) {
  lastErrorNumber_ = number;
  int32_t position = activeCompiler_ ? activeCompiler_->ErrorPosition() : 0;
  std::string message = ErrorText(number);
  if (number < kFirstSearchErrorNumber) message += Format(" (pos %d)", position);
  throw ERegex(std::move(message), number, position);
}

void TRegex::Fail(int32_t number) {
  RaiseError(number);
  throw ERegex(ErrorText(number), number, 0);
}

}  // namespace yl
