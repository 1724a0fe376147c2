/*
 * Names opcodes, measures nodes and prints a text listing of a compiled regex byte program.
 * OpcodeName is also the validity test: NodeSize rejects any opcode it cannot name, and
 * DumpProgram stops at the first such opcode. Both walk nodes from offset 1, because byte 0 is the
 * signature. Each step adds the header plus an operand length chosen by opcode. A repetition's
 * operand node is not counted in that length, so a walk reaches it as the following node. The
 * listing prints each relative next offset as an absolute offset.
 */
#include "regex/RegexProgram.h"

#include "core/Format.h"
#include "regex/RegexCharSet.h"

namespace yl {

const char* OpcodeName(uint8_t op) {
  // Group opcodes are ranges, so they are tested before the switch. OP_OPEN and OP_CLOSE
  // themselves lie outside their ranges and have no case, so they yield nullptr.
  if (IsOpen(op)) return "OPEN";
  if (IsClose(op)) return "CLOSE";
  switch (op) {
    case OP_END: return "END";
    case OP_INPUT_START: return "INPUT_START";
    case OP_INPUT_END: return "INPUT_END";
    case OP_ANY: return "ANY";
    case OP_ALT: return "ALT";
    case OP_BACK: return "BACK";
    case OP_LITERAL: return "LITERAL";
    case OP_EMPTY: return "EMPTY";
    case OP_STAR: return "STAR";
    case OP_PLUS: return "PLUS";
    case OP_DIGIT: return "DIGIT";
    case OP_NON_DIGIT: return "NON_DIGIT";
    case OP_BRACES: return "BRACES";
    case OP_NOOP: return "NOOP";
    case OP_LITERAL_CI: return "LITERAL_CI";
    case OP_LOOP_ENTRY: return "LOOP_ENTRY";
    case OP_LOOP: return "LOOP";
    case OP_IN_SET3: return "IN_SET3";
    case OP_NOT_IN_SET3: return "NOT_IN_SET3";
    case OP_IN_SET256: return "IN_SET256";
    case OP_BACKREF: return "BACKREF";
    case OP_BACKREF_CI: return "BACKREF_CI";
    case OP_STAR_LAZY: return "STAR_LAZY";
    case OP_PLUS_LAZY: return "PLUS_LAZY";
    case OP_BRACES_LAZY: return "BRACES_LAZY";
    case OP_LOOP_LAZY: return "LOOP_LAZY";
    case OP_LINE_START: return "LINE_START";
    case OP_LINE_END: return "LINE_END";
    case OP_ANY_NOT_SEPARATOR: return "ANY_NOT_SEPARATOR";
    case OP_WORD_BOUNDARY: return "WORD_BOUNDARY";
    case OP_NOT_WORD_BOUNDARY: return "NOT_WORD_BOUNDARY";
    // nullptr marks an opcode the compiler never produces; NodeSize and DumpProgram both rely on
    // it.
    default: return nullptr;
  }
}

int32_t NodeSize(const uint8_t* prog, int32_t node, int32_t size) {
  // Offset 0 is the signature, so no node starts there, and the whole 5-byte header must fit
  // inside the block.
  if (node < 1 || node + kNodeHeaderSize > size) return -1;
  uint8_t op = prog[node];
  if (!OpcodeName(op)) return -1;
  int32_t length = kNodeHeaderSize;
  switch (op) {
    case OP_LITERAL:
    case OP_LITERAL_CI: {
      const uint8_t* text = prog + node + kNodeHeaderSize;
      // The search is limited to the bytes left in the block, so an unterminated literal gives -1
      // instead of a read past `size`.
      const void* nul = std::memchr(text, 0, static_cast<size_t>(size - node - kNodeHeaderSize));
      if (!nul) return -1;
      // The text and its NUL both count: "ab" at node 10 takes 5 + 2 + 1 = 8 bytes.
      length += static_cast<int32_t>(static_cast<const uint8_t*>(nul) - text) + 1;
      break;
    }
    case OP_BRACES:
    case OP_BRACES_LAZY: length += kBracesFieldsSize; break;
    case OP_LOOP:
    case OP_LOOP_LAZY: length += kLoopFieldsSize; break;
    case OP_IN_SET3:
    case OP_NOT_IN_SET3: length += kSet3Size; break;
    case OP_IN_SET256: length += kSet256Size; break;
    case OP_BACKREF:
    // A back reference carries one byte, its group number.
    case OP_BACKREF_CI: length += 1; break;
    default: break;
  }
  // Fixed-size operands are only checked here: an IN_SET256 node with 30 bytes left needs 5 + 32,
  // so it gives -1.
  return node + length <= size ? length : -1;
}

namespace {

// A byte as it appears inside a quoted listing operand.
std::string ShowByte(unsigned char c, bool inSet) {
  // Quote and backslash are always escaped; inside a set, ']' and '-' are escaped too, so the
  // listing cannot be read as set syntax.
  if (c == '"' || c == '\\' || (inSet && (c == ']' || c == '-'))) return std::string("\\") + static_cast<char>(c);
  // Other non-printable bytes are shown as two hex digits, so byte 10 becomes \x0A.
  if (c < 32 || c >= 127) return Format("\\x%02X", c);
  return std::string(1, static_cast<char>(c));
}

// The 32 bytes hold one bit per character, low bit first: character c is bit c&7 of byte c>>3.
std::string ShowSet(const uint8_t* bits) {
  TRegexCharSet set;
  for (int c = 0; c < 256; ++c)
    if (bits[c >> 3] & (1 << (c & 7))) set.Add(static_cast<unsigned char>(c));
  std::string out = "[";
  for (int c = 0; c < 256;) {
    if (!set.Has(static_cast<unsigned char>(c))) {
      ++c;
      continue;
    }
    // Runs of members are folded: {a,b,c} lists as "a-c", {a,b} as "ab", and a lone member as
    // itself.
    int last = c;
    while (last + 1 < 256 && set.Has(static_cast<unsigned char>(last + 1))) ++last;
    out += ShowByte(static_cast<unsigned char>(c), true);
    if (last > c + 1) out += "-";
    if (last > c) out += ShowByte(static_cast<unsigned char>(last), true);
    c = last + 1;
  }
  return out + "]";
}

}  // namespace

std::string DumpProgram(const uint8_t* prog, int32_t size) {
  std::string out;
  // Skips the signature byte.
  int32_t node = 1;
  while (node + kNodeHeaderSize <= size) {
    uint8_t op = prog[node];
    const char* name = OpcodeName(op);
    if (!name) {
      // An unknown opcode is printed as "?" plus its number, and the walk stops, because its
      // length cannot be known.
      out += Format("%d: ?%u\n", node, op);
      break;
    }
    std::string operand;
    int32_t length = kNodeHeaderSize;
    const uint8_t* data = prog + node + kNodeHeaderSize;
    switch (op) {
      case OP_LITERAL:
      case OP_LITERAL_CI: {
        operand = " \"";
        int32_t i = 0;
        while (node + kNodeHeaderSize + i < size && data[i]) operand += ShowByte(data[i++], false);
        operand += "\"";
        length += i + 1;
        break;
      }
      case OP_BRACES:
      case OP_BRACES_LAZY:
        operand = Format(" {%d,%d}", ReadInt32(data), ReadInt32(data + 4));
        length += kBracesFieldsSize;
        break;
      case OP_LOOP:
      case OP_LOOP_LAZY:
        // The body offset is relative to this node and is printed as an absolute offset, like the
        // next targets.
        operand = Format(" {%d,%d} body %d", ReadInt32(data), ReadInt32(data + 4), node + ReadInt32(data + 8));
        length += kLoopFieldsSize;
        break;
      case OP_IN_SET3:
      case OP_NOT_IN_SET3:
        operand = " \"";
        // The three candidate bytes are shown as one quoted string.
        for (int i = 0; i < kSet3Size; ++i) operand += ShowByte(data[i], false);
        operand += "\"";
        length += kSet3Size;
        break;
      case OP_IN_SET256:
        operand = " ";
        operand += ShowSet(data);
        length += kSet256Size;
        break;
      case OP_BACKREF:
      case OP_BACKREF_CI:
        operand = Format(" %u", data[0]);
        length += 1;
        break;
      default:
        // The group number is the distance from the range base: opcode 41 lists as "OPEN 2".
        if (IsOpen(op)) operand = Format(" %d", op - OP_OPEN);
        if (IsClose(op)) operand = Format(" %d", op - OP_CLOSE);
        break;
    }
    // A next value of 0 means the node has none, so no " -> " part is printed; any other value is
    // added to the node's offset.
    int32_t next = NodeNextOffset(prog, node);
    out += Format("%d: %s%s", node, name, operand.c_str());
    if (next != 0) out += Format(" -> %d", node + next);
    out += "\n";
    // The length excludes a repetition's operand node, so that node gets a listing line of its
    // own.
    node += length;
  }
  return out;
}

}  // namespace yl
