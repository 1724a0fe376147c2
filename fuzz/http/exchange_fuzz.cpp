// Arbitrary server bytes through whole FetchToStream calls: status lines, headers, every body
// reader, redirects, challenges and keep-alive reuse, over a scripted transport.
//
// Input layout: byte 0 picks the size of each receive (1..256 bytes), byte 1 picks client options,
// the rest is the server's first answer: the answer to the first request on the first connection.
// Every other request, on that connection or a new one, is answered with a second, well-formed
// answer. Two fetches go out. Whatever the first answer was, nothing may corrupt memory; and when a
// strict reading of the first answer finds it well formed, the client must have read exactly that
// answer (a connection it keeps holds nothing left of it) and the second fetch must read the
// second answer exactly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Streams.h"
#include "fuzz/http/ScriptedTransport.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"
#include "http/IdTextUtils.h"

namespace {

using namespace yl;

constexpr size_t kMaxSliceBytes = 256;
constexpr std::string_view kSecondBody = "second";
constexpr std::string_view kSecondAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecond";
constexpr size_t kNotWellFormed = std::string_view::npos;

// A strict reader of one answer, independent of the client: interim 1xx heads, then a final head
// whose status the client takes without following or authorizing, then a body framed by a single
// length, by chunks, or by the close. Returns where the answer ends, kNotWellFormed when it is not
// of that form.
class StrictAnswer {
public:
  explicit StrictAnswer(std::string_view text) : text_(text) {}

  size_t End() {
    for (;;) {
      int code = 0;
      if (!StatusLine(code) || !Fields(true)) return kNotWellFormed;
      if (code == 100 || code == 102 || code == 103) continue;
      const bool finalOk = (code >= 200 && code <= 299) || code == 304 ||
                           (code >= 400 && code <= 599 && code != 401 && code != 407);
      if (!finalOk || hasLocation_) return kNotWellFormed;
      if (code == 204 || code == 304) return pos_;
      if (chunked_ && length_ >= 0) return kNotWellFormed;
      if (chunked_) return Chunks() ? pos_ : kNotWellFormed;
      if (length_ >= 0) return text_.size() - pos_ >= static_cast<size_t>(length_) ? pos_ + length_ : kNotWellFormed;
      return text_.size();  // the body runs to the close
    }
  }

private:
  static bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  }
  static bool IsVisibleOrSpace(char c) { return c >= 0x20 && c <= 0x7E; }

  bool Line(std::string_view& line) {
    const size_t end = text_.find("\r\n", pos_);
    if (end == std::string_view::npos) return false;
    line = text_.substr(pos_, end - pos_);
    for (char c : line) {
      if (!IsVisibleOrSpace(c)) return false;
    }
    pos_ = end + 2;
    return true;
  }

  bool StatusLine(int& code) {
    std::string_view line;
    if (!Line(line) || line.size() < 12) return false;
    if (line.substr(0, 5) != "HTTP/" || (line.substr(5, 4) != "1.0 " && line.substr(5, 4) != "1.1 ")) return false;
    for (size_t i = 9; i < 12; ++i) {
      if (line[i] < '0' || line[i] > '9') return false;
    }
    if (line.size() > 12 && line[12] != ' ') return false;
    code = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    return true;
  }

  bool Fields(bool finalHead) {
    hasLocation_ = false;
    chunked_ = false;
    length_ = -1;
    for (std::string_view line; Line(line);) {
      if (line.empty()) return true;
      const size_t colon = line.find(':');
      if (colon == 0 || colon == std::string_view::npos) return false;
      const std::string_view name = line.substr(0, colon);
      for (char c : name) {
        if (!IsTokenChar(c)) return false;
      }
      const std::string value = Trim(line.substr(colon + 1));
      if (!finalHead) continue;
      if (TextIsSame(name, "Location")) hasLocation_ = true;
      if (TextIsSame(name, "Transfer-Encoding")) {
        if (chunked_ || !TextIsSame(value, "chunked")) return false;
        chunked_ = true;
      }
      if (TextIsSame(name, "Content-Length")) {
        if (value.empty() || value.size() > 18) return false;
        for (char c : value) {
          if (c < '0' || c > '9') return false;
        }
        const int64_t length = std::stoll(value);
        if (length_ >= 0 && length != length_) return false;
        length_ = length;
      }
    }
    return false;
  }

  bool Chunks() {
    for (;;) {
      std::string_view line;
      if (!Line(line)) return false;
      size_t digits = 0;
      int64_t size = 0;
      while (digits < line.size() && digits < 8 && std::isxdigit(static_cast<unsigned char>(line[digits]))) {
        size = size * 16 + std::stoi(std::string(1, line[digits]), nullptr, 16);
        ++digits;
      }
      if (digits == 0 || (digits < line.size() && line[digits] != ';')) return false;
      if (size == 0) return Fields(false);  // the trailer section
      if (text_.size() - pos_ < static_cast<size_t>(size) + 2) return false;
      pos_ += static_cast<size_t>(size);
      if (text_.substr(pos_, 2) != "\r\n") return false;
      pos_ += 2;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool hasLocation_ = false;
  bool chunked_ = false;
  int64_t length_ = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Keeps the shared socket stack alive between inputs.
  static TIdComponent* const keepStack = new TIdComponent();
  (void)keepStack;

  const size_t slice = 1 + data[0] % kMaxSliceBytes;
  const uint8_t options = data[1];
  std::string_view first(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t end = StrictAnswer(first).End();
  const bool wellFormed = end != kNotWellFormed;
  if (wellFormed) first = first.substr(0, end);  // the answer alone, nothing after it

  size_t served = 0;  // every byte the peer sent
  fuzz::TScriptedTransport transport(
      [&](int connection, int request) {
        std::string answer = connection == 0 && request == 0 ? std::string(first) : std::string(kSecondAnswer);
        served += answer.size();
        return answer;
      },
      slice);
  TIdHTTP http;
  http.SetIOHandler(&transport);
  http.SetHandleRedirects(options & 1);
  if (options & 2) {
    http.SetHTTPOptions(HTTPOption(hoInProcessAuth));
    http.OnAuthorization = [](TIdCustomHTTP*, TIdAuthentication* auth, bool& handled) {
      auth->SetUsername("user");
      auth->SetPassword("password");
      handled = true;
    };
  }
  if (options & 4) http.SetProtocolVersion(pv1_0);
  http.SetMaxLineLength(options & 8 ? 64 : TIdTCPConnection::kDefaultMaxLineLength);

  TMemoryStream body;
  try {
    http.FetchToStream("http://127.0.0.1:8361/book/list.aspx?page=1", &body);
  } catch (const yl::Exception&) {
    // Every failure a peer can cause is one of the system's exceptions.
  }
  // The body never holds more than the peer sent.
  if (body.Size() > static_cast<int64_t>(served)) std::abort();
  // A connection kept after a well-formed answer has nothing of it left to read.
  if (wellFormed && http.IsConnected() && (transport.Unread() != 0 || http.InputBuffer().Length() != 0)) std::abort();

  TMemoryStream second;
  bool secondFailed = false;
  try {
    http.FetchToStream("next.aspx", &second);
  } catch (const yl::Exception&) {
    secondFailed = true;
  }
  if (wellFormed && (secondFailed || second.DataString() != kSecondBody)) std::abort();
  http.SetIOHandler(nullptr);
  return 0;
}
