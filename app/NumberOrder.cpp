#include "app/NumberOrder.h"

#include <optional>
#include <string_view>

namespace yl {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits of a whole number without leading zeros ("0" for zero); nothing for other texts.
std::optional<std::u16string_view> Digits(const std::u16string& text) {
  std::u16string_view s(text);
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  for (char16_t c : s) {
    if (!IsDigit(c)) return std::nullopt;
  }
  while (s.size() > 1 && s.front() == u'0') s.remove_prefix(1);
  return s;
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

int CompareNumberTexts(const std::u16string& a, const std::u16string& b) {
  const std::optional<std::u16string_view> x = Digits(a);
  const std::optional<std::u16string_view> y = Digits(b);
  if (x && y) {
    // Without leading zeros, a longer digit string is the larger number; equal lengths compare
    // digit by digit. No conversion, so no length overflows.
    if (x->size() != y->size()) return x->size() < y->size() ? -1 : 1;
    return Sign(x->compare(*y));
  }
  if (x) return -1;
  if (y) return 1;
  return Sign(a.compare(b));
}

}  // namespace yl
