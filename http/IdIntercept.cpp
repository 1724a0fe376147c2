/*
 * Runs connection events and data through a linked chain of intercepts, each firing its own
 * handlers and forwarding to the next one. Connect and Send run front to back, while Disconnect
 * and Receive let the far end act first.
 */
#include "http/IdIntercept.h"

namespace yl {

void TIdConnectionIntercept::SetIntercept(TIdConnectionIntercept* next) {
  if (next_ != nullptr) next_->RemoveFreeNotification(this);
  // A link to itself is stored as no link, so forwarding can never loop back into this intercept.
  next_ = next == this ? nullptr : next;
  if (next_ != nullptr) next_->FreeNotification(this);
}

void TIdConnectionIntercept::Notification(TIdBaseComponent* removed) {
  if (removed == next_) next_ = nullptr;
}

void TIdConnectionIntercept::Connect(TIdTCPConnection* connection) {
  connection_ = connection;
  if (OnConnect) OnConnect(this);
  if (next_ != nullptr) next_->Connect(connection);
}

void TIdConnectionIntercept::Disconnect() {
  if (connection_ == nullptr) return;
  if (next_ != nullptr) next_->Disconnect();
  if (OnDisconnect) OnDisconnect(this);
  connection_ = nullptr;
}

void TIdConnectionIntercept::Receive(TStream& stream) {
  if (next_ != nullptr) next_->Receive(stream);
  if (OnReceive) OnReceive(this, stream);
  // Rewinding after the handler lets the next handler in the chain read from the start.
  stream.SetPosition(0);
}

void TIdConnectionIntercept::Send(TStream& stream) {
  if (OnSend) OnSend(this, stream);
  stream.SetPosition(0);
  if (next_ != nullptr) next_->Send(stream);
}

}  // namespace yl
