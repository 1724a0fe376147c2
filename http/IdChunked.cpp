#include "http/IdChunked.h"

#include <algorithm>
#include <cstring>

namespace yl {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int64_t TIdChunkedDecoder::ParseChunkSize(std::string_view line) {
  const size_t blank = line.find(' ');
  const std::string_view digits = blank == std::string_view::npos ? line : line.substr(0, blank);
  if (digits.empty()) return 0;
  int64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return 0;
    value = value * 16 + digit;
    if (value > kMaxChunkSize) return 0;  // checked every digit, so the product cannot overflow
  }
  return value;
}

bool TIdChunkedDecoder::TakeLine(const char*& p, const char* end, bool keep) {
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
  const char* stop = lf ? lf : end;
  const int64_t n = stop - p;
  lineLength_ += n;
  if (lineLength_ > kMaxLineLength) {
    state_ = State::kFailed;
    return false;
  }
  if (keep) line_.append(p, static_cast<size_t>(n));
  p = lf ? lf + 1 : end;
  if (!lf) return false;
  lineLength_ = 0;
  return true;
}

int64_t TIdChunkedDecoder::FilterBuf(char* buf, int64_t len) {
  const char* p = buf;
  const char* const end = buf + len;
  int64_t out = 0;
  while (p < end) {
    switch (state_) {
      case State::kSizeLine: {
        if (!TakeLine(p, end, true)) break;
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        chunkLeft_ = ParseChunkSize(line_);
        line_.clear();
        if (chunkLeft_ > 0) {
          state_ = State::kData;
          if (OnChunkStarted) OnChunkStarted(chunkLeft_);
        } else {
          state_ = State::kEndLine;
        }
        break;
      }
      case State::kData: {
        const int64_t n = std::min<int64_t>(chunkLeft_, end - p);
        std::memmove(buf + out, p, static_cast<size_t>(n));  // out never passes p
        out += n;
        p += n;
        chunkLeft_ -= n;
        if (chunkLeft_ == 0) state_ = State::kDataEnd;
        break;
      }
      case State::kDataEnd:
        if (TakeLine(p, end, false)) state_ = State::kSizeLine;
        break;
      case State::kEndLine:
        if (TakeLine(p, end, false)) state_ = State::kDone;
        break;
      case State::kDone:
        bytesAfterEnd_ += end - p;
        p = end;
        break;
      case State::kFailed:
        return -1;
    }
    if (state_ == State::kFailed) return -1;
  }
  return Failed() ? -1 : out;
}

}  // namespace yl
