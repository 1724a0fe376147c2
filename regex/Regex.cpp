#include "regex/Regex.h"

#include <cstring>

#include "core/Format.h"
#include "platform/sys/CaseMap.h"
#include "regex/RegexCompiler.h"

namespace yl {

namespace {

constexpr const char kDefaultSpaceChars[] = {' ', '\t', '\n', '\r', '\f'};
constexpr const char* kDefaultWordChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr const char* kDefaultLineSeparators = "\r\n";
constexpr int32_t kFirstSearchErrorNumber = 1000;

struct TDefaultSets {
  TRegexCharSet Separators;
  TRegexCharSet Words;
};

// The default lists' sets, built once per process; objects that keep the defaults copy them.
const TDefaultSets& DefaultSets() {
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
  size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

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

char TRegex::DefaultInvertCase(char c) {
  auto b = static_cast<unsigned char>(c);
  unsigned char upper = platform::CharUpper(b);
  return static_cast<char>(upper != b ? upper : platform::CharLower(b));
}

// --- properties ---

void TRegex::SetExpression(std::string_view text) {
  if (text == expression_ && hasExpression_ && HasProgram()) return;
  expression_.assign(text);
  hasExpression_ = !text.empty();
  // An empty expression drops the old program too, so a search then reports the missing
  // expression instead of running a pattern that is no longer set.
  DiscardProgram();
}

void TRegex::SetList(std::string& list, std::string_view chars) {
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
  invertCase_ = function ? std::move(function) : TRegexInvertCase(&TRegex::DefaultInvertCase);
  DiscardProgram();  // case-insensitive classes and hints were built with the old function
}

// --- compiling ---

void TRegex::DiscardProgram() {
  program_.Clear();
  hints_.Clear();
}

void TRegex::Compile() {
  if (!hasExpression_) RaiseError(reExecNotAssignedExpression);
  DiscardProgram();
  programModifiers_ = modifiers_;
  TRegexCompiler compiler(*this);
  activeCompiler_ = &compiler;
  int topFlags = 0;
  try {
    compiler.Compile(expression_.c_str(), modifiers_, program_, topFlags);
    activeCompiler_ = nullptr;
    ComputeHints(program_, topFlags, hints_, *this);
  } catch (...) {
    activeCompiler_ = nullptr;
    DiscardProgram();
    throw;
  }
}

void TRegex::RebuildMatchSets() {
  matcher_.SeparatorSet.Clear();
  for (char c : lineSeparatorList_) matcher_.SeparatorSet.Add(static_cast<unsigned char>(c));
  matcher_.WordSet.Clear();
  for (char c : wordCharList_) matcher_.WordSet.Add(static_cast<unsigned char>(c));
  matcher_.PairedAssigned = pairedAssigned_;
  matcher_.PairedHead = static_cast<unsigned char>(pairedHead_);
  matcher_.PairedTail = static_cast<unsigned char>(pairedTail_);
  matchSetsStale_ = false;
}

void TRegex::CheckProgram() {
  if (HasProgram() && modifiers_ != programModifiers_) DiscardProgram();
  if (matchSetsStale_) RebuildMatchSets();
  if (!HasProgram()) Compile();
  if (program_.Bytes[0] != kProgramSignature) RaiseError(reExecCorruptedProgram);
}

std::string TRegex::Dump() {
  if (HasProgram() && modifiers_ != programModifiers_) DiscardProgram();
  if (!HasProgram()) Compile();
  return DumpProgram(program_.Bytes, program_.Size);
}

// --- searching ---

void TRegex::SetInputString(std::string_view text) {
  matcher_.ClearGroups();
  input_.assign(UpToNul(text));
  hasInput_ = true;
}

bool TRegex::Exec(std::string_view subject) {
  SetInputString(subject);
  return ExecPos(1);
}

bool TRegex::ExecNext() {
  int32_t start = matcher_.StartP[0], end = matcher_.EndP[0];
  if (start < 0 || end < 0) RaiseError(reExecNextWithoutExec);
  int32_t offset = end + 1;
  if (end == start) ++offset;  // never the same empty match twice
  return ExecPos(offset);
}

bool TRegex::ExecPos(int32_t offset) {
  CheckProgram();
  if (!hasInput_) RaiseError(reExecNoInputString);
  const int64_t length = static_cast<int64_t>(input_.size());
  if (offset < 1) RaiseError(reExecOffsetMustBeGreaterThan0);
  if (offset > length + 1) return false;
  const char* subject = input_.c_str();
  const int32_t len = static_cast<int32_t>(length);
  int32_t from = offset - 1;

  if (!hints_.MustText.empty() &&
      !memmem(subject + from, static_cast<size_t>(len - from), hints_.MustText.data(), hints_.MustText.size()))
    return false;

  matcher_.Begin(program_, subject, len);
  if (hints_.Anchored) return matcher_.Attempt(from);

  if (hints_.StartChar != '\0') {
    for (const char* p = subject + from;; ++p) {
      p = static_cast<const char*>(std::memchr(p, hints_.StartChar, static_cast<size_t>(subject + len - p)));
      if (!p) return false;
      if (matcher_.Attempt(static_cast<int32_t>(p - subject))) return true;
    }
  }

  if (hints_.FirstCount > 0) return SearchFewFirstChars(from, len);
  const TRegexCharSet& first = hints_.FirstChars;
  const auto* s = reinterpret_cast<const unsigned char*>(input_.c_str());
  for (int32_t p = from; p < len; ++p)
    if (first.Has(s[p]) && matcher_.Attempt(p)) return true;
  return false;
}

// Tries, in order, every position holding one of the few FirstChars members; each member's next
// occurrence is found with memchr and kept until the search passes it.
bool TRegex::SearchFewFirstChars(int32_t from, int32_t len) {
  const char* subject = input_.c_str();
  const char* end = subject + len;
  const char* next[TRegexHints::kFewFirstChars];
  const int count = hints_.FirstCount;
  auto find = [&](int i, const char* at) {
    const void* hit = std::memchr(at, hints_.FirstList[i], static_cast<size_t>(end - at));
    return hit ? static_cast<const char*>(hit) : end;
  };
  for (int i = 0; i < count; ++i) next[i] = find(i, subject + from);
  for (;;) {
    const char* p = end;
    for (int i = 0; i < count; ++i)
      if (next[i] < p) p = next[i];
    if (p == end) return false;
    if (matcher_.Attempt(static_cast<int32_t>(p - subject))) return true;
    for (int i = 0; i < count; ++i)
      if (next[i] == p) next[i] = find(i, p + 1);
  }
}

std::string TRegex::MatchText(int n) const {
  if (n < 0 || n >= kRegexGroupSlots || !hasInput_) return std::string();
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  if (start < 0 || end < start) return std::string();
  return input_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int32_t TRegex::MatchPos(int n) const {
  if (n < 0 || n >= kRegexGroupSlots || !hasInput_) return -1;
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  return (start < 0 || end < start) ? -1 : start + 1;
}

int32_t TRegex::MatchLen(int n) const {
  if (n < 0 || n >= kRegexGroupSlots || !hasInput_) return -1;
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  return (start < 0 || end < start) ? -1 : end - start;
}

// --- errors ---

std::string TRegex::ErrorText(int32_t number) const {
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
    default: return "Unknown error";
  }
}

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
