/*
 * Builds an EPUB 3 archive in memory with libzip. BuildEpub renders the container file, the
 * package document, the navigation document and one XHTML document per chapter as strings. It
 * passes them to a TZipBuilder in container order, and Finish closes the archive and reads the
 * finished zip bytes back out of its memory buffer. The package and navigation documents name
 * chapters with the same ChapterFileName, so the manifest, spine, table of contents and archive
 * paths match. Any libzip failure ends in ESiteError.
 */
#include "tools/site/EpubWriter.h"

#include <zip.h>

#include <cstdio>
#include <list>
#include <memory>

#include "tools/site/SiteError.h"

namespace yl::site {
namespace {

constexpr const char* kMimeType = "application/epub+zip";
constexpr const char* kPackagePath = "OEBPS/content.opf";
constexpr const char* kNavPath = "OEBPS/nav.xhtml";
// Every entry gets this modification time so that the same book always gives the same bytes.
constexpr time_t kEntryTime = 1797163200;  // 2026-12-13 12:00 UTC

// Points readers at kPackagePath, so this must match the path the package document is added under.
std::string ContainerXml() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
             "  <rootfiles>\n    <rootfile full-path=\"") +
         kPackagePath +
         "\" media-type=\"application/oebps-package+xml\"/>\n  </rootfiles>\n</container>\n";
}

// Chapter file name relative to the package document.
std::string ChapterFileName(size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "chapter%04zu.xhtml", index + 1);
  return name;
}

std::string PackageDocument(const TEpubBook& b) {
  std::string opf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" xml:lang=\"" +
      XmlEscape(b.Language) +
      "\">\n"
      "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "    <dc:identifier id=\"book-id\">" + XmlEscape(b.Identifier) + "</dc:identifier>\n"
      "    <dc:title>" + XmlEscape(b.Title) + "</dc:title>\n"
      "    <dc:creator>" + XmlEscape(b.Author) + "</dc:creator>\n"
      "    <dc:language>" + XmlEscape(b.Language) + "</dc:language>\n"
      "    <meta property=\"dcterms:modified\">" + XmlEscape(b.Modified) + "</meta>\n"
      "  </metadata>\n  <manifest>\n"
      "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n";
  // Manifest ids count from 1, so chapter index 0 is item c1 with href chapter0001.xhtml. The
  // spine below lists the same ids in chapter order, and that order is the reading order.
  for (size_t i = 0; i < b.Chapters.size(); ++i)
    opf += "    <item id=\"c" + std::to_string(i + 1) + "\" href=\"" + ChapterFileName(i) +
           "\" media-type=\"application/xhtml+xml\"/>\n";
  opf += "  </manifest>\n  <spine>\n";
  for (size_t i = 0; i < b.Chapters.size(); ++i) opf += "    <itemref idref=\"c" + std::to_string(i + 1) + "\"/>\n";
  opf += "  </spine>\n</package>\n";
  return opf;
}

// The shared start of the navigation and chapter documents; the language goes into both xml:lang
// and lang.
std::string XhtmlStart(const TEpubBook& b, const std::string& title) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" xml:lang=\"" +
         XmlEscape(b.Language) + "\" lang=\"" + XmlEscape(b.Language) + "\">\n<head><meta charset=\"utf-8\"/><title>" +
         XmlEscape(title) + "</title></head>\n<body>\n";
}

std::string NavigationDocument(const TEpubBook& b) {
  // Links use the bare file name, because nav.xhtml sits in the same folder as the chapter files.
  std::string nav = XhtmlStart(b, b.Title) + "<nav epub:type=\"toc\" id=\"toc\">\n<h1>" + XmlEscape(b.Title) + "</h1>\n<ol>\n";
  for (size_t i = 0; i < b.Chapters.size(); ++i)
    nav += "<li><a href=\"" + ChapterFileName(i) + "\">" + XmlEscape(b.Chapters[i].Title) + "</a></li>\n";
  nav += "</ol>\n</nav>\n</body>\n</html>\n";
  return nav;
}

std::string ChapterDocument(const TEpubBook& b, const TEpubChapter& c) {
  std::string x = XhtmlStart(b, c.Title) + "<h2>" + XmlEscape(c.Title) + "</h2>\n";
  for (const std::string& p : c.Paragraphs) x += "<p>" + XmlEscape(p) + "</p>\n";
  x += "</body>\n</html>\n";
  return x;
}

struct TZipDeleter {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// Adds entries to an archive kept in memory; the texts must outlive the archive's close.
class TZipBuilder {
public:
  TZipBuilder() {
    zip_error_init(&FError);
    // An empty, growable buffer that the archive is written into.
    FSource.reset(zip_source_buffer_create(nullptr, 0, 0, &FError));
    if (!FSource) Fail("zip buffer");
    zip_source_keep(FSource.get());  // the archive's close would free it otherwise
    FArchive = zip_open_from_source(FSource.get(), ZIP_TRUNCATE, &FError);
    if (!FArchive) {
      zip_source_free(FSource.get());  // undo the keep
      Fail("zip open");
    }
  }
  ~TZipBuilder() {
    if (FArchive) zip_discard(FArchive);
    zip_error_fini(&FError);
  }

  // The content moves into FTexts before a source is made over it, because the buffer source does
  // not take ownership and reads its bytes only when the archive is closed.
  void Add(const std::string& name, std::string content, bool stored) {
    FTexts.push_back(std::move(content));
    const std::string& data = FTexts.back();
    zip_source_t* s = zip_source_buffer(FArchive, data.data(), data.size(), 0);
    if (!s) Fail("zip source");
    const zip_int64_t index = zip_file_add(FArchive, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    // A failed add leaves the source with the caller, so it is freed here.
    if (index < 0) {
      zip_source_free(s);
      Fail("zip add " + name);
    }
    // stored turns compression off, which the mimetype entry needs. Every entry gets the fixed
    // kEntryTime.
    if (zip_set_file_compression(FArchive, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_mtime(FArchive, index, kEntryTime, 0) != 0)
      Fail("zip entry " + name);
  }

  std::string Finish() {
    // The pointer is cleared before closing, so the destructor never discards an archive that a
    // successful close has already released. A failed close leaves the archive open, so it is
    // discarded here before Fail throws.
    zip_t* archive = FArchive;
    FArchive = nullptr;
    if (zip_close(archive) != 0) {
      zip_discard(archive);
      Fail("zip close");
    }
    // Because of the keep in the constructor, the buffer source outlives the close and now holds
    // the finished archive. It is reopened, its size is found by seeking to the end, and it is
    // read whole.
    zip_source_t* s = FSource.get();
    if (zip_source_open(s) != 0) Fail("zip reopen");
    zip_source_seek(s, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(s);
    zip_source_seek(s, 0, SEEK_SET);
    std::string out(static_cast<size_t>(size < 0 ? 0 : size), '\0');
    const zip_int64_t read = zip_source_read(s, out.data(), out.size());
    zip_source_close(s);
    // A negative size or a short read throws, rather than returning truncated bytes.
    if (size < 0 || read != size) Fail("zip read back");
    return out;
  }

private:
  [[noreturn]] void Fail(const std::string& what) {
    throw ESiteError("EPUB: " + what + " failed");
  }

  zip_error_t FError;
  std::unique_ptr<zip_source_t, TZipDeleter> FSource;
  zip_t* FArchive = nullptr;
  std::list<std::string> FTexts;  // a list keeps each text at its address
};

}  // namespace

// Works byte by byte. UTF-8 continuation bytes never equal these ASCII characters, so multi-byte
// text passes through unchanged. The apostrophe is left as it is, since every attribute written
// here is double-quoted.
std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string EpubChapterPath(size_t index) { return "OEBPS/" + ChapterFileName(index); }

std::string BuildEpub(const TEpubBook& book) {
  TZipBuilder zip;
  // The mimetype entry is added first and stored uncompressed, ahead of every other entry.
  zip.Add("mimetype", kMimeType, true);
  zip.Add("META-INF/container.xml", ContainerXml(), false);
  zip.Add(kPackagePath, PackageDocument(book), false);
  zip.Add(kNavPath, NavigationDocument(book), false);
  for (size_t i = 0; i < book.Chapters.size(); ++i)
    zip.Add(EpubChapterPath(i), ChapterDocument(book, book.Chapters[i]), false);
  return zip.Finish();
}

}  // namespace yl::site
