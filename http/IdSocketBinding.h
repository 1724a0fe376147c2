#pragma once
// The socket binding table: the socket library is loaded by the stack's start-up, and each of its
// entry points is looked up by name the first time it is called. A slot holds either nothing (its
// first call will bind it) or the bound address; unloading empties every slot again.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/net/Ws2Api.h"

namespace yl::ws2 {

using platform::net::TFdSet;
using platform::net::THostEnt;
using platform::net::TServEnt;
using platform::net::TSockAddrIn;
using platform::net::TSocket;
using platform::net::TTimeVal;
using platform::net::TWsaData;

constexpr int kEntryCount = 112;
constexpr uint16_t kRequestedVersion = 0x0202;

// Indices of the entries this system calls (the table order of their names).
enum EntryIndex : int {
  kWSACleanup = 0,
  kAccept = 1,
  kBind = 2,
  kCloseSocket = 3,
  kConnect = 4,
  kIoctlSocket = 5,
  kGetPeerName = 6,
  kGetSockName = 7,
  kGetSockOpt = 8,
  kHtonl = 9,
  kHtons = 10,
  kInetAddr = 11,
  kInetNtoa = 12,
  kListen = 13,
  kNtohl = 14,
  kNtohs = 15,
  kRecv = 16,
  kRecvFrom = 17,
  kSelect = 18,
  kSend = 19,
  kSendTo = 20,
  kSetSockOpt = 21,
  kShutdown = 22,
  kSocket = 23,
  kGetHostByAddr = 24,
  kGetHostByName = 25,
  kGetHostName = 26,
  kGetServByPort = 27,
  kGetServByName = 28,
  kWSAGetLastError = 32,
};

// The export name entry `index` looks up.
const char* EntryName(int index);
// The first entry looking up `name`, or -1.
int FindEntry(const std::string& name);

bool IsLoaded();
bool IsBound(int index);
bool Started();

// The library's start-up entry: loads the library (title "WS2_32.DLL" unless another is given) and
// calls its "WSAStartup". Returns 0 without calling anything when a library is already loaded.
// Raises EIdWS2StubError "Error on loading Winsock2 library (<title>)" when it cannot be loaded.
int LoadAndStart(uint16_t version, TWsaData* data, const std::string& title = platform::net::kWs2LibraryTitle);
void SetStarted();

// The first-call routine of entry `index`: binds the slot and returns the address. Raises
// EIdWS2StubError "Error on call Winsock2 library function <name>" with error number 10093 when no
// library is loaded, and with the title alone when the library does not export the name.
void* BindEntry(int index);

// Frees the library and empties every slot. Safe to call when nothing is loaded.
void Unload();
// At shutdown: "WSACleanup" once if the start-up succeeded, then Unload.
void Finalize();

extern std::atomic<void*> gSlots[kEntryCount];

template <typename Fn>
Fn Slot(int index) {
  void* p = gSlots[index].load(std::memory_order_acquire);
  if (p == nullptr) p = BindEntry(index);
  return reinterpret_cast<Fn>(p);
}

// Typed calls through the table.
inline int WSACleanup() { return Slot<int (*)()>(kWSACleanup)(); }
inline int WSAGetLastError() { return Slot<int (*)()>(kWSAGetLastError)(); }
inline TSocket Socket(int af, int type, int protocol) {
  return Slot<TSocket (*)(int, int, int)>(kSocket)(af, type, protocol);
}
inline int CloseSocket(TSocket s) { return Slot<int (*)(TSocket)>(kCloseSocket)(s); }
inline int Bind(TSocket s, const TSockAddrIn* a, int len) {
  return Slot<int (*)(TSocket, const TSockAddrIn*, int)>(kBind)(s, a, len);
}
inline int Connect(TSocket s, const TSockAddrIn* a, int len) {
  return Slot<int (*)(TSocket, const TSockAddrIn*, int)>(kConnect)(s, a, len);
}
inline int Listen(TSocket s, int backlog) { return Slot<int (*)(TSocket, int)>(kListen)(s, backlog); }
inline TSocket Accept(TSocket s, TSockAddrIn* a, int* len) {
  return Slot<TSocket (*)(TSocket, TSockAddrIn*, int*)>(kAccept)(s, a, len);
}
inline int Shutdown(TSocket s, int how) { return Slot<int (*)(TSocket, int)>(kShutdown)(s, how); }
inline int Recv(TSocket s, char* buf, int len, int flags) {
  return Slot<int (*)(TSocket, char*, int, int)>(kRecv)(s, buf, len, flags);
}
inline int RecvFrom(TSocket s, char* buf, int len, int flags, TSockAddrIn* from, int* fromLen) {
  return Slot<int (*)(TSocket, char*, int, int, TSockAddrIn*, int*)>(kRecvFrom)(s, buf, len, flags, from, fromLen);
}
inline int Send(TSocket s, const char* buf, int len, int flags) {
  return Slot<int (*)(TSocket, const char*, int, int)>(kSend)(s, buf, len, flags);
}
inline int SendTo(TSocket s, const char* buf, int len, int flags, const TSockAddrIn* to, int toLen) {
  return Slot<int (*)(TSocket, const char*, int, int, const TSockAddrIn*, int)>(kSendTo)(s, buf, len, flags, to, toLen);
}
inline int Select(int n, TFdSet* r, TFdSet* w, TFdSet* e, const TTimeVal* t) {
  return Slot<int (*)(int, TFdSet*, TFdSet*, TFdSet*, const TTimeVal*)>(kSelect)(n, r, w, e, t);
}
inline int SetSockOpt(TSocket s, int level, int name, const char* value, int len) {
  return Slot<int (*)(TSocket, int, int, const char*, int)>(kSetSockOpt)(s, level, name, value, len);
}
inline int GetSockOpt(TSocket s, int level, int name, char* value, int* len) {
  return Slot<int (*)(TSocket, int, int, char*, int*)>(kGetSockOpt)(s, level, name, value, len);
}
inline int GetSockName(TSocket s, TSockAddrIn* a, int* len) {
  return Slot<int (*)(TSocket, TSockAddrIn*, int*)>(kGetSockName)(s, a, len);
}
inline int GetPeerName(TSocket s, TSockAddrIn* a, int* len) {
  return Slot<int (*)(TSocket, TSockAddrIn*, int*)>(kGetPeerName)(s, a, len);
}
inline THostEnt* GetHostByName(const char* name) { return Slot<THostEnt* (*)(const char*)>(kGetHostByName)(name); }
inline THostEnt* GetHostByAddr(const char* a, int len, int type) {
  return Slot<THostEnt* (*)(const char*, int, int)>(kGetHostByAddr)(a, len, type);
}
inline int GetHostName(char* name, int len) { return Slot<int (*)(char*, int)>(kGetHostName)(name, len); }
inline TServEnt* GetServByName(const char* name, const char* proto) {
  return Slot<TServEnt* (*)(const char*, const char*)>(kGetServByName)(name, proto);
}
inline TServEnt* GetServByPort(int port, const char* proto) {
  return Slot<TServEnt* (*)(int, const char*)>(kGetServByPort)(port, proto);
}
inline uint16_t Htons(uint16_t v) { return Slot<uint16_t (*)(uint16_t)>(kHtons)(v); }
inline uint16_t Ntohs(uint16_t v) { return Slot<uint16_t (*)(uint16_t)>(kNtohs)(v); }
inline uint32_t Htonl(uint32_t v) { return Slot<uint32_t (*)(uint32_t)>(kHtonl)(v); }
inline uint32_t Ntohl(uint32_t v) { return Slot<uint32_t (*)(uint32_t)>(kNtohl)(v); }
inline uint32_t InetAddr(const char* text) { return Slot<uint32_t (*)(const char*)>(kInetAddr)(text); }

}  // namespace yl::ws2
