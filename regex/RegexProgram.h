#pragma once
// The compiled byte program.
//
// Layout: byte 0 is kProgramSignature, then nodes back to back. Every node is
//   [opcode: 1 byte][next: int32 little-endian, relative to the node's first byte; 0 = none][operand]
// The first node is always an OP_ALT. A repetition opcode's operand is one single-character node
// (with next 0) placed right after the repetition's own fields.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace yl {

constexpr uint8_t kProgramSignature = 216;
constexpr int32_t kNodeHeaderSize = 5;          // opcode + next-offset
constexpr int32_t kBracesFieldsSize = 8;        // min, max
constexpr int32_t kLoopFieldsSize = 12;         // min, max, body offset
constexpr int32_t kSet3Size = 3;
constexpr int32_t kSet256Size = 32;
constexpr int32_t kMaxRepeatCount = 2147483646;  // largest count a program holds ("unbounded")
constexpr int32_t kMaxGroupNumber = 14;
constexpr int32_t kMaxBackrefDigit = 9;
constexpr int32_t kLoopStackSize = 10;

enum TRegexOp : uint8_t {
  OP_END = 0,                // the match succeeds
  OP_INPUT_START = 1,        // position is the subject's start
  OP_INPUT_END = 2,          // position is the subject's terminating NUL
  OP_ANY = 3,                // any one character
  OP_ALT = 6,                // one alternative; operand = its first node; next = next OP_ALT or past the choice
  OP_BACK = 7,               // jump (next points backwards)
  OP_LITERAL = 8,            // NUL-terminated text, case-sensitive
  OP_EMPTY = 9,              // matches the empty string
  OP_STAR = 10,              // greedy 0..unbounded of the following single-character node
  OP_PLUS = 11,              // greedy 1..unbounded
  OP_DIGIT = 12,             // "0".."9"
  OP_NON_DIGIT = 13,         // anything but "0".."9" (never the NUL)
  OP_BRACES = 18,            // int32 min, int32 max, single-character node: greedy min..max
  OP_NOOP = 19,              // left by comments, inline modifiers and skipped blanks
  OP_LITERAL_CI = 20,        // NUL-terminated text, case-insensitive
  OP_LOOP_ENTRY = 23,        // starts a counted loop; next = the loop's test node
  OP_LOOP = 24,              // int32 min, int32 max, int32 body offset (from this node): greedy test
  OP_IN_SET3 = 25,           // 3 bytes: one of them
  OP_NOT_IN_SET3 = 26,       // 3 bytes: none of them
  OP_IN_SET256 = 27,         // 32-byte bit set
  OP_BACKREF = 28,           // 1 byte group number, case-sensitive
  OP_BACKREF_CI = 29,        // 1 byte group number, case-insensitive
  OP_STAR_LAZY = 30,         // lazy forms of the repetitions
  OP_PLUS_LAZY = 31,
  OP_BRACES_LAZY = 32,
  OP_LOOP_LAZY = 33,         // as OP_LOOP: lazy test
  OP_LINE_START = 34,        // start of a line (multi-line mode)
  OP_LINE_END = 35,          // end of a line (multi-line mode)
  OP_ANY_NOT_SEPARATOR = 36, // any one character that is not a line separator
  OP_WORD_BOUNDARY = 37,     // \b
  OP_NOT_WORD_BOUNDARY = 38, // \B
  OP_OPEN = 39,              // OP_OPEN + n (40..53): start of group n
  OP_CLOSE = 54,             // OP_CLOSE + n (55..68): end of group n
};

// Item flags carried upwards while compiling.
constexpr int kFlagNonEmpty = 1;          // always consumes at least one character
constexpr int kFlagSingleChar = 2;        // exactly one character by one node: a repetition operand
constexpr int kFlagStartsWithRepeat = 4;  // begins with a * or + repetition

inline bool IsOpen(uint8_t op) { return op > OP_OPEN && op <= OP_OPEN + kMaxGroupNumber; }
inline bool IsClose(uint8_t op) { return op > OP_CLOSE && op <= OP_CLOSE + kMaxGroupNumber; }
inline bool IsRepeat(uint8_t op) {
  return op == OP_STAR || op == OP_PLUS || op == OP_BRACES || op == OP_STAR_LAZY || op == OP_PLUS_LAZY ||
         op == OP_BRACES_LAZY;
}

inline int32_t ReadInt32(const uint8_t* p) {
  uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  return static_cast<int32_t>(v);
}
inline void WriteInt32(uint8_t* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// Node accessors on the program block; nodes are addressed by their offset in it.
inline int32_t NodeNextOffset(const uint8_t* prog, int32_t node) { return ReadInt32(prog + node + 1); }
// The next node's offset, or -1 when the node has none.
inline int32_t NodeNext(const uint8_t* prog, int32_t node) {
  int32_t rel = NodeNextOffset(prog, node);
  return rel == 0 ? -1 : node + rel;
}
inline int32_t NodeOperand(int32_t node) { return node + kNodeHeaderSize; }

// The repeated node of OP_STAR/PLUS/BRACES and their lazy forms.
inline int32_t RepeatOperand(const uint8_t* prog, int32_t node) {
  uint8_t op = prog[node];
  return node + kNodeHeaderSize + ((op == OP_BRACES || op == OP_BRACES_LAZY) ? kBracesFieldsSize : 0);
}

// Bytes taken by the node at `node` (header, fields and operand; a repetition's operand node is
// separate), or -1 for an opcode the compiler never produces or a node running past `size`.
int32_t NodeSize(const uint8_t* prog, int32_t node, int32_t size);

// The program block. Small programs (every pattern the application uses) live in the inline
// buffer, so compiling one costs no allocation.
struct TRegexProgramData {
  static constexpr int32_t kInlineSize = 160;

  uint8_t* Bytes = nullptr;
  int32_t Size = 0;
  bool HasLoops = false;        // OP_LOOP_ENTRY occurs
  bool HasInvertTable = false;  // InvertTable was filled (the pattern used case-insensitivity)
  unsigned char InvertTable[256];

  void Allocate(int32_t size) {
    Size = size;
    if (size <= kInlineSize) {
      heap_.reset();
      Bytes = inline_;
    } else {
      heap_.reset(new uint8_t[static_cast<size_t>(size)]);
      Bytes = heap_.get();
    }
  }
  void Clear() {
    heap_.reset();
    Bytes = nullptr;
    Size = 0;
    HasLoops = HasInvertTable = false;
  }

private:
  uint8_t inline_[kInlineSize];
  std::unique_ptr<uint8_t[]> heap_;
};

const char* OpcodeName(uint8_t op);
// The listing of a program: one line per node, "offset: NAME operand -> next".
std::string DumpProgram(const uint8_t* prog, int32_t size);

}  // namespace yl
