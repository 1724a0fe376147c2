#pragma once
// The three downloadable forms of a book, generated from its data.
#include <string>

#include "tools/site/BookCatalogue.h"

namespace yl::site {

enum class TBookForm { bfTxt, bfChm, bfEpub };

// UTF-8 text: title and author lines, then each chapter's heading and paragraphs.
std::string BuildTxt(const TBook& book);
// A compiled-help file: /#SYSTEM, the contents file /book.hhc, /index.html and one
// /chapterNNNN.html per chapter (HTML in UTF-8; the title in #SYSTEM and the contents file in GBK,
// the code page of the file's language).
std::string BuildChm(const TBook& book);
// An EPUB 3 book with one XHTML file per chapter.
std::string BuildEpubFile(const TBook& book);

std::string BuildBookFile(const TBook& book, TBookForm form);

// Path of chapter i (0-based) inside the compiled-help file.
std::string ChmChapterPath(size_t index);

}  // namespace yl::site
