#pragma once
// A downloaded book on its way to disk. Its bytes go to a new hidden file in the target's folder
// first; only a book judged good enough is renamed over the target, in one step. Until then, and
// whenever anything fails, an earlier file of the target's name stays exactly as it was, and the
// draft never outlives this object.
#include <cstdint>
#include <string>

#include "core/Streams.h"

namespace yl {

class TBookDraft {
public:
  // Writes the whole stream to the draft. Raises EStreamError "Cannot create file "<target>""
  // when the draft cannot be written (a missing folder, a full disk); nothing is left behind.
  TBookDraft(std::string target, TMemoryStream& content);
  // Removes the draft unless it was committed.
  ~TBookDraft();
  TBookDraft(const TBookDraft&) = delete;
  TBookDraft& operator=(const TBookDraft&) = delete;

  // The draft's size as the file system reports it.
  int64_t Size() const;
  // Puts the draft in the target's place. Raises EStreamError "Cannot create file "<target>""
  // when the file system refuses; the target is then untouched and the draft removed.
  void Commit();

  const std::string& DraftPath() const { return draft_; }

private:
  std::string target_;
  std::string draft_;
  bool committed_ = false;
};

}  // namespace yl
