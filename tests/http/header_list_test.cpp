#include "http/IdHeaderList.h"

#include <gtest/gtest.h>

#include <string>

namespace yl {
namespace {

TIdHeaderList Lines(std::initializer_list<const char*> lines, int wrapWidth = TIdHeaderList::kDefaultWrapWidth) {
  TIdHeaderList list(wrapWidth);
  for (const char* line : lines) list.Add(line);
  return list;
}

TEST(TIdHeaderList, FindsNamesIgnoringCase) {
  const TIdHeaderList list = Lines({"content-type: text/plain", "Host: a", "X-Empty:", "no separator", "Host: b"});
  EXPECT_EQ(list.FindName("Content-Type"), 0);
  EXPECT_EQ(list.ValueOf("Content-Type"), "text/plain");
  EXPECT_EQ(list.FindName("HOST"), 1);  // the first of two
  EXPECT_EQ(list.ValueOf("Missing"), "");
  EXPECT_EQ(list.FindName("Missing"), -1);
  EXPECT_EQ(list.NameAt(0), "CONTENT-TYPE");
  EXPECT_EQ(list.NameAt(3), "");
  EXPECT_EQ(list.ValueOf("X-Empty"), "");
  EXPECT_EQ(list.ValueAt(-1), "");
  EXPECT_EQ(list.ValueAt(5), "");

  TIdHeaderList keep = Lines({"content-Type: x"});
  keep.KeepNameCase = true;
  EXPECT_EQ(keep.NameAt(0), "content-Type");
}

TEST(TIdHeaderList, JoinsContinuationLines) {
  const TIdHeaderList list = Lines({"X-Long: first part  ", "\tsecond part", "   third", "Next: n"});
  EXPECT_EQ(list.ValueOf("X-Long"), "first part second part third");
  EXPECT_EQ(list.ValueOf("Next"), "n");

  TIdHeaderList unjoined = Lines({"X-Long: first", "\tsecond"});
  unjoined.JoinFoldedLines = false;
  EXPECT_EQ(unjoined.ValueOf("X-Long"), "first");
}

TEST(TIdHeaderList, SetValueOfReplacesAddsAndDeletes) {
  TIdHeaderList list = Lines({"Host: old", "\tcontinued", "Accept: */*"});
  list.SetValueOf("host", "new");
  list.SetValueOf("User-Agent", "ua");
  EXPECT_EQ(list.Text(), "host: new\r\nAccept: */*\r\nUser-Agent: ua\r\n");

  list.SetValueOf("Host", "again");
  EXPECT_EQ(list.Strings(0), "Host: again");
  EXPECT_EQ(list.Count(), 3);

  list.SetValueOf("Accept", "");
  list.SetValueOf("Missing", "");
  EXPECT_EQ(list.Text(), "Host: again\r\nUser-Agent: ua\r\n");
}

TEST(TIdHeaderList, DeletingAFoldedHeaderTakesItsContinuations) {
  TIdHeaderList list = Lines({"A: 1", " 2", "\t3", "B: 4"});
  list.SetValueOf("A", "");
  EXPECT_EQ(list.Text(), "B: 4\r\n");
}

TEST(TIdHeaderList, CollectValuesInOrder) {
  const TIdHeaderList list = Lines({"WWW-Authenticate: Basic realm=\"a\"", "Other: x", "www-authenticate: Digest", " more"});
  TStringList target;
  list.CollectValues("WWW-Authenticate", &target);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Strings(0), "Basic realm=\"a\"");
  EXPECT_EQ(target.Strings(1), "Digest more");
  list.CollectValues("WWW-Authenticate", nullptr);  // no target: nothing happens
}

TEST(TIdHeaderList, FoldsLongValuesAtBreakPoints) {
  TIdHeaderList list(20);
  list.SetValueOf("X", "aaaa, bbbb, cccc, dddd, eeee");
  // "X: aaaa, bbbb, cccc, dddd, eeee" is 31 characters: it breaks after the last blank within 20.
  EXPECT_EQ(list.Text(), "X: aaaa, bbbb, cccc,\r\n dddd, eeee\r\n");
  EXPECT_EQ(list.ValueOf("X"), "aaaa, bbbb, cccc, dddd, eeee");

  // The name and its separator are never broken, even when the name holds blanks.
  TIdHeaderList narrow(8);
  narrow.SetValueOf("A B C D E", "v w");
  EXPECT_EQ(narrow.Text(), "A B C D E:\r\n v w\r\n");
  EXPECT_EQ(narrow.FindName("a b c d e"), 0);

  // Setting again replaces the folded lines.
  list.SetValueOf("X", "short");
  EXPECT_EQ(list.Text(), "X: short\r\n");
}

TEST(TIdHeaderList, FoldingRules) {
  struct Case {
    const char* line;
    int width;
    std::vector<std::string> pieces;
  } cases[] = {
      {"X: short", 78, {"X: short"}},
      // No break point: the piece stays longer.
      {"X:abcdefghijklmnopqrstuvwxyz", 10, {"X:abcdefghijklmnopqrstuvwxyz"}},
      {"X: abcdefghijklmnopqrstuvwxyz", 10, {"X:", " abcdefghijklmnopqrstuvwxyz"}},
      // Blanks and commas inside double quotes are no break points.
      {"X: \"a b, c d e f\" tail", 10, {"X:", " \"a b, c d e f\"", " tail"}},
      // A break after a comma, and the first break past the width when none fits.
      {"X: a,bcdefghijkl,mno", 8, {"X: a,", " bcdefghijkl,", " mno"}},
      // Trailing blanks of a piece are removed; runs of blanks do not make empty pieces.
      {"X: aaaa     bbbb", 8, {"X: aaaa", " bbbb"}},
      // Multi-byte characters (3 bytes each here) are never split.
      {"X: \xE4\xB9\xA6\xE4\xB9\xA6 \xE4\xB9\xA6\xE4\xB9\xA6", 10, {"X: \xE4\xB9\xA6\xE4\xB9\xA6", " \xE4\xB9\xA6\xE4\xB9\xA6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TStringList pieces = TIdHeaderList::FoldLine(c.line, c.width);
    EXPECT_EQ(pieces.Lines(), c.pieces);
  }
}

TEST(TIdHeaderList, RecordListsKeepRequestHeadersOnOneLine) {
  TIdHeaderList list(1024);
  const std::string value(900, 'a');
  list.SetValueOf("Cookie", value + "; b=c");
  EXPECT_EQ(list.Count(), 1);
}

// Text from outside (a server's value, a user's input) must not be able to add header lines.
TEST(TIdHeaderList, LineBreaksCannotAddHeaderLines) {
  TIdHeaderList list;
  list.SetValueOf("Referer", "http://a/\r\nX-Injected: 1\r\n\r\nbody");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.FindName("X-Injected"), -1);
  EXPECT_EQ(list.Text().find("\r\n"), list.Text().size() - 2);
  EXPECT_EQ(list.ValueOf("Referer"), "http://a/  X-Injected: 1    body");

  EXPECT_THROW(list.SetValueOf("X\r\nEvil", "1"), EIdHeaderException);
  EXPECT_THROW(list.SetValueOf("X\nEvil", ""), EIdHeaderException);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace yl
