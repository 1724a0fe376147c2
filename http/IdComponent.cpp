#include "http/IdComponent.h"

#include <algorithm>
#include <mutex>

#include "core/Format.h"
#include "http/IdStack.h"

namespace yl {

namespace {

// Guards the live-component count and the shared stack's creation and destruction.
std::mutex& ComponentLock() {
  static std::mutex lock;
  return lock;
}
int gLiveComponents = 0;

const char* const kStatusFormats[] = {
    "Resolving hostname %s.",  // hsResolving
    "Connecting to %s.",       // hsConnecting
    "Connected.",              // hsConnected
    "Disconnecting.",          // hsDisconnecting
    "Disconnected.",           // hsDisconnected
    "%s",                      // hsStatusText
    "%s",                      // ftpTransfer
    "%s",                      // ftpReady
    "%s",                      // ftpAborted
};

}  // namespace

// --- TIdBaseComponent ---

TIdBaseComponent::TIdBaseComponent(TIdBaseComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->owned_.push_back(this);
}

TIdBaseComponent::~TIdBaseComponent() {
  // Owned components go first, newest first, while this object is still whole enough to be told.
  while (!owned_.empty()) {
    TIdBaseComponent* child = owned_.back();
    delete child;  // its destructor removes it from owned_
  }
  std::vector<TIdBaseComponent*> listeners;
  listeners.swap(listeners_);
  for (TIdBaseComponent* l : listeners) {
    l->Notification(this);
    auto& back = l->listeners_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
  }
  if (owner_ != nullptr) {
    auto& siblings = owner_->owned_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TIdBaseComponent::FreeNotification(TIdBaseComponent* listener) {
  if (listener == nullptr || listener == this) return;
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
  // Both ways: whichever goes first tells the other, so neither keeps a dangling entry.
  auto& back = listener->listeners_;
  if (std::find(back.begin(), back.end(), this) == back.end()) back.push_back(this);
}

void TIdBaseComponent::RemoveFreeNotification(TIdBaseComponent* listener) {
  if (listener == nullptr) return;
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  auto& back = listener->listeners_;
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

// --- TIdComponent ---

const char* StatusFormat(TIdStatus status) { return kStatusFormats[status]; }

TIdComponent::TIdComponent(TIdBaseComponent* owner) : TIdBaseComponent(owner) {
  std::lock_guard<std::mutex> guard(ComponentLock());
  if (gLiveComponents == 0) GStack = new TIdStackWindows();  // may raise: then nothing is counted
  ++gLiveComponents;
}

TIdComponent::~TIdComponent() {
  std::lock_guard<std::mutex> guard(ComponentLock());
  if (--gLiveComponents == 0) {
    delete GStack;
    GStack = nullptr;
  }
}

int TIdComponent::LiveComponentCount() {
  std::lock_guard<std::mutex> guard(ComponentLock());
  return gLiveComponents;
}

void TIdComponent::NotifyWorkBegin(TWorkMode mode, int32_t expected) {
  WorkRecord& w = work_[mode];
  if (++w.Level == 1) {
    w.Maximum = expected;
    w.Current = 0;
    if (OnWorkBegin) OnWorkBegin(this, mode, expected);
  }
}

void TIdComponent::NotifyWork(TWorkMode mode, int32_t count) {
  WorkRecord& w = work_[mode];
  if (w.Level > 0) {
    w.Current += count;
    if (OnWork) OnWork(this, mode, w.Current);
  }
}

void TIdComponent::NotifyWorkEnd(TWorkMode mode) {
  WorkRecord& w = work_[mode];
  if (w.Level == 1 && OnWorkEnd) {
    // The level drops even when the handler raises, so the next transfer starts at level 0.
    struct Drop {
      int32_t& level;
      ~Drop() { --level; }
    } drop{w.Level};
    OnWorkEnd(this, mode);
    return;
  }
  --w.Level;
}

void TIdComponent::NotifyStatus(TIdStatus status) { NotifyStatus(status, std::string()); }

void TIdComponent::NotifyStatus(TIdStatus status, const std::string& argument) {
  if (!OnStatus) return;
  OnStatus(this, status, Format(StatusFormat(status), argument.c_str()));
}

}  // namespace yl
