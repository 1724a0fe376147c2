#pragma once
// The three ways a response body arrives, each a small reader over the connection:
//   - a counted body (Content-Length of 1 or more): one read work bracket with the length as total;
//   - a chunked body: one read work bracket per chunk, with the chunk's size as total
//     (the size lines follow the grammar of IdChunked.h);
//   - a body that ends when the peer closes: one read work bracket with total 0.
//
// Memory follows the bytes that arrive, not the sizes a peer announces: the connection grows a
// stream only a bounded step ahead of the data. A memory stream alone is given room for a whole
// announced length up front (up to kMaxUpfrontReserve), so a large body is copied once instead of
// at every doubling; the room is address space, and its pages are committed only as data is
// written, so a short body on a long announcement costs no memory.
#include <cstdint>

#include "core/Streams.h"

namespace yl {

class TIdTCPConnection;

constexpr int64_t kMaxUpfrontReserve = int64_t{512} << 20;

// Reads exactly `count` bytes into `stream` at its position. A peer that closes early raises
// EIdConnClosedGracefully; what arrived before stays in the stream.
void ReadCountedBody(TIdTCPConnection& connection, TStream& stream, int64_t count);

// Reads a chunked body; the status event "Chunk Started" comes first.
void ReadChunkedBody(TIdTCPConnection& connection, TStream& stream);

// Reads until the peer closes; the close ends the read quietly.
void ReadBodyUntilClose(TIdTCPConnection& connection, TStream& stream);

}  // namespace yl
