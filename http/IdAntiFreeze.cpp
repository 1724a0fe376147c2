/*
 * One atomic pointer holds the current anti-freeze. Construction sets it and destruction clears
 * it. The static checks read it before pumping through the platform message pump.
 */
#include "http/IdAntiFreeze.h"

#include <atomic>

#include "platform/ui/api/MessagePump.h"

namespace yl {

namespace {
std::atomic<TIdAntiFreezeBase*> gCurrent{nullptr};
}

TIdAntiFreezeBase::TIdAntiFreezeBase(TIdBaseComponent* owner) : TIdBaseComponent(owner) { gCurrent.store(this); }

TIdAntiFreezeBase::~TIdAntiFreezeBase() { gCurrent.store(nullptr); }

TIdAntiFreezeBase* TIdAntiFreezeBase::Current() { return gCurrent.load(); }

bool TIdAntiFreezeBase::AntiFreezeInUse() {
  TIdAntiFreezeBase* current = gCurrent.load();
  return current != nullptr && platform::CurrentMessagePump().IsMainThread() && current->Active();
}

void TIdAntiFreezeBase::PumpIfDue(bool idle, bool override) {
  if (!AntiFreezeInUse()) return;
  // Read again after the check; Active is tested once more before pumping.
  TIdAntiFreezeBase* current = gCurrent.load();
  if ((!current->OnlyWhenIdle() || idle || override) && current->Active()) current->PumpMessages();
}

void TIdAntiFreeze::PumpMessages() {
  platform::IMessagePump& pump = platform::CurrentMessagePump();
  if (ApplicationHasPriority()) {
    pump.ProcessMessages();
  } else if (pump.PeekMessage()) {
    pump.HandleMessage();
  }
}

}  // namespace yl
