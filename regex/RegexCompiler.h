#pragma once
// Pattern compiler: parses the pattern twice, first counting the program's size, then writing it
// into a block of exactly that size.
//
// Grammar (one item per builder below):
//   reg       := sequence ("|" sequence)*
//   sequence  := quantified*
//   quantified:= atom ("*" | "+" | "?" | "{n}" | "{n,}" | "{n,m}") "?"?
//   atom      := "^" | "$" | "." | "[" class "]" | "(" reg ")" | "(?#...)" | "(?imsrgx-imsrgx)"
//              | "\" escape | literal run
#include <cstdint>

#include "regex/RegexCharSet.h"
#include "regex/RegexProgram.h"

namespace yl {

class TRegex;

class TRegexCompiler {
public:
  explicit TRegexCompiler(TRegex& owner) : owner_(owner) {}

  // Compiles the NUL-terminated pattern into `out` (whose Bytes it fills). `topFlags` receives the
  // top level's item flags. Errors are raised through the owner's RaiseError.
  void Compile(const char* pattern, uint32_t modifiers, TRegexProgramData& out, int& topFlags);

  // Pattern characters before the parse cursor: the position reported with a compile error.
  int32_t ErrorPosition() const { return static_cast<int32_t>(parse_ - start_); }

private:
  // Emitting: with code_ == nullptr (the size pass) every emit only counts bytes.
  int32_t EmitNode(uint8_t op);
  void EmitByte(uint8_t b);
  // Adds `bytes` to the size; a program past INT32_MAX bytes is refused during the size pass.
  void Grow(int32_t bytes);
  void EmitInt32(int32_t v);
  void InsertOperator(uint8_t op, int32_t at, int32_t fieldsSize);
  void Tail(int32_t node, int32_t target);
  void OperandTail(int32_t node, int32_t target);

  int32_t ParseReg(bool isGroup, int& flags);
  int32_t ParseSequence(int& flags);
  int32_t ParseQuantified(int& flags);
  bool ParseBraces(int32_t& min, int32_t& max);
  int32_t ParseAtom(int& flags);
  int32_t ParseInlineModifiers();
  int32_t ParseEscape(int& flags);
  int32_t ParseLiteralRun(int& flags);
  int32_t ParseClass();
  unsigned char ParseCharEscape();

  // Quantifier builders; `item` is the atom's first node.
  void BuildLoop(int32_t item, int32_t min, int32_t max, bool lazy);
  void BuildGreedyStar(int32_t item);
  void BuildGreedyPlus(int32_t item);
  void BuildGreedyOptional(int32_t item);
  void BuildRepeat(uint8_t op, int32_t item, int32_t min, int32_t max);

  int32_t EmitClass(TRegexCharSet members, bool negated);
  void AddClassRange(TRegexCharSet& set, unsigned start, unsigned end, const char* endPos);
  void AddClassMember(TRegexCharSet& set, unsigned char c);
  unsigned char Invert(unsigned char c);
  void PrepareInvertTable();

  [[noreturn]] void Fail(int32_t number);

  TRegex& owner_;
  const char* start_ = nullptr;
  const char* parse_ = nullptr;
  uint32_t mods_ = 0;       // compile modifiers (changed by inline modifier groups)
  int32_t groupCount_ = 1;  // next capturing group number
  uint8_t* code_ = nullptr; // nullptr during the size pass
  int64_t size_ = 0;        // bytes counted (size pass) or written (emit pass)
  bool hasLoops_ = false;
  bool invertReady_ = false;
  TRegexCharSet spaceSet_, wordSet_;  // \s and \w, built on first use
  bool spaceSetReady_ = false, wordSetReady_ = false;
  unsigned char invert_[256];
};

}  // namespace yl
