#pragma once
// The backtracking matcher: runs a compiled program at one start position.
//
// Choice points live on an explicit, bounded stack instead of the native one, so neither a long
// subject nor a deeply nested pattern can exhaust the thread's stack. A failure pops the latest
// entry, which undoes what its node changed (position, group bounds, loop counters and level) and
// either resumes at the node's next choice or keeps failing. Reaching OP_END is success.
//
// Linear time (patterns without back-references): the matcher tries choices in exactly the
// backtracker's order, so it finds the same first match with the same groups, but it never
// explores a failed state twice within one Exec/ExecNext walk (RegexMemo.h). Three per-walk
// memories do this:
//   - recorded states at the nodes that can be reached twice, once the walk has done more than a
//     few steps per subject byte (ordinary searches never pay for the table);
//   - per repetition node, an interval of positions where the node after it is known to fail, so
//     a later start does not step through the same counts again;
//   - per repetition node, the end of the last run it counted, so a later start inside that run
//     does not count it again.
// Cost of a walk: O(m * n * K) steps for a program of m bytes, a subject of n bytes and K the
// largest number of loop-counter combinations of a recorded node (1 without counted loops). Inside
// a counted loop whose combinations pass kMaxLoopStates nothing is recorded, so there the plain
// cost remains; a search never starts where the rest of the subject is shorter than the shortest
// match, so a minimum that cannot be reached ("(a){99999999}") costs nothing.
//
// With back-references the group bounds are part of the state and nothing is recorded; the stack
// limit bounds memory, and a loop that would repeat an empty iteration forever is reported as such.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "regex/RegexCharSet.h"
#include "regex/RegexErrors.h"
#include "regex/RegexMemo.h"
#include "regex/RegexProgram.h"

namespace yl {

class TRegex;

// Fewest choice points an attempt may hold (16 bytes each); longer subjects allow
// kBacktrackEntriesPerByte per byte, up to kMaxBacktrackEntriesCap.
constexpr int64_t kMaxBacktrackEntries = 1000000;
constexpr int64_t kBacktrackEntriesPerByte = 8;
constexpr int64_t kMaxBacktrackEntriesCap = int64_t{1} << 27;

class TRegexMatcher {
public:
  explicit TRegexMatcher(TRegex& owner) : owner_(owner) {}

  // The program or the match-time settings changed: the program analysis is stale.
  void ForgetProgram();
  // The subject changed: the walk's memories are stale.
  void ForgetWalk();

  // Per search: the program, the subject and the match-time settings. Consecutive searches of
  // the same subject and program share one walk.
  void Begin(const TRegexProgramData& program, const char* subject, int32_t length);
  // One attempt at position `start` (0-based). On success group 0 spans the match.
  bool Attempt(int32_t start);
  // Records states from the first step instead of only once a walk turns out slow, so that short
  // test searches exercise the recording too. Takes effect with the next walk.
  void SetEagerMemo(bool on) { eagerMemo_ = on; }
  // The fewest characters a match takes (valid after Begin).
  int64_t MinLength() const { return plan_->MinLength; }

  void ClearGroups();

  // Group bounds as 0-based subject offsets, -1 when unset.
  int32_t StartP[15];
  int32_t EndP[15];

  // Match-time character sets, rebuilt by the owner when its lists change.
  TRegexCharSet SeparatorSet;
  TRegexCharSet WordSet;
  bool PairedAssigned = true;
  unsigned char PairedHead = '\r';
  unsigned char PairedTail = '\n';

private:
  struct TEntry {
    int32_t Node;  // the node that pushed it; its opcode says how to undo (kMemoMarker: a recorded state)
    int32_t A, B, C;
  };
  // The node after a repetition fails at every position in [Lo, Hi] (empty when Lo > Hi).
  struct TFailInterval {
    int32_t Lo = 1, Hi = 0;
  };
  // Per repetition node and walk.
  struct TRepMemo {
    int32_t RunFrom = 1, RunEnd = 0;  // a run counted from RunFrom stopped at RunEnd (not at its maximum)
    int64_t State = -1;               // the loop state of Interval (-1: not yet used)
    TFailInterval Interval;           // other loop states: otherIntervals_
  };

  bool Run();
  int32_t RegRepeat(int32_t operand, int32_t from, int32_t max, int32_t& width);
  bool Accepts(const uint8_t* node, unsigned char c) const;
  int32_t NextOf(int32_t node) {
    int32_t next = NodeNext(prog_, node);
    if (next == -1) Raise(reExecMatchPrimCorruptedPointers);
    return next;
  }
  void Push(int32_t node, int32_t a, int32_t b, int32_t c) {
    if (top_ == capacity_) Grow();
    stack_[top_++] = TEntry{node, a, b, c};
  }
  void Grow();
  void ActivateMemo();
  void EndPathMarks();
  [[noreturn]] void Raise(int32_t number);

  TRegex& owner_;
  const uint8_t* prog_ = nullptr;
  const TRegexProgramData* program_ = nullptr;
  const unsigned char* s_ = nullptr;
  int32_t end_ = 0;  // subject length: the position of its terminating NUL
  int32_t pos_ = 0;

  int32_t loopLevel_ = 0;
  int32_t loopCounter_[kLoopStackSize + 1] = {};  // levels 1..10

  // Program analysis (per program) and the walk's memories (per subject).
  std::shared_ptr<const TRegexMemoPlan> plan_;
  const uint8_t* planProgram_ = nullptr;
  bool walkValid_ = false;
  TRegexMemoTable memo_;
  bool memoActive_ = false;
  bool eagerMemo_ = false;
  int64_t steps_ = 0;
  int64_t stepBudget_ = 0;
  static constexpr int32_t kInlineReps = 4;
  TRepMemo repsInline_[kInlineReps];
  std::vector<TRepMemo> repsHeap_;
  TRepMemo* reps_ = repsInline_;
  std::unordered_map<int64_t, TFailInterval> otherIntervals_;  // key: rep index << 21 | loop state

  static constexpr int32_t kInlineEntries = 32;
  TEntry inline_[kInlineEntries];
  std::unique_ptr<TEntry[]> heap_;
  TEntry* stack_ = inline_;
  int64_t capacity_ = kInlineEntries;
  int64_t top_ = 0;
  int64_t stackLimit_ = kMaxBacktrackEntries;
};

}  // namespace yl
