#pragma once
// The plain backtracker, kept apart from the engine as the reference its results are checked
// against: the same program, the same order of choices, no memory of failed states.
//
// Choice points live on an explicit, bounded stack instead of the native one, so neither a long
// subject nor a deeply nested pattern can exhaust the thread's stack. A failure pops the latest
// entry, which undoes what its node changed (position, group bounds, loop counters and level) and
// either resumes at the node's next choice or keeps failing. Reaching OP_END is success.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "regex/RegexCharSet.h"
#include "regex/RegexErrors.h"
#include "regex/RegexProgram.h"

namespace yl {
class TRegex;
}

namespace yl::reference {

using yl::TRegex;

// Most choice points a single attempt may hold (16 bytes each).
constexpr int32_t kReferenceBacktrackEntries = 1000000;

// Thrown when the reference runs past its step limit: an input it cannot judge in time.
struct TReferenceGaveUp {};

class TReferenceMatcher {
public:
  explicit TReferenceMatcher(TRegex& owner) : owner_(owner) {}

  // Node visits allowed over the matcher's life (0: no limit).
  int64_t StepLimit = 0;

  // Per search: the program, the subject and the match-time settings.
  void Begin(const TRegexProgramData& program, const char* subject, int32_t length);
  // One attempt at position `start` (0-based). On success group 0 spans the match.
  bool Attempt(int32_t start);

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
    int32_t Node;  // the node that pushed it; its opcode says how to undo
    int32_t A, B, C;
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
  [[noreturn]] void Raise(int32_t number);

  TRegex& owner_;
  int64_t steps_ = 0;
  const uint8_t* prog_ = nullptr;
  const TRegexProgramData* program_ = nullptr;
  const unsigned char* s_ = nullptr;
  int32_t end_ = 0;  // subject length: the position of its terminating NUL
  int32_t pos_ = 0;

  int32_t loopLevel_ = 0;
  int32_t loopCounter_[kLoopStackSize + 1] = {};  // levels 1..10

  static constexpr int32_t kInlineEntries = 32;
  TEntry inline_[kInlineEntries];
  std::unique_ptr<TEntry[]> heap_;
  TEntry* stack_ = inline_;
  int32_t capacity_ = kInlineEntries;
  int32_t top_ = 0;
};

// Compiles the settings object's expression with its modifiers and lists, and searches the way
// TRegex does (Exec, ExecNext, ExecPos), trying every start position.
class TReferenceRegex {
public:
  explicit TReferenceRegex(TRegex& settings);
  void SetStepLimit(int64_t steps) { matcher_.StepLimit = steps; }
  bool Exec(std::string_view subject);
  bool ExecNext();
  bool ExecPos(int32_t offset);
  std::string MatchText(int n) const;
  int32_t MatchPos(int n) const;

private:
  TRegex& settings_;
  TRegexProgramData program_;
  TReferenceMatcher matcher_;
  std::string subject_;
  bool anchored_ = false;
};

}  // namespace yl::reference
