#include "regex/RegexMatcher.h"

#include <cstring>

#include "regex/Regex.h"

namespace yl {

namespace {

constexpr int32_t kFirstNode = 1;  // right after the signature byte
constexpr int32_t kUnbounded = 2147483647;
constexpr int32_t kMemoMarker = -1;  // TEntry::Node of a recorded state on the path

// Steps a walk may take before it starts recording states: enough for any ordinary search, so
// only a search that is going to be slow pays for the table.
constexpr int64_t kStepsBeforeMemoPerByte = 8;
constexpr int64_t kStepsBeforeMemo = 4096;
constexpr int64_t kDenseMemoKeys = int64_t{1} << 26;
// With back-references a state may recur on one path while the group bounds settle (each bound
// can change at most once on an empty cycle); past this many times it recurs for ever.
constexpr uint8_t kMaxStateRecurrences = 2 * 15 + 2;

// What a counted-loop entry undoes (TEntry::C of an OP_LOOP / OP_LOOP_LAZY entry).
enum TLoopStep : int32_t {
  kLoopMin,       // a required iteration is running
  kLoopBody,      // greedy: an optional iteration is running; on failure leave the loop instead
  kLoopNext,      // greedy: the rest of the pattern is running after the loop
  kLoopLazyNext,  // lazy: the rest is running; on failure try one more iteration
  kLoopLazyBody,  // lazy: an extra iteration is running
};

bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TRegexMatcher::ForgetProgram() {
  planProgram_ = nullptr;
  ForgetWalk();
}

void TRegexMatcher::ForgetWalk() {
  walkValid_ = false;
  memo_.Release();
  memoActive_ = false;
}

void TRegexMatcher::Begin(const TRegexProgramData& program, const char* subject, int32_t length) {
  const auto* s = reinterpret_cast<const unsigned char*>(subject);
  if (walkValid_ && s == s_ && length == end_ && &program == program_ && planProgram_ == program.Bytes) {
    loopLevel_ = 0;  // the next search of the same walk
    return;
  }
  if (planProgram_ != program.Bytes) {
    plan_ = TRegexMemoPlan::For(program.Bytes, program.Size);
    planProgram_ = program.Bytes;
    walkValid_ = false;
  }
  if (!walkValid_ || s != s_ || length != end_ || &program != program_) {
    memo_.Release();
    memoActive_ = false;
    steps_ = 0;
    stepBudget_ = eagerMemo_ ? 0 : kStepsBeforeMemoPerByte * (int64_t{length} + 1) + kStepsBeforeMemo;
    if (plan_->RepCount <= kInlineReps) {
      for (TRepMemo& r : repsInline_) r = TRepMemo{};
      reps_ = repsInline_;
    } else {
      repsHeap_.assign(static_cast<size_t>(plan_->RepCount), TRepMemo{});
      reps_ = repsHeap_.data();
    }
    if (!otherIntervals_.empty()) otherIntervals_.clear();
    int64_t limit = kBacktrackEntriesPerByte * (int64_t{length} + 1);
    if (limit > kMaxBacktrackEntriesCap) limit = kMaxBacktrackEntriesCap;
    stackLimit_ = limit > kMaxBacktrackEntries ? limit : kMaxBacktrackEntries;
    walkValid_ = true;
  }
  program_ = &program;
  prog_ = program.Bytes;
  s_ = s;
  end_ = length;
  loopLevel_ = 0;
}

void TRegexMatcher::ActivateMemo() {
  stepBudget_ = INT64_MAX;
  if (plan_->StateCount == 0 || plan_->StateCount > INT64_MAX / 4 / (int64_t{end_} + 1)) return;
  int64_t keys = plan_->StateCount * (int64_t{end_} + 1);
  // Two bits per key: at most a quarter of the subject's size, or 16 MB.
  int64_t denseLimit = int64_t{end_} + 1;
  if (denseLimit < kDenseMemoKeys) denseLimit = kDenseMemoKeys;
  memo_.Reset(keys, plan_->HasBackrefs, denseLimit);
  memoActive_ = true;
}

// The states on the successful path were never failures: take them off the path.
void TRegexMatcher::EndPathMarks() {
  if (!memoActive_) return;
  for (int64_t i = 0; i < top_; ++i) {
    const TEntry& e = stack_[i];
    if (e.Node != kMemoMarker) continue;
    int64_t key = static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(e.A)) |
                                       static_cast<uint64_t>(static_cast<uint32_t>(e.B)) << 32);
    memo_.Set(key, static_cast<uint8_t>(memo_.Get(key) - 1));
  }
}

void TRegexMatcher::ClearGroups() {
  std::memset(StartP, 0xFF, sizeof StartP);
  std::memset(EndP, 0xFF, sizeof EndP);
}

void TRegexMatcher::Raise(int32_t number) {
  ClearGroups();
  top_ = 0;
  ForgetWalk();  // states marked "on the path" were left half-way
  owner_.Fail(number);
}

void TRegexMatcher::Grow() {
  if (capacity_ >= stackLimit_) Raise(reExecBacktrackLimitExceeded);
  int64_t grown = capacity_ * 2 < stackLimit_ ? capacity_ * 2 : stackLimit_;
  std::unique_ptr<TEntry[]> bigger(new TEntry[static_cast<size_t>(grown)]);
  std::memcpy(bigger.get(), stack_, sizeof(TEntry) * static_cast<size_t>(top_));
  heap_ = std::move(bigger);
  stack_ = heap_.get();
  capacity_ = grown;
}

bool TRegexMatcher::Accepts(const uint8_t* node, unsigned char c) const {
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
int32_t TRegexMatcher::RegRepeat(int32_t operand, int32_t from, int32_t max, int32_t& width) {
  width = 1;
  int32_t limit = end_ - from;
  if (max < limit) limit = max;
  const unsigned char* p = s_ + from;
  const uint8_t* node = prog_ + operand;
  int32_t n = 0;
  switch (node[0]) {
    case OP_ANY:
      return limit;
    case OP_LITERAL: {
      unsigned char c = node[kNodeHeaderSize];
      while (n < limit && p[n] == c) ++n;
      return n;
    }
    case OP_LITERAL_CI: {
      unsigned char c = node[kNodeHeaderSize];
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
      if (start < 0 || stop < start) return 0;
      width = stop - start;
      if (width == 0) return max;  // the caller settles on the minimum: every copy is empty
      bool ci = node[0] == OP_BACKREF_CI && program_->HasInvertTable;
      const unsigned char* text = s_ + start;
      int32_t left = end_ - from;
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

bool TRegexMatcher::Attempt(int32_t start) {
  ClearGroups();
  pos_ = start;
  top_ = 0;
  loopLevel_ = 0;
  if (!Run()) return false;
  if (memoActive_) EndPathMarks();
  top_ = 0;
  StartP[0] = start;
  EndP[0] = pos_;
  return true;
}

bool TRegexMatcher::Run() {
  const TRegexMemoPlan& plan = *plan_;
  const uint8_t* prog = prog_;
  const unsigned char* s = s_;
  const unsigned char* invert = program_->HasInvertTable ? program_->InvertTable : nullptr;
  int32_t node = kFirstNode;
  // The step count lives in a register while the attempt runs.
  struct TStepsBack {
    int64_t& Member;
    int64_t Local;
    ~TStepsBack() { Member = Local; }
  } stepsBack{steps_, steps_};
  int64_t& steps = stepsBack.Local;

  // The next candidate count of a repetition from `i` towards `bound` (greedy: downwards, lazy:
  // upwards) whose position lets the look-ahead literal start; false when none is left.
  auto nextCandidate = [&](int32_t save, int32_t width, int32_t i, int32_t bound, int la,
                           bool greedy, int32_t& found) {
    if (la < 0) {
      if (greedy ? i < bound : i > bound) return false;
      found = i;
      return true;
    }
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
    for (; greedy ? i >= bound : i <= bound; i += greedy ? -1 : 1) {
      if (s[save + static_cast<int64_t>(i) * width] == la) {
        found = i;
        return true;
      }
    }
    return false;
  };
  // Per-walk memory of a repetition node (RegexMemo.h); nullptr where it does not apply.
  auto repMemo = [&](int32_t repNode) -> TRepMemo* {
    if (plan.HasBackrefs) return nullptr;
    const TRegexNodeMemo& nm = plan.Nodes[static_cast<size_t>(repNode)];
    if (nm.Rep < 0) return nullptr;
    return &reps_[static_cast<size_t>(nm.Rep)];
  };
  // The repetition's interval for the current loop state; nullptr when it cannot be used.
  auto intervalOf = [&](int32_t repNode, TRepMemo* rm) -> TFailInterval* {
    if (!rm) return nullptr;
    const TRegexNodeMemo& nm = plan.Nodes[static_cast<size_t>(repNode)];
    int64_t state = plan.Slots[static_cast<size_t>(nm.Slot)].Depth == 0 ? (loopLevel_ == 0 ? 0 : -1)
                                                                         : plan.StateOf(nm.Slot, loopLevel_, loopCounter_);
    if (state < 0) return nullptr;
    if (rm->State == -1) rm->State = state;
    if (state == rm->State) return &rm->Interval;
    return &otherIntervals_[static_cast<int64_t>(rm - reps_) << 21 | state];
  };
  // Records that the node after the repetition fails at every position in [from, to].
  auto markFailed = [&](TFailInterval* f, int64_t from, int64_t to) {
    if (from > to) return;
    if (f->Lo <= f->Hi && from <= int64_t{f->Hi} + 1 && to >= int64_t{f->Lo} - 1) {
      if (from < f->Lo) f->Lo = static_cast<int32_t>(from);
      if (to > f->Hi) f->Hi = static_cast<int32_t>(to);
    } else {
      f->Lo = static_cast<int32_t>(from);
      f->Hi = static_cast<int32_t>(to);
    }
  };
  // nextCandidate that also steps over the positions known to fail.
  auto candidate = [&](TFailInterval* f, int32_t save, int32_t width, int32_t i, int32_t bound, int la, bool greedy,
                       int32_t& found) {
    for (;;) {
      if (f && f->Lo <= f->Hi) {
        int64_t p = int64_t{save} + i;
        if (p >= f->Lo && p <= f->Hi)
          i = greedy ? static_cast<int32_t>(int64_t{f->Lo} - 1 - save) : static_cast<int32_t>(int64_t{f->Hi} + 1 - save);
      }
      if (!nextCandidate(save, width, i, bound, la, greedy, found)) return false;
      if (!f || found == i) return true;
      int64_t p = int64_t{save} + found;
      if (p < f->Lo || p > f->Hi) return true;
      i = found;
    }
  };
  auto lookAhead = [&](int32_t next) { return (next != -1 && prog[next] == OP_LITERAL) ? prog[next + kNodeHeaderSize] : -1; };
  auto repeatMin = [&](int32_t repNode) {
    uint8_t op = prog[repNode];
    if (op == OP_PLUS || op == OP_PLUS_LAZY) return 1;
    if (op == OP_BRACES || op == OP_BRACES_LAZY) return ReadInt32(prog + repNode + kNodeHeaderSize);
    return 0;
  };
  auto repeatWidth = [&](int32_t repNode) {
    const uint8_t* operand = prog + RepeatOperand(prog, repNode);
    if (operand[0] != OP_BACKREF && operand[0] != OP_BACKREF_CI) return 1;
    int group = operand[kNodeHeaderSize];
    return EndP[group] - StartP[group];
  };

  for (;;) {
    uint8_t op = prog[node];
    const uint8_t* operand = prog + node + kNodeHeaderSize;
    if (++steps > stepBudget_) ActivateMemo();
    if (memoActive_) {
      const TRegexNodeMemo& nm = plan.Nodes[static_cast<size_t>(node)];
      if (nm.Record) {
        int64_t state = plan.StateOf(nm.Slot, loopLevel_, loopCounter_);
        if (state >= 0) {
          int64_t key = (plan.Slots[static_cast<size_t>(nm.Slot)].Base + state) * (int64_t{end_} + 1) + pos_;
          uint8_t seen = memo_.Get(key);
          if (seen & TRegexMemoTable::kFailed) goto fail;
          // Entering a state that is already on the path: without back-references the path would
          // come back to it for ever (an iteration that matched nothing).
          if (seen >= (plan.HasBackrefs ? kMaxStateRecurrences : 1)) Raise(reExecEmptyLoopIteration);
          memo_.Set(key, static_cast<uint8_t>(seen + 1));
          Push(kMemoMarker, static_cast<int32_t>(static_cast<uint32_t>(key)),
               static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key) >> 32)), 0);
        }
      }
    }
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
          if (c == 0 || (c != operand[i] && (!invert || c != invert[operand[i]]))) goto fail;
        }
        pos_ += i;
        break;
      }
      case OP_DIGIT:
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
        // An alternative that starts with a literal whose first byte is not here fails at once:
        // it is passed over without a choice point (the last one is simply run).
        int32_t next = NodeNext(prog, node);
        while (next != -1 && prog[next] == OP_ALT && prog[NodeOperand(node)] == OP_LITERAL &&
               prog[NodeOperand(node) + kNodeHeaderSize] != s[pos_]) {
          node = next;
          next = NodeNext(prog, node);
        }
        if (next != -1 && prog[next] == OP_ALT) Push(node, pos_, 0, 0);
        node = NodeOperand(node);
        continue;
      }
      case OP_WORD_BOUNDARY:
      case OP_NOT_WORD_BOUNDARY: {
        bool before = pos_ > 0 && WordSet.Has(s[pos_ - 1]);
        bool after = pos_ < end_ && WordSet.Has(s[pos_]);
        if ((before != after) != (op == OP_WORD_BOUNDARY)) goto fail;
        break;
      }
      case OP_LINE_START: {
        if (pos_ == 0) break;
        unsigned char prev = s[pos_ - 1];
        if (PairedAssigned && prev == PairedTail && pos_ >= 2 && s[pos_ - 2] == PairedHead) break;
        if (SeparatorSet.Has(prev) && !(PairedAssigned && prev == PairedHead && s[pos_] == PairedTail)) break;
        goto fail;
      }
      case OP_LINE_END: {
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
        bool braces = op == OP_BRACES || op == OP_BRACES_LAZY;
        int32_t min = repeatMin(node);
        int32_t max = braces ? ReadInt32(operand + 4) : kUnbounded;
        int32_t next = NodeNext(prog, node);
        int la = lookAhead(next);
        int32_t save = pos_;
        int32_t width = 1;
        int32_t n;
        TRepMemo* rm = repMemo(node);
        if (rm && rm->RunFrom <= save && save <= rm->RunEnd) {
          n = rm->RunEnd - save < max ? rm->RunEnd - save : max;
        } else {
          n = RegRepeat(RepeatOperand(prog, node), save, max, width);
          if (rm && n < max) {
            rm->RunFrom = save;
            rm->RunEnd = save + n;
          }
        }
        if (width == 0) n = min;
        bool greedy = op == OP_STAR || op == OP_PLUS || op == OP_BRACES;
        TFailInterval* interval = intervalOf(node, rm);
        int32_t i;
        if (!candidate(interval, save, width, greedy ? n : min, greedy ? min : n, la, greedy, i)) {
          if (interval) markFailed(interval, int64_t{save} + min, int64_t{save} + n);
          goto fail;
        }
        if (next == -1) Raise(reExecMatchPrimCorruptedPointers);
        Push(node, save, i, n);
        pos_ = save + static_cast<int32_t>(static_cast<int64_t>(i) * width);
        node = next;
        continue;
      }
      case OP_LOOP_ENTRY: {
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
      if (top_ == 0) return false;
      TEntry& e = stack_[top_ - 1];
      if (e.Node == kMemoMarker) {
        int64_t key = static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(e.A)) |
                                           static_cast<uint64_t>(static_cast<uint32_t>(e.B)) << 32);
        // Every way on from this state failed. With back-references another path may arrive with
        // other group bounds, so only the path mark is taken back.
        memo_.Set(key, plan.HasBackrefs ? static_cast<uint8_t>(memo_.Get(key) - 1) : TRegexMemoTable::kFailed);
        --top_;
        continue;
      }
      uint8_t eop = prog[e.Node];
      switch (eop) {
        case OP_ALT: {
          pos_ = e.A;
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
          int32_t width = repeatWidth(e.Node);
          int32_t next = NodeNext(prog, e.Node);
          int la = lookAhead(next);
          int32_t min = repeatMin(e.Node);
          TFailInterval* interval = intervalOf(e.Node, repMemo(e.Node));
          // Every count tried so far, and every count skipped on the way, failed.
          if (interval) {
            if (greedy)
              markFailed(interval, int64_t{e.A} + e.B, int64_t{e.A} + e.C);
            else
              markFailed(interval, int64_t{e.A} + min, int64_t{e.A} + e.B);
          }
          ++steps;
          int32_t i;
          bool more = width != 0 && (greedy ? candidate(interval, e.A, width, e.B - 1, min, la, true, i)
                                            : candidate(interval, e.A, width, e.B + 1, e.C, la, false, i));
          if (!more) {
            if (interval) markFailed(interval, int64_t{e.A} + min, int64_t{e.A} + e.C);
            --top_;
            continue;
          }
          e.B = i;
          pos_ = e.A + static_cast<int32_t>(static_cast<int64_t>(i) * width);
          node = next;
          goto resume;
        }
        case OP_LOOP_ENTRY:
          loopCounter_[e.A + 1] = e.C;
          loopLevel_ = e.A;
          pos_ = e.B;
          --top_;
          continue;
        case OP_LOOP:
        case OP_LOOP_LAZY: {
          int32_t level = e.A;
          pos_ = e.B;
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
          if (IsOpen(eop))
            StartP[eop - OP_OPEN] = e.A;
          else
            EndP[eop - OP_CLOSE] = e.A;
          --top_;
          continue;
      }
    }
  resume:;
  }
}

}  // namespace yl
