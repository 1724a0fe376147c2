#pragma once
// TRegex: a backtracking regular-expression engine over 8-bit text.
//
// Usage: set Expression, call Exec(subject), read MatchText(0) (and groups 1..14), then call
// ExecNext() until it returns false. Compilation is lazy: the first search compiles the pattern
// into a byte program (see RegexProgram.h). Every failure is raised as ERegex.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Exception.h"
#include "regex/RegexCharSet.h"
#include "regex/RegexErrors.h"
#include "regex/RegexHints.h"
#include "regex/RegexMatcher.h"
#include "regex/RegexProgram.h"

namespace yl {

class ERegex : public Exception {
public:
  ERegex(std::string msg, int32_t number, int32_t position)
      : Exception(std::move(msg)), ErrorNumber(number), ErrorPosition(position) {}

  int32_t ErrorNumber;
  int32_t ErrorPosition;
};

// Modifier bits (Modifiers property; the letters i r s g m x).
constexpr uint32_t kModifierI = 1;   // case-insensitive literals, back-references and classes
constexpr uint32_t kModifierR = 2;   // Cyrillic range extension in classes
constexpr uint32_t kModifierS = 4;   // "." matches line separators too
constexpr uint32_t kModifierG = 8;   // greedy quantifiers (off: every quantifier is lazy)
constexpr uint32_t kModifierM = 16;  // "^" and "$" also match at line separators
constexpr uint32_t kModifierX = 32;  // extended syntax: blanks and "#" comments ignored
constexpr uint32_t kDefaultModifiers = kModifierR | kModifierS | kModifierG;

constexpr int32_t kRegexGroupSlots = 15;  // group 0 (whole match) and groups 1..14

using TRegexInvertCase = std::function<char(char)>;

class TRegexCompiler;

class TRegex {
public:
  TRegex();
  virtual ~TRegex();
  TRegex(const TRegex&) = delete;
  TRegex& operator=(const TRegex&) = delete;

  // --- pattern and modifiers ---
  const std::string& Expression() const { return expression_; }
  void SetExpression(std::string_view text);
  uint32_t Modifiers() const { return modifiers_; }
  void SetModifiers(uint32_t bits) { modifiers_ = bits; }

  const std::string& SpaceCharList() const { return spaceCharList_; }
  void SetSpaceCharList(std::string_view chars);
  const std::string& WordCharList() const { return wordCharList_; }
  void SetWordCharList(std::string_view chars);
  const std::string& LineSeparatorList() const { return lineSeparatorList_; }
  void SetLineSeparatorList(std::string_view chars);
  // Two characters when assigned, "" when not. Setting anything but two different characters or ""
  // raises error 128.
  std::string LinePairedSeparator() const;
  void SetLinePairedSeparator(std::string_view text);

  // Case inversion used by every case-insensitive comparison; an empty function restores the
  // default (DefaultInvertCase).
  const TRegexInvertCase& InvertCase() const { return invertCase_; }
  void SetInvertCase(TRegexInvertCase function);
  // Upper case of c through the system code page's single-byte mapping if that differs from c,
  // otherwise its lower case.
  static char DefaultInvertCase(char c);

  // --- compiling ---
  // Compiles the stored expression now (searches do this on demand). Raises ERegex on errors.
  void Compile();
  // The compiled program as a listing, one node per line ("offset: NAME operand -> next").
  std::string Dump();

  // Search hints computed after a successful compile.
  char StartChar() const { return hints_.StartChar; }  // '\0' when there is none
  bool Anchored() const { return hints_.Anchored; }
  std::string_view MustText() const { return hints_.MustText; }  // empty when there is none
  const TRegexCharSet& FirstChars() const { return hints_.FirstChars; }

  // --- searching ---
  const std::string& InputString() const { return input_; }
  // Subjects longer than 2147483646 bytes (up to their first NUL) are refused with error 1018.
  void SetInputString(std::string_view text);
  void SetInputString(std::string&& text);  // takes the text over instead of copying it
  void SetInputString(const char* text) { SetInputString(std::string_view(text)); }
  bool Exec(std::string_view subject);  // sets InputString, then ExecPos(1)
  bool Exec(std::string&& subject);
  bool Exec(const char* subject) { return Exec(std::string_view(subject)); }
  bool ExecNext();                      // searches on after the previous match
  bool ExecPos(int32_t offset = 1);     // 1-based offset into InputString

  // Test aid: the matcher records failed states from the first step of a search rather than
  // only once the search turns out slow (results are the same either way).
  void SetEagerMemo(bool on) {
    matcher_.SetEagerMemo(on);
    ForgetWalk();
  }

  // Group n's text, "" when n is outside 0..14 or the group did not take part in the match.
  std::string MatchText(int n) const;
  // Group n's 1-based position in InputString and its length; -1 when unset.
  int32_t MatchPos(int n) const;
  int32_t MatchLen(int n) const;

  // --- errors ---
  int32_t LastErrorNumber() const { return lastErrorNumber_; }
  virtual std::string ErrorText(int32_t number) const;
  [[noreturn]] virtual void RaiseError(int32_t number);
  // RaiseError, guarded against an override that returns: the engine's own way to fail.
  [[noreturn]] void Fail(int32_t number);

private:
  friend class TRegexCompiler;
  friend class TRegexMatcher;

  bool HasProgram() const { return program_.Bytes != nullptr; }
  void DiscardProgram();
  void CheckProgram();
  void SetList(std::string& list, std::string_view chars);
  void RebuildMatchSets();
  bool SearchFewFirstChars(int32_t from, int32_t len, int64_t lastStart);
  bool SkipAttempt();
  void ForgetWalk();

  std::string expression_;
  bool hasExpression_ = false;
  uint32_t modifiers_ = kDefaultModifiers;
  uint32_t programModifiers_ = 0;

  std::string spaceCharList_;
  std::string wordCharList_;
  std::string lineSeparatorList_;
  char pairedHead_ = '\r';
  char pairedTail_ = '\n';
  bool pairedAssigned_ = true;
  TRegexInvertCase invertCase_;
  bool matchSetsStale_ = true;  // the matcher's separator and word sets need rebuilding

  int32_t lastErrorNumber_ = 0;
  const TRegexCompiler* activeCompiler_ = nullptr;  // set while a compile runs (error position)

  TRegexProgramData program_;  // Bytes == nullptr: not compiled
  TRegexHints hints_;

  std::string input_;
  bool hasInput_ = false;
  // SearchFewFirstChars' next occurrences, kept across the searches of one walk: each member's
  // first occurrence at or after fewFrom_ (-1: none kept).
  int64_t fewFrom_ = -1;
  int64_t fewNext_[TRegexHints::kFewFirstChars] = {};
  TRegexMatcher matcher_;
};

}  // namespace yl
