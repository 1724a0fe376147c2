#pragma once
// The chunked transfer coding, as this client reads it.
//
//   chunked-body = *chunk last-chunk end-line
//   chunk        = size-line data data-end
//   size-line    = hex-size [ " " *byte ] LF         ; a CR right before the LF is dropped
//   data         = <hex-size bytes, taken as they are>
//   data-end     = *byte LF                          ; read and dropped, whatever it holds
//   last-chunk   = a size-line whose size is not above 0
//   end-line     = *byte LF                          ; one line after the last chunk, dropped
//
// hex-size is the part of the line before its first blank, read as hexadecimal digits only. Text
// that is not such a number (a chunk extension after ";", a sign, a prefix, an empty line) or a
// number above kMaxChunkSize reads as 0, and a size of 0 ends the body: a broken size line never
// turns into a huge read. Only the first line after the last chunk is consumed; further trailer
// lines are left unread.
//
// Every line counts against kMaxLineLength (the bytes before its LF, a CR included), the limit the
// connection applies to every line it reads.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yl {

class TIdChunkedDecoder {
public:
  static constexpr int kMaxLineLength = 16384;
  static constexpr int64_t kMaxChunkSize = 0x7FFFFFFF;  // the largest count one read can take

  // The size a size line announces, 0 for anything that is not a number up to kMaxChunkSize.
  // `line` comes without its line end.
  static int64_t ParseChunkSize(std::string_view line);

  // Decodes `len` bytes of the coded body in place; the decoded data is moved to the front of
  // `buf`. Returns the count of decoded bytes, or -1 when a line exceeded kMaxLineLength (the
  // decoder then stays failed). Bytes after the end line are not consumed: BytesAfterEnd counts them.
  int64_t FilterBuf(char* buf, int64_t len);

  bool ReachedEnd() const { return state_ == State::kDone; }
  bool Failed() const { return state_ == State::kFailed; }
  int64_t BytesAfterEnd() const { return bytesAfterEnd_; }

  // Called with each chunk's size as its size line completes (sizes above 0 only).
  std::function<void(int64_t size)> OnChunkStarted;

private:
  enum class State { kSizeLine, kData, kDataEnd, kEndLine, kDone, kFailed };

  // Consumes line bytes up to and including an LF; true when the line is complete.
  bool TakeLine(const char*& p, const char* end, bool keep);

  State state_ = State::kSizeLine;
  std::string line_;          // the size line gathered so far (only while in kSizeLine)
  int64_t lineLength_ = 0;    // bytes of the current line before its LF
  int64_t chunkLeft_ = 0;     // data bytes of the current chunk still to come
  int64_t bytesAfterEnd_ = 0;
};

}  // namespace yl
