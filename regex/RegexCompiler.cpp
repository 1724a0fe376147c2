/*
 * Compiles a pattern into the byte program by running the same recursive-descent parser twice: a
 * first pass with no output buffer only adds up node sizes, then the buffer is allocated at that
 * size and a second pass writes the nodes. ParseReg handles groups and alternation, ParseSequence
 * concatenation, ParseQuantified quantifiers and ParseAtom single items, with escapes, literal
 * runs and classes below it. Nodes are linked by relative next offsets that Tail and OperandTail
 * patch after the fact, and quantifiers are built by inserting or appending nodes around an item
 * that was already emitted. Flags passed upward say whether an item can match empty text and
 * whether it is a single character, and these choose how a quantifier is built. The cursor,
 * modifiers and group count are reset before each pass so that the second pass retraces the first.
 */
#include "regex/RegexCompiler.h"

#include <cstring>

#include "regex/Regex.h"

namespace yl {

namespace {

// Characters that end a literal run; "{" is among them so that a run stops where a brace
// quantifier may begin.
constexpr const char* kMetaChars = "^$.[()|?+*\\{";
constexpr int kMaxBraceDigits = 8;
constexpr int32_t kBracesUnbounded = kMaxRepeatCount;

// Built at compile time so that IsMeta is a single table lookup.
struct TMetaTable {
  bool Is[256] = {};
  constexpr TMetaTable() {
    for (const char* p = kMetaChars; *p; ++p) Is[static_cast<unsigned char>(*p)] = true;
  }
};
constexpr TMetaTable kMeta;

bool IsMeta(char c) { return kMeta.Is[static_cast<unsigned char>(c)]; }
bool IsQuantifier(char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Gives -1 for a non-hex character, which callers turn into a bad-hex-digit error.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Gives 0 for any other letter, which ParseInlineModifiers raises as an unrecognized modifier.
uint32_t ModifierBit(char c) {
  switch (c) {
    case 'i': case 'I': return kModifierI;
    case 'r': case 'R': return kModifierR;
    case 's': case 'S': return kModifierS;
    case 'g': case 'G': return kModifierG;
    case 'm': case 'M': return kModifierM;
    case 'x': case 'X': return kModifierX;
    default: return 0;
  }
}

// Windows-1251 Cyrillic letters, widened by modifier r.
constexpr unsigned kCyrSmallFirst = 0xE0, kCyrSmallLast = 0xFF, kCyrSmallYo = 0xB8;
// The two "Yo" letters lie outside the contiguous blocks, so AddClassRange adds them separately.
constexpr unsigned kCyrCapitalFirst = 0xC0, kCyrCapitalLast = 0xDF, kCyrCapitalYo = 0xA8;

}  // namespace

// The owner's Fail does not return, so code after a call here never runs on an error.
void TRegexCompiler::Fail(int32_t number) { owner_.Fail(number); }

// Filled from the owner's invertCase_ at most once per compiler; Compile later copies it into the
// program so that the matcher inverts case with the same mapping.
void TRegexCompiler::PrepareInvertTable() {
  if (invertReady_) return;
  for (int c = 0; c < 256; ++c) invert_[c] = static_cast<unsigned char>(owner_.invertCase_(static_cast<char>(c)));
  invertReady_ = true;
}

unsigned char TRegexCompiler::Invert(unsigned char c) {
  PrepareInvertTable();
  return invert_[c];
}

// The size pass and the writing pass must see the same pattern and modifiers, or the allocated
// buffer would not match what is written.
void TRegexCompiler::Compile(const char* pattern, uint32_t modifiers, TRegexProgramData& out, int& topFlags) {
  if (pattern == nullptr) Fail(reCompNullArgument);
  start_ = pattern;

  // Size pass: only counts (the signature byte included).
  parse_ = pattern;
  mods_ = modifiers;
  groupCount_ = 1;
  code_ = nullptr;
  // Starts at 1 to count the signature byte that the writing pass emits first.
  size_ = 1;
  ParseReg(false, topFlags);

  // From here code_ is non-null, so every Emit and Tail writes bytes instead of only counting.
  out.Allocate(static_cast<int32_t>(size_));
  parse_ = pattern;
  mods_ = modifiers;
  groupCount_ = 1;
  code_ = out.Bytes;
  size_ = 0;
  // EmitNode also sets this during the size pass, so it is cleared to reflect only the nodes
  // actually written.
  hasLoops_ = false;
  EmitByte(kProgramSignature);
  ParseReg(false, topFlags);

  out.HasLoops = hasLoops_;
  // The table is present only if a case-insensitive literal, back-reference or class member needed
  // it.
  out.HasInvertTable = invertReady_;
  if (invertReady_) std::memcpy(out.InvertTable, invert_, sizeof invert_);
}

// --- emitting ---

void TRegexCompiler::Grow(int32_t bytes) {
  // Offsets are stored as int32, so a program past INT32_MAX bytes is refused instead of
  // overflowing them.
  size_ += bytes;
  if (size_ > INT32_MAX) Fail(reCompProgramTooBig);
}

// Returns the node's offset; in the size pass nothing is written and only the size grows. The next
// offset starts at zero until Tail links the node.
int32_t TRegexCompiler::EmitNode(uint8_t op) {
  int32_t node = static_cast<int32_t>(size_);
  if (code_) {
    code_[size_] = op;
    WriteInt32(code_ + size_ + 1, 0);
  }
  Grow(kNodeHeaderSize);
  if (op == OP_LOOP_ENTRY) hasLoops_ = true;
  if (op == OP_LITERAL_CI || op == OP_BACKREF_CI) PrepareInvertTable();  // the matcher compares with it
  return node;
}

void TRegexCompiler::EmitByte(uint8_t b) {
  if (code_) code_[size_] = b;
  Grow(1);
}

void TRegexCompiler::EmitInt32(int32_t v) {
  if (code_) WriteInt32(code_ + size_, v);
  Grow(4);
}

// Moves the bytes from `at` up and writes `op` with zero next and zero fields in the gap.
void TRegexCompiler::InsertOperator(uint8_t op, int32_t at, int32_t fieldsSize) {
  // Next offsets are relative, so nodes moved together by the memmove keep valid links; e.g. an
  // item at offset 10 with a gap of 5 moves to 15, and the new operator sits at 10.
  int32_t gap = kNodeHeaderSize + fieldsSize;
  if (code_) {
    std::memmove(code_ + at + gap, code_ + at, static_cast<size_t>(size_ - at));
    std::memset(code_ + at, 0, static_cast<size_t>(gap));
    code_[at] = op;
  }
  Grow(gap);
  if (op == OP_LOOP_ENTRY) hasLoops_ = true;
}

// Points the last node of `node`'s next-chain at `target`.
void TRegexCompiler::Tail(int32_t node, int32_t target) {
  // Writes the offset relative to the last node: with the last node at 20 and target 45 it stores
  // 25.
  if (!code_) return;
  int32_t last = node;
  for (int32_t next = NodeNext(code_, last); next != -1; next = NodeNext(code_, last)) last = next;
  WriteInt32(code_ + last + 1, target - last);
}

// Tail on the chain of an OP_ALT's operand; other nodes are left alone.
void TRegexCompiler::OperandTail(int32_t node, int32_t target) {
  // Each alternative is an OP_ALT whose operand chain holds its items, so this links the end of
  // that alternative's items.
  if (!code_ || code_[node] != OP_ALT) return;
  Tail(NodeOperand(node), target);
}

// --- structure ---

int32_t TRegexCompiler::ParseReg(bool isGroup, int& flags) {
  // Inline modifiers inside a group last only to its end, because mods_ is restored at the return.
  uint32_t savedMods = mods_;
  flags = kFlagNonEmpty;
  int32_t ret = -1;
  int32_t group = 0;
  if (isGroup) {
    // Slot 0 is the whole match, so at most 14 groups can be opened.
    if (groupCount_ >= kRegexGroupSlots) Fail(reCompRegTooManyGroups);
    group = groupCount_++;
    // The group number is folded into the opcode, and the matching close node uses OP_CLOSE plus
    // the same number.
    ret = EmitNode(static_cast<uint8_t>(OP_OPEN + group));
  }

  int branchFlags;
  int32_t branch = ParseSequence(branchFlags);
  if (ret == -1)
    ret = branch;
  else
    Tail(ret, branch);
  // The alternation can be empty if any branch can, and starts with a repeat if any branch does.
  auto mergeFlags = [&] {
    if (!(branchFlags & kFlagNonEmpty)) flags &= ~kFlagNonEmpty;
    flags |= branchFlags & kFlagStartsWithRepeat;
  };
  mergeFlags();
  int32_t lastBranch = branch;
  while (*parse_ == '|') {
    ++parse_;
    branch = ParseSequence(branchFlags);
    // Every ParseSequence result is an OP_ALT, so this strings the alternatives into one chain of
    // choices.
    Tail(lastBranch, branch);  // the previous alternative is the end of the chain so far
    lastBranch = branch;
    mergeFlags();
  }

  int32_t ender = EmitNode(isGroup ? static_cast<uint8_t>(OP_CLOSE + group) : static_cast<uint8_t>(OP_END));
  Tail(lastBranch, ender);
  // Every alternative's items must continue at the ender once matched; the walk skips the OPEN
  // node because OperandTail leaves non-ALT nodes alone.
  if (code_)
    for (int32_t node = ret; node != -1; node = NodeNext(code_, node)) OperandTail(node, ender);

  if (isGroup) {
    if (*parse_ != ')') Fail(reCompRegUnmatchedBrackets);
    ++parse_;
  } else if (*parse_ != '\0') {
    // At top level a stray ")" and any other leftover text get different error numbers.
    Fail(*parse_ == ')' ? reCompRegUnmatchedBrackets2 : reCompRegJunkOnEnd);
  }
  mods_ = savedMods;
  return ret;
}

int32_t TRegexCompiler::ParseSequence(int& flags) {
  flags = 0;
  // The items parsed below are emitted directly after this node and become its operand chain.
  int32_t ret = EmitNode(OP_ALT);
  int32_t chain = -1;
  while (*parse_ != '\0' && *parse_ != '|' && *parse_ != ')') {
    int itemFlags;
    int32_t latest = ParseQuantified(itemFlags);
    flags |= itemFlags & kFlagNonEmpty;
    if (chain == -1)
      flags |= itemFlags & kFlagStartsWithRepeat;
    else
      Tail(chain, latest);
    chain = latest;
  }
  // An empty alternative, as in "a|", still gets an operand node.
  if (chain == -1) EmitNode(OP_EMPTY);
  return ret;
}

int32_t TRegexCompiler::ParseQuantified(int& flags) {
  int atomFlags;
  int32_t item = ParseAtom(atomFlags);
  char op = *parse_;
  if (!IsQuantifier(op)) {
    flags = atomFlags;
    return item;
  }
  // Repeating something that may match nothing could loop without consuming input, so only "?" may
  // follow such an atom.
  if (!(atomFlags & kFlagNonEmpty) && op != '?') Fail(reCompPlusStarOperandCouldBeEmpty);

  int32_t min = 0, max = 0;
  if (op == '{') {
    // A "{" that is not a valid quantifier is left for the next atom, which ParseLiteralRun reads
    // as a literal.
    if (!ParseBraces(min, max)) {  // not a quantifier: "{" starts the next literal
      flags = atomFlags;
      return item;
    }
  } else {
    ++parse_;
  }
  // Without modifier g every quantifier is lazy; a trailing "?" makes this one lazy either way.
  bool lazy = !(mods_ & kModifierG);
  if (*parse_ == '?') {
    lazy = true;
    ++parse_;
  }
  // Single-character operands get compact repetition opcodes; anything else gets a loop or an
  // alternation form.
  bool single = atomFlags & kFlagSingleChar;

  switch (op) {
    case '*':
      if (single)
        BuildRepeat(lazy ? OP_STAR_LAZY : OP_STAR, item, 0, 0);
      else if (lazy)
        BuildLoop(item, 0, kMaxRepeatCount, true);
      else
        BuildGreedyStar(item);
      flags = kFlagStartsWithRepeat;
      break;
    case '+':
      if (single)
        BuildRepeat(lazy ? OP_PLUS_LAZY : OP_PLUS, item, 0, 0);
      else if (lazy)
        BuildLoop(item, 1, kMaxRepeatCount, true);
      else
        BuildGreedyPlus(item);
      flags = kFlagNonEmpty | kFlagStartsWithRepeat;
      break;
    case '?':
      if (!lazy)
        BuildGreedyOptional(item);
      else if (single)
        BuildRepeat(OP_BRACES_LAZY, item, 0, 1);
      else
        BuildLoop(item, 0, 1, true);
      flags = 0;
      break;
    default:  // braces
      if (single)
        BuildRepeat(lazy ? OP_BRACES_LAZY : OP_BRACES, item, min, max);
      else
        BuildLoop(item, min, max, lazy);
      flags = max > 0 ? (kFlagNonEmpty | kFlagStartsWithRepeat) : 0;
      break;
  }
  // A second quantifier such as "a**" or "a+?+" is refused.
  if (IsQuantifier(*parse_)) Fail(reCompNestedSQP);
  return item;
}

// At "{": accepts {n}, {n,} and {n,m} and leaves the cursor after "}". Any other shape leaves the
// cursor at "{" and returns false.
bool TRegexCompiler::ParseBraces(int32_t& min, int32_t& max) {
  // E.g. "{2,5}" gives 2 and 5, "{3}" gives 3 and 3, "{3,}" gives 3 and unbounded, and "{,3}"
  // returns false.
  const char* p = parse_ + 1;
  const char* minStart = p;
  while (IsDigit(*p)) ++p;
  const char* minEnd = p;
  if (minEnd == minStart || (*p != '}' && *p != ',')) return false;
  const char* maxStart = nullptr;
  const char* maxEnd = nullptr;
  if (*p == ',') {
    maxStart = ++p;
    while (IsDigit(*p)) ++p;
    maxEnd = p;
    if (*p != '}') return false;
  }
  auto number = [&](const char* from, const char* to) {
    // More than eight digits is refused, which keeps the value within int32 (at most 99999999);
    // the cursor moves to the number so the error points there.
    if (to - from > kMaxBraceDigits) {
      parse_ = from;
      Fail(reCompBracesArgTooBig);
    }
    int32_t v = 0;
    for (const char* q = from; q < to; ++q) v = v * 10 + (*q - '0');
    return v;
  };
  min = number(minStart, minEnd);
  if (!maxStart)
    max = min;
  else if (maxEnd == maxStart)
    max = kBracesUnbounded;
  else
    max = number(maxStart, maxEnd);
  if (min > max) {
    parse_ = maxStart;
    Fail(reCompBracesMinParamGreaterMax);
  }
  // Leaves the cursor after "}".
  parse_ = p + 1;
  return true;
}

// --- quantifier builders ---

// LOOP_ENTRY in front of the item, LOOP after it:
//   entry -> loop;  item ... -> loop;  loop{min,max} body = item
void TRegexCompiler::BuildLoop(int32_t item, int32_t min, int32_t max, bool lazy) {
  // The entry is inserted at item's offset, so item now names the entry and the original item sits
  // one header further on. The entry's zero next is linked straight to the loop, and the body's
  // chain is also ended at the loop; the loop's fields are min, max and the body offset relative
  // to the loop.
  InsertOperator(OP_LOOP_ENTRY, item, 0);
  int32_t body = item + kNodeHeaderSize;
  int32_t loop = EmitNode(lazy ? OP_LOOP_LAZY : OP_LOOP);
  EmitInt32(min);
  EmitInt32(max);
  EmitInt32(body - loop);
  Tail(item, loop);
  Tail(body, loop);
}

// x* as (x&|) where & jumps back to the choice:
//   alt1(x ... -> back -> alt1) -> alt2(empty) -> empty -> ...
void TRegexCompiler::BuildGreedyStar(int32_t item) {
  // After the insert, item names the first choice and the original item is its operand. The
  // operand chain is ended by a BACK whose next points to the first choice, then the first choice
  // is chained to a second choice and that to an empty node where matching continues.
  InsertOperator(OP_ALT, item, 0);
  OperandTail(item, EmitNode(OP_BACK));
  OperandTail(item, item);
  Tail(item, EmitNode(OP_ALT));
  Tail(item, EmitNode(OP_EMPTY));
}

// x+ as x(&|):  x ... -> alt1(back -> x) -> alt2(empty) -> empty -> ...
void TRegexCompiler::BuildGreedyPlus(int32_t item) {
  // The item's chain ends at a choice whose operand is the BACK emitted right after it, pointing
  // back to the item; the second Tail walks item, choice, second choice and ends that at the empty
  // node.
  int32_t choice = EmitNode(OP_ALT);
  Tail(item, choice);
  Tail(EmitNode(OP_BACK), item);
  Tail(choice, EmitNode(OP_ALT));
  Tail(item, EmitNode(OP_EMPTY));
}

// x? as (x|):  alt1(x ... -> empty) -> alt2(empty) -> empty -> ...
void TRegexCompiler::BuildGreedyOptional(int32_t item) {
  // The original item becomes the operand of the inserted choice; both the operand chain and the
  // choice chain meet at the same empty node.
  InsertOperator(OP_ALT, item, 0);
  Tail(item, EmitNode(OP_ALT));
  int32_t empty = EmitNode(OP_EMPTY);
  Tail(item, empty);
  OperandTail(item, empty);
}

// A repetition opcode in front of a single-character item (braces forms carry min and max).
void TRegexCompiler::BuildRepeat(uint8_t op, int32_t item, int32_t min, int32_t max) {
  // Brace forms carry min then max as int32 fields after the header; the item follows directly as
  // the operand.
  bool braces = op == OP_BRACES || op == OP_BRACES_LAZY;
  InsertOperator(op, item, braces ? kBracesFieldsSize : 0);
  if (braces && code_) {
    WriteInt32(code_ + item + kNodeHeaderSize, min);
    WriteInt32(code_ + item + kNodeHeaderSize + 4, max);
  }
}

// --- atoms ---

int32_t TRegexCompiler::ParseAtom(int& flags) {
  flags = 0;
  // Blanks and comments still produce a NOOP node so that the sequence loop advances past them.
  if (mods_ & kModifierX) {
    if (IsBlank(*parse_)) {
      while (IsBlank(*parse_)) ++parse_;
      return EmitNode(OP_NOOP);
    }
    if (*parse_ == '#') {
      while (*parse_ != '\0' && *parse_ != '\r' && *parse_ != '\n') ++parse_;
      while (*parse_ == '\r' || *parse_ == '\n') ++parse_;
      return EmitNode(OP_NOOP);
    }
  }

  // Without any line separators "^" and "$" fall back to the input-start and input-end anchors.
  bool lineMode = (mods_ & kModifierM) && (!owner_.lineSeparatorList_.empty() || owner_.pairedAssigned_);
  switch (*parse_) {
    case '\0':
    case '|':
    case ')':
      // Callers stop before these characters, so reaching one here is an inconsistency in the
      // parser; Fail does not return, so there is no fall-through.
      Fail(reCompInternalUrp);
    case '^':
      ++parse_;
      return EmitNode(lineMode ? OP_LINE_START : OP_INPUT_START);
    case '$':
      ++parse_;
      return EmitNode(lineMode ? OP_LINE_END : OP_INPUT_END);
    case '.':
      ++parse_;
      // Without modifier s the dot is not single-character, so its quantifiers take the loop or
      // alternation forms.
      if (mods_ & kModifierS) {
        flags = kFlagNonEmpty | kFlagSingleChar;
        return EmitNode(OP_ANY);
      }
      flags = kFlagNonEmpty;
      return EmitNode(OP_ANY_NOT_SEPARATOR);
    case '[':
      ++parse_;
      flags = kFlagNonEmpty | kFlagSingleChar;
      return ParseClass();
    case '(':
      // "(?#...)" is skipped up to the first ")" and leaves a NOOP.
      if (parse_[1] == '?' && parse_[2] == '#') {
        parse_ += 3;
        while (*parse_ != '\0' && *parse_ != ')') ++parse_;
        if (*parse_ == '\0') Fail(reCompUnclosedComment);
        ++parse_;
        return EmitNode(OP_NOOP);
      }
      if (parse_[1] == '?') return ParseInlineModifiers();
      {
        ++parse_;
        int groupFlags;
        int32_t node = ParseReg(true, groupFlags);
        // A group is never single-character, so that flag is dropped.
        flags = groupFlags & (kFlagNonEmpty | kFlagStartsWithRepeat);
        return node;
      }
    case '*':
    case '+':
    case '?':
      Fail(reCompQuantifierFollowsNothing);
    case '\\':
      return ParseEscape(flags);
    default:
      return ParseLiteralRun(flags);
  }
}

// "(?" letters ["-" letters] ")": switches compile modifiers for the rest of the enclosing group.
int32_t TRegexCompiler::ParseInlineModifiers() {
  // E.g. "(?i-s)" sets i and clears s; every letter after "-" clears its bit.
  parse_ += 2;
  bool on = true;
  uint32_t mods = mods_;
  for (;; ++parse_) {
    char c = *parse_;
    if (c == ')') break;
    if (c == '-') {
      on = false;
      continue;
    }
    uint32_t bit = ModifierBit(c);
    // The end of the pattern also reaches this, since ModifierBit('\0') is 0.
    if (bit == 0) Fail(reCompUnrecognizedModifier);  // also at the end of the pattern
    mods = on ? (mods | bit) : (mods & ~bit);
  }
  ++parse_;
  mods_ = mods;
  return EmitNode(OP_NOOP);
}

int32_t TRegexCompiler::ParseEscape(int& flags) {
  ++parse_;
  char c = *parse_;
  if (c == '\0') Fail(reCompTrailingBackSlash);
  flags = kFlagNonEmpty | kFlagSingleChar;
  // The group number is stored as one byte after the header.
  if (c >= '1' && c <= '0' + kMaxBackrefDigit) {
    ++parse_;
    int32_t node = EmitNode((mods_ & kModifierI) ? OP_BACKREF_CI : OP_BACKREF);
    EmitByte(static_cast<uint8_t>(c - '0'));
    return node;
  }
  // Builds the set from the owner's list once per compiler and reuses it for later escapes.
  auto listSet = [](const std::string& list, TRegexCharSet& set, bool& ready) -> const TRegexCharSet& {
    if (!ready) {
      for (char ch : list) set.Add(static_cast<unsigned char>(ch));
      ready = true;
    }
    return set;
  };
  switch (c) {
    case 'A': ++parse_; flags = 0; return EmitNode(OP_INPUT_START);
    case 'Z': ++parse_; flags = 0; return EmitNode(OP_INPUT_END);
    case 'b': ++parse_; flags = 0; return EmitNode(OP_WORD_BOUNDARY);
    case 'B': ++parse_; flags = 0; return EmitNode(OP_NOT_WORD_BOUNDARY);
    case 'd': ++parse_; return EmitNode(OP_DIGIT);
    case 'D': ++parse_; return EmitNode(OP_NON_DIGIT);
    case 's': ++parse_; return EmitClass(listSet(owner_.spaceCharList_, spaceSet_, spaceSetReady_), false);
    case 'S': ++parse_; return EmitClass(listSet(owner_.spaceCharList_, spaceSet_, spaceSetReady_), true);
    case 'w': ++parse_; return EmitClass(listSet(owner_.wordCharList_, wordSet_, wordSetReady_), false);
    case 'W': ++parse_; return EmitClass(listSet(owner_.wordCharList_, wordSet_, wordSetReady_), true);
    default: break;
  }
  unsigned char ch = ParseCharEscape();
  // EmitClass makes this an empty 256-bit set.
  if (ch == '\0') return EmitClass(TRegexCharSet{}, false);  // a NUL never occurs inside the subject
  // A literal is stored as its bytes followed by a NUL terminator.
  int32_t node = EmitNode((mods_ & kModifierI) ? OP_LITERAL_CI : OP_LITERAL);
  EmitByte(ch);
  EmitByte(0);
  return node;
}

// The character of an escape, the cursor at the character after "\" (\n, \t, \xHH, \x{H..}, ...).
unsigned char TRegexCompiler::ParseCharEscape() {
  // Any other character stands for itself, so "\." gives "." and "\$" gives "$".
  char c = *parse_++;
  switch (c) {
    case 'a': return 7;
    case 'e': return 27;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'x': break;
    default: return static_cast<unsigned char>(c);
  }
  if (*parse_ == '\0') Fail(reCompNoHexCodeAfterBSlashX);
  // The check before each shift allows two significant digits: "\x{0041}" gives 0x41, "\x{100}"
  // fails at the third digit because value is 16, and "\x{}" gives 0.
  if (*parse_ == '{') {
    ++parse_;
    int value = 0;
    for (;;) {
      if (*parse_ == '\0') Fail(reCompNoHexCodeAfterBSlashX);
      if (*parse_ == '}') break;
      int digit = HexValue(*parse_);
      if (digit < 0) Fail(reCompBadHexDigit);
      if (value > 15) Fail(reCompHexCodeAfterBSlashXTooBig);
      value = value * 16 + digit;
      ++parse_;
    }
    ++parse_;
    return static_cast<unsigned char>(value);
  }
  // Without braces exactly two hex digits must follow.
  int high = HexValue(*parse_);
  if (high < 0) Fail(reCompBadHexDigit);
  ++parse_;
  if (*parse_ == '\0') Fail(reCompNoHexCodeAfterBSlashX);
  int low = HexValue(*parse_);
  if (low < 0) Fail(reCompBadHexDigit);
  ++parse_;
  return static_cast<unsigned char>(high * 16 + low);
}

// The longest run without metacharacters; a run followed by a quantifier gives up its last
// character so that the quantifier applies to that character alone.
int32_t TRegexCompiler::ParseLiteralRun(int& flags) {
  bool extended = mods_ & kModifierX;
  auto ends = [&](char c) { return c == '\0' || IsMeta(c) || (extended && c == '#'); };
  const char* run = parse_;
  const char* p = run;
  // Reached at "{" only when ParseBraces rejected it, so the "{" becomes the run's first
  // character.
  if (ends(*p)) {
    if (*p != '{') Fail(reCompRarseAtomInternalDisaster);
    ++p;
  }
  while (!ends(*p)) ++p;
  int32_t length = static_cast<int32_t>(p - run);
  // In "abc*" the run emits "ab" and leaves "c" for the next atom, so the star repeats only "c".
  if (length > 1 && IsQuantifier(*p)) --length;

  int32_t node = EmitNode((mods_ & kModifierI) ? OP_LITERAL_CI : OP_LITERAL);
  int32_t emitted = 0;
  for (int32_t i = 0; i < length; ++i) {
    // Under x, blanks inside a run are consumed but not emitted; the count of emitted bytes
    // decides the single-character flag.
    if (extended && IsBlank(run[i])) continue;
    EmitByte(static_cast<uint8_t>(run[i]));
    ++emitted;
  }
  EmitByte(0);
  parse_ = run + length;
  flags = kFlagNonEmpty | (emitted == 1 ? kFlagSingleChar : 0);
  return node;
}

// --- classes ---

void TRegexCompiler::AddClassMember(TRegexCharSet& set, unsigned char c) {
  // Under modifier i the other case is added too, so the class matches both cases.
  set.Add(c);
  if (mods_ & kModifierI) set.Add(Invert(c));
}

void TRegexCompiler::AddClassRange(TRegexCharSet& set, unsigned start, unsigned end, const char* endPos) {
  if (mods_ & kModifierR) {
    // Under r exact endpoints are widened: 0xE0-0xFF gives the small block plus 0xB8, 0xC0-0xDF
    // the capital block plus 0xA8, and the reversed 0xE0-0xDF both blocks.
    bool small = (start == kCyrSmallFirst && (end == kCyrSmallLast || end == kCyrCapitalLast));
    bool capital = (start == kCyrCapitalFirst && end == kCyrCapitalLast) ||
                   (start == kCyrSmallFirst && end == kCyrCapitalLast);
    if (small || capital) {
      if (small) {
        for (unsigned c = kCyrSmallFirst; c <= kCyrSmallLast; ++c) AddClassMember(set, static_cast<unsigned char>(c));
        AddClassMember(set, kCyrSmallYo);
      }
      if (capital) {
        for (unsigned c = kCyrCapitalFirst; c <= kCyrCapitalLast; ++c)
          AddClassMember(set, static_cast<unsigned char>(c));
        AddClassMember(set, kCyrCapitalYo);
      }
      return;
    }
  }
  // The cursor moves to the range end so that the error points there.
  if (end < start) {
    parse_ = endPos;
    Fail(reCompInvalidRange);
  }
  for (unsigned c = start; c <= end; ++c) AddClassMember(set, static_cast<unsigned char>(c));
}

// The cursor is after "[". Reads members up to "]".
int32_t TRegexCompiler::ParseClass() {
  bool negated = false;
  if (*parse_ == '^') {
    negated = true;
    ++parse_;
  }
  TRegexCharSet set;
  bool canRange = false;  // the previous member was a single character
  unsigned char previous = 0;
  auto addSingle = [&](unsigned char c) {
    AddClassMember(set, c);
    previous = c;
    canRange = true;
  };
  auto addList = [&](const std::string& list) {
    for (char ch : list) AddClassMember(set, static_cast<unsigned char>(ch));
    canRange = false;
  };
  // A "]" right after "[" or "[^" is a member, so "[]a]" holds "]" and "a".
  if (*parse_ == ']') {
    addSingle(']');
    ++parse_;
  }
  while (*parse_ != '\0' && *parse_ != ']') {
    // "-" is a range only after a single member and before a real end: "[a-]" holds "a" and "-",
    // and "[\d-z]" holds "-" because canRange is false after a list.
    if (*parse_ == '-' && canRange && parse_[1] != ']' && parse_[1] != '\0') {
      ++parse_;
      const char* endPos = parse_;
      // In "[a-\d]" the "-" becomes a member and "\d" is read on the next turn.
      if (*parse_ == '\\' && parse_[1] != '\0' && std::strchr("dDsSwW", parse_[1])) {
        addSingle('-');  // "a-\d": the "-" is a member and the escape is read next
        canRange = false;
        continue;
      }
      unsigned char end;
      if (*parse_ == '\\') {
        ++parse_;
        end = ParseCharEscape();
      } else {
        end = static_cast<unsigned char>(*parse_++);
      }
      AddClassRange(set, previous, end, endPos);
      canRange = false;
      continue;
    }
    if (*parse_ == '\\') {
      ++parse_;
      switch (*parse_) {
        case '\0': Fail(reCompParseAtomTrailingBackSlash);
        case 'd': ++parse_; addList("0123456789"); continue;
        case 's': ++parse_; addList(owner_.spaceCharList_); continue;
        case 'w': ++parse_; addList(owner_.wordCharList_); continue;
        default: addSingle(ParseCharEscape()); continue;
      }
    }
    addSingle(static_cast<unsigned char>(*parse_++));
  }
  if (*parse_ == '\0') Fail(reCompUnmatchedSqBrackets);
  ++parse_;
  return EmitClass(set, negated);
}

// Up to three members: a three-byte node (members ascending, padded with the highest); more: a
// 256-bit set (complemented when negated). NUL is never a member: the subject ends at its first
// NUL, so such a member could not match anything.
int32_t TRegexCompiler::EmitClass(TRegexCharSet members, bool negated) {
  // Bit 0 is NUL, cleared before counting so it never takes up one of the three slots.
  members.Words[0] &= ~uint64_t{1};
  int count = members.Count();
  // E.g. members "a" and "b" give the bytes a, b, b.
  if (count >= 1 && count <= 3) {
    int32_t node = EmitNode(negated ? OP_NOT_IN_SET3 : OP_IN_SET3);
    unsigned char bytes[3];
    int n = 0;
    for (int c = 1; c < 256; ++c)
      if (members.Has(static_cast<unsigned char>(c))) bytes[n++] = static_cast<unsigned char>(c);
    for (int i = n; i < 3; ++i) bytes[i] = bytes[n - 1];
    for (unsigned char b : bytes) EmitByte(b);
    return node;
  }
  // A large set folds the negation into its bits, so a single opcode serves both cases.
  if (negated) members.Invert();
  int32_t node = EmitNode(OP_IN_SET256);
  // The size pass only counts, so it grows by the set's size without building the bytes.
  if (!code_) {  // the size pass only counts
    Grow(kSet256Size);
    return node;
  }
  // Byte i bit b holds member i*8+b; e.g. "A" (65) is byte 8 bit 1.
  for (int i = 0; i < kSet256Size; ++i) {
    uint8_t byte = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (members.Has(static_cast<unsigned char>(i * 8 + bit))) byte |= static_cast<uint8_t>(1 << bit);
    EmitByte(byte);
  }
  return node;
}

}  // namespace yl
