/*
 * Decodes a chunked body in place as a state machine that may stop at any byte and resume on the
 * next call. line_, chunkLeft_ and state_ carry the partial frame across buffers. FilterBuf steps
 * through size line, data, data end, trailer lines and done. Any error moves it to kFailed with a
 * message, and every later call returns -1. TIdHeadLimits counts the trailer lines against the
 * head limits.
 */
#include "http/IdChunked.h"

#include <algorithm>
#include <cstring>

namespace yl {

namespace {

constexpr size_t kQuotedLineLength = 40;  // how much of a bad line a message shows

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line of the peer's as it may appear in a message: cut short, control bytes shown as '?'.
std::string Quoted(std::string_view line) {
  std::string out = "\"";
  // The cast keeps bytes 128 and up as they are, while control bytes below space show as '?'.
  for (char c : line.substr(0, kQuotedLineLength)) out += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  if (line.size() > kQuotedLineLength) out += "...";
  return out + "\"";
}

}  // namespace

bool TIdHeadLimits::Take(std::string_view line, bool statusLine) {
  // Two bytes are always added for the line end, even when the line ended with a bare LF.
  bytes_ += static_cast<int64_t>(line.size()) + 2;  // the CR LF
  // A line starting with a blank continues the previous field, and the blank end line is no field,
  // so neither is counted.
  if (!statusLine && !line.empty() && !IsBlank(line.front())) ++fields_;
  return bytes_ <= kMaxHeadBytes && fields_ <= kMaxHeadFields;
}

std::string TIdHeadLimits::LimitMessage(std::string_view what) {
  return std::string(what) + " is larger than " + std::to_string(kMaxHeadBytes) + " bytes or " +
         std::to_string(kMaxHeadFields) + " fields.";
}

bool TIdChunkedDecoder::TryParseChunkSize(std::string_view line, int64_t& size) {
  size_t i = 0;
  int64_t value = 0;
  for (; i < line.size(); ++i) {
    const int digit = HexDigitValue(line[i]);
    if (digit < 0) break;
    // value*16+digit stays within the maximum exactly when value <= (max-digit)/16.
    // "7FFFFFFFFFFFFFFF" passes, but "8000000000000000" fails on its last digit.
    if (value > (kMaxChunkSize - digit) / 16) return false;  // checked before the multiply
    value = value * 16 + digit;
  }
  // Example: "0x10" reads the digit 0, then stops at 'x', which is neither blank nor ';', so the
  // line fails.
  if (i == 0) return false;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && line[i] != ';') return false;  // anything but an extension
  size = value;
  return true;
}

std::string TIdChunkedDecoder::BadSizeMessage(std::string_view line, int64_t chunk) {
  return "Invalid chunk size line " + Quoted(line) + " in chunk " + std::to_string(chunk) + ".";
}

std::string TIdChunkedDecoder::MissingDataEndMessage(int64_t chunk) {
  return "Chunk " + std::to_string(chunk) + " is not followed by CRLF.";
}

void TIdChunkedDecoder::Fail(std::string message) {
  state_ = State::kFailed;
  error_ = std::move(message);
}

bool TIdChunkedDecoder::TakeLine(const char*& p, const char* end) {
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
  const char* stop = lf ? lf : end;
  // The limit is checked before appending and counts a CR too. A line without an LF fails as soon
  // as its bytes pass the limit, even across calls.
  if (line_.size() + static_cast<size_t>(stop - p) > static_cast<size_t>(kMaxLineLength)) {
    Fail("Max line length exceeded.");
    return false;
  }
  line_.append(p, static_cast<size_t>(stop - p));
  p = lf ? lf + 1 : end;
  if (!lf) return false;
  // Only one trailing CR is dropped, so CR LF and a bare LF both end a line.
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  return true;
}

int64_t TIdChunkedDecoder::FilterBuf(char* buf, int64_t len) {
  const char* p = buf;
  const char* const end = buf + len;
  int64_t out = 0;
  while (p < end && state_ != State::kFailed) {
    switch (state_) {
      case State::kSizeLine: {
        // False means either the buffer ran out mid-line, with p at end, or the line was too long,
        // with the state failed. Both end the loop.
        if (!TakeLine(p, end)) break;
        // The chunk count rises before parsing, so a failure message names the bad chunk counting
        // from 1.
        ++chunks_;
        if (!TryParseChunkSize(line_, chunkLeft_)) {
          Fail(BadSizeMessage(line_, chunks_));
          break;
        }
        line_.clear();
        if (chunkLeft_ > 0) {
          state_ = State::kData;
          if (OnChunkStarted) OnChunkStarted(chunkLeft_);
        } else {
          // Size 0 is the last chunk. Its size line does not fire OnChunkStarted.
          state_ = State::kTrailerLine;
        }
        break;
      }
      case State::kData: {
        const int64_t n = std::min<int64_t>(chunkLeft_, end - p);
        // Every output byte used up at least one input byte, so the regions may overlap and need
        // memmove.
        std::memmove(buf + out, p, static_cast<size_t>(n));  // out never passes p
        out += n;
        p += n;
        chunkLeft_ -= n;
        if (chunkLeft_ == 0) state_ = State::kDataEndCR;
        break;
      }
      case State::kDataEndCR:
      case State::kDataEndLF:
        // Exactly one LF or CR LF must follow the data. kDataEndLF refuses a second CR.
        if (*p == '\n') {
          state_ = State::kSizeLine;
        } else if (*p == '\r' && state_ == State::kDataEndCR) {
          state_ = State::kDataEndLF;
        } else {
          Fail(MissingDataEndMessage(chunks_));
          break;
        }
        ++p;
        break;
      case State::kTrailerLine: {
        if (!TakeLine(p, end)) break;
        // Every trailer line counts against the head limits, the blank end line included.
        if (!trailerLimits_.Take(line_)) {
          Fail(TIdHeadLimits::LimitMessage("Trailer section"));
          break;
        }
        if (line_.empty()) state_ = State::kDone;
        line_.clear();
        break;
      }
      case State::kDone:
        // Bytes past the end line are counted but never moved into the output.
        bytesAfterEnd_ += end - p;
        p = end;
        break;
      case State::kFailed:
        break;
    }
  }
  // After a failure the call returns -1, even if it decoded bytes into buf earlier in the same
  // call.
  return Failed() ? -1 : out;
}

}  // namespace yl
