/*
 * Tests for the downloadable files built from a catalogue book. The EPUB is checked three ways:
 * its first local header byte by byte, its entries and their order through libzip, and every XML
 * entry with xmllint; a hand-made TEpubBook checks escaping. The TXT is checked for its heading
 * and chapter order, and the CHM by unpacking it with extract_chmLib. The external tools are run
 * from fixed /usr/bin paths, and files go through a TScratchDir.
 */
#include "tools/site/BookFiles.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <vector>

#include "SiteTestSupport.h"
#include "tools/site/EpubWriter.h"

namespace yl::site {
namespace {

using namespace test;

// Reads a little-endian 16-bit value: bytes 0x08 0x00 give 8.
uint16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The archive's entries in their stored order, with their contents.
std::vector<std::pair<std::string, std::string>> ZipEntries(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 libzip does not take the string's buffer, which outlives the archive here; once
  // zip_open_from_source succeeds the archive owns the source, so it is freed by hand only on
  // failure.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  // ZIP_CHECKCONS makes libzip verify the archive's consistency on open, so a malformed EPUB fails
  // here.
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    ADD_FAILURE() << "not a readable zip: " << zip_error_strerror(&error);
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, i, 0, &st);
    // The buffer is sized from the entry's stat, and the read must fill it exactly.
    std::string content(st.size, '\0');
    zip_file_t* f = zip_fopen_index(archive, i, 0);
    EXPECT_EQ(zip_fread(f, content.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_fclose(f);
    entries.emplace_back(st.name, content);
  }
  zip_close(archive);
  zip_error_fini(&error);
  return entries;
}

// Writes the XML entries to a folder and has xmllint check that each is well-formed.
void ExpectWellFormedXml(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Entries are written under numbered names, so paths with folders need no directories; mimetype
  // is skipped as it is not XML, --nonet keeps xmllint off the network, and one run checks every
  // file, failing on any nonzero exit.
  TScratchDir dir;
  std::vector<std::string> args = {"/usr/bin/xmllint", "--noout", "--nonet"};
  int n = 0;
  for (const auto& [name, content] : entries)
    if (name != "mimetype") args.push_back(dir.Write(std::to_string(n++) + ".xml", content));
  std::string out;
  EXPECT_EQ(RunProgram(args, out), 0) << out;
}

// Returns the first book with at least minChapters chapters, falling back to the first book when
// none qualifies.
const TBook& SomeBook(const TBookCatalogue& cat, size_t minChapters) {
  for (const TBook& b : cat.Books())
    if (b.Chapters.size() >= minChapters) return b;
  return cat.Books().front();
}

TEST(BookFilesTest, EpubIsAValidContainerWithMetadataNavigationAndOneFilePerChapter) {
  const TBookCatalogue cat(50, kDefaultSeed);
  const TBook& book = SomeBook(cat, 3);
  const std::string epub = BuildEpubFile(book);

  // The first local header: "mimetype", stored (method 0), no extra field, the media type as data.
  ASSERT_GT(epub.size(), 58u);
  // Local header layout: signature at 0, method at 8, name length at 26, extra length at 28, name
  // at 30; with an 8-byte name and no extra field the stored media type starts at 38 and ends at
  // 58.
  EXPECT_EQ(epub.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(Le16(epub, 8), 0) << "compression method";
  EXPECT_EQ(Le16(epub, 26), 8) << "name length";
  EXPECT_EQ(Le16(epub, 28), 0) << "extra field length";
  EXPECT_EQ(epub.substr(30, 8), "mimetype");
  EXPECT_EQ(epub.substr(38, 20), "application/epub+zip");

  const auto entries = ZipEntries(epub);
  // Four fixed entries, then one per chapter.
  ASSERT_EQ(entries.size(), 4 + book.Chapters.size());
  const std::vector<std::string> leading = {"mimetype", "META-INF/container.xml", "OEBPS/content.opf",
                                            "OEBPS/nav.xhtml"};
  for (size_t i = 0; i < leading.size(); ++i) EXPECT_EQ(entries[i].first, leading[i]);
  EXPECT_NE(entries[1].second.find("full-path=\"OEBPS/content.opf\""), std::string::npos);

  const std::string& opf = entries[2].second;
  EXPECT_NE(opf.find("version=\"3.0\""), std::string::npos);
  EXPECT_NE(opf.find("<dc:title>" + book.Title + "</dc:title>"), std::string::npos);
  EXPECT_NE(opf.find("<dc:creator>" + book.Author + "</dc:creator>"), std::string::npos);
  EXPECT_NE(opf.find("<dc:language>zh-CN</dc:language>"), std::string::npos);
  EXPECT_NE(opf.find("<dc:identifier id=\"book-id\">urn:yarrowleaf:book:" + book.Id), std::string::npos);
  EXPECT_NE(opf.find("property=\"dcterms:modified\""), std::string::npos);
  EXPECT_NE(opf.find("properties=\"nav\""), std::string::npos);

  const std::string& nav = entries[3].second;
  EXPECT_NE(nav.find("epub:type=\"toc\""), std::string::npos);
  for (size_t i = 0; i < book.Chapters.size(); ++i) {
    const auto& [name, xhtml] = entries[4 + i];
    EXPECT_EQ(name, EpubChapterPath(i));
    // Hrefs are relative to OEBPS, so the part after the first '/' is what the OPF and nav name.
    const std::string file = name.substr(name.find('/') + 1);
    EXPECT_NE(opf.find("href=\"" + file + "\""), std::string::npos) << file;
    EXPECT_NE(nav.find("<a href=\"" + file + "\">" + book.Chapters[i].Title + "</a>"), std::string::npos);
    EXPECT_NE(xhtml.find("<p>" + ChapterParagraphs(book.Chapters[i]).front() + "</p>"), std::string::npos);
  }
  ExpectWellFormedXml(entries);
  // The bytes depend only on the book, so two builds are identical.
  EXPECT_EQ(BuildEpubFile(book), epub) << "the same book gives the same bytes";
}

TEST(BookFilesTest, EpubEscapesMarkupCharactersInBookData) {
  TEpubBook book{"urn:test:1", "Tom & Jerry <Part \"2\">", "A<B>", "en", "2026-12-13T12:00:00Z",
                 {{"Chapter <1> & more", {"if a < b && c > d say \"yes\""}}}};
  const auto entries = ZipEntries(BuildEpub(book));
  // Four fixed entries plus the single chapter.
  ASSERT_EQ(entries.size(), 5u);
  // Every markup character of the title must come out as an entity; the other fields are covered
  // by the well-formedness check.
  EXPECT_NE(entries[2].second.find("<dc:title>Tom &amp; Jerry &lt;Part &quot;2&quot;&gt;</dc:title>"),
            std::string::npos);
  ExpectWellFormedXml(entries);
}

TEST(BookFilesTest, TxtHoldsTitleAuthorAndEveryChapterInOrder) {
  const TBookCatalogue cat(50, kDefaultSeed);
  const TBook& book = SomeBook(cat, 3);
  const std::string txt = BuildTxt(book);
  // rfind at position 0 is a starts-with test: title line, then the author line.
  EXPECT_EQ(txt.rfind(book.Title + "\n作者：" + book.Author + "\n", 0), 0u);
  size_t at = 0;
  for (const TChapter& c : book.Chapters) {
    // Searching from the previous chapter's text forces headings to appear in chapter order, each
    // on a line of its own.
    const size_t heading = txt.find("\n" + c.Title + "\n", at);
    ASSERT_NE(heading, std::string::npos) << c.Title;
    const size_t text = txt.find(ChapterParagraphs(c).back(), heading);
    ASSERT_NE(text, std::string::npos) << c.Title;
    at = text;
  }
}

TEST(BookFilesTest, ChmOfABookOpensWithTheChmToolsAndHoldsEveryChapter) {
  const TBookCatalogue cat(50, kDefaultSeed);
  const TBook& book = SomeBook(cat, 3);
  TScratchDir dir;
  const std::string path = dir.Write("book.chm", BuildChm(book));
  std::string out;
  ASSERT_EQ(RunProgram({"/usr/bin/extract_chmLib", path, dir.Path() + "/out"}, out), 0) << out;
  EXPECT_NE(dir.Read("out/index.html").find(book.Title), std::string::npos);
  // Chapter paths start with '/', which the contents file lists without.
  EXPECT_NE(dir.Read("out/book.hhc").find(ChmChapterPath(0).substr(1)), std::string::npos);
  for (size_t i = 0; i < book.Chapters.size(); ++i) {
    const std::string html = dir.Read("out" + ChmChapterPath(i));
    EXPECT_NE(html.find("<h2>" + book.Chapters[i].Title + "</h2>"), std::string::npos) << i;
    EXPECT_NE(html.find(ChapterParagraphs(book.Chapters[i]).back()), std::string::npos) << i;
  }
}

}  // namespace
}  // namespace yl::site
