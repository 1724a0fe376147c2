/*
 * Decides how an answer's body is delimited and reads it in each of its three forms. BodyFramingOf
 * checks the bodiless cases first, then Transfer-Encoding, then Content-Length, all through
 * ListElements, which splits every field of a name into trimmed comma elements. The readers pull
 * bytes from the connection into a stream; the chunked reader loops size line, data and line end
 * until a zero size, then reads the trailer section. TCappedStream can sit between a reader and
 * its target to stop the read once a byte limit is reached.
 */
#include "http/IdHTTPBody.h"

#include <algorithm>
#include <vector>

#include "http/IdChunked.h"
#include "http/IdExceptions.h"
#include "http/IdHeaderList.h"
#include "http/IdTCPConnection.h"
#include "http/IdTextUtils.h"

namespace yl {

namespace {

constexpr int kStatusNoContent = 204;
constexpr int kStatusNotModified = 304;

// The comma-separated elements of every field called `name`, trimmed, empty ones dropped.
std::vector<std::string> ListElements(const TIdHeaderList& lines, std::string_view name) {
  TStringList values;
  lines.CollectValues(name, &values);
  std::vector<std::string> elements;
  for (std::string value : values.Lines()) {
    while (!value.empty()) {
      // Each pass takes the text up to the next comma off `value`, so "a, ,b" yields "a" and "b"
      // and the loop ends when nothing is left.
      std::string element = Trim(Fetch(value, ","));
      if (!element.empty()) elements.push_back(std::move(element));
    }
  }
  return elements;
}

bool IsDecimalText(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// -1 when no element is a number (the answer then has no usable length).
int64_t ContentLengthOf(const TIdHeaderList& lines) {
  int64_t length = -1;
  for (const std::string& element : ListElements(lines, "Content-Length")) {
    int64_t value = 0;
    // A value that does not parse but is all digits, such as "99999999999999999999", can only have
    // overflowed and fails the answer; any other text, such as "abc", is skipped.
    if (!TryStrToDecimal(element, value)) {
      if (IsDecimalText(element)) throw EIdHTTPMessageError("Content-Length \"" + element + "\" is too large.");
      continue;
    }
    // A negative value such as "-5" is skipped like text, so on its own it leaves -1 and the body
    // runs until the close.
    if (value < 0) continue;
    // Repeats of one value, as "10, 10", are accepted; "10, 12" fails.
    if (length >= 0 && value != length) throw EIdHTTPMessageError("Conflicting Content-Length values.");
    length = value;
  }
  return length;
}

}  // namespace

bool HasConflictingFraming(const TIdHeaderList& lines) {
  // Only the presence of a Content-Length field counts here, not whether its value parses.
  return !ListElements(lines, "Transfer-Encoding").empty() && lines.FindName("Content-Length") >= 0;
}

TIdBodyFraming BodyFramingOf(const TIdHeaderList& lines, int statusCode, TIdHTTPMethod method) {
  TIdBodyFraming framing;
  // These answers return the default framing, kind kNone, before any header is looked at.
  if (method == hmHead || StatusClassOf(statusCode) == 1 || statusCode == kStatusNoContent ||
      statusCode == kStatusNotModified) {
    return framing;
  }
  const std::vector<std::string> codings = ListElements(lines, "Transfer-Encoding");
  if (!codings.empty()) {
    for (const std::string& coding : codings) {
      // A coding such as "gzip", alone or beside chunked, fails the answer.
      if (!TextIsSame(coding, "chunked")) {
        throw EIdHTTPMessageError("Unsupported transfer coding \"" + coding + "\".");
      }
    }
    // Every element is chunked at this point, so more than one means "chunked, chunked".
    if (codings.size() > 1) throw EIdHTTPMessageError("The chunked coding is applied more than once.");
    framing.Kind = TIdBodyKind::kChunked;
    return framing;
  }
  const int64_t length = ContentLengthOf(lines);
  // A length of 0 leaves kind kNone, so "Content-Length: 0" reads nothing; -1 (no usable length)
  // reads until the close.
  if (length > 0) {
    framing.Kind = TIdBodyKind::kCounted;
    framing.Length = length;
  } else if (length < 0) {
    framing.Kind = TIdBodyKind::kUntilClose;
  }
  return framing;
}

void ReadCountedBody(TIdTCPConnection& connection, TStream& stream, int64_t count) {
  // A count of zero or less reads nothing.
  if (count <= 0) return;
  connection.ReadToStream(stream, count, false);
}

namespace {

// The line end after a chunk's data: CR LF, or LF alone.
void ReadDataEnd(TIdTCPConnection& connection, int64_t chunk) {
  char c = 0;
  connection.ReadExact(&c, 1);
  // After a CR one more byte is read and must be LF; a lone LF passes as well.
  if (c == '\r') connection.ReadExact(&c, 1);
  if (c != '\n') throw EIdHTTPMessageError(TIdChunkedDecoder::MissingDataEndMessage(chunk));
}

void ReadTrailerSection(TIdTCPConnection& connection) {
  TIdHeadLimits limits;
  for (;;) {
    const std::string line = connection.ReadLine();
    // Every trailer line, the empty one that ends the section included, counts against the head
    // limits.
    if (!limits.Take(line)) throw EIdHTTPMessageError(TIdHeadLimits::LimitMessage("Trailer section"));
    if (line.empty()) return;
  }
}

}  // namespace

void ReadChunkedBody(TIdTCPConnection& connection, TStream& stream) {
  connection.NotifyStatus(hsStatusText, "Chunk Started");
  // `chunk` numbers the chunks from 1 only for the error messages.
  for (int64_t chunk = 1;; ++chunk) {
    const std::string line = connection.ReadLine();
    int64_t size = 0;
    if (!TIdChunkedDecoder::TryParseChunkSize(line, size)) {
      throw EIdHTTPMessageError(TIdChunkedDecoder::BadSizeMessage(line, chunk));
    }
    // A zero size ends the data; the trailer section still follows.
    if (size == 0) break;
    ReadCountedBody(connection, stream, size);
    ReadDataEnd(connection, chunk);
  }
  ReadTrailerSection(connection);
}

void ReadBodyUntilClose(TIdTCPConnection& connection, TStream& stream) {
  connection.ReadToStream(stream, -1, true);
}

int64_t TCappedStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // The bytes that still fit at the target's position; a position at or past the limit gives 0.
  // Example: limit 10, position 8, count 5 gives room 2, so 2 bytes are written and Full is
  // thrown.
  const int64_t room = std::max<int64_t>(0, limit_ - target_.Position());
  if (count <= room) return target_.Write(buffer, count);
  if (room > 0) target_.WriteBuffer(buffer, room);
  // Reached also with room 0, so nothing past the limit is ever written.
  throw Full{};
}

}  // namespace yl
