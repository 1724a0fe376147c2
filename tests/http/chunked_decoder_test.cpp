// The chunked decoder fed arbitrary fragments of a coded body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/IdChunked.h"

namespace yl {
namespace {

// The outcome of decoding one body split into fragments.
struct DecodeResult {
  std::string data;
  std::vector<int64_t> chunkSizes;
  bool reachedEnd = false;
  bool failed = false;
  int64_t bytesAfterEnd = 0;
};

// FilterBuf decodes in place and returns the number of data bytes now at the fragment's front, or
// a negative value on failure. Decoding stops at the first failure, and the decoder's end state is
// read after the loop in either case.
DecodeResult Decode(const std::vector<std::string>& fragments) {
  DecodeResult r;
  TIdChunkedDecoder decoder;
  decoder.OnChunkStarted = [&](int64_t size) { r.chunkSizes.push_back(size); };
  // The fragment is taken by value because FilterBuf rewrites the buffer it is given.
  for (std::string fragment : fragments) {
    const int64_t n = decoder.FilterBuf(fragment.data(), static_cast<int64_t>(fragment.size()));
    if (n < 0) {
      r.failed = true;
      break;
    }
    r.data.append(fragment.data(), static_cast<size_t>(n));
  }
  r.reachedEnd = decoder.ReachedEnd();
  // Failed is read as well, so a failure the decoder records without a negative return is still
  // counted.
  r.failed = r.failed || decoder.Failed();
  r.bytesAfterEnd = decoder.BytesAfterEnd();
  return r;
}

// One-byte fragments put a split at every position the decoder's state machine can reach.
std::vector<std::string> ByteByByte(const std::string& text) {
  std::vector<std::string> out;
  for (char c : text) out.emplace_back(1, c);
  return out;
}

// Sizes are hexadecimal in either case, and leading zeros are allowed. Values up to INT64_MAX are
// accepted; 2^63 and above are refused. Blanks or a tab may come before a ';' extension, which is
// skipped. A trailing blank is allowed, but other text after a blank is refused, as are an empty
// line, a leading blank, a sign, a 0x prefix and non-hex characters.
TEST(ChunkedDecoder, TryParseChunkSize) {
  constexpr int64_t kRefused = -1;
  struct Case {
    const char* line;
    int64_t size;  // kRefused: not a size line
  } cases[] = {
      {"4", 4},
      {"1a", 26},
      {"1A", 26},
      {"0000000000000000000000010", 16},  // leading zeros never overflow
      {"7fffffff", 0x7FFFFFFF},
      {"80000000", 0x80000000},
      {"7fffffffffffffff", INT64_MAX},
      {"8000000000000000", kRefused},     // past 63 bits
      {"ffffffffffffffffffff", kRefused},
      {"4;name=value", 4},                // an extension is skipped
      {"4 ; name=\"a;b\"", 4},
      {"4\t;x", 4},
      {"0;last", 0},
      {"4 ", 4},
      {"4 comment", kRefused},
      {"", kRefused},
      {" 4", kRefused},
      {"-4", kRefused},
      {"+4", kRefused},
      {"0x4", kRefused},
      {"g", kRefused},
      {";x", kRefused},
  };
  for (const Case& c : cases) {
    // The size is compared only when the line parsed, so its value after a refusal is never relied
    // on.
    int64_t size = kRefused;
    const bool parsed = TIdChunkedDecoder::TryParseChunkSize(c.line, size);
    EXPECT_EQ(parsed, c.size != kRefused) << c.line;
    if (parsed) {
      EXPECT_EQ(size, c.size) << c.line;
    }
  }
}

// Every split yields the same data. OnChunkStarted fires for the two data chunks, 4 and 3, and not
// for the closing zero chunk.
TEST(ChunkedDecoder, DecodesWholeAndSplitBodies) {
  const std::string body = "4\r\nWiki\r\n3\r\npe!\r\n0\r\n\r\n";
  const std::vector<std::vector<std::string>> splits = {
      {body},
      ByteByByte(body),
      {"4\r", "\nWi", "ki\r\n3", "\r\npe!", "\r\n0\r\n", "\r\n"},
      {"4\r\nWiki\r\n3\r\npe!\r\n0\r\n\r", "\n"},
  };
  for (const auto& fragments : splits) {
    const DecodeResult r = Decode(fragments);
    EXPECT_EQ(r.data, "Wikipe!");
    EXPECT_EQ(r.chunkSizes, (std::vector<int64_t>{4, 3}));
    EXPECT_TRUE(r.reachedEnd);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.bytesAfterEnd, 0);
  }
}

// Each case is decoded whole and again byte by byte. An unfinished body returns the data it has so
// far, without reaching the end and without failing.
TEST(ChunkedDecoder, LineEndsExtensionsAndTrailers) {
  struct Case {
    const char* name;
    std::string body;
    std::string data;
    bool reachedEnd;
  } cases[] = {
      {"bare LF line ends", "3\nabc\n0\n\n", "abc", true},
      {"data bytes may hold CR LF", "4\r\n\r\n\r\n\r\n0\r\n\r\n", "\r\n\r\n", true},
      {"extensions are skipped", "3;a=b\r\nabc\r\n2 ; x=\"y\"\r\nde\r\n0;end\r\n\r\n", "abcde", true},
      {"trailer fields are read to the blank line", "1\r\na\r\n0\r\nX-T: 1\r\nX-U: 2\r\n\r\n", "a", true},
      {"unfinished chunk", "10\r\nshort", "short", false},
      {"unfinished trailer section", "1\r\na\r\n0\r\nX-T: 1\r\n", "a", false},
  };
  for (const Case& c : cases) {
    for (const auto& fragments : {std::vector<std::string>{c.body}, ByteByByte(c.body)}) {
      const DecodeResult r = Decode(fragments);
      EXPECT_EQ(r.data, c.data) << c.name;
      EXPECT_EQ(r.reachedEnd, c.reachedEnd) << c.name;
      EXPECT_FALSE(r.failed) << c.name;
    }
  }
}

// Chunks are numbered from 1 in the messages, and a bad size line is quoted verbatim. Each body
// fails with the same message whole and byte by byte, so the error does not depend on where the
// input is split.
TEST(ChunkedDecoder, BrokenFramesFail) {
  struct Case {
    const char* name;
    std::string body;
    const char* error;
  } cases[] = {
      {"not hex", "3\r\nabc\r\nzz\r\nde\r\n0\r\n\r\n", "Invalid chunk size line \"zz\" in chunk 2."},
      {"negative", "-3\r\nabc\r\n0\r\n\r\n", "Invalid chunk size line \"-3\" in chunk 1."},
      {"past 63 bits", "3\r\nabc\r\n8000000000000000\r\n", "Invalid chunk size line \"8000000000000000\" in chunk 2."},
      {"empty size line", "\r\n", "Invalid chunk size line \"\" in chunk 1."},
      {"data not followed by CRLF", "3\r\nabcJUNK\r\n2\r\nde\r\n0\r\n\r\n", "Chunk 1 is not followed by CRLF."},
      {"CR without LF after data", "3\r\nabc\r2\r\nde\r\n0\r\n\r\n", "Chunk 1 is not followed by CRLF."},
  };
  for (const Case& c : cases) {
    for (const auto& fragments : {std::vector<std::string>{c.body}, ByteByByte(c.body)}) {
      TIdChunkedDecoder decoder;
      bool failed = false;
      for (std::string fragment : fragments) {
        failed = decoder.FilterBuf(fragment.data(), static_cast<int64_t>(fragment.size())) < 0;
        if (failed) break;
      }
      EXPECT_TRUE(failed) << c.name;
      EXPECT_FALSE(decoder.ReachedEnd()) << c.name;
      EXPECT_EQ(decoder.Error(), c.error) << c.name;
    }
  }
}

// The trailer section is bounded by the head limits. kMaxHeadFields fields pass, and one more
// fails.
TEST(ChunkedDecoder, TrailerSectionHasTheHeadLimits) {
  std::string fields = "0\r\n";
  for (int i = 0; i < TIdHeadLimits::kMaxHeadFields; ++i) fields += "X: 1\r\n";
  EXPECT_TRUE(Decode({fields + "\r\n"}).reachedEnd);
  EXPECT_TRUE(Decode({fields + "X: 1\r\n\r\n"}).failed);  // one field too many
  std::string bytes = "0\r\n";
  const std::string line = "X: " + std::string(1000, 'a') + "\r\n";
  while (static_cast<int64_t>(bytes.size()) <= TIdHeadLimits::kMaxHeadBytes) bytes += line;
  const DecodeResult r = Decode({bytes + "\r\n"});
  EXPECT_TRUE(r.failed);
}

// Decoding stops at the blank line that ends the trailers. The 17 bytes after it are reported as
// BytesAfterEnd and are not returned as data.
TEST(ChunkedDecoder, BytesAfterTheEndAreLeft) {
  const DecodeResult r = Decode({"1\r\na\r\n0\r\nX-Trailer: 1\r\n\r\nHTTP/1.1 200 OK\r\n"});
  EXPECT_EQ(r.data, "a");
  EXPECT_TRUE(r.reachedEnd);
  EXPECT_EQ(r.bytesAfterEnd, static_cast<int64_t>(std::string("HTTP/1.1 200 OK\r\n").size()));
}

TEST(ChunkedDecoder, OverlongLinesFail) {
  // The limit counts the bytes of a line before its LF, including a CR.
  const int limit = TIdChunkedDecoder::kMaxLineLength;
  // A size line of exactly the limit is read (its zeros end the body); the CR before the LF counts.
  const std::string atLimit(limit, '0');
  // The second "\n" is the blank line that ends the empty trailer section of this zero-size chunk.
  EXPECT_FALSE(Decode({atLimit + "\n", "\n"}).failed);
  EXPECT_TRUE(Decode({atLimit + "\n", "\n"}).reachedEnd);
  // The CR makes the line limit + 1 bytes long, so it fails.
  EXPECT_TRUE(Decode({atLimit + "\r\n"}).failed);
  // One byte over fails before any LF arrives, also when it comes byte by byte.
  EXPECT_TRUE(Decode({std::string(limit + 1, '0')}).failed);
  EXPECT_TRUE(Decode({std::string(limit, '0'), "0"}).failed);
  // The dropped line after a chunk's data and the end line obey the same limit.
  EXPECT_TRUE(Decode({"1\r\na", std::string(limit + 1, 'x')}).failed);
  EXPECT_TRUE(Decode({"0\r\n", std::string(limit + 1, 'x')}).failed);
  // A failed decoder stays failed.
  TIdChunkedDecoder decoder;
  std::string bad(limit + 1, '1');
  // Once a decoder has failed, it returns -1 for any later input, even a well-formed chunk.
  EXPECT_EQ(decoder.FilterBuf(bad.data(), static_cast<int64_t>(bad.size())), -1);
  std::string good = "1\r\na\r\n";
  EXPECT_EQ(decoder.FilterBuf(good.data(), static_cast<int64_t>(good.size())), -1);
}

}  // namespace
}  // namespace yl
