#pragma once
// The message-loop operations on Qt: the thread's event dispatcher and QCoreApplication.
#include "platform/ui/api/MessagePump.h"

namespace yl::platform {

class TQtMessagePump : public IMessagePump {
public:
  void ProcessMessages() override;
  bool HandleMessage() override;
  bool PeekMessage() override;
  bool IsMainThread() override;
};

}  // namespace yl::platform
