#pragma once
// What the matcher remembers between the branches of one search, so that a pattern without
// back-references runs in time linear in the subject.
//
// A search state is (node, position, loop counters). Without back-references the outcome of
// running the program on from a state depends on that state alone (group bounds are written but
// never read), so a state that failed once fails every time: the matcher records it and never
// explores it again, for the rest of the Exec/ExecNext walk of the same subject.
//
// Only the nodes where one state can be reached along two different paths are worth recording
// (TRegexMemoPlan): a join after alternatives, the head of a loop, the node after a repetition
// (reached from many start counts) and the nodes around a counted-loop test. Every cycle of the
// program passes through a loop head, so recording those also finds a loop that would repeat an
// empty iteration forever.
//
// Loop counters are part of the key. A counter of a loop with an upper bound counts exactly
// (0..max); one without ("*?", "+?", "{n,}") only up to its minimum, beyond which every count
// behaves the same. A node whose counters have more than kMaxLoopStates combinations is not
// recorded (such patterns keep the plain backtracker's cost inside that loop).
#include <cstdint>
#include <memory>
#include <vector>

#include "regex/RegexProgram.h"

namespace yl {

constexpr int64_t kMaxLoopStates = int64_t{1} << 20;

struct TRegexLoopRange {
  int32_t Min;
  int32_t Max;       // kMaxRepeatCount: unbounded
  int64_t Radix;     // counter values kept apart: Max + 1 when bounded, Min + 1 when unbounded
};

// Per node of the program: where its states are recorded.
struct TRegexNodeMemo {
  int32_t Slot = -1;    // index into TRegexMemoPlan::Slots (its loop nesting), -1: none
  bool Record = false;  // the node's states are recorded
  int32_t Rep = -1;     // repetition nodes: index of their per-walk state in the matcher
};

struct TRegexMemoSlot {
  int64_t Base;      // first state number of this node
  int32_t Depth;     // enclosing counted loops (the loop level the node runs at)
  int32_t Loops;     // their ranges, outermost first, at TRegexMemoPlan::LoopRanges[Loops..Loops+Depth)
};

struct TRegexMemoPlan {
  bool HasBackrefs = false;
  // The fewest characters any match takes; a start closer than this to the end cannot match.
  int64_t MinLength = 0;
  std::vector<TRegexNodeMemo> Nodes;  // indexed by node offset
  std::vector<TRegexMemoSlot> Slots;
  std::vector<TRegexLoopRange> LoopRanges;
  int32_t RepCount = 0;
  int64_t StateCount = 0;  // sum of the slots' loop-state combinations

  void Build(const uint8_t* prog, int32_t size);
  // The plan of a program, shared by the objects of one thread that compiled the same pattern
  // (the application creates an object per listing row).
  static std::shared_ptr<const TRegexMemoPlan> For(const uint8_t* prog, int32_t size);
  // The state number of `slot` under the given loop counters (indexed by level, 1-based), or -1
  // when the counters disagree with the node's nesting.
  int64_t StateOf(int32_t slot, int32_t level, const int32_t* counters) const;
};

// Per recorded state: failed, or the number of times it is entered on the current path.
class TRegexMemoTable {
public:
  static constexpr uint8_t kFailed = 0x80;

  // `counts`: entries may be entered more than once on a path (back-references), which needs a
  // whole count per key; otherwise one bit says "on the path".
  void Reset(int64_t keyCount, bool counts, int64_t denseLimit);
  uint8_t Get(int64_t key) const;
  void Set(int64_t key, uint8_t value);
  bool Empty() const { return !dense_ && !hashKeys_; }
  void Release();

private:
  // Dense: 2 bits per key when that stays small; otherwise an open-addressing hash of the keys
  // actually touched, which grows with the work done rather than with the subject.
  std::unique_ptr<uint8_t[]> dense_;
  int64_t denseKeys_ = 0;
  std::unique_ptr<uint64_t[]> hashKeys_;  // key + 1; 0 is an empty cell
  std::unique_ptr<uint8_t[]> hashValues_;
  uint64_t hashMask_ = 0;
  uint64_t hashUsed_ = 0;

  uint64_t Find(uint64_t key) const;
  void Grow();
};

}  // namespace yl
