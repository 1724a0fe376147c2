#include "app/BookFile.h"

#include <cstdio>

#include "core/Format.h"
#include "platform/sys/Files.h"
#include "platform/sys/Guid.h"

namespace yl {
namespace {

constexpr const char* kDraftPrefix = ".yarrowleaf-";
constexpr const char* kDraftSuffix = ".part";

// A fresh hidden name in the folder of `target`. Short whatever the target's name, so it never
// runs past the file system's name length; random, so no two drafts meet.
std::string DraftPathBeside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const platform::TGUID guid = platform::CreateGuid();
  char hex[33];
  std::snprintf(hex, sizeof hex, "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", guid.D1, guid.D2, guid.D3, guid.D4[0],
                guid.D4[1], guid.D4[2], guid.D4[3], guid.D4[4], guid.D4[5], guid.D4[6], guid.D4[7]);
  return folder + kDraftPrefix + hex + kDraftSuffix;
}

[[noreturn]] void CannotCreate(const std::string& target) {
  throw EStreamError(Format("Cannot create file \"%s\"", target.c_str()));
}

}  // namespace

TBookDraft::TBookDraft(std::string target, TMemoryStream& content)
    : target_(std::move(target)), draft_(DraftPathBeside(target_)) {
  if (!platform::WriteNewFile(draft_, content.Memory(), content.Size())) CannotCreate(target_);
}

TBookDraft::~TBookDraft() {
  if (!committed_) platform::DeleteFileAt(draft_);
}

int64_t TBookDraft::Size() const { return platform::FileSizeOf(draft_); }

void TBookDraft::Commit() {
  if (!platform::ReplaceFileWith(target_, draft_)) CannotCreate(target_);
  committed_ = true;
}

}  // namespace yl
