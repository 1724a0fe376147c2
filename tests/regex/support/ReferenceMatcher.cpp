/*
 * Runs a compiled regex program over a subject by explicit backtracking, reporting group spans in
 * the same 1-based form as TRegex. TReferenceRegex compiles the expression of a TRegex with
 * TRegexCompiler and copies that object's line separators, paired separator and word characters
 * into its TReferenceMatcher. ExecPos calls Attempt at each start position. Attempt resets the
 * groups and calls Run, which walks the program node by node and pushes an undo entry for every
 * choice point and group change. On failure Run pops entries until one offers another way forward.
 * Group spans are kept as 0-based StartP/EndP with -1 meaning unset, and errors are reported
 * through the TRegex object's Fail.
 */
#include "tests/regex/support/ReferenceMatcher.h"

#include <cstring>

#include "regex/Regex.h"
#include "regex/RegexCompiler.h"

namespace yl::reference {

namespace {

constexpr int32_t kFirstNode = 1;  // right after the signature byte
// Used as the maximum for star and plus; RegRepeat clamps it to the bytes left in the subject, so
// the count never gets near it.
constexpr int32_t kUnbounded = 2147483647;

// What a counted-loop entry undoes (TEntry::C of an OP_LOOP / OP_LOOP_LAZY entry).
enum TLoopStep : int32_t {
  kLoopMin,       // a required iteration is running
  kLoopBody,      // greedy: an optional iteration is running; on failure leave the loop instead
  kLoopNext,      // greedy: the rest of the pattern is running after the loop
  kLoopLazyNext,  // lazy: the rest is running; on failure try one more iteration
  kLoopLazyBody,  // lazy: an extra iteration is running
};

// ASCII digits only, so bytes above 0x7F and the NUL after the subject are non-digits.
bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Stores pointers to the program and the subject, which must stay alive and unchanged for every
// Attempt that follows; groups are left as they are.
void TReferenceMatcher::Begin(const TRegexProgramData& program, const char* subject, int32_t length) {
  program_ = &program;
  prog_ = program.Bytes;
  s_ = reinterpret_cast<const unsigned char*>(subject);
  end_ = length;
  loopLevel_ = 0;
}

// Filling every byte with 0xFF makes each slot read as -1, the unset mark that MatchText, MatchPos
// and back-references test with start < 0.
void TReferenceMatcher::ClearGroups() {
  std::memset(StartP, 0xFF, sizeof StartP);
  std::memset(EndP, 0xFF, sizeof EndP);
}

// Clearing the groups and emptying the stack before reporting means a search that raises leaves no
// partial match, so a following ExecNext finds StartP[0] unset.
void TReferenceMatcher::Raise(int32_t number) {
  ClearGroups();
  top_ = 0;
  owner_.Fail(number);
}

// Doubles the stack, clamped to kReferenceBacktrackEntries (e.g. 1000 becomes 2000), copies the
// top_ live entries, and makes stack_ point at the new block; at the cap it raises the
// backtracking limit error instead.
void TReferenceMatcher::Grow() {
  if (capacity_ >= kReferenceBacktrackEntries) Raise(reExecBacktrackLimitExceeded);
  int32_t grown = capacity_ * 2 < kReferenceBacktrackEntries ? capacity_ * 2 : kReferenceBacktrackEntries;
  std::unique_ptr<TEntry[]> bigger(new TEntry[static_cast<size_t>(grown)]);
  std::memcpy(bigger.get(), stack_, sizeof(TEntry) * static_cast<size_t>(top_));
  heap_ = std::move(bigger);
  stack_ = heap_.get();
  capacity_ = grown;
}

// Single-byte test for class nodes, whose operand follows the node header; IN_SET256 is a bitmap
// read at byte c >> 3, bit c & 7, so 'A' (65) reads byte 8, bit 1.
bool TReferenceMatcher::Accepts(const uint8_t* node, unsigned char c) const {
  const uint8_t* operand = node + kNodeHeaderSize;
  switch (node[0]) {
    case OP_DIGIT: return IsDigitByte(c);
    case OP_NON_DIGIT: return !IsDigitByte(c);
    case OP_IN_SET3: return c == operand[0] || c == operand[1] || c == operand[2];
    case OP_NOT_IN_SET3: return c != operand[0] && c != operand[1] && c != operand[2];
    case OP_IN_SET256: return (operand[c >> 3] >> (c & 7)) & 1;
    default: return false;
  }
}

// How many times in a row the single-character node `operand` matches from `from`, at most `max`
// and never past the subject's end. `width` receives the characters one match takes: 1, or the
// group's length for a back-reference (whose count is then in whole copies).
int32_t TReferenceMatcher::RegRepeat(int32_t operand, int32_t from, int32_t max, int32_t& width) {
  width = 1;
  // The count is limited by whichever is smaller, the bytes left or `max`.
  int32_t limit = end_ - from;
  if (max < limit) limit = max;
  const unsigned char* p = s_ + from;
  const uint8_t* node = prog_ + operand;
  int32_t n = 0;
  switch (node[0]) {
    // Any byte matches, so the count is simply the limit.
    case OP_ANY:
      return limit;
    case OP_LITERAL: {
      unsigned char c = node[kNodeHeaderSize];
      while (n < limit && p[n] == c) ++n;
      return n;
    }
    case OP_LITERAL_CI: {
      unsigned char c = node[kNodeHeaderSize];
      // Without an invert table only the exact byte counts.
      unsigned char other = program_->HasInvertTable ? program_->InvertTable[c] : c;
      while (n < limit && (p[n] == c || p[n] == other)) ++n;
      return n;
    }
    case OP_IN_SET256: {
      const uint8_t* bits = node + kNodeHeaderSize;
      while (n < limit && ((bits[p[n] >> 3] >> (p[n] & 7)) & 1)) ++n;
      return n;
    }
    case OP_DIGIT:
    case OP_NON_DIGIT:
    case OP_IN_SET3:
    case OP_NOT_IN_SET3:
      while (n < limit && Accepts(node, p[n])) ++n;
      return n;
    case OP_BACKREF:
    case OP_BACKREF_CI: {
      int group = node[kNodeHeaderSize];
      int32_t start = StartP[group], stop = EndP[group];
      // A reference to an unset group matches zero copies.
      if (start < 0 || stop < start) return 0;
      width = stop - start;
      if (width == 0) return max;  // the caller settles on the minimum: every copy is empty
      bool ci = node[0] == OP_BACKREF_CI && program_->HasInvertTable;
      const unsigned char* text = s_ + start;
      int32_t left = end_ - from;
      // Counts whole copies while a full copy still fits: group "ab" at "ababb" gives two copies,
      // then one byte is left, which is less than the width of 2.
      while (n < max && left >= width) {
        const unsigned char* q = s_ + from + static_cast<int64_t>(n) * width;
        int32_t k = 0;
        if (ci) {
          while (k < width && (q[k] == text[k] || q[k] == program_->InvertTable[text[k]])) ++k;
        } else {
          while (k < width && q[k] == text[k]) ++k;
        }
        if (k < width) break;
        ++n;
        left -= width;
      }
      return n;
    }
    default:
      Raise(reExecRegRepeatCalledInappropriately);
  }
}

// Starts each attempt from unset groups, level 0 and an empty stack; on success group 0 spans from
// `start` to where Run stopped, both 0-based.
bool TReferenceMatcher::Attempt(int32_t start) {
  ClearGroups();
  pos_ = start;
  top_ = 0;
  loopLevel_ = 0;
  if (!Run()) return false;
  StartP[0] = start;
  EndP[0] = pos_;
  return true;
}

// Stack entries hold Node and three numbers: for ALT, A is the position; for repeats, A is the
// start position, B the chosen count and C the most copies found; for LOOP_ENTRY, A is the outer
// level, B the position and C the saved counter; for LOOP, A is the level, B the position and C a
// TLoopStep; for groups, A is the previous bound.
bool TReferenceMatcher::Run() {
  const uint8_t* prog = prog_;
  const unsigned char* s = s_;
  // With no table, case-insensitive comparisons accept only the exact byte.
  const unsigned char* invert = program_->HasInvertTable ? program_->InvertTable : nullptr;
  int32_t node = kFirstNode;

  // The next candidate count of a repetition from `i` towards `bound` (greedy: downwards, lazy:
  // upwards) whose position lets the look-ahead literal start; false when none is left.
  auto nextCandidate = [&](int32_t save, int32_t width, int32_t i, int32_t bound, int la,
                           bool greedy, int32_t& found) {
    // With no look-ahead literal, the first count still in range is taken as it is.
    if (la < 0) {
      if (greedy ? i < bound : i > bound) return false;
      found = i;
      return true;
    }
    // For one-byte copies a byte search finds the count: greedy takes the largest count at or
    // below i after which the byte is `la`, lazy the smallest at or above i. For "a*b" on "aab",
    // n=2, and memrchr over offsets 0..2 finds 'b' at 2, so i=2.
    if (width == 1) {
      if (greedy) {
        if (i < bound) return false;
        const void* hit = memrchr(s + save + bound, la, static_cast<size_t>(i - bound + 1));
        if (!hit) return false;
        found = static_cast<int32_t>(static_cast<const unsigned char*>(hit) - (s + save));
      } else {
        if (i > bound) return false;
        const void* hit = std::memchr(s + save + i, la, static_cast<size_t>(bound - i + 1));
        if (!hit) return false;
        found = static_cast<int32_t>(static_cast<const unsigned char*>(hit) - (s + save));
      }
      return true;
    }
    // Copies wider than one byte (back-references) are checked one count at a time at save +
    // i*width.
    for (; greedy ? i >= bound : i <= bound; i += greedy ? -1 : 1) {
      if (s[save + static_cast<int64_t>(i) * width] == la) {
        found = i;
        return true;
      }
    }
    return false;
  };
  // Only a following literal node supplies a look-ahead byte, its first one; otherwise -1 disables
  // the filter.
  auto lookAhead = [&](int32_t next) { return (next != -1 && prog[next] == OP_LITERAL) ? prog[next + kNodeHeaderSize] : -1; };
  // Braces keep their minimum as the first int32 operand; star has 0 and plus has 1.
  auto repeatMin = [&](int32_t repNode) {
    uint8_t op = prog[repNode];
    if (op == OP_PLUS || op == OP_PLUS_LAZY) return 1;
    if (op == OP_BRACES || op == OP_BRACES_LAZY) return ReadInt32(prog + repNode + kNodeHeaderSize);
    return 0;
  };
  // The width is not kept in the entry; on backtracking it is recomputed from the referenced
  // group's current span.
  auto repeatWidth = [&](int32_t repNode) {
    const uint8_t* operand = prog + RepeatOperand(prog, repNode);
    if (operand[0] != OP_BACKREF && operand[0] != OP_BACKREF_CI) return 1;
    int group = operand[kNodeHeaderSize];
    return EndP[group] - StartP[group];
  };

  for (;;) {
    // A positive StepLimit caps the nodes visited and throws TReferenceGaveUp rather than
    // reporting through the TRegex object; zero or less means no cap.
    if (StepLimit > 0 && ++steps_ > StepLimit) throw TReferenceGaveUp();
    uint8_t op = prog[node];
    const uint8_t* operand = prog + node + kNodeHeaderSize;
    switch (op) {
      case OP_END:
        return true;
      case OP_INPUT_START:
        if (pos_ != 0) goto fail;
        break;
      case OP_INPUT_END:
        if (pos_ != end_) goto fail;
        break;
      case OP_ANY:
        if (pos_ >= end_) goto fail;
        ++pos_;
        break;
      case OP_ANY_NOT_SEPARATOR: {
        if (pos_ >= end_) goto fail;
        unsigned char c = s[pos_];
        // The head of a paired separator is refused only when its tail follows; s[pos_ + 1] is at
        // most the string's terminating NUL.
        if (PairedAssigned && c == PairedHead && s[pos_ + 1] == PairedTail) goto fail;
        if (SeparatorSet.Has(c)) goto fail;
        ++pos_;
        break;
      }
      case OP_LITERAL: {
        // Literal bytes are never NUL, so the comparison stops at the subject's end by itself.
        const unsigned char* p = s + pos_;
        int32_t i = 0;
        for (; operand[i]; ++i)
          if (p[i] != operand[i]) goto fail;
        pos_ += i;
        break;
      }
      case OP_LITERAL_CI: {
        const unsigned char* p = s + pos_;
        int32_t i = 0;
        for (; operand[i]; ++i) {
          unsigned char c = p[i];
          // The explicit NUL test stops at the subject's end whatever the invert table maps the
          // operand to.
          if (c == 0 || (c != operand[i] && (!invert || c != invert[operand[i]]))) goto fail;
        }
        pos_ += i;
        break;
      }
      case OP_DIGIT:
        // No end test is needed: at end_ the byte is the terminating NUL, which is not a digit.
        if (!IsDigitByte(s[pos_])) goto fail;
        ++pos_;
        break;
      case OP_NON_DIGIT:
      case OP_IN_SET3:
      case OP_NOT_IN_SET3:
      case OP_IN_SET256:
        if (pos_ >= end_ || !Accepts(prog + node, s[pos_])) goto fail;
        ++pos_;
        break;
      case OP_BACKREF:
      case OP_BACKREF_CI: {
        int group = operand[0];
        int32_t start = StartP[group], stop = EndP[group];
        // A reference to a group that is unset or has no valid span fails, so "\1a" never matches.
        if (start < 0 || stop < start) goto fail;
        int32_t length = stop - start;
        if (end_ - pos_ < length) goto fail;
        const unsigned char* p = s + pos_;
        const unsigned char* text = s + start;
        for (int32_t k = 0; k < length; ++k)
          if (p[k] != text[k] && !(op == OP_BACKREF_CI && invert && p[k] == invert[text[k]])) goto fail;
        pos_ += length;
        break;
      }
      case OP_BACK:
      case OP_EMPTY:
      case OP_NOOP:
        break;
      case OP_ALT: {
        int32_t next = NodeNext(prog, node);
        // A choice point is pushed only when another alternative follows; a single branch needs
        // none. Control then enters the first branch.
        if (next != -1 && prog[next] == OP_ALT) Push(node, pos_, 0, 0);
        node = NodeOperand(node);
        continue;
      }
      case OP_WORD_BOUNDARY:
      case OP_NOT_WORD_BOUNDARY: {
        // Positions outside the subject count as non-word: in "afoo foo" position 1 has 'a' before
        // and 'f' after, both word bytes, so it is no boundary.
        bool before = pos_ > 0 && WordSet.Has(s[pos_ - 1]);
        bool after = pos_ < end_ && WordSet.Has(s[pos_]);
        if ((before != after) != (op == OP_WORD_BOUNDARY)) goto fail;
        break;
      }
      case OP_LINE_START: {
        // A line starts at 0, after the tail of a paired separator, or after any separator byte
        // except between head and tail; with CR LF paired, "a\r\nb" fails at 2 and succeeds at 3.
        if (pos_ == 0) break;
        unsigned char prev = s[pos_ - 1];
        if (PairedAssigned && prev == PairedTail && pos_ >= 2 && s[pos_ - 2] == PairedHead) break;
        if (SeparatorSet.Has(prev) && !(PairedAssigned && prev == PairedHead && s[pos_] == PairedTail)) break;
        goto fail;
      }
      case OP_LINE_END: {
        // Mirrors LINE_START: a line ends at end_, before a paired head followed by its tail, or
        // before any separator byte except a tail that follows its head. In "a\r\nb\nc" the
        // 0-based ends are therefore 1 and 4, not 2.
        if (pos_ == end_) break;
        unsigned char c = s[pos_];
        if (PairedAssigned && c == PairedHead && s[pos_ + 1] == PairedTail) break;
        if (SeparatorSet.Has(c) && !(PairedAssigned && c == PairedTail && pos_ > 0 && s[pos_ - 1] == PairedHead))
          break;
        goto fail;
      }
      case OP_STAR:
      case OP_PLUS:
      case OP_BRACES:
      case OP_STAR_LAZY:
      case OP_PLUS_LAZY:
      case OP_BRACES_LAZY: {
        // RegRepeat finds the most copies n; greedy tries counts from n down to min, lazy from min
        // up to n. The entry keeps save, the chosen count and n so that backtracking can continue
        // from there.
        bool braces = op == OP_BRACES || op == OP_BRACES_LAZY;
        int32_t min = repeatMin(node);
        int32_t max = braces ? ReadInt32(operand + 4) : kUnbounded;
        int32_t next = NodeNext(prog, node);
        int la = lookAhead(next);
        int32_t save = pos_;
        int32_t width;
        int32_t n = RegRepeat(RepeatOperand(prog, node), save, max, width);
        // With zero-width copies every count ends at the same place, so the minimum is taken and
        // backtracking offers no other count.
        if (width == 0) n = min;
        bool greedy = op == OP_STAR || op == OP_PLUS || op == OP_BRACES;
        int32_t i;
        // Fails when no count is left, which includes n < min: "(ab){2}"-style braces with min 2
        // on "aaa" give n=2, i=2, and the position moves on by 2.
        if (!nextCandidate(save, width, greedy ? n : min, greedy ? min : n, la, greedy, i)) goto fail;
        if (next == -1) Raise(reExecMatchPrimCorruptedPointers);
        Push(node, save, i, n);
        pos_ = save + static_cast<int32_t>(static_cast<int64_t>(i) * width);
        node = next;
        continue;
      }
      case OP_LOOP_ENTRY: {
        // At most kLoopStackSize nested levels; ten nested "{1,2}" loops run, eleven raise. The
        // entry saves the new level's old counter, so a loop entered again from an outer iteration
        // gets its count back when backtracked.
        if (loopLevel_ + 1 > kLoopStackSize) Raise(reExecLoopStackExceeded);
        ++loopLevel_;
        Push(node, loopLevel_ - 1, pos_, loopCounter_[loopLevel_]);
        loopCounter_[loopLevel_] = 0;
        break;
      }
      case OP_LOOP:
      case OP_LOOP_LAZY: {
        if (loopLevel_ <= 0) Raise(reExecLoopWithoutEntry);
        int32_t level = loopLevel_;
        // The operands are min, max and the body offset from this node. With "(ab){2,3}" on
        // "abababab", counts 0 and 1 run as required iterations, 2 runs as an optional one, and 3
        // leaves the loop.
        int32_t min = ReadInt32(operand);
        int32_t max = ReadInt32(operand + 4);
        int32_t body = node + ReadInt32(operand + 8);
        int32_t count = loopCounter_[level];
        if (count < min) {
          ++loopCounter_[level];
          Push(node, level, pos_, kLoopMin);
          node = body;
          continue;
        }
        if (op == OP_LOOP && count < max) {
          ++loopCounter_[level];
          Push(node, level, pos_, kLoopBody);
          node = body;
          continue;
        }
        // Leaving the loop (greedy at its maximum, lazy always first): the enclosing loop's level.
        loopLevel_ = level - 1;
        Push(node, level, pos_, op == OP_LOOP ? kLoopNext : kLoopLazyNext);
        break;
      }
      default:
        // Saving the previous bound lets backtracking restore a group's span, e.g. "(a|b)*c" keeps
        // group 1 from the last iteration that stayed.
        if (IsOpen(op)) {
          int group = op - OP_OPEN;
          Push(node, StartP[group], 0, 0);
          StartP[group] = pos_;
          break;
        }
        if (IsClose(op)) {
          int group = op - OP_CLOSE;
          Push(node, EndP[group], 0, 0);
          EndP[group] = pos_;
          break;
        }
        Raise(reExecMatchPrimMemoryCorruption);
    }
    node = NextOf(node);
    continue;

  fail:
    // Undo entries until one offers another way forward.
    for (;;) {
      // An empty stack means no choice is left at this start position.
      if (top_ == 0) return false;
      TEntry& e = stack_[top_ - 1];
      uint8_t eop = prog[e.Node];
      switch (eop) {
        case OP_ALT: {
          pos_ = e.A;
          // Restores the position and enters the next alternative; the entry either moves on to it
          // or is popped when it is the last one.
          int32_t alt = NodeNext(prog, e.Node);
          int32_t after = alt == -1 ? -1 : NodeNext(prog, alt);
          if (alt == -1 || prog[alt] != OP_ALT) {
            --top_;
            continue;
          }
          // The last alternative needs no entry of its own.
          if (after == -1 || prog[after] != OP_ALT)
            --top_;
          else
            e.Node = alt;
          node = NodeOperand(alt);
          goto resume;
        }
        case OP_STAR:
        case OP_PLUS:
        case OP_BRACES:
        case OP_STAR_LAZY:
        case OP_PLUS_LAZY:
        case OP_BRACES_LAZY: {
          bool greedy = eop == OP_STAR || eop == OP_PLUS || eop == OP_BRACES;
          // Greedy retries count B-1 down to the minimum, lazy B+1 up to C; on success the count
          // is updated and matching resumes after the repetition.
          int32_t width = repeatWidth(e.Node);
          int32_t next = NodeNext(prog, e.Node);
          int la = lookAhead(next);
          int32_t i;
          bool more = width != 0 && (greedy ? nextCandidate(e.A, width, e.B - 1, repeatMin(e.Node), la, true, i)
                                            : nextCandidate(e.A, width, e.B + 1, e.C, la, false, i));
          if (!more) {
            --top_;
            continue;
          }
          e.B = i;
          pos_ = e.A + static_cast<int32_t>(static_cast<int64_t>(i) * width);
          node = next;
          goto resume;
        }
        case OP_LOOP_ENTRY:
          // Undoes an entry into a loop: it restores the entered level's counter, the level and
          // the position, then keeps unwinding.
          loopCounter_[e.A + 1] = e.C;
          loopLevel_ = e.A;
          pos_ = e.B;
          --top_;
          continue;
        case OP_LOOP:
        case OP_LOOP_LAZY: {
          int32_t level = e.A;
          pos_ = e.B;
          // kLoopMin and kLoopLazyBody undo an iteration's count and keep unwinding. kLoopBody
          // turns a failed optional iteration into leaving the loop. kLoopNext restores the level
          // so entries inside the body see their own count. kLoopLazyNext tries one more iteration
          // while the count is below max.
          switch (e.C) {
            case kLoopMin:
              loopLevel_ = level;
              --loopCounter_[level];
              --top_;
              continue;
            case kLoopBody:
              --loopCounter_[level];
              loopLevel_ = level - 1;
              e.C = kLoopNext;
              node = NextOf(e.Node);
              goto resume;
            case kLoopNext:
              loopLevel_ = level;
              --top_;
              continue;
            case kLoopLazyNext: {
              loopLevel_ = level;
              int32_t max = ReadInt32(prog + e.Node + kNodeHeaderSize + 4);
              if (loopCounter_[level] < max) {
                ++loopCounter_[level];
                e.C = kLoopLazyBody;
                node = e.Node + ReadInt32(prog + e.Node + kNodeHeaderSize + 8);
                goto resume;
              }
              --top_;
              continue;
            }
            default:  // kLoopLazyBody
              --loopCounter_[level];
              loopLevel_ = level;
              --top_;
              continue;
          }
        }
        default:
          // Group entries put back the bound saved when the group was opened or closed.
          if (IsOpen(eop))
            StartP[eop - OP_OPEN] = e.A;
          else
            EndP[eop - OP_CLOSE] = e.A;
          --top_;
          continue;
      }
    }
  // Backtracking jumps here to continue the main loop at `node`.
  resume:;
  }
}


// --- the search ---

TReferenceRegex::TReferenceRegex(TRegex& settings) : settings_(settings), matcher_(settings) {
  // Compiles the current expression and modifiers, so later changes to the TRegex settings need a
  // new object.
  TRegexCompiler compiler(settings);
  int topFlags = 0;
  std::string pattern = settings.Expression();
  compiler.Compile(pattern.c_str(), settings.Modifiers(), program_, topFlags);
  for (char c : settings.LineSeparatorList()) matcher_.SeparatorSet.Add(static_cast<unsigned char>(c));
  for (char c : settings.WordCharList()) matcher_.WordSet.Add(static_cast<unsigned char>(c));
  // The first two characters of the paired separator become head and tail.
  std::string paired = settings.LinePairedSeparator();
  matcher_.PairedAssigned = !paired.empty();
  if (!paired.empty()) {
    matcher_.PairedHead = static_cast<unsigned char>(paired[0]);
    matcher_.PairedTail = static_cast<unsigned char>(paired[1]);
  }
  // Anchored means the top node's single branch starts with INPUT_START and END follows it; only
  // then is the start at the subject's end tried, which lets "^$" match an empty subject.
  int32_t first = NodeOperand(1);
  int32_t next = NodeNext(program_.Bytes, 1);
  anchored_ = next != -1 && program_.Bytes[next] == OP_END && program_.Bytes[first] == OP_INPUT_START;
  matcher_.ClearGroups();
}

bool TReferenceRegex::Exec(std::string_view subject) {
  // The subject ends at its first NUL, and the previous match is dropped before searching.
  size_t nul = subject.find('\0');
  subject_.assign(nul == std::string_view::npos ? subject : subject.substr(0, nul));
  matcher_.ClearGroups();
  return ExecPos(1);
}

bool TReferenceRegex::ExecNext() {
  // End is the 0-based end, so end + 1 is the 1-based next position; an empty match steps one
  // further. "x*" on "ab" first matches empty at 0, so the next search starts at 2.
  int32_t start = matcher_.StartP[0], end = matcher_.EndP[0];
  if (start < 0 || end < 0) settings_.Fail(reExecNextWithoutExec);
  return ExecPos(end + 1 + (end == start ? 1 : 0));
}

bool TReferenceRegex::ExecPos(int32_t offset) {
  const int32_t len = static_cast<int32_t>(subject_.size());
  // Offsets are 1-based: below 1 raises; past len + 1 returns false without touching the groups.
  if (offset < 1) settings_.Fail(reExecOffsetMustBeGreaterThan0);
  if (offset > len + 1) return false;
  matcher_.Begin(program_, subject_.c_str(), len);
  const int32_t from = offset - 1;
  // Every start position in turn; the subject's end only for a pattern anchored at the start.
  for (int32_t p = from; p < len || (anchored_ && p == from); ++p)
    if (matcher_.Attempt(p)) return true;
  return false;
}

std::string TReferenceRegex::MatchText(int n) const {
  // An out-of-range slot or an unset group gives an empty string.
  if (n < 0 || n >= kRegexGroupSlots) return std::string();
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  if (start < 0 || end < start) return std::string();
  return subject_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int32_t TReferenceRegex::MatchPos(int n) const {
  if (n < 0 || n >= kRegexGroupSlots) return -1;
  int32_t start = matcher_.StartP[n], end = matcher_.EndP[n];
  // The 0-based start becomes 1-based; -1 means no span.
  return (start < 0 || end < start) ? -1 : start + 1;
}

}  // namespace yl::reference
