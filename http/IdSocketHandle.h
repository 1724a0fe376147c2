#pragma once
// One IPv4 socket with its local and remote address.
//
// Life cycle: reset (no socket, peer cleared) -> OpenSocket -> BindLocal -> SetPeer -> ConnectPeer
// -> data -> ReleaseSocket. With no socket the number holds kIdInvalidSocket.
#include <string>

#include "http/IdStack.h"

namespace yl {

class TIdSocketHandle {
public:
  TIdSocketHandle() = default;
  virtual ~TIdSocketHandle();
  TIdSocketHandle(const TIdSocketHandle&) = delete;
  TIdSocketHandle& operator=(const TIdSocketHandle&) = delete;

  std::string IP;  // local address; empty means any
  int Port = 0;
  int ClientPortMin = 0;
  int ClientPortMax = 0;
  std::string RemoteIP;
  int RemotePort = 0;

  bool HasSocket() const { return hasSocket_; }
  TIdStackSocketHandle Handle() const { return handle_; }

  // Releases any socket held, then creates a new one; raises EIdInvalidSocket when none is given.
  void OpenSocket(int type, int protocol);
  // Shuts down the sending direction and closes; results are not checked. Only with a socket.
  virtual void ReleaseSocket();
  // Binds to IP:Port, or to the highest free port of ClientPortMin..ClientPortMax when no port is
  // fixed and a range is given; reads the bound address back into IP and Port.
  void BindLocal();
  // "connect" to RemoteIP:RemotePort; on success reads both addresses back. The raw result.
  virtual int ConnectPeer(int family);
  // ms > 0, or kIdWaitForever. With the anti-freeze in force the wait runs in slices of its
  // IdleTimeOut with a pump chance after each. Raises EIdConnClosedGracefully without a socket and
  // EIdRequestCancelled once CancelWait has marked the socket.
  bool WaitReadable(int ms);
  int ReceiveBytes(void* buffer, int length);
  // Marks the wait on this socket cancelled; nothing else. Meant for a message that the anti-freeze
  // runs during the wait, so nothing may be freed here: the wait itself sees the mark when control
  // returns to it (at the end of its slice), releases the socket, whose stream it leaves
  // mid-answer, and raises EIdRequestCancelled. Without a socket it does nothing; releasing or
  // opening a socket clears the mark.
  void CancelWait() {
    if (hasSocket_) waitCancelled_ = true;
  }
  bool WaitCancelled() const { return waitCancelled_; }
  // "recvfrom": the raw count (or -1), with the sender's address.
  virtual int ReceiveFrom(void* buffer, int length, std::string& ip, int& port);
  int SendBytes(const void* buffer, int length);
  // "setsockopt" with an integer value; failures raise EIdSocketError.
  void SetOption(int level, int name, int value);
  void SetPeer(const std::string& ip, int port);
  // Releases the socket and clears the peer, and the local address too when asked.
  void Reset(bool resetLocal = true);

private:
  bool TryBind(int port);
  bool WaitOneSlice(int ms);
  void LeaveIfCancelled();

  TIdStackSocketHandle handle_ = kIdInvalidSocket;
  bool hasSocket_ = false;
  bool waitCancelled_ = false;
};

}  // namespace yl
