#pragma once
// The chunked transfer coding, as this client reads it.
//
//   chunked-body   = *chunk last-chunk trailer-section end-line
//   chunk          = size-line data data-end
//   size-line      = chunk-size [ chunk-ext ] line-end
//   chunk-size     = 1*HEXDIG                          ; at most kMaxChunkSize (63 bits)
//   chunk-ext      = *( BWS ";" *byte-but-LF )          ; skipped whole
//   data           = <chunk-size bytes, taken as they are>
//   data-end       = line-end                          ; nothing else may stand there
//   last-chunk     = a size-line whose size is 0
//   trailer-section = *( field-line line-end )          ; read and dropped, within the head limits
//   end-line       = line-end
//   line-end       = [ CR ] LF
//   BWS            = *( SP / HTAB )
//
// A size line that is not of this form (a sign, a prefix, no digits, a size past 63 bits) and data
// not followed by a line end fail the body: a broken frame never reads as the end of the body, never
// turns into a huge read, and never lets the rest of the body pass for the next answer.
//
// Every line counts against kMaxLineLength (the bytes before its LF, a CR included), the limit the
// connection applies to every line it reads; the trailer section also counts against the head
// limits of TIdHeadLimits.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yl {

// What one head may take: the status line and header fields of an answer (its interim answers
// included), or the trailer section of a chunked body. Lines are counted with their line end.
class TIdHeadLimits {
public:
  static constexpr int64_t kMaxHeadBytes = 256 * 1024;
  static constexpr int kMaxHeadFields = 1000;

  // Counts one line (given without its line end): a status line, a field line, a line that
  // continues a field, or the blank line that ends the head; only field lines count as fields.
  // False once either limit is passed.
  bool Take(std::string_view line, bool statusLine = false);
  // The failure text for a head past its limits; `what` names the head ("Response header", ...).
  static std::string LimitMessage(std::string_view what);

private:
  int64_t bytes_ = 0;
  int fields_ = 0;
};

class TIdChunkedDecoder {
public:
  static constexpr int kMaxLineLength = 16384;
  static constexpr int64_t kMaxChunkSize = INT64_MAX;

  // Reads the size of a size line given without its line end; false when the line is not one.
  static bool TryParseChunkSize(std::string_view line, int64_t& size);
  // The failure text for a size line that TryParseChunkSize refused; `chunk` counts from 1.
  static std::string BadSizeMessage(std::string_view line, int64_t chunk);
  static std::string MissingDataEndMessage(int64_t chunk);

  // Decodes `len` bytes of the coded body in place; the decoded data is moved to the front of
  // `buf`. Returns the count of decoded bytes, or -1 once the body is broken (a bad size line,
  // data without its line end, a line over kMaxLineLength, a trailer section over the head
  // limits); the decoder then stays failed and Error() says why. Bytes after the end line are not
  // consumed: BytesAfterEnd counts them.
  int64_t FilterBuf(char* buf, int64_t len);

  bool ReachedEnd() const { return state_ == State::kDone; }
  bool Failed() const { return state_ == State::kFailed; }
  const std::string& Error() const { return error_; }
  int64_t BytesAfterEnd() const { return bytesAfterEnd_; }

  // Called with each chunk's size as its size line completes (sizes above 0 only).
  std::function<void(int64_t size)> OnChunkStarted;

private:
  enum class State { kSizeLine, kData, kDataEndCR, kDataEndLF, kTrailerLine, kDone, kFailed };

  // Consumes line bytes up to and including an LF; true when the line is complete.
  bool TakeLine(const char*& p, const char* end);
  void Fail(std::string message);

  State state_ = State::kSizeLine;
  std::string line_;          // the line gathered so far (size lines and trailer lines)
  int64_t chunkLeft_ = 0;     // data bytes of the current chunk still to come
  int64_t chunks_ = 0;        // size lines read so far
  int64_t bytesAfterEnd_ = 0;
  TIdHeadLimits trailerLimits_;
  std::string error_;
};

}  // namespace yl
