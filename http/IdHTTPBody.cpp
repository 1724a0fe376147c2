#include "http/IdHTTPBody.h"

#include "http/IdChunked.h"
#include "http/IdTCPConnection.h"

namespace yl {

void ReadCountedBody(TIdTCPConnection& connection, TStream& stream, int64_t count) {
  if (count <= 0) return;
  if (auto* memory = dynamic_cast<TMemoryStream*>(&stream); memory && count <= kMaxUpfrontReserve) {
    memory->Reserve(memory->Position() + count);
  }
  connection.ReadToStream(stream, count, false);
}

void ReadChunkedBody(TIdTCPConnection& connection, TStream& stream) {
  connection.NotifyStatus(hsStatusText, "Chunk Started");
  for (;;) {
    const int64_t size = TIdChunkedDecoder::ParseChunkSize(connection.ReadLine());
    if (size <= 0) break;
    ReadCountedBody(connection, stream, size);
    connection.ReadLine();  // the chunk's line end
  }
  connection.ReadLine();  // the line after the last chunk
}

void ReadBodyUntilClose(TIdTCPConnection& connection, TStream& stream) {
  connection.ReadToStream(stream, -1, true);
}

}  // namespace yl
