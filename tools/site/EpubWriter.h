#pragma once
// Writes an EPUB 3 container: "mimetype" first and stored without compression or extra field,
// META-INF/container.xml, the package document, the navigation document and one XHTML file per
// chapter, in that order.
#include <string>
#include <vector>

namespace yl::site {

struct TEpubChapter {
  std::string Title;
  std::vector<std::string> Paragraphs;
};

struct TEpubBook {
  std::string Identifier;  // a URN, unique per book
  std::string Title;
  std::string Author;
  std::string Language;  // BCP 47, e.g. "zh-CN"
  std::string Modified;  // "CCYY-MM-DDThh:mm:ssZ"
  std::vector<TEpubChapter> Chapters;
};

// The path of chapter i (0-based) inside the container, e.g. "OEBPS/chapter0001.xhtml".
std::string EpubChapterPath(size_t index);

// Throws ESiteError when the zip library fails.
std::string BuildEpub(const TEpubBook& book);

// Escapes &, <, > and " for XML text and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace yl::site
