#pragma once
// How a response body is delimited, and the three ways it arrives, each a small reader over the
// connection:
//   - a counted body (Content-Length of 1 or more): one read work bracket with the length as total;
//   - a chunked body: one read work bracket per chunk, with the chunk's size as total
//     (the size lines follow the grammar of IdChunked.h);
//   - a body that ends when the peer closes: one read work bracket with total 0.
//
// Memory follows the bytes that arrive, never the sizes a peer announces: a stream grows as data
// is written to it (geometrically, for a memory stream), so a claimed length of any size costs
// nothing until its bytes exist.
#include <cstdint>
#include <string>

#include "core/Streams.h"
#include "http/IdHTTPStatus.h"

namespace yl {

class TIdTCPConnection;
class TIdHeaderList;

enum class TIdBodyKind { kNone, kCounted, kChunked, kUntilClose };

struct TIdBodyFraming {
  TIdBodyKind Kind = TIdBodyKind::kNone;
  int64_t Length = -1;  // kCounted: the byte count
};

// The framing of an answer with status `statusCode` to a request with `method`, from its header
// lines:
//   1. An answer to HEAD, an interim (1xx), 204 or 304 answer has no body, whatever it announces.
//   2. "Transfer-Encoding" (every such field, a comma list, any letter case): chunked when that is
//      its only coding; any other coding cannot be decoded here and fails.
//   3. "Content-Length" (every such field, a comma list): all values must agree and fit 63 bits, or
//      the answer fails; a length of 0 is no body. A value that is no number at all counts as no
//      length (the body then runs until the close).
//   4. Otherwise the body runs until the peer closes.
// Failures raise EIdHTTPMessageError.
TIdBodyFraming BodyFramingOf(const TIdHeaderList& lines, int statusCode, TIdHTTPMethod method);

// Whether the answer carries both a transfer coding and a length: the coding wins, and since a
// peer that sends both may mean either, the connection is not used again.
bool HasConflictingFraming(const TIdHeaderList& lines);

// Reads exactly `count` bytes into `stream` at its position. A peer that closes early raises
// EIdConnClosedGracefully; what arrived before stays in the stream.
void ReadCountedBody(TIdTCPConnection& connection, TStream& stream, int64_t count);

// Reads a chunked body and its trailer section; the status event "Chunk Started" comes first.
// A broken frame raises EIdHTTPMessageError.
void ReadChunkedBody(TIdTCPConnection& connection, TStream& stream);

// Reads until the peer closes; the close ends the read quietly.
void ReadBodyUntilClose(TIdTCPConnection& connection, TStream& stream);

// A stream over `target` that keeps at most `limit` bytes: a write past the limit keeps what fits and
// then raises TCappedStream::Full, which ends the read that was filling it.
class TCappedStream : public TStream {
public:
  struct Full {};

  TCappedStream(TStream& target, int64_t limit) : target_(target), limit_(limit) {}
  int64_t Read(void* buffer, int64_t count) override { return target_.Read(buffer, count); }
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override { return target_.Seek(offset, origin); }
  void SetSize(int64_t newSize) override { target_.SetSize(newSize); }

private:
  TStream& target_;
  int64_t limit_;
};

}  // namespace yl
