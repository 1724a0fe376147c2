// Arbitrary server bytes through a whole FetchToStream: status lines, headers, every body reader,
// redirects, challenges and keep-alive reuse, over a scripted transport that plays the input back.
//
// Input layout: byte 0 picks the size of each receive (1..256 bytes), byte 1 picks client options,
// the rest is everything the server sends, across as many connections as the client opens.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Streams.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"
#include "http/IdIOHandler.h"

namespace {

using namespace yl;

// More connects than this means the client keeps coming back for nothing.
constexpr int kMaxConnects = 64;
constexpr size_t kMaxSliceBytes = 256;

// Plays the input back as the peer's bytes; a receive past the end reads as the peer's close.
class TScriptedTransport : public TIdIOHandler {
public:
  TScriptedTransport(std::string_view data, size_t slice) : data_(data), slice_(slice) {}

  void ConnectTo(const std::string&, int, const std::string&, int, int, int, int) override {
    if (++connects_ > kMaxConnects) throw EIdConnectException("Connect refused by the script.");
    connected_ = true;
  }
  void Close() override { connected_ = false; }
  bool Connected() override { return connected_; }
  bool WaitReadable(int) override { return true; }
  int ReceiveBytes(void* buffer, int length) override {
    if (!connected_) throw EIdClosedSocket();
    const size_t n = std::min({static_cast<size_t>(length), slice_, data_.size() - position_});
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
  }
  int SendBytes(const void*, int length) override {
    if (!connected_) throw EIdClosedSocket();
    return length;
  }

private:
  std::string_view data_;
  size_t position_ = 0;
  size_t slice_;
  bool connected_ = false;
  int connects_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Keeps the shared socket stack alive between inputs.
  static TIdComponent* const keepStack = new TIdComponent();
  (void)keepStack;

  const size_t slice = 1 + data[0] % kMaxSliceBytes;
  const uint8_t options = data[1];
  const std::string_view peer(reinterpret_cast<const char*>(data + 2), size - 2);

  TScriptedTransport transport(peer, slice);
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
  for (const char* address : {"http://127.0.0.1:8361/book/list.aspx?page=1", "next.aspx"}) {
    try {
      http.FetchToStream(address, &body);
    } catch (const yl::Exception&) {
      // Every failure a peer can cause is one of the system's exceptions.
    }
  }
  // The body never holds more than the peer sent.
  if (body.Size() > static_cast<int64_t>(peer.size())) std::abort();
  http.SetIOHandler(nullptr);
  return 0;
}
