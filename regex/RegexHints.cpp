/*
 * Derives search hints from a compiled program. When the top level has a single alternative,
 * ComputeHints reads its chain: a leading literal gives StartChar, a leading input-start gives
 * Anchored, and if the top level starts with a repeat, the longest top-level literal becomes
 * MustText. TFirstCharsWalk then gathers every byte a match can begin with into FirstChars. When
 * there are at most kFewFirstChars of them, they are also copied into FirstList.
 */
#include "regex/RegexHints.h"

#include <cstring>

#include "regex/Regex.h"

namespace yl {

namespace {

// The first-character walk follows zero-width nodes and optional items onwards; these bounds stop
// it on deeply nested or cyclic structures, in which case every character is allowed (which is
// always a safe answer).
constexpr int kMaxWalkDepth = 256;
// The step budget is the program size times this plus 64. For a 100-byte program that is 464 node
// visits, shared by all recursive Walk calls because stepsLeft_ is a member.
constexpr int kWalkStepsPerByte = 4;

class TFirstCharsWalk {
public:
  TFirstCharsWalk(const TRegexProgramData& program, TRegexCharSet& set, TRegex& owner)
      : prog_(program.Bytes), program_(program), set_(set), owner_(owner),
        stepsLeft_(static_cast<int64_t>(program.Size) * kWalkStepsPerByte + 64) {}

  // Collects the bytes that can start a match from `node` onward. Zero-width nodes pass on to the
  // next node, and the walk returns at the first node that must consume a character.
  void Walk(int32_t node, int depth) {
    if (depth > kMaxWalkDepth) return GiveUp();
    while (node != -1) {
      if (--stepsLeft_ < 0) return GiveUp();
      uint8_t op = prog_[node];
      const uint8_t* operand = prog_ + NodeOperand(node);
      switch (op) {
        case OP_ALT: {
          int32_t next = NodeNext(prog_, node);
          // A lone alternative is only a wrapper, so the walk descends into it. Otherwise each
          // alternative's operand is walked recursively and the chain ends here.
          if (next == -1 || prog_[next] != OP_ALT) {
            node = NodeOperand(node);
            continue;
          }
          for (int32_t alt = node; alt != -1 && prog_[alt] == OP_ALT; alt = NodeNext(prog_, alt))
            Walk(NodeOperand(alt), depth + 1);
          return;
        }
        case OP_LITERAL:
          set_.Add(operand[0]);
          return;
        case OP_LITERAL_CI:
          set_.Add(operand[0]);
          // Case-insensitive literals also add the other case from the invert table, when there is
          // one.
          set_.Add(program_.HasInvertTable ? program_.InvertTable[operand[0]] : operand[0]);
          return;
        case OP_DIGIT:
          set_.AddRange('0', '9');
          return;
        case OP_NON_DIGIT: {
          TRegexCharSet digits;
          digits.AddRange('0', '9');
          digits.Invert();
          set_.AddAll(digits);
          return;
        }
        case OP_IN_SET3:
          for (int i = 0; i < kSet3Size; ++i) set_.Add(operand[i]);
          return;
        case OP_NOT_IN_SET3: {
          TRegexCharSet members;
          for (int i = 0; i < kSet3Size; ++i) members.Add(operand[i]);
          members.Invert();
          set_.AddAll(members);
          return;
        }
        case OP_IN_SET256:
          for (int c = 0; c < 256; ++c)
            if (operand[c >> 3] & (1 << (c & 7))) set_.Add(static_cast<unsigned char>(c));
          return;
        case OP_ANY:
        case OP_ANY_NOT_SEPARATOR:
        case OP_BACKREF:
        case OP_BACKREF_CI:
          set_.Fill();
          return;
        // A star may match zero times, so both its operand and whatever follows it can supply the
        // first byte.
        case OP_STAR:
        case OP_STAR_LAZY:
          Walk(RepeatOperand(prog_, node), depth + 1);
          node = NodeNext(prog_, node);
          continue;
        case OP_PLUS:
        case OP_PLUS_LAZY:
          Walk(RepeatOperand(prog_, node), depth + 1);
          return;
        case OP_BRACES:
        case OP_BRACES_LAZY:
          Walk(RepeatOperand(prog_, node), depth + 1);
          // The first int32 operand is the minimum count. A minimum above zero means the operand
          // must match first, so the following nodes cannot start a match.
          if (ReadInt32(operand) > 0) return;
          node = NodeNext(prog_, node);
          continue;
        case OP_LOOP:
        case OP_LOOP_LAZY:
          // The loop body sits at an offset from the node, stored at operand+8; the minimum count
          // is at operand+0.
          Walk(node + ReadInt32(operand + 8), depth + 1);
          if (ReadInt32(operand) > 0) return;
          node = NodeNext(prog_, node);
          continue;
        case OP_LOOP_ENTRY:
        case OP_INPUT_START:
        case OP_INPUT_END:
        case OP_BACK:
        case OP_EMPTY:
        case OP_NOOP:
        case OP_LINE_START:
        case OP_LINE_END:
        case OP_WORD_BOUNDARY:
        case OP_NOT_WORD_BOUNDARY:
          node = NodeNext(prog_, node);
          continue;
        case OP_END:
          // The rest of the pattern can match empty here, so a match may start at any character.
          set_.Fill();
          return;
        default:
          if (IsOpen(op) || IsClose(op)) {
            node = NodeNext(prog_, node);
            continue;
          }
          owner_.Fail(reExecMatchPrimMemoryCorruption);
      }
    }
  }

private:
  void GiveUp() {
    // Zeroing stepsLeft_ makes the next decrement at any depth negative, so every pending Walk
    // also gives up at once.
    set_.Fill();
    stepsLeft_ = 0;
  }

  const uint8_t* prog_;
  const TRegexProgramData& program_;
  TRegexCharSet& set_;
  TRegex& owner_;
  int64_t stepsLeft_;
};

}  // namespace

void ComputeHints(const TRegexProgramData& program, int topFlags, TRegexHints& hints, TRegex& owner) {
  hints.Clear();
  const uint8_t* prog = program.Bytes;
  constexpr int32_t kFirstNode = 1;

  int32_t next = NodeNext(prog, kFirstNode);
  // Node 1's successor being OP_END means the top level has exactly one alternative.
  if (next != -1 && prog[next] == OP_END) {  // a single top-level alternative
    int32_t first = NodeOperand(kFirstNode);
    if (prog[first] == OP_LITERAL)
      hints.StartChar = static_cast<char>(prog[NodeOperand(first)]);
    else if (prog[first] == OP_INPUT_START)
      hints.Anchored = true;

    if (topFlags & kFlagStartsWithRepeat) {
      const char* longest = nullptr;
      size_t longestLength = 0;
      // The loop is capped at Size steps.
      int32_t stepsLeft = program.Size;  // the top-level chain never turns back; this only guards
      for (int32_t node = first; node != -1 && stepsLeft-- > 0; node = NodeNext(prog, node)) {
        if (prog[node] != OP_LITERAL) continue;
        const char* text = reinterpret_cast<const char*>(prog + NodeOperand(node));
        size_t length = std::strlen(text);
        // Using >= means the later of two equally long literals wins. strlen works because literal
        // operands are NUL-terminated.
        if (length >= longestLength) {
          longest = text;
          longestLength = length;
        }
      }
      if (longest) hints.MustText = std::string_view(longest, longestLength);
    }
  }

  TFirstCharsWalk(program, hints.FirstChars, owner).Walk(kFirstNode, 0);
  // FirstList holds the bytes in ascending order. It is left empty when there are more than three.
  if (hints.FirstChars.Count() <= TRegexHints::kFewFirstChars) {
    for (int c = 0; c < 256; ++c)
      if (hints.FirstChars.Has(static_cast<unsigned char>(c)))
        hints.FirstList[hints.FirstCount++] = static_cast<unsigned char>(c);
  }
}

}  // namespace yl
