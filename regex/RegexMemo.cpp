/*
 * Builds, once per compiled program, the analysis that tells the matcher which search states to
 * record, and provides the table those states are stored in. Build walks the program node by node,
 * counts the edges into each node, marks nodes reached at many counts, and gives each such node a
 * slot whose state numbers cover the counter combinations of its enclosing counted loops. It then
 * finds the shortest match length with a shortest-path search. StateOf maps live loop counters to
 * a number within a slot, For caches plans per thread by program bytes, and TRegexMemoTable holds
 * 2-bit flags densely or in a linear-probing hash.
 */
#include "regex/RegexMemo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <utility>

namespace yl {

namespace {

// Marks "no path". It is a quarter of the range so that adding one node's weight to any smaller
// distance cannot overflow before the result is clamped.
constexpr int64_t kNoPath = INT64_MAX / 4;

// Clamps at kNoPath instead of overflowing: 2^40 times 2^30 gives kNoPath. Because kNoPath exceeds
// kMaxLoopStates, a clamped product of loop radices is still rejected by Build.
int64_t SaturatingMul(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a >= kNoPath / b) return kNoPath;
  return a * b;
}

bool IsBackref(uint8_t op) { return op == OP_BACKREF || op == OP_BACKREF_CI; }

// Characters a node consumes on every path through it (a repetition: its minimum count).
int64_t NodeWeight(const uint8_t* prog, int32_t node) {
  uint8_t op = prog[node];
  switch (op) {
    case OP_LITERAL:
    case OP_LITERAL_CI:
      return static_cast<int64_t>(std::strlen(reinterpret_cast<const char*>(prog + NodeOperand(node))));
    case OP_ANY:
    case OP_ANY_NOT_SEPARATOR:
    case OP_DIGIT:
    case OP_NON_DIGIT:
    case OP_IN_SET3:
    case OP_NOT_IN_SET3:
    case OP_IN_SET256:
      return 1;
    case OP_PLUS:
    case OP_PLUS_LAZY:
    case OP_BRACES:
    case OP_BRACES_LAZY: {
      if (IsBackref(prog[RepeatOperand(prog, node)])) return 0;  // a copy may be empty
      // Bounded repetitions read their minimum from the operand's first int32, so "{3,5}" weighs
      // 3.
      return (op == OP_PLUS || op == OP_PLUS_LAZY) ? 1 : ReadInt32(prog + NodeOperand(node));
    }
    default:
      return 0;
  }
}

// Shortest consumption from `from` until `to` is reached (-1: the end of the program). A counted
// loop is crossed as a whole: its minimum count times the shortest body.
class TMinLength {
public:
  TMinLength(const uint8_t* prog, int32_t size) : prog_(prog), size_(size) {}

  // This is Dijkstra's algorithm with non-negative weights, where a distance is the number of
  // characters consumed. It returns the first time `to` is popped, or the first time OP_END is
  // popped when `to` is -1.
  int64_t From(int32_t from, int32_t to) {
    std::vector<int64_t> dist(static_cast<size_t>(size_), kNoPath);
    using Item = std::pair<int64_t, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    auto reach = [&](int32_t node, int64_t d) {
      if (node < 1 || node >= size_ || d >= dist[static_cast<size_t>(node)]) return;
      dist[static_cast<size_t>(node)] = d;
      queue.push({d, node});
    };
    reach(from, 0);
    while (!queue.empty()) {
      auto [d, node] = queue.top();
      queue.pop();
      // Skips queue entries that a shorter distance found later has made stale.
      if (d != dist[static_cast<size_t>(node)]) continue;
      if (node == to) return d;
      uint8_t op = prog_[node];
      int32_t next = NodeNext(prog_, node);
      switch (op) {
        case OP_END:
          if (to == -1) return d;
          break;
        case OP_ALT:
          reach(NodeOperand(node), d);
          // From an alternative, only a following alternative is taken directly; the code after
          // the group is reached through the end of each branch.
          if (next != -1 && prog_[next] == OP_ALT) reach(next, d);
          break;
        case OP_LOOP_ENTRY: {
          // A loop entry with no loop node after it yields 0, the weakest bound, so no start
          // position is wrongly skipped.
          if (next == -1 || (prog_[next] != OP_LOOP && prog_[next] != OP_LOOP_LAZY)) return 0;
          int32_t min = ReadInt32(prog_ + NodeOperand(next));
          // The body starts at the loop node plus the offset stored at operand+8 and is measured
          // up to the loop node itself. For example, a minimum of 3 with a 2-character body
          // crosses at d+6; a minimum of 0 skips the body.
          int64_t body = min > 0 ? From(next + ReadInt32(prog_ + NodeOperand(next) + 8), next) : 0;
          reach(NodeNext(prog_, next), std::min(kNoPath, d + SaturatingMul(min, body)));
          break;
        }
        case OP_LOOP:
        case OP_LOOP_LAZY:
          break;  // only reached as the end of a body (then it is `to`)
        default:
          if (next != -1) reach(next, std::min(kNoPath, d + NodeWeight(prog_, node)));
          break;
      }
    }
    return kNoPath;
  }

private:
  const uint8_t* prog_;
  int32_t size_;
};

}  // namespace

// Every field is reset first, so an early return leaves a plan that records nothing and has
// MinLength 0.
void TRegexMemoPlan::Build(const uint8_t* prog, int32_t size) {
  HasBackrefs = false;
  MinLength = 0;
  Nodes.assign(static_cast<size_t>(size), TRegexNodeMemo{});
  Slots.clear();
  LoopRanges.clear();
  RepCount = 0;
  StateCount = 0;

  std::vector<int32_t> order;
  std::vector<uint8_t> operand(static_cast<size_t>(size), 0);
  for (int32_t node = 1; node < size;) {
    int32_t length = NodeSize(prog, node, size);
    if (length < 0) return;  // not a program the compiler made: nothing is recorded
    order.push_back(node);
    // The body of a simple repetition is run by the repetition node itself. It therefore gets no
    // edges and no slot below, although a back-reference there still counts.
    if (IsRepeat(prog[node])) operand[static_cast<size_t>(RepeatOperand(prog, node))] = 1;
    node += length;
  }

  std::vector<int32_t> indegree(static_cast<size_t>(size), 0);
  std::vector<uint8_t> wanted(static_cast<size_t>(size), 0);
  auto edge = [&](int32_t to) {
    if (to >= 1 && to < size) ++indegree[static_cast<size_t>(to)];
  };
  for (int32_t node : order) {
    if (operand[static_cast<size_t>(node)]) {
      if (IsBackref(prog[node])) HasBackrefs = true;
      continue;
    }
    uint8_t op = prog[node];
    int32_t next = NodeNext(prog, node);
    if (IsBackref(op)) HasBackrefs = true;
    switch (op) {
      case OP_END:
        break;
      case OP_ALT:
        edge(NodeOperand(node));
        if (next != -1 && prog[next] == OP_ALT) edge(next);
        break;
      case OP_LOOP:
      case OP_LOOP_LAZY:
        // A loop node has two successors: back to its body start and forward to its next node.
        // Both the loop node and what follows it are reached at many counts.
        edge(node + ReadInt32(prog + NodeOperand(node) + 8));
        edge(next);
        wanted[static_cast<size_t>(node)] = 1;
        if (next != -1) wanted[static_cast<size_t>(next)] = 1;  // left at many counts
        break;
      default:
        edge(next);
        if (IsRepeat(op) && next != -1) wanted[static_cast<size_t>(next)] = 1;  // reached at many counts
        break;
    }
  }

  // Counted loops nest as intervals of the program: a body lies between its LOOP_ENTRY and its
  // LOOP node, so the loops around a node are the open intervals that contain it.
  struct TOpenLoop {
    int32_t Loop;
  };
  std::vector<TOpenLoop> open;
  for (int32_t node : order) {
    while (!open.empty() && node > open.back().Loop) open.pop_back();
    if (operand[static_cast<size_t>(node)]) continue;
    uint8_t op = prog[node];
    bool record = wanted[static_cast<size_t>(node)] || indegree[static_cast<size_t>(node)] >= 2;
    // A repetition gets a slot even when it is not recorded, so that it has its own per-walk
    // index.
    if (record || IsRepeat(op)) {
      int64_t combinations = 1;
      int32_t first = static_cast<int32_t>(LoopRanges.size());
      for (const TOpenLoop& loop : open) {
        int32_t min = ReadInt32(prog + NodeOperand(loop.Loop));
        int32_t max = ReadInt32(prog + NodeOperand(loop.Loop) + 4);
        // An unbounded loop keeps counts 0..min apart and folds every higher count into min.
        // "{2,}" gives radix 3, and "{1,3}" gives radix 4.
        int64_t radix = max >= kMaxRepeatCount ? int64_t{min} + 1 : int64_t{max} + 1;
        LoopRanges.push_back(TRegexLoopRange{min, max, radix});
        combinations = SaturatingMul(combinations, radix);
      }
      // With too many combinations, the ranges just pushed are dropped and the node keeps Slot -1.
      if (combinations > kMaxLoopStates) {
        LoopRanges.resize(static_cast<size_t>(first));
      } else {
        TRegexNodeMemo& memo = Nodes[static_cast<size_t>(node)];
        memo.Slot = static_cast<int32_t>(Slots.size());
        memo.Record = record;
        Slots.push_back(TRegexMemoSlot{StateCount, static_cast<int32_t>(open.size()), first});
        // Only recorded nodes take up state numbers. A slot that exists only for a repetition
        // shares its Base with the next slot.
        if (record) StateCount += combinations;
        if (IsRepeat(op)) memo.Rep = RepCount++;
      }
    }
    // The loop is opened after its entry node has its own slot, so the entry is not counted among
    // its own enclosing loops.
    if (op == OP_LOOP_ENTRY) {
      int32_t loop = NodeNext(prog, node);
      if (loop == -1 || (prog[loop] != OP_LOOP && prog[loop] != OP_LOOP_LAZY)) {
        // A loop entry without a loop node after it turns off recording for the whole program.
        Nodes.assign(static_cast<size_t>(size), TRegexNodeMemo{});
        Slots.clear();
        StateCount = 0;
        RepCount = 0;
        return;
      }
      open.push_back(TOpenLoop{loop});
    }
  }

  int64_t min = TMinLength(prog, size).From(1, -1);
  MinLength = min >= kNoPath ? kNoPath : min;
}

// Reads the counters as a mixed-radix number with the outermost loop first. With radices 4 and 3,
// counters (2,1) give 2*3+1 = 7.
int64_t TRegexMemoPlan::StateOf(int32_t slot, int32_t level, const int32_t* counters) const {
  const TRegexMemoSlot& s = Slots[static_cast<size_t>(slot)];
  if (level != s.Depth) return -1;
  int64_t index = 0;
  for (int32_t j = 0; j < s.Depth; ++j) {
    const TRegexLoopRange& r = LoopRanges[static_cast<size_t>(s.Loops + j)];
    int64_t c = counters[j + 1];
    if (c < 0) return -1;
    if (r.Max >= kMaxRepeatCount) {
      if (c > r.Min) c = r.Min;
    } else if (c > r.Max) {
      return -1;
    }
    index = index * r.Radix + c;
  }
  return index;
}

// Keeps at most 8 plans of programs of at most 4096 bytes, compares them byte for byte and evicts
// the last. Larger programs get a fresh plan on every call.
std::shared_ptr<const TRegexMemoPlan> TRegexMemoPlan::For(const uint8_t* prog, int32_t size) {
  constexpr int32_t kCachedProgramSize = 4096;
  constexpr size_t kCachedPlans = 8;
  struct TCached {
    std::string Program;
    std::shared_ptr<const TRegexMemoPlan> Plan;
  };
  thread_local std::vector<TCached> cache;
  std::string_view bytes(reinterpret_cast<const char*>(prog), static_cast<size_t>(size));
  if (size <= kCachedProgramSize) {
    for (size_t i = 0; i < cache.size(); ++i) {
      if (cache[i].Program != bytes) continue;
      if (i > 0) std::swap(cache[i], cache[0]);  // most recent first
      return cache[0].Plan;
    }
  }
  auto plan = std::make_shared<TRegexMemoPlan>();
  plan->Build(prog, size);
  if (size <= kCachedProgramSize) {
    if (cache.size() == kCachedPlans) cache.pop_back();
    cache.insert(cache.begin(), TCached{std::string(bytes), plan});
  }
  return plan;
}

// --- the table ---

void TRegexMemoTable::Reset(int64_t keyCount, bool counts, int64_t denseLimit) {
  Release();
  // The dense form holds only 2 bits per key, so it is used only when no whole count is needed.
  // The keys are packed four to a zeroed byte.
  if (!counts && keyCount <= denseLimit) {
    denseKeys_ = keyCount;
    dense_.reset(new uint8_t[static_cast<size_t>((keyCount + 3) / 4)]());
    return;
  }
  hashMask_ = 1023;
  hashKeys_.reset(new uint64_t[hashMask_ + 1]());
  hashValues_.reset(new uint8_t[hashMask_ + 1]());
}

void TRegexMemoTable::Release() {
  dense_.reset();
  denseKeys_ = 0;
  hashKeys_.reset();
  hashValues_.reset();
  hashMask_ = 0;
  hashUsed_ = 0;
}

uint64_t TRegexMemoTable::Find(uint64_t key) const {
  uint64_t stored = key + 1;
  // Keys are stored as key+1 so that 0 can mark an empty cell. The cell index is a multiplicative
  // hash, followed by linear probing until the key or an empty cell is found.
  uint64_t i = (stored * 0x9E3779B97F4A7C15ull) >> 20;
  for (;; ++i) {
    i &= hashMask_;
    if (hashKeys_[i] == stored || hashKeys_[i] == 0) return i;
  }
}

uint8_t TRegexMemoTable::Get(int64_t key) const {
  if (dense_) {
    // Bit 2 of the pair stands for kFailed and bit 1 for the low bit of the count. For example,
    // key 6 sits in byte 1 at shift 4.
    uint8_t bits = (dense_[static_cast<size_t>(key >> 2)] >> ((key & 3) * 2)) & 3;
    return static_cast<uint8_t>(((bits & 2) ? kFailed : 0) | (bits & 1));
  }
  uint64_t i = Find(static_cast<uint64_t>(key));
  return hashKeys_[i] ? hashValues_[i] : 0;
}

void TRegexMemoTable::Set(int64_t key, uint8_t value) {
  if (dense_) {
    uint8_t bits = static_cast<uint8_t>(((value & kFailed) ? 2 : 0) | (value & 1));
    uint8_t& cell = dense_[static_cast<size_t>(key >> 2)];
    int shift = static_cast<int>((key & 3) * 2);
    cell = static_cast<uint8_t>((cell & ~(3 << shift)) | (bits << shift));
    return;
  }
  uint64_t i = Find(static_cast<uint64_t>(key));
  if (!hashKeys_[i]) {
    // The table is kept at most half full, so probing always finds an empty cell. With 1024 cells,
    // the 513th key doubles the table, and its cell is looked up again because every index
    // changes.
    if ((hashUsed_ + 1) * 2 > hashMask_ + 1) {
      Grow();
      i = Find(static_cast<uint64_t>(key));
    }
    hashKeys_[i] = static_cast<uint64_t>(key) + 1;
    ++hashUsed_;
  }
  hashValues_[i] = value;
}

void TRegexMemoTable::Grow() {
  uint64_t oldSize = hashMask_ + 1;
  std::unique_ptr<uint64_t[]> keys = std::move(hashKeys_);
  std::unique_ptr<uint8_t[]> values = std::move(hashValues_);
  hashMask_ = oldSize * 2 - 1;
  hashKeys_.reset(new uint64_t[hashMask_ + 1]());
  hashValues_.reset(new uint8_t[hashMask_ + 1]());
  for (uint64_t j = 0; j < oldSize; ++j) {
    if (!keys[j]) continue;
    // Find adds 1 again, so it is passed the raw key. Keys are distinct, so each lands on an empty
    // cell.
    uint64_t i = Find(keys[j] - 1);
    hashKeys_[i] = keys[j];
    hashValues_[i] = values[j];
  }
}

}  // namespace yl
