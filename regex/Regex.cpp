#include "regex/Regex.h"

namespace yl {

// Placeholder bodies until the compiler and matcher land.
struct TRegexProgramData {};
class TRegexMatcher {};

TRegex::TRegex() {}
TRegex::~TRegex() = default;
void TRegex::SetExpression(std::string_view text) { expression_ = text; hasExpression_ = !text.empty(); }
void TRegex::SetSpaceCharList(std::string_view chars) { spaceCharList_ = chars; }
void TRegex::SetWordCharList(std::string_view chars) { wordCharList_ = chars; }
void TRegex::SetLineSeparatorList(std::string_view chars) { lineSeparatorList_ = chars; }
std::string TRegex::LinePairedSeparator() const { return pairedAssigned_ ? std::string{pairedHead_, pairedTail_} : ""; }
void TRegex::SetLinePairedSeparator(std::string_view) {}
void TRegex::SetInvertCase(TRegexInvertCase function) { invertCase_ = std::move(function); }
char TRegex::DefaultInvertCase(char c) { return c; }
void TRegex::Compile() {}
std::string TRegex::Dump() { return ""; }
void TRegex::SetInputString(std::string_view text) { input_ = text; hasInput_ = true; }
bool TRegex::Exec(std::string_view subject) { SetInputString(subject); return ExecPos(1); }
bool TRegex::ExecNext() { return false; }
bool TRegex::ExecPos(int32_t) { return false; }
std::string TRegex::MatchText(int) const { return ""; }
int32_t TRegex::MatchPos(int) const { return -1; }
int32_t TRegex::MatchLen(int) const { return -1; }
std::string TRegex::ErrorText(int32_t) const { return "Unknown error"; }
void TRegex::RaiseError(int32_t number) { throw ERegex(ErrorText(number), number, 0); }
void TRegex::DiscardProgram() {}
void TRegex::CheckProgram() {}
void TRegex::ClearGroups() {}
bool TRegex::GroupSet(int) const { return false; }

}  // namespace yl
