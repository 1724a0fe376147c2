// yarrowleaf-cli fetch [-v] URL: one GET; the body goes to standard output byte for byte.
// With -v, standard error shows what was sent ("> "), what came back ("< ") and the status and
// work events ("* ") as they happen.
//
// Exit status: 0 for a whole body; 2 for an address that cannot be used (its protocol or port);
// 3 for an HTTP error status; 4 for any other failure on the way: connect, time-out, reset, a body
// cut short of its Content-Length, an answer that breaks the protocol.
#include <cstdio>
#include <memory>
#include <string>

#include "core/Convert.h"
#include "http/IdExceptions.h"
#include "http/IdHTTP.h"
#include "http/IdIntercept.h"
#include "http/IdURI.h"
#include "tools/cli/Commands.h"

namespace yl::cli {

namespace {

constexpr int kFetchUsageStatus = 64;
constexpr int kFetchBadAddressStatus = 2;
constexpr int kFetchHttpErrorStatus = 3;
constexpr int kFetchNetworkErrorStatus = 4;

// Writes straight through to standard output, so a body of any size never collects in memory.
// The size it reports is logical: a reader may grow it ahead of the data (and cut it back), but
// bytes already written cannot be taken back.
class TStdoutStream : public TStream {
public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    if (count <= 0) return 0;
    const size_t written = std::fwrite(buffer, 1, static_cast<size_t>(count), stdout);
    if (written != static_cast<size_t>(count)) throw EStreamError("Cannot write to standard output");
    position_ += count;
    if (position_ > size_) size_ = position_;
    return count;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    int64_t target = offset;
    if (origin == TSeekOrigin::soCurrent) target = position_ + offset;
    if (origin == TSeekOrigin::soEnd) target = size_ + offset;
    // Only the written end is a real position; a seek elsewhere is a size question and answered
    // without moving.
    return target == position_ || origin != TSeekOrigin::soBeginning ? target : position_;
  }
  void SetSize(int64_t newSize) override { size_ = newSize < position_ ? position_ : newSize; }

private:
  int64_t position_ = 0;
  int64_t size_ = 0;
};

void PrintLines(const char* prefix, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    start = end + 1;
  }
}

const char* ModeName(TWorkMode mode) { return mode == wmRead ? "read" : "write"; }

// Hooks every event of the client that -v shows.
class VerboseTrace {
public:
  explicit VerboseTrace(TIdHTTP& http) : http_(http) {
    intercept_.OnSend = [](TIdConnectionIntercept*, TStream& stream) {
      std::string bytes(static_cast<size_t>(stream.Size()), '\0');
      stream.SetPosition(0);
      stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
      stream.SetPosition(0);
      PrintLines("> ", bytes);
    };
    http.SetIntercept(&intercept_);
    http.OnStatus = [this](TIdComponent*, TIdStatus status, const std::string& text) {
      if (status == hsStatusText) PrintResponseHead();  // body events follow the head
      std::fprintf(stderr, "* %s\n", text.c_str());
    };
    http.OnWorkBegin = [this](TIdComponent*, TWorkMode mode, int32_t total) {
      if (mode == wmRead) PrintResponseHead();
      std::fprintf(stderr, "* %s begin, total %d\n", ModeName(mode), total);
    };
    http.OnWork = [](TIdComponent*, TWorkMode mode, int32_t count) {
      std::fprintf(stderr, "* %s %d\n", ModeName(mode), count);
    };
    http.OnWorkEnd = [&http](TIdComponent*, TWorkMode mode) {
      std::fprintf(stderr, "* %s end, %d\n", ModeName(mode), http.Work(mode).Current);
    };
  }
  ~VerboseTrace() { http_.SetIntercept(nullptr); }

  // The status line and headers, once (the body's first read shows them before its events).
  void PrintResponseHead() {
    const std::string& status = http_.Response().ResponseText;
    if (status.empty() || printed_) return;
    printed_ = true;
    PrintLines("< ", status);
    for (const std::string& line : http_.Response().RawLines.Lines()) PrintLines("< ", line);
  }

private:
  TIdHTTP& http_;
  TIdConnectionIntercept intercept_;
  bool printed_ = false;
};

}  // namespace

int FetchCommand(const Args& args) {
  bool verbose = false;
  std::string url;
  for (const std::string& arg : args) {
    if (arg == "-v") {
      verbose = true;
    } else if (url.empty() && !arg.empty() && arg[0] != '-') {
      url = arg;
    } else {
      url.clear();
      break;
    }
  }
  if (url.empty()) {
    std::fputs("usage: yarrowleaf-cli fetch [-v] URL\n", stderr);
    return kFetchUsageStatus;
  }

  TIdHTTP http;
  http.SetReadTimeout(NetworkLimits().IdleTimeoutMs);
  http.SetConnectTimeout(NetworkLimits().ConnectTimeoutMs);
  std::unique_ptr<VerboseTrace> trace;
  if (verbose) trace = std::make_unique<VerboseTrace>(http);
  TStdoutStream out;
  int status = 0;
  try {
    http.FetchToStream(url, &out);
    // The client hands back a body that the server cut short by closing as it arrived.
    const TIdHTTPResponse& response = http.Response();
    if (response.ContentLengthGiven && out.Position() < response.ContentLength()) {
      std::fprintf(stderr, "The body ended after %lld of %lld bytes.\n", static_cast<long long>(out.Position()),
                   static_cast<long long>(response.ContentLength()));
      status = kFetchNetworkErrorStatus;
    }
  } catch (const EIdHTTPProtocolException& e) {
    if (trace) trace->PrintResponseHead();
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    status = kFetchHttpErrorStatus;
  } catch (const EIdUnknownProtocol&) {
    std::fprintf(stderr, "Unknown protocol in %s\n", url.c_str());
    status = kFetchBadAddressStatus;
  } catch (const EIdInvalidPort& e) {
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    status = kFetchBadAddressStatus;
  } catch (const Exception& e) {
    // The client's own failures, and conversions of what the server sent.
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    status = kFetchNetworkErrorStatus;
  }
  if (trace && status == 0) trace->PrintResponseHead();
  std::fflush(stdout);
  return status;
}

}  // namespace yl::cli
