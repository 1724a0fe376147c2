/*
 * Tests UTF-8 to UTF-16 conversion and how it handles malformed input, single-pass text
 * replacement, and the in-memory stream's write, read and file round trip. Also tests the string
 * list's line splitting, its CRLF text and its index check.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/Exception.h"
#include "core/StringList.h"
#include "core/Streams.h"
#include "core/Text.h"

namespace yl {
namespace {

TEST(Text, NarrowWideRoundTripKeepsChineseAndAstralCharacters) {
  // The last four bytes encode one character outside the 16-bit range, which becomes a surrogate
  // pair in UTF-16.
  const std::string narrow = "检索完成！ ok \xF0\x9F\x93\x96";
  const std::u16string wide = NarrowToWide(narrow);
  EXPECT_EQ(wide, u"检索完成！ ok \U0001F4D6");
  EXPECT_EQ(WideToNarrow(wide), narrow);
}

TEST(Text, MalformedInputBecomesReplacementCharacters) {
  // Each malformed byte or sequence becomes U+FFFD, and a lone surrogate is written as the UTF-8
  // for U+FFFD.
  EXPECT_EQ(NarrowToWide("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(NarrowToWide("\xE6\xA3"), u"\uFFFD\uFFFD");     // truncated at the end
  EXPECT_EQ(NarrowToWide("\xC0\xAF"), u"\uFFFD\uFFFD");     // overlong
  EXPECT_EQ(WideToNarrow(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Text, ReplaceAllIsExactAndNonRecursive) {
  // A match is replaced and not scanned again: removing "/Book/" from index 3 leaves "/Bo" + "ok/"
  // = "/Book/".
  EXPECT_EQ(ReplaceAll("/Bo/Book/ok/", "/Book/", ""), "/Book/");  // one pass only
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(MemoryStream, WritesSeeksReadsAndSaves) {
  TMemoryStream s;
  s.WriteBuffer("hello", 5);
  s.SetPosition(2);
  // Writing at position 2 overwrites "llo" and extends the stream: "he" + "LLO!" is 6 bytes.
  s.WriteBuffer("LLO!", 4);
  EXPECT_EQ(s.Size(), 6);
  EXPECT_EQ(s.DataString(), "heLLO!");
  s.SetPosition(0);
  char buf[10] = {};
  // Read returns the bytes that were available, while ReadBuffer throws when it cannot fill the
  // buffer.
  EXPECT_EQ(s.Read(buf, 10), 6);
  EXPECT_THROW(s.ReadBuffer(buf, 1), EStreamError);

  const auto path = std::filesystem::temp_directory_path() / "yl_stream_test.bin";
  s.SaveToFile(path.string());
  TMemoryStream back;
  back.LoadFromFile(path.string());
  EXPECT_EQ(back.DataString(), "heLLO!");
  std::filesystem::remove(path);
  EXPECT_THROW(s.SaveToFile("/nonexistent-folder/x.bin"), EStreamError);
}

TEST(StringList, LinesTextAndBounds) {
  TStringList l;
  // CRLF, LF and CR each end a line, and Text writes every line back with CRLF.
  l.SetText("a\r\nb\nc\rd\r\n");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.Strings(3), "d");
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
  try {
    // Index 4 of 4 lines is out of range and throws EListError naming the index.
    l.Strings(4);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (4)");
  }
}

}  // namespace
}  // namespace yl
