#pragma once
// The socket stack: one shared object per process that starts the socket library, creates
// sockets, resolves host names, converts addresses, waits on sockets and turns socket error codes
// into EIdSocketError with fixed messages. TIdStack states the operations; TIdStackWindows carries
// them out through the binding table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/StringList.h"
#include "platform/net/Ws2Api.h"

namespace yl {

using TIdStackSocketHandle = platform::net::TSocket;
constexpr TIdStackSocketHandle kIdInvalidSocket = platform::net::kInvalidSocket;
constexpr int kIdSocketError = platform::net::kSocketError;
constexpr int kIdWaitForever = -2;  // a timeout without limit
constexpr int kIdMaxSocketSet = platform::net::kFdSetSize;

class TIdSocketList;

class TIdStack {
public:
  virtual ~TIdStack() = default;

  int32_t LastErrorCode = 0;

  // The machine's own addresses as dotted text.
  virtual void PopulateOwnAddresses(TStringList& into) = 0;
  std::string FirstOwnAddress();
  TStringList& OwnAddressList();

  virtual TIdStackSocketHandle Accept(TIdStackSocketHandle s, std::string& ip, int& port) = 0;
  virtual int Bind(TIdStackSocketHandle s, int family, const std::string& ip, int port) = 0;
  virtual int CloseSocket(TIdStackSocketHandle s) = 0;
  virtual int Connect(TIdStackSocketHandle s, int family, const std::string& ip, int port) = 0;
  virtual std::string HostByName(const std::string& name) = 0;
  virtual std::string LocalHostName() = 0;
  virtual std::string HostByAddress(const std::string& address) = 0;
  virtual int ServiceByName(const std::string& name) = 0;
  virtual void ServiceByPort(int port, TStringList& names) = 0;
  virtual uint16_t HostToNetwork16(uint16_t value) = 0;
  virtual int Listen(TIdStackSocketHandle s, int backlog) = 0;
  virtual uint16_t NetworkToHost16(uint16_t value) = 0;
  virtual uint32_t HostToNetwork32(uint32_t value) = 0;
  virtual uint32_t NetworkToHost32(uint32_t value) = 0;
  virtual int Receive(TIdStackSocketHandle s, void* buffer, int length, int flags) = 0;
  virtual int ReceiveFrom(TIdStackSocketHandle s, void* buffer, int length, int flags, std::string& ip, int& port) = 0;
  // select over the given lists (nullptr: none); each given list is rewritten to its ready sockets.
  virtual int WaitSockets(TIdSocketList* read, TIdSocketList* write, TIdSocketList* errors, int timeoutMs) = 0;
  virtual int Send(TIdStackSocketHandle s, const void* buffer, int length, int flags) = 0;
  virtual int SendTo(TIdStackSocketHandle s, const void* buffer, int length, int flags, const std::string& ip, int port) = 0;
  virtual int SetOption(TIdStackSocketHandle s, int level, int name, const void* value, int length) = 0;
  virtual TIdStackSocketHandle RawSocket(int family, int type, int protocol) = 0;
  virtual int Shutdown(TIdStackSocketHandle s, int how) = 0;
  virtual std::string SocketErrorText(int code);
  virtual int LastSystemError() = 0;
  virtual void PeerAddress(TIdStackSocketHandle s, int& family, std::string& ip, int& port) = 0;
  virtual void LocalAddress(TIdStackSocketHandle s, int& family, std::string& ip, int& port) = 0;
  virtual int GetOption(TIdStackSocketHandle s, int level, int name, void* value, int& length) = 0;
  // Four bytes (byte 0 first) as dotted decimal text, and back.
  virtual std::string AddressToText(const uint8_t bytes[4]);
  virtual void TextToAddress(const std::string& text, uint8_t bytes[4]);

  TIdStackSocketHandle NewSocket(int type, int protocol);
  // False when the call succeeded; true when it failed with one of the tolerated codes; any other
  // failure raises EIdSocketError.
  bool CheckSocketResult(int result, std::initializer_list<int> tolerated = {});
  [[noreturn]] void RaiseSocketFailure(int code);
  std::string ResolveHostToIP(const std::string& host);
  static bool IsDottedQuad(const std::string& text);
  uint32_t TextToAddress32(const std::string& text);

private:
  std::unique_ptr<TStringList> ownAddresses_;
};

class TIdStackWindows : public TIdStack {
public:
  // Starts the socket library once per process; raises EIdStackInitializationFailed when the
  // start-up reports failure and EIdWS2StubError when the library cannot be loaded.
  TIdStackWindows();

  void PopulateOwnAddresses(TStringList& into) override;
  TIdStackSocketHandle Accept(TIdStackSocketHandle s, std::string& ip, int& port) override;
  int Bind(TIdStackSocketHandle s, int family, const std::string& ip, int port) override;
  int CloseSocket(TIdStackSocketHandle s) override;
  int Connect(TIdStackSocketHandle s, int family, const std::string& ip, int port) override;
  std::string HostByName(const std::string& name) override;
  std::string LocalHostName() override;
  std::string HostByAddress(const std::string& address) override;
  int ServiceByName(const std::string& name) override;
  void ServiceByPort(int port, TStringList& names) override;
  uint16_t HostToNetwork16(uint16_t value) override;
  int Listen(TIdStackSocketHandle s, int backlog) override;
  uint16_t NetworkToHost16(uint16_t value) override;
  uint32_t HostToNetwork32(uint32_t value) override;
  uint32_t NetworkToHost32(uint32_t value) override;
  int Receive(TIdStackSocketHandle s, void* buffer, int length, int flags) override;
  int ReceiveFrom(TIdStackSocketHandle s, void* buffer, int length, int flags, std::string& ip, int& port) override;
  int WaitSockets(TIdSocketList* read, TIdSocketList* write, TIdSocketList* errors, int timeoutMs) override;
  int Send(TIdStackSocketHandle s, const void* buffer, int length, int flags) override;
  int SendTo(TIdStackSocketHandle s, const void* buffer, int length, int flags, const std::string& ip, int port) override;
  int SetOption(TIdStackSocketHandle s, int level, int name, const void* value, int length) override;
  TIdStackSocketHandle RawSocket(int family, int type, int protocol) override;
  int Shutdown(TIdStackSocketHandle s, int how) override;
  int LastSystemError() override;
  void PeerAddress(TIdStackSocketHandle s, int& family, std::string& ip, int& port) override;
  void LocalAddress(TIdStackSocketHandle s, int& family, std::string& ip, int& port) override;
  int GetOption(TIdStackSocketHandle s, int level, int name, void* value, int& length) override;

private:
  platform::net::TSockAddrIn MakeAddress(int family, const std::string& ip, int port);
  void ReadAddress(const platform::net::TSockAddrIn& a, std::string& ip, int& port);
  std::string FirstAddressOf(const platform::net::THostEnt* host);
};

// The shared stack: present while at least one TIdComponent exists (see IdComponent.h).
extern TIdStack* GStack;

}  // namespace yl
