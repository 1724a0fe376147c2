#pragma once
// The anti-freeze: keeps the window served while a socket call blocks its thread. The transport
// calls PumpIfDue at fixed points (after each wait slice, each connect step, each send); the
// current anti-freeze then runs the window message loop once.
//
// At most one anti-freeze is current: the newest one constructed. Destroying any anti-freeze
// leaves none current.
#include "http/IdComponent.h"

namespace yl {

class TIdAntiFreezeBase : public TIdBaseComponent {
public:
  static constexpr int kDefaultIdleTimeOut = 250;

  explicit TIdAntiFreezeBase(TIdBaseComponent* owner = nullptr);
  ~TIdAntiFreezeBase() override;

  bool Active() const { return active_; }
  void SetActive(bool value) { active_ = value; }
  bool ApplicationHasPriority() const { return applicationHasPriority_; }
  void SetApplicationHasPriority(bool value) { applicationHasPriority_ = value; }
  int IdleTimeOut() const { return idleTimeOut_; }
  void SetIdleTimeOut(int value) { idleTimeOut_ = value; }
  bool OnlyWhenIdle() const { return onlyWhenIdle_; }
  void SetOnlyWhenIdle(bool value) { onlyWhenIdle_ = value; }

  // One run of the window message loop; nothing in the base.
  virtual void PumpMessages() {}

  // The current anti-freeze, or nullptr.
  static TIdAntiFreezeBase* Current();
  // True when an anti-freeze is current, the calling thread is the main thread and it is Active.
  static bool AntiFreezeInUse();
  // Pumps once when in use and (not OnlyWhenIdle, or idle, or override).
  static void PumpIfDue(bool idle, bool override);

private:
  bool active_ = true;
  bool applicationHasPriority_ = true;
  int idleTimeOut_ = kDefaultIdleTimeOut;
  bool onlyWhenIdle_ = true;
};

class TIdAntiFreeze : public TIdAntiFreezeBase {
public:
  using TIdAntiFreezeBase::TIdAntiFreezeBase;

  // ApplicationHasPriority: every waiting message; otherwise at most one, and only when the peek
  // finds one (never waits for a message).
  void PumpMessages() override;
};

}  // namespace yl
