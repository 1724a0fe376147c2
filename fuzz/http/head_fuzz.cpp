// Whole answer heads (status line, header fields, interim answers) through the client with its
// head limits in force.
//
// Input layout: byte 0 picks the size of each receive (1..256 bytes), byte 1 how often the input's
// second line is repeated (0..255, times kRepeatStep), the rest is the head as the server sends it.
// The repetition lets short inputs reach the limits. When the request succeeds, the head the
// client took must be within them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Streams.h"
#include "fuzz/http/ScriptedTransport.h"
#include "http/IdChunked.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"

namespace {

using namespace yl;

constexpr size_t kMaxSliceBytes = 256;
constexpr size_t kRepeatStep = 8;

// `head` with its second line (after the first LF) repeated `times` more times.
std::string Expanded(std::string_view head, size_t times) {
  const size_t first = head.find('\n');
  if (first == std::string_view::npos) return std::string(head);
  const size_t second = head.find('\n', first + 1);
  if (second == std::string_view::npos) return std::string(head);
  const std::string_view line = head.substr(first + 1, second - first);
  std::string out(head.substr(0, second + 1));
  out.reserve(head.size() + line.size() * times);
  for (size_t i = 0; i < times; ++i) out.append(line);
  out.append(head.substr(second + 1));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static TIdComponent* const keepStack = new TIdComponent();
  (void)keepStack;

  const size_t slice = 1 + data[0] % kMaxSliceBytes;
  const std::string answer =
      Expanded(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), data[1] * kRepeatStep);

  fuzz::TScriptedTransport transport(
      [&](int connection, int request) { return connection == 0 && request == 0 ? answer : std::string(); }, slice);
  TIdHTTP http;
  http.SetIOHandler(&transport);
  TMemoryStream body;
  bool succeeded = true;
  try {
    http.FetchToStream("http://127.0.0.1:8361/", &body);
  } catch (const yl::Exception&) {
    succeeded = false;
  }
  if (succeeded) {
    const TIdHTTPResponse& response = http.Response();
    int64_t bytes = static_cast<int64_t>(response.ResponseText.size()) + 2;
    int fields = 0;
    for (const std::string& line : response.RawLines.Lines()) {
      bytes += static_cast<int64_t>(line.size()) + 2;
      if (line[0] != ' ' && line[0] != '\t') ++fields;  // other lines continue a field
    }
    if (bytes > TIdHeadLimits::kMaxHeadBytes || fields > TIdHeadLimits::kMaxHeadFields) std::abort();
  }
  if (body.Size() > static_cast<int64_t>(answer.size())) std::abort();
  http.SetIOHandler(nullptr);
  return 0;
}
