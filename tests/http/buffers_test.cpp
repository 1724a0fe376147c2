// The connection's byte buffers: discarding, the consumed prefix and compaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/IdBuffers.h"
#include "http/IdExceptions.h"

namespace yl {
namespace {

// TakeText removes bytes from the front and moves the rest forward. A Discard larger than Length
// throws and leaves the buffer unchanged. Each successful removal reports its count through
// OnConsumed, giving 2 and then 4.
TEST(SimpleBuffer, DiscardMovesTheRestToTheFrontAndReports) {
  TIdSimpleBuffer b;
  std::vector<int64_t> consumed;
  b.OnConsumed = [&](TIdSimpleBuffer*, int64_t n) { consumed.push_back(n); };
  b.Append("abcdef", 6);
  EXPECT_EQ(b.TakeText(2), "ab");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Memory()), b.Length()), "cdef");
  try {
    b.Discard(5);
    ADD_FAILURE() << "no exception";
  } catch (const EIdNotEnoughDataInBuffer& e) {
    EXPECT_EQ(e.Message, "Not enough data in buffer.");
  }
  EXPECT_EQ(b.Length(), 4);  // unchanged
  b.Discard(4);
  EXPECT_EQ(b.Length(), 0);
  EXPECT_EQ(consumed, (std::vector<int64_t>{2, 4}));
}

// Discard only advances a consumed prefix, and Memory, Length and Seek work on the unread part.
// Past the threshold the rest moves to the front. The reported total is 20000 + 13000 + 7003 =
// 40003.
TEST(ManagedBuffer, ReadsAdvanceThePrefixUntilTheThresholdThenCompact) {
  TIdManagedBuffer q;
  int64_t reported = 0;
  q.OnConsumed = [&](TIdSimpleBuffer*, int64_t n) { reported += n; };
  std::string data(40000, 'x');
  data[20000] = 'M';
  data[33000] = 'N';
  q.Append(data.data(), static_cast<int64_t>(data.size()));
  q.Discard(20000);
  EXPECT_EQ(q.ConsumedBytes(), 20000);
  EXPECT_EQ(q.Memory()[0], 'M');
  EXPECT_EQ(q.Length(), 20000);
  // Seeks and positions are relative to the unread part.
  EXPECT_EQ(q.Seek(0, TSeekOrigin::soBeginning), 0);
  char c;
  // Read moves the position without consuming, so the next Discard still counts from 'M'; 20000 +
  // 13000 reaches 'N' at offset 33000.
  q.Read(&c, 1);
  EXPECT_EQ(c, 'M');
  EXPECT_EQ(q.Size(), 20000);
  q.Discard(13000);  // 33000 consumed: compacted
  EXPECT_EQ(q.ConsumedBytes(), 0);
  EXPECT_EQ(q.Length(), 7000);
  EXPECT_EQ(q.Memory()[0], 'N');
  q.Append("end", 3);
  EXPECT_EQ(q.Length(), 7003);
  EXPECT_EQ(q.Memory()[7000], 'e');
  q.Discard(7003);  // everything read: emptied outright
  EXPECT_EQ(q.Length(), 0);
  EXPECT_EQ(q.ConsumedBytes(), 0);
  EXPECT_EQ(reported, 40003);
  EXPECT_THROW(q.Discard(1), EIdNotEnoughDataInBuffer);
}

// Clear drops the bytes and the prefix without calling OnConsumed, so only the Discard(1) is
// reported.
TEST(ManagedBuffer, ClearingDoesNotReport) {
  TIdManagedBuffer q;
  int calls = 0;
  q.OnConsumed = [&](TIdSimpleBuffer*, int64_t) { ++calls; };
  q.Append("abc", 3);
  q.Discard(1);
  q.Clear();
  EXPECT_EQ(q.Length(), 0);
  EXPECT_EQ(q.ConsumedBytes(), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace yl
