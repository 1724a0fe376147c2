// Download addresses and where a book file may be saved.
#include "app/BookForms.h"

#include <gtest/gtest.h>

#include "core/Streams.h"

namespace yl {
namespace {

TEST(BookForms, KindWordsAreExactAndGiveTheirPathExtensionAndFolder) {
  ASSERT_NE(FindBookForm("TXT"), nullptr);
  EXPECT_EQ(DownloadAddress("h:1", *FindBookForm("TXT"), "12345"), "http://h:1/pda/12345.txt");
  EXPECT_EQ(DownloadAddress("h:1", *FindBookForm("CHM"), "12345"), "http://h:1/chm/12345.chm");
  EXPECT_EQ(DownloadAddress("h:1", *FindBookForm("EPUB"), "12345"), "http://h:1/epub/12345.epub");
  EXPECT_EQ(FindBookForm("txt"), nullptr);
  EXPECT_EQ(FindBookForm("Epub"), nullptr);
  // The kind word is upper case; the folder made at start is not, and the file must land there.
  EXPECT_EQ(BookSavePath("/w", *FindBookForm("EPUB"), "书名.epub"), "/w/Epub/书名.epub");
  EXPECT_EQ(BookSavePath("", *FindBookForm("TXT"), "a b.txt"), "Txt/a b.txt");
}

TEST(BookForms, NamesThatWouldLeaveTheFolderAreRefusedLikeAFileTheSystemCannotCreate) {
  const TBookForm& txt = *FindBookForm("TXT");
  const std::string refused[] = {
      ".txt",  // an empty cell
      "..txt",  // "."
      "...txt",  // ".."
      "../../etc/passwd.txt", "a/b.txt", "a\\b.txt", "/abs.txt", std::string("a\0b.txt", 7), ".", "..",
  };
  for (const std::string& name : refused) {
    try {
      BookSavePath("/w", txt, name);
      ADD_FAILURE() << "accepted: " << name;
    } catch (const EStreamError& e) {
      EXPECT_EQ(std::string(e.Message).rfind("Cannot create file \"TXT\\", 0), 0u) << e.Message;
    }
  }
  // Dots inside a name are harmless.
  EXPECT_EQ(BookSavePath("/w", txt, "v1.2..final.txt"), "/w/Txt/v1.2..final.txt");
  EXPECT_EQ(BookSavePath("/w", txt, "...x.txt"), "/w/Txt/...x.txt");
}

}  // namespace
}  // namespace yl
