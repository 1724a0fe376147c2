#pragma once
// The three forms a book downloads in, and where a download's file goes.
#include <string>

namespace yl {

// Books smaller than this are failed downloads; larger ones are good; exactly this size gets no
// message and stays.
inline constexpr long long kGoodBookMinimumSize = 15000;

struct TBookForm {
  const char* KindWord;   // "TXT", "CHM", "EPUB": what the menu entries pass
  const char* HostPath;   // path on the download host, ending in "/"
  const char* Extension;  // with its "."
  const char* Folder;     // the folder made at start in the working folder
};

inline constexpr int kBookFormCount = 3;
extern const TBookForm kBookForms[kBookFormCount];

// The form of a kind word (exact, case-sensitive); nullptr for any other word.
const TBookForm* FindBookForm(const std::string& kindWord);

// "http://" + host + path + book ID + extension.
std::string DownloadAddress(const std::string& host, const TBookForm& form, const std::string& bookId);

// The form's folder under the working folder (empty: the process's working folder).
std::string FormFolderPath(const std::string& workingFolder, const TBookForm& form);

// Where a book file is saved: the form's folder (as made at start, whatever the letter case of the
// kind word) under the working folder, then the file name. The name comes from a grid cell whose
// text came from a remote page, so it must stay a plain name inside that folder: a name whose
// cell text is empty, "." or "..", or that holds "/", "\" or a NUL byte, raises EStreamError
// "Cannot create file ..." exactly as a name the file system refuses would.
std::string BookSavePath(const std::string& workingFolder, const TBookForm& form, const std::string& fileName);

}  // namespace yl
