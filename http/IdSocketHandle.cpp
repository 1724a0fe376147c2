/*
 * Keeps one socket number with its local and remote addresses, doing every socket operation
 * through the global stack GStack. The handle owns its socket: opening releases any previous one,
 * and release shuts down sending before closing. WaitReadable splits long waits into anti-freeze
 * slices, and a cancel mark set by CancelWait is checked before and after each slice.
 */
#include "http/IdSocketHandle.h"

#include "core/Format.h"
#include "http/IdAntiFreeze.h"
#include "http/IdExceptions.h"
#include "http/IdSocketList.h"

namespace yl {

namespace net = platform::net;

TIdSocketHandle::~TIdSocketHandle() { ReleaseSocket(); }

void TIdSocketHandle::OpenSocket(int type, int protocol) {
  // Releasing first closes any old socket and clears a pending cancel mark.
  ReleaseSocket();
  // NewSocket raises before hasSocket_ is set, so a failed open leaves the handle empty.
  handle_ = GStack->NewSocket(type, protocol);
  hasSocket_ = true;
}

void TIdSocketHandle::ReleaseSocket() {
  waitCancelled_ = false;
  if (!hasSocket_) return;
  // State is cleared before the stack calls, so if one of them raises the handle already holds no
  // socket and will not close it again.
  hasSocket_ = false;
  TIdStackSocketHandle s = handle_;
  handle_ = kIdInvalidSocket;
  GStack->Shutdown(s, net::kSdSend);
  GStack->CloseSocket(s);
}

bool TIdSocketHandle::TryBind(int port) {
  // Address in use is tolerated and reported as false so BindLocal can try another port; any other
  // failure raises.
  if (GStack->CheckSocketResult(GStack->Bind(handle_, net::kAfInet, IP, port), {net::kWsaEAddrInUse})) return false;
  int family;
  GStack->LocalAddress(handle_, family, IP, Port);
  return true;
}

void TIdSocketHandle::BindLocal() {
  // A fixed port, or a range with either end 0, gets a single try.
  if (Port != 0 || ClientPortMin == 0 || ClientPortMax == 0) {
    if (!TryBind(Port)) throw EIdCouldNotBindSocket();
    return;
  }
  if (ClientPortMax < ClientPortMin)
    throw EIdInvalidPortRange(Format("Invalid Port Range (%d - %d)", ClientPortMin, ClientPortMax));
  // Ports are tried from the top down: with Min 5000 and Max 5002 the order is 5002, 5001, 5000.
  for (int port = ClientPortMax; port >= ClientPortMin; --port)
    if (TryBind(port)) return;
  throw EIdCanNotBindPortInRange(Format("Can not bind in port range (%d - %d)", ClientPortMin, ClientPortMax));
}

int TIdSocketHandle::ConnectPeer(int family) {
  int result = GStack->Connect(handle_, family, RemoteIP, RemotePort);
  if (result != kIdSocketError) {
    int f;
    GStack->LocalAddress(handle_, f, IP, Port);
    GStack->PeerAddress(handle_, f, RemoteIP, RemotePort);
  }
  return result;
}

void TIdSocketHandle::LeaveIfCancelled() {
  if (!waitCancelled_) return;
  ReleaseSocket();
  throw EIdRequestCancelled();
}

bool TIdSocketHandle::WaitOneSlice(int ms) {
  LeaveIfCancelled();
  TIdSocketListWindows readList;
  // With one socket in the set, select returns 1 only when that socket is readable.
  readList.Add(handle_);
  bool result = GStack->WaitSockets(&readList, nullptr, nullptr, ms) == 1;  // a failed select: not readable
  TIdAntiFreezeBase::PumpIfDue(!result, false);
  // The pumped messages may have cancelled this wait.
  LeaveIfCancelled();
  return result;
}

bool TIdSocketHandle::WaitReadable(int ms) {
  if (!hasSocket_) throw EIdConnClosedGracefully();
  if (TIdAntiFreezeBase::AntiFreezeInUse()) {
    int slice = TIdAntiFreezeBase::Current()->IdleTimeOut();
    if (ms == kIdWaitForever) {
      // Waits forever in whole slices until readable; only an exception ends the loop otherwise.
      while (!WaitReadable(slice)) {
      }
      return true;
    }
    // Example with slice 250 and ms 600: the recursion waits 100, then 250, then 250, with a pump
    // chance after each.
    if (ms > slice) {
      // The remainder first, then whole slices: each slice ends with a pump chance.
      if (WaitReadable(ms - slice)) return true;
      ms = slice;
    }
  }
  return WaitOneSlice(ms);
}

int TIdSocketHandle::ReceiveBytes(void* buffer, int length) { return GStack->Receive(handle_, buffer, length, 0); }

int TIdSocketHandle::ReceiveFrom(void* buffer, int length, std::string& ip, int& port) {
  return GStack->ReceiveFrom(handle_, buffer, length, 0, ip, port);
}

int TIdSocketHandle::SendBytes(const void* buffer, int length) { return GStack->Send(handle_, buffer, length, 0); }

void TIdSocketHandle::SetOption(int level, int name, int value) {
  GStack->CheckSocketResult(GStack->SetOption(handle_, level, name, &value, sizeof(value)));
}

void TIdSocketHandle::SetPeer(const std::string& ip, int port) {
  RemoteIP = ip;
  RemotePort = port;
}

void TIdSocketHandle::Reset(bool resetLocal) {
  ReleaseSocket();
  // With resetLocal false, IP and Port survive for the next BindLocal.
  if (resetLocal) {
    IP.clear();
    Port = 0;
  }
  RemoteIP.clear();
  RemotePort = 0;
}

}  // namespace yl
