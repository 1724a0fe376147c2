#pragma once
// The base of every HTTP-client component, and TIdComponent with its status and work events.
//
// Work brackets, per mode: NotifyWorkBegin opens one (only the outermost fires OnWorkBegin and
// resets the counters), NotifyWork adds bytes and reports the running total since the outermost
// begin, NotifyWorkEnd closes one (only the outermost fires OnWorkEnd). Outside a bracket
// NotifyWork does nothing at all.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace yl {

// An owned component: an owner frees its components with itself. Components that want to hear of
// another one's destruction register with FreeNotification and receive Notification(removed).
class TIdBaseComponent {
public:
  explicit TIdBaseComponent(TIdBaseComponent* owner = nullptr);
  virtual ~TIdBaseComponent();
  TIdBaseComponent(const TIdBaseComponent&) = delete;
  TIdBaseComponent& operator=(const TIdBaseComponent&) = delete;

  TIdBaseComponent* Owner() const { return owner_; }
  void FreeNotification(TIdBaseComponent* listener);
  void RemoveFreeNotification(TIdBaseComponent* listener);

protected:
  // `removed` is being destroyed; drop every reference to it.
  virtual void Notification(TIdBaseComponent* removed) {}

private:
  TIdBaseComponent* owner_;
  std::vector<TIdBaseComponent*> owned_;
  std::vector<TIdBaseComponent*> listeners_;
};

enum TWorkMode { wmRead = 0, wmWrite = 1 };

enum TIdStatus {
  hsResolving,
  hsConnecting,
  hsConnected,
  hsDisconnecting,
  hsDisconnected,
  hsStatusText,
  ftpTransfer,
  ftpReady,
  ftpAborted,
};

class TIdComponent;

using TWorkBeginEvent = std::function<void(TIdComponent* Sender, TWorkMode AWorkMode, int32_t AWorkCountMax)>;
using TWorkEvent = std::function<void(TIdComponent* Sender, TWorkMode AWorkMode, int32_t AWorkCount)>;
using TWorkEndEvent = std::function<void(TIdComponent* Sender, TWorkMode AWorkMode)>;
using TIdStatusEvent = std::function<void(TIdComponent* ASender, TIdStatus AStatus, const std::string& AStatusText)>;

// The format text of a status (filled with the event's argument).
const char* StatusFormat(TIdStatus status);

class TIdComponent : public TIdBaseComponent {
public:
  // Counts this component as live; the first live component creates the shared stack.
  explicit TIdComponent(TIdBaseComponent* owner = nullptr);
  // The last live component frees the shared stack.
  ~TIdComponent() override;

  TIdStatusEvent OnStatus;
  TWorkBeginEvent OnWorkBegin;
  TWorkEvent OnWork;
  TWorkEndEvent OnWorkEnd;

  virtual void NotifyWorkBegin(TWorkMode mode, int32_t expected);
  virtual void NotifyWork(TWorkMode mode, int32_t count);
  virtual void NotifyWorkEnd(TWorkMode mode);

  // Formats only when OnStatus is set; without an argument "%s" texts come out empty.
  void NotifyStatus(TIdStatus status);
  void NotifyStatus(TIdStatus status, const std::string& argument);

  struct WorkRecord {
    int32_t Current = 0;
    int32_t Maximum = 0;
    int32_t Level = 0;
  };
  const WorkRecord& Work(TWorkMode mode) const { return work_[mode]; }

  // The number of live TIdComponent objects in the process.
  static int LiveComponentCount();

private:
  WorkRecord work_[2];
};

}  // namespace yl
