/*
 * Maps a kind word to one of three book forms and builds, from that form, the download address and
 * the save path. The save path is checked so that a file name taken from the grid stays a plain
 * name inside the form's folder.
 */
#include "app/BookForms.h"

#include "core/Format.h"
#include "core/Streams.h"

namespace yl {

const TBookForm kBookForms[kBookFormCount] = {
    {"TXT", "/pda/", ".txt", "Txt"},
    {"CHM", "/chm/", ".chm", "Chm"},
    {"EPUB", "/epub/", ".epub", "Epub"},
};

// A linear search over the three entries with an exact, case-sensitive compare: "txt" finds
// nothing and gives nullptr.
const TBookForm* FindBookForm(const std::string& kindWord) {
  for (const TBookForm& form : kBookForms) {
    if (kindWord == form.KindWord) return &form;
  }
  return nullptr;
}

std::string DownloadAddress(const std::string& host, const TBookForm& form, const std::string& bookId) {
  return "http://" + host + form.HostPath + bookId + form.Extension;
}

namespace {

bool IsPlainName(const std::string& fileName, const TBookForm& form) {
  // The explicit length 3 puts the NUL into the search set; a bare literal would end at the NUL
  // and check only "/" and "\".
  if (fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return false;
  std::string stem = fileName;
  const std::string extension = form.Extension;
  // The form's extension is stripped before the stem is checked, so ".txt" alone or "..txt" for
  // TXT leaves an empty or "." stem and is refused.
  if (stem.size() >= extension.size() && stem.compare(stem.size() - extension.size(), extension.size(), extension) == 0) {
    stem.erase(stem.size() - extension.size());
  }
  return !stem.empty() && stem != "." && stem != ".." && fileName != "." && fileName != "..";
}

}  // namespace

std::string FormFolderPath(const std::string& workingFolder, const TBookForm& form) {
  return workingFolder.empty() ? std::string(form.Folder) : workingFolder + "/" + form.Folder;
}

std::string BookSavePath(const std::string& workingFolder, const TBookForm& form, const std::string& fileName) {
  const std::string path = FormFolderPath(workingFolder, form) + "/" + fileName;
  if (!IsPlainName(fileName, form)) {
    // Shown as the program names the file: kind word, "\" and the name.
    throw EStreamError(Format("Cannot create file \"%s\\%s\". The file name is not valid", form.KindWord,
                              fileName.c_str()));
  }
  return path;
}

}  // namespace yl
