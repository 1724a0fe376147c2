#pragma once
// A filter of the bytes a connection sends and receives, chainable through Intercept. Received
// bytes pass the chain's far end first; sent bytes pass this intercept first. A handler may
// replace the stream's content: its new size is what is delivered or sent.
#include <functional>

#include "core/Streams.h"
#include "http/IdComponent.h"

namespace yl {

class TIdTCPConnection;

class TIdConnectionIntercept : public TIdBaseComponent {
public:
  using TNotify = std::function<void(TIdConnectionIntercept* Sender)>;
  using TDataEvent = std::function<void(TIdConnectionIntercept* Sender, TStream& AStream)>;

  explicit TIdConnectionIntercept(TIdBaseComponent* owner = nullptr) : TIdBaseComponent(owner) {}

  TNotify OnConnect;
  TNotify OnDisconnect;
  TDataEvent OnReceive;
  TDataEvent OnSend;

  TIdTCPConnection* Connection() const { return connection_; }
  TIdConnectionIntercept* Intercept() const { return next_; }
  void SetIntercept(TIdConnectionIntercept* next);

  // Attach: remember the connection, fire OnConnect, pass on.
  virtual void Connect(TIdTCPConnection* connection);
  // Detach: pass on, fire OnDisconnect, forget the connection (nothing when not attached).
  virtual void Disconnect();
  // The stream is positioned at 0 on entry and on return.
  virtual void Receive(TStream& stream);
  virtual void Send(TStream& stream);

protected:
  void Notification(TIdBaseComponent* removed) override;

private:
  TIdTCPConnection* connection_ = nullptr;
  TIdConnectionIntercept* next_ = nullptr;
};

}  // namespace yl
