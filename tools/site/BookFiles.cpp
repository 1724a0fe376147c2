/*
 * Turns one catalogue book into a downloadable file in one of three forms. Plain text is assembled
 * here directly. The compiled-help form gives a TChmWriter the #SYSTEM record file, a storage name
 * list, a GBK contents file, an index page and one page per chapter. The EPUB form copies the book
 * into a TEpubBook for BuildEpub. Every form takes its chapter text from ChapterParagraphs, so the
 * same book yields the same paragraphs in each form.
 */
#include "tools/site/BookFiles.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

#include "tools/site/ChmWriter.h"
#include "tools/site/EpubWriter.h"

namespace yl::site {
namespace {

// Only the text form puts this before each paragraph; the HTML forms wrap paragraphs in p elements
// instead.
constexpr const char* kParagraphIndent = "　　";  // two full-width spaces, as Chinese prose is set
constexpr const char* kContentsFile = "book.hhc";
constexpr const char* kDefaultTopic = "index.html";

// #SYSTEM record codes.
constexpr uint16_t kSystemContentsFile = 0, kSystemDefaultTopic = 2, kSystemTitle = 3, kSystemLocale = 4,
                   kSystemCompiler = 9;
constexpr uint32_t kSystemVersion = 3;

// Text in the compiled-help file's own code page; falls back to the UTF-8 bytes if a character
// has no GBK form (generated text never has one).
std::string ToGbk(const std::string& utf8) {
  // A new converter is opened on each call. If it cannot be opened, the UTF-8 text is returned
  // unchanged.
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  // GBK uses at most two bytes per character and UTF-8 at least one, so twice the input length is
  // always room enough. Any conversion error returns the whole UTF-8 text rather than a partial
  // result.
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return utf8;
  // Trims the unused tail, where outLeft is the number of bytes iconv left unwritten.
  out.resize(out.size() - outLeft);
  return out;
}

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A record is its 16-bit code, its 16-bit data length and then the data. Callers add the zero
// terminator to strings, so it falls inside the counted length.
void PutSystemRecord(std::string& out, uint16_t code, const std::string& data) {
  Put16(out, code);
  Put16(out, static_cast<uint16_t>(data.size()));
  out += data;
}

std::string SystemFile(const TBook& book) {
  std::string out;
  Put32(out, kSystemVersion);
  PutSystemRecord(out, kSystemContentsFile, std::string(kContentsFile) + '\0');
  PutSystemRecord(out, kSystemDefaultTopic, std::string(kDefaultTopic) + '\0');
  PutSystemRecord(out, kSystemTitle, ToGbk(book.Title) + '\0');
  std::string locale;
  Put32(locale, kLanguageChineseSimplified);
  Put32(locale, 1);  // double-byte character set
  Put32(locale, 0);  // no full-text search
  Put32(locale, 0);  // no K links
  Put32(locale, 0);  // no A links
  Put32(locale, 0);  // file time, low and high
  Put32(locale, 0);
  Put32(locale, 0);
  Put32(locale, 0);
  PutSystemRecord(out, kSystemLocale, locale);
  PutSystemRecord(out, kSystemCompiler, std::string("yarrowleaf-site 1.0") + '\0');
  return out;
}

// The names of the storage sections; section 0 alone is used.
std::string NameListFile() {
  const std::u16string name = u"Uncompressed";
  std::string out;
  // For the 12-character name this is 16 words: 2 for this length and the count, 1 for the name
  // length, 12 for the name and 1 for its zero terminator.
  Put16(out, static_cast<uint16_t>(2 + 1 + name.size() + 1));  // length in 16-bit words
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(name.size()));
  for (char16_t c : name) Put16(out, static_cast<uint16_t>(c));
  Put16(out, 0);
  return out;
}

// Only the title is escaped here; body must already be HTML.
std::string HtmlPage(const std::string& title, const std::string& body) {
  return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>" +
         XmlEscape(title) + "</title></head>\n<body>\n" + body + "</body></html>\n";
}

std::string ContentsFile(const TBook& book) {
  std::string hhc =
      "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD><meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=gb2312\"></HEAD><BODY>\n"
      "<OBJECT type=\"text/site properties\"><param name=\"Window Styles\" value=\"0x800025\"></OBJECT>\n<UL>\n";
  // Local values drop the leading slash, so chapter 0 is listed as chapter0001.html, relative to
  // the contents file.
  for (size_t i = 0; i < book.Chapters.size(); ++i)
    hhc += "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + XmlEscape(book.Chapters[i].Title) +
           "\"><param name=\"Local\" value=\"" + ChmChapterPath(i).substr(1) + "\"></OBJECT>\n";
  hhc += "</UL>\n</BODY></HTML>\n";
  // The whole contents file is converted, markup included, to match the gb2312 charset it
  // declares.
  return ToGbk(hhc);
}

TEpubBook EpubBookOf(const TBook& book) {
  TEpubBook e;
  e.Identifier = "urn:yarrowleaf:book:" + book.Id;
  e.Title = book.Title;
  e.Author = book.Author;
  e.Language = "zh-CN";
  // Fixed so that the same book always gives the same EPUB bytes.
  e.Modified = "2026-12-13T12:00:00Z";
  for (const TChapter& c : book.Chapters) e.Chapters.push_back({c.Title, ChapterParagraphs(c)});
  return e;
}

}  // namespace

std::string ChmChapterPath(size_t index) {
  char name[32];
  // Index 0 gives /chapter0001.html. Past 9999 the number simply grows wider than four digits.
  std::snprintf(name, sizeof name, "/chapter%04zu.html", index + 1);
  return name;
}

std::string BuildTxt(const TBook& book) {
  std::string out;
  // Reserves three bytes per counted character, which covers CJK text in UTF-8, plus room for each
  // chapter heading and the title lines, so the string seldom has to grow.
  out.reserve(static_cast<size_t>(book.WordCount()) * 3 + book.Chapters.size() * 64 + 256);
  out += book.Title + "\n作者：" + book.Author + "\n";
  for (const TChapter& c : book.Chapters) {
    out += "\n" + c.Title + "\n\n";
    for (const std::string& p : ChapterParagraphs(c)) out += kParagraphIndent + p + "\n";
  }
  return out;
}

std::string BuildChm(const TBook& book) {
  TChmWriter chm;
  // The order of AddFile calls does not matter: Build sorts the paths without regard to case and
  // throws if two of them collide.
  chm.AddFile("/#SYSTEM", SystemFile(book));
  chm.AddFile("::DataSpace/NameList", NameListFile());
  chm.AddFile(std::string("/") + kContentsFile, ContentsFile(book));
  std::string index = "<h1>" + XmlEscape(book.Title) + "</h1>\n<p>作者：" + XmlEscape(book.Author) + "</p>\n<ol>\n";
  for (size_t i = 0; i < book.Chapters.size(); ++i)
    index += "<li><a href=\"" + ChmChapterPath(i).substr(1) + "\">" + XmlEscape(book.Chapters[i].Title) + "</a></li>\n";
  index += "</ol>\n";
  chm.AddFile(std::string("/") + kDefaultTopic, HtmlPage(book.Title, index));
  for (size_t i = 0; i < book.Chapters.size(); ++i) {
    const TChapter& c = book.Chapters[i];
    std::string body = "<h2>" + XmlEscape(c.Title) + "</h2>\n";
    for (const std::string& p : ChapterParagraphs(c)) body += "<p>" + XmlEscape(p) + "</p>\n";
    chm.AddFile(ChmChapterPath(i), HtmlPage(c.Title, body));
  }
  return chm.Build();
}

std::string BuildEpubFile(const TBook& book) { return BuildEpub(EpubBookOf(book)); }

std::string BuildBookFile(const TBook& book, TBookForm form) {
  switch (form) {
    case TBookForm::bfTxt: return BuildTxt(book);
    case TBookForm::bfChm: return BuildChm(book);
    case TBookForm::bfEpub: return BuildEpubFile(book);
  }
  // Reached only for a value outside the three enumerators, and gives an empty file.
  return {};
}

}  // namespace yl::site
