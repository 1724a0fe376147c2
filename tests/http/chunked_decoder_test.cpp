// The chunked decoder fed arbitrary fragments of a coded body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/IdChunked.h"

namespace yl {
namespace {

struct DecodeResult {
  std::string data;
  std::vector<int64_t> chunkSizes;
  bool reachedEnd = false;
  bool failed = false;
  int64_t bytesAfterEnd = 0;
};

DecodeResult Decode(const std::vector<std::string>& fragments) {
  DecodeResult r;
  TIdChunkedDecoder decoder;
  decoder.OnChunkStarted = [&](int64_t size) { r.chunkSizes.push_back(size); };
  for (std::string fragment : fragments) {
    const int64_t n = decoder.FilterBuf(fragment.data(), static_cast<int64_t>(fragment.size()));
    if (n < 0) {
      r.failed = true;
      break;
    }
    r.data.append(fragment.data(), static_cast<size_t>(n));
  }
  r.reachedEnd = decoder.ReachedEnd();
  r.failed = r.failed || decoder.Failed();
  r.bytesAfterEnd = decoder.BytesAfterEnd();
  return r;
}

std::vector<std::string> ByteByByte(const std::string& text) {
  std::vector<std::string> out;
  for (char c : text) out.emplace_back(1, c);
  return out;
}

TEST(ChunkedDecoder, ParseChunkSize) {
  struct Case {
    const char* line;
    int64_t size;
  } cases[] = {
      {"4", 4},
      {"1a", 26},
      {"1A", 26},
      {"0000000000000000000000010", 16},  // leading zeros never overflow
      {"7fffffff", 0x7FFFFFFF},
      {"80000000", 0},                    // above the largest count: ends the body
      {"ffffffffffffffffffff", 0},        // overflow, never a huge read
      {"4 ; comment", 4},                 // text after a blank is ignored
      {"4;name=value", 0},                // an extension glued to the size ends the body
      {"", 0},
      {" 4", 0},
      {"-4", 0},
      {"+4", 0},
      {"0x4", 0},
      {"g", 0},
      {"4\t", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TIdChunkedDecoder::ParseChunkSize(c.line), c.size) << c.line;
}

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

TEST(ChunkedDecoder, LineEndsAndOddLines) {
  struct Case {
    const char* name;
    std::string body;
    std::string data;
    bool reachedEnd;
  } cases[] = {
      {"bare LF line ends", "3\nabc\n0\n\n", "abc", true},
      {"data end line holds junk", "3\r\nabcJUNK\r\n2\r\nde\r\n0\r\n\r\n", "abcde", true},
      {"data bytes may hold CR LF", "4\r\n\r\n\r\n\r\n0\r\n\r\n", "\r\n\r\n", true},
      {"extension ends the body", "3\r\nabc\r\n2;x=y\r\nde\r\n0\r\n\r\n", "abc", true},
      {"not hex ends the body", "3\r\nabc\r\nzz\r\nde\r\n", "abc", true},
      {"overflowing size ends the body", "3\r\nabc\r\n123456789abcdef0\r\n", "abc", false},
      {"only one trailer line is dropped", "1\r\na\r\n0\r\nX-Trailer: 1\r\n\r\n", "a", true},
      {"unfinished chunk", "10\r\nshort", "short", false},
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

TEST(ChunkedDecoder, BytesAfterTheEndAreLeft) {
  const DecodeResult r = Decode({"1\r\na\r\n0\r\nX-Trailer: 1\r\n\r\nHTTP/1.1 200 OK\r\n"});
  EXPECT_EQ(r.data, "a");
  EXPECT_TRUE(r.reachedEnd);
  EXPECT_EQ(r.bytesAfterEnd, static_cast<int64_t>(std::string("\r\nHTTP/1.1 200 OK\r\n").size()));
}

TEST(ChunkedDecoder, OverlongLinesFail) {
  const int limit = TIdChunkedDecoder::kMaxLineLength;
  // A size line of exactly the limit is read (its zeros end the body); the CR before the LF counts.
  const std::string atLimit(limit, '0');
  EXPECT_FALSE(Decode({atLimit + "\n", "\n"}).failed);
  EXPECT_TRUE(Decode({atLimit + "\n", "\n"}).reachedEnd);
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
  EXPECT_EQ(decoder.FilterBuf(bad.data(), static_cast<int64_t>(bad.size())), -1);
  std::string good = "1\r\na\r\n";
  EXPECT_EQ(decoder.FilterBuf(good.data(), static_cast<int64_t>(good.size())), -1);
}

}  // namespace
}  // namespace yl
