/*
 * Text rules of HTTP/1.x that need no connection: request lines built from a method word, target
 * and version; the status code and version read from a status line; and the keep-alive decision
 * from the Connection and Proxy-Connection values. Local helpers give an ASCII case-blind compare,
 * trimming of blanks and control bytes, a 32-bit decimal parse used by StatusCodeOf, and a token
 * search in comma lists used by KeepAliveAllowed.
 */
#include "http/IdHTTPStatus.h"

#include <cstdint>

namespace yl {

namespace {

// Every byte up to and including the blank counts, so tabs, CR and NUL are trimmed too.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

// Only ASCII letters change; bytes above 127 must match exactly.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// An optional sign and decimal digits, within 32 bits.
bool TryDecimal32(std::string_view text, int& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The magnitude is capped while digits are added, so a long digit run stops early without
    // overflowing; the extra one lets "-2147483648" through.
    if (v > INT32_MAX + int64_t{1}) return false;
  }
  if (negative) v = -v;
  // A positive 2147483648 passed the loop and is rejected here.
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

const char* MethodWord(TIdHTTPMethod method) {
  switch (method) {
    case hmHead: return "HEAD ";
    case hmGet: return "GET ";
    case hmPost: return "POST ";
    case hmOptions: return "OPTIONS ";
    case hmTrace: return "TRACE ";
    case hmPut: return "PUT ";
    case hmDelete: return "DELETE ";
    case hmConnect: return "CONNECT ";
  }
  // Reached only for a value outside the enum, which then goes out as GET.
  return "GET ";
}

const char* VersionText(TIdHTTPProtocolVersion version) { return version == pv1_0 ? "1.0" : "1.1"; }

std::string RequestLineFor(TIdHTTPMethod method, std::string_view target, TIdHTTPProtocolVersion version) {
  std::string line = MethodWord(method);
  line.append(target);
  line += " HTTP/";
  line += VersionText(version);
  return line;
}

int StatusCodeOf(std::string_view statusLine) {
  // Example: "HTTP/1.1  404 Not Found" gives "404" after the first blank, the extra blanks and the
  // text after the next blank are dropped; a line with no blank, or "HTTP/1.1 OK", gives
  // kNoStatusCode.
  const size_t blank = statusLine.find(' ');
  if (blank == std::string_view::npos) return kNoStatusCode;
  std::string_view rest = statusLine.substr(blank + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  const size_t next = rest.find(' ');
  if (next != std::string_view::npos) rest = rest.substr(0, next);
  int code = kNoStatusCode;
  return TryDecimal32(rest, code) ? code : kNoStatusCode;
}

void ReadResponseVersion(std::string_view statusLine, TIdHTTPProtocolVersion& version) {
  constexpr size_t kVersionOffset = 5;  // "HTTP/" comes first
  constexpr size_t kVersionLength = 3;
  // Lines shorter than 8 characters leave `version` alone; of longer ones only characters 5 to 7
  // (from zero) are compared, so "HTTP/2 200" reads "2 2" and also leaves it alone.
  if (statusLine.size() < kVersionOffset + kVersionLength) return;
  const std::string_view text = statusLine.substr(kVersionOffset, kVersionLength);
  if (text == "1.0") version = pv1_0;
  else if (text == "1.1") version = pv1_1;
}

namespace {

// Whether the comma list `value` holds `token` (letter case and blanks around elements aside).
bool HasToken(std::string_view value, std::string_view token) {
  while (!value.empty()) {
    const size_t comma = value.find(',');
    // With no comma left, substr takes the rest, so the last element is checked before the break.
    if (SameText(TrimView(value.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool KeepAliveAllowed(TIdHTTPProtocolVersion version, std::string_view connection,
                      std::string_view proxyConnection) {
  // Example: "Connection: Keep-Alive, Upgrade" keeps an HTTP/1.0 connection, no header closes it;
  // any other version follows the HTTP/1.1 rule.
  if (version == pv1_0) return HasToken(connection, "KEEP-ALIVE") || HasToken(proxyConnection, "KEEP-ALIVE");
  return !HasToken(connection, "CLOSE") && !HasToken(proxyConnection, "CLOSE");
}

}  // namespace yl
