#pragma once
// The small fixed rules of an HTTP/1.x exchange that need no connection: method words, the request
// line, the status code and version of a status line, and the keep-alive rule.
#include <string>
#include <string_view>

namespace yl {

// Value order is significant (stored layouts and events carry the ordinal).
enum TIdHTTPMethod { hmHead, hmGet, hmPost, hmOptions, hmTrace, hmPut, hmDelete, hmConnect };
enum TIdHTTPProtocolVersion { pv1_0, pv1_1 };

// The status code when the line carries none that can be read.
constexpr int kNoStatusCode = -1;

// "GET ", "POST ", ... each with its trailing blank. DELETE is sent as "DELETE ".
const char* MethodWord(TIdHTTPMethod method);
const char* VersionText(TIdHTTPProtocolVersion version);  // "1.0" / "1.1"

// method word + target + " HTTP/" + version text (without the line end).
std::string RequestLineFor(TIdHTTPMethod method, std::string_view target, TIdHTTPProtocolVersion version);

// The second word of the status line read as a decimal number; kNoStatusCode when it is not one.
int StatusCodeOf(std::string_view statusLine);
inline int StatusClassOf(int code) { return code / 100; }

// Characters 6 to 8 of the status line as a version ("HTTP/1.0", "http/1.1", ...); `version` is
// left unchanged when they name neither.
void ReadResponseVersion(std::string_view statusLine, TIdHTTPProtocolVersion& version);

// Whether an open connection may carry the next request, by the answer's version. HTTP/1.0 keeps
// it only on an explicit "keep-alive"; HTTP/1.1 keeps it unless either header says "close". The
// headers are comma lists of tokens; letter case and surrounding blanks do not matter.
bool KeepAliveAllowed(TIdHTTPProtocolVersion version, std::string_view connection,
                      std::string_view proxyConnection);

}  // namespace yl
