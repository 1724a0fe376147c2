/*
 * Provides the shared socket-stack logic and its Winsock-style implementation. TIdStack converts
 * dotted-quad text to and from four address bytes, formats error texts, checks call results and
 * resolves host names, leaving the raw primitives to virtual methods. TIdStackWindows supplies
 * those primitives through the typed ws2 calls, converting between TSockAddrIn and text plus port.
 * Its constructor performs the library start-up unless one has already succeeded, and GStack is
 * the global stack pointer that the socket handle code calls through.
 */
#include "http/IdStack.h"

#include <cstring>

#include "core/Convert.h"
#include "core/Format.h"
#include "http/IdExceptions.h"
#include "http/IdSocketBinding.h"
#include "http/IdSocketList.h"
#include "platform/sys/CaseMap.h"

namespace yl {

namespace net = platform::net;

TIdStack* GStack = nullptr;

namespace {

constexpr int kHostNameBufferSize = 250;
constexpr int kMaxOctet = 255;

struct ErrorText {
  int code;
  const char* text;
};

// Texts for SocketErrorText; a code that is not listed gets an empty text.
const ErrorText kErrorTexts[] = {
    {10004, "Interrupted system call."},
    {10009, "Bad file number."},
    {10013, "Access denied."},
    {10014, "Bad address."},
    {10022, "Invalid argument."},
    {10024, "Too many open files."},
    {10035, "Operation would block. "},
    {10036, "Operation now in progress."},
    {10037, "Operation already in progress."},
    {10038, "Socket operation on non-socket."},
    {10039, "Destination address required."},
    {10040, "Message too long."},
    {10041, "Protocol wrong type for socket."},
    {10042, "Bad protocol option."},
    {10043, "Protocol not supported."},
    {10044, "Socket type not supported."},
    {10045, "Operation not supported on socket."},
    {10046, "Protocol family not supported."},
    {10047, "Address family not supported by protocol family."},
    {10048, "Address already in use."},
    {10049, "Cannot assign requested address."},
    {10050, "Network is down."},
    {10051, "Network is unreachable."},
    {10052, "Net dropped connection or reset."},
    {10053, "Software caused connection abort."},
    {10054, "Connection reset by peer."},
    {10055, "No buffer space available."},
    {10056, "Socket is already connected."},
    {10057, "Socket is not connected."},
    {10058, "Cannot send or receive after socket is closed."},
    {10059, "Too many references, cannot splice."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10062, "Too many levels of symbolic links."},
    {10063, "File name too long."},
    {10064, "Host is down."},
    {10065, "No route to host."},
    {10066, "Directory not empty"},
    {11001, "Host not found."},
};

// One part of a dotted quad: a decimal number 0..255.
bool IsOctet(const std::string& part) {
  // Digits only, checked as they accumulate: "256" fails at its last digit and "007" passes as 7;
  // stopping above 255 keeps value from overflowing.
  if (part.empty()) return false;
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > kMaxOctet) return false;
  }
  return true;
}

bool SameTextIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  // Different lengths never match, which also keeps the indexing below within both strings.
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (platform::CharUpper(static_cast<unsigned char>(a[i])) != platform::CharUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// --- TIdStack ---------------------------------------------------------------------------------

TStringList& TIdStack::OwnAddressList() {
  // Created once, then cleared and refilled on every call, so a reference taken earlier shows the
  // latest contents.
  if (!ownAddresses_) ownAddresses_ = std::make_unique<TStringList>();
  ownAddresses_->Clear();
  PopulateOwnAddresses(*ownAddresses_);
  return *ownAddresses_;
}

std::string TIdStack::FirstOwnAddress() { return OwnAddressList().Strings(0); }

std::string TIdStack::SocketErrorText(int code) {
  // Every entry is scanned and the matching text kept: 10061 gives "Socket Error #
  // 10061\r\nConnection refused.", while an unlisted code gives the header followed by an empty
  // text.
  const char* text = "";
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) text = e.text;
  return Format("Socket Error # %d\r\n%s", code, text);
}

std::string TIdStack::AddressToText(const uint8_t bytes[4]) {
  return Format("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void TIdStack::TextToAddress(const std::string& text, uint8_t bytes[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t dot = i < 3 ? text.find('.', start) : std::string::npos;
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    bytes[i] = static_cast<uint8_t>(StrToInt(part));
    start = dot == std::string::npos ? text.size() : dot + 1;
  }
}

uint32_t TIdStack::TextToAddress32(const std::string& text) {
  uint8_t bytes[4];
  TextToAddress(text, bytes);
  uint32_t address;
  // Copying the bytes in text order puts the first octet at the lowest address, which is network
  // order on any host.
  std::memcpy(&address, bytes, 4);
  return address;
}

TIdStackSocketHandle TIdStack::NewSocket(int type, int protocol) {
  TIdStackSocketHandle s = RawSocket(net::kAfInet, type, protocol);
  // A failed create raises here, so callers never receive kIdInvalidSocket.
  if (s == kIdInvalidSocket) throw EIdInvalidSocket();
  return s;
}

bool TIdStack::CheckSocketResult(int result, std::initializer_list<int> tolerated) {
  // A non-error result returns false at once. On an error the code is kept in LastErrorCode; a
  // tolerated code returns true, and any other raises.
  if (result != kIdSocketError) return false;
  LastErrorCode = LastSystemError();
  for (int code : tolerated)
    if (code == LastErrorCode) return true;
  RaiseSocketFailure(LastErrorCode);
}

void TIdStack::RaiseSocketFailure(int code) { throw EIdSocketError(code, SocketErrorText(code)); }

bool TIdStack::IsDottedQuad(const std::string& text) {
  size_t start = 0;
  // Requires exactly three dots, each preceded by a valid octet: "1..2.3" fails on its empty part.
  for (int i = 0; i < 3; ++i) {
    size_t dot = text.find('.', start);
    if (dot == std::string::npos || !IsOctet(text.substr(start, dot - start))) return false;
    start = dot + 1;
  }
  std::string last = text.substr(start);
  // A further dot would mean a fifth part, so "1.2.3.4.5" fails.
  return last.find('.') == std::string::npos && IsOctet(last);
}

std::string TIdStack::ResolveHostToIP(const std::string& host) {
  if (SameTextIgnoringCase(host, "LOCALHOST")) return "127.0.0.1";
  if (IsDottedQuad(host)) return host;
  return HostByName(host);
}

// --- TIdStackWindows ----------------------------------------------------------------------------

TIdStackWindows::TIdStackWindows() {
  // Start-up runs only while no successful one is recorded; SetStarted follows success so that
  // Finalize later calls WSACleanup.
  if (!ws2::Started()) {
    net::TWsaData data{};
    // LoadAndStart returns 0 without starting anything when a library is already loaded, and this
    // is also taken as success here.
    if (ws2::LoadAndStart(ws2::kRequestedVersion, &data) != 0) throw EIdStackInitializationFailed();
    ws2::SetStarted();
  }
}

net::TSockAddrIn TIdStackWindows::MakeAddress(int family, const std::string& ip, int port) {
  net::TSockAddrIn a{};
  a.sin_family = static_cast<uint16_t>(family);
  // An empty IP means any address; the port is put into network order through the library's Htons.
  a.sin_addr = ip.empty() ? net::kInAddrAny : TextToAddress32(ip);
  a.sin_port = HostToNetwork16(static_cast<uint16_t>(port));
  return a;
}

void TIdStackWindows::ReadAddress(const net::TSockAddrIn& a, std::string& ip, int& port) {
  uint8_t bytes[4];
  // Reverse of MakeAddress: the four stored bytes are already in text order.
  std::memcpy(bytes, &a.sin_addr, 4);
  ip = AddressToText(bytes);
  port = NetworkToHost16(a.sin_port);
}

std::string TIdStackWindows::FirstAddressOf(const net::THostEnt* host) {
  // Only the first address is returned; a null answer or an empty address list goes to the raising
  // path instead.
  if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr) {
    CheckSocketResult(kIdSocketError);
    RaiseSocketFailure(net::kWsaHostNotFound);  // an answer without addresses
  }
  return AddressToText(reinterpret_cast<const uint8_t*>(host->h_addr_list[0]));
}

void TIdStackWindows::PopulateOwnAddresses(TStringList& into) {
  net::THostEnt* host = ws2::GetHostByName(LocalHostName().c_str());
  // A null answer raises through CheckSocketResult, which tolerates no code here, so the loop
  // below only runs on a real answer.
  if (host == nullptr) CheckSocketResult(kIdSocketError);
  for (char** a = host->h_addr_list; a != nullptr && *a != nullptr; ++a)
    into.Add(AddressToText(reinterpret_cast<const uint8_t*>(*a)));
}

TIdStackSocketHandle TIdStackWindows::Accept(TIdStackSocketHandle s, std::string& ip, int& port) {
  net::TSockAddrIn a{};
  int len = sizeof(a);
  TIdStackSocketHandle result = ws2::Accept(s, &a, &len);
  // The peer address is filled only when a socket came back; otherwise ip and port keep their
  // previous values.
  if (result != kIdInvalidSocket) ReadAddress(a, ip, port);
  return result;
}

int TIdStackWindows::Bind(TIdStackSocketHandle s, int family, const std::string& ip, int port) {
  net::TSockAddrIn a = MakeAddress(family, ip, port);
  return ws2::Bind(s, &a, sizeof(a));
}

int TIdStackWindows::CloseSocket(TIdStackSocketHandle s) { return ws2::CloseSocket(s); }

int TIdStackWindows::Connect(TIdStackSocketHandle s, int family, const std::string& ip, int port) {
  net::TSockAddrIn a = MakeAddress(family, ip, port);
  return ws2::Connect(s, &a, sizeof(a));
}

std::string TIdStackWindows::HostByName(const std::string& name) {
  return FirstAddressOf(ws2::GetHostByName(name.c_str()));
}

std::string TIdStackWindows::LocalHostName() {
  char buffer[kHostNameBufferSize] = {};
  CheckSocketResult(ws2::GetHostName(buffer, sizeof(buffer)));
  return buffer;
}

std::string TIdStackWindows::HostByAddress(const std::string& address) {
  // InetAddr yields the address in network order, and its four bytes are passed as the lookup key.
  uint32_t a = ws2::InetAddr(address.c_str());
  net::THostEnt* host = ws2::GetHostByAddr(reinterpret_cast<const char*>(&a), 4, net::kAfInet);
  if (host == nullptr) {
    CheckSocketResult(kIdSocketError);
    RaiseSocketFailure(net::kWsaHostNotFound);
  }
  return host->h_name;
}

int TIdStackWindows::ServiceByName(const std::string& name) {
  net::TServEnt* service = ws2::GetServByName(name.c_str(), nullptr);
  // Database ports are stored in network order. A name missing from the database may still be
  // decimal: "http" comes from the database, "8080" parses to 8080, and "foo" raises "foo is not a
  // valid service.".
  if (service != nullptr) return NetworkToHost16(static_cast<uint16_t>(service->s_port));
  int32_t port;
  if (TryStrToInt(name, port)) return port;
  throw EIdInvalidServiceName(Format("%s is not a valid service.", name.c_str()));
}

void TIdStackWindows::ServiceByPort(int port, TStringList& names) {
  // Cleared first, so an unknown port leaves the list empty; otherwise the official name comes
  // first, then each alias.
  names.Clear();
  net::TServEnt* service = ws2::GetServByPort(HostToNetwork16(static_cast<uint16_t>(port)), nullptr);
  if (service == nullptr) return;
  names.Add(service->s_name);
  for (char** a = service->s_aliases; a != nullptr && *a != nullptr; ++a) names.Add(*a);
}

uint16_t TIdStackWindows::HostToNetwork16(uint16_t value) { return ws2::Htons(value); }
uint16_t TIdStackWindows::NetworkToHost16(uint16_t value) { return ws2::Ntohs(value); }
uint32_t TIdStackWindows::HostToNetwork32(uint32_t value) { return ws2::Htonl(value); }
uint32_t TIdStackWindows::NetworkToHost32(uint32_t value) { return ws2::Ntohl(value); }
int TIdStackWindows::Listen(TIdStackSocketHandle s, int backlog) { return ws2::Listen(s, backlog); }

int TIdStackWindows::Receive(TIdStackSocketHandle s, void* buffer, int length, int flags) {
  return ws2::Recv(s, static_cast<char*>(buffer), length, flags);
}

int TIdStackWindows::ReceiveFrom(TIdStackSocketHandle s, void* buffer, int length, int flags, std::string& ip,
                                 int& port) {
  net::TSockAddrIn a{};
  int len = sizeof(a);
  int result = ws2::RecvFrom(s, static_cast<char*>(buffer), length, flags, &a, &len);
  if (result != kIdSocketError) ReadAddress(a, ip, port);
  return result;
}

int TIdStackWindows::WaitSockets(TIdSocketList* read, TIdSocketList* write, TIdSocketList* errors, int timeoutMs) {
  TIdSocketList* lists[3] = {read, write, errors};
  net::TFdSet sets[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (lists[k] == nullptr) continue;
    // Checked before filling, because each fd_array holds only kIdMaxSocketSet entries.
    if (lists[k]->Count() > kIdMaxSocketSet) throw EIdStackSetSizeExceeded();
    for (int i = 0; i < lists[k]->Count(); ++i) sets[k].fd_array[sets[k].fd_count++] = lists[k]->Items(i);
  }
  // Milliseconds are split into seconds and microseconds, so 2500 gives {2, 500000};
  // kIdWaitForever passes no timeout, so select blocks.
  net::TTimeVal time{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  int result = ws2::Select(0, read ? &sets[0] : nullptr, write ? &sets[1] : nullptr, errors ? &sets[2] : nullptr,
                           timeoutMs == kIdWaitForever ? nullptr : &time);
  for (int k = 0; k < 3; ++k) {
    if (lists[k] == nullptr) continue;
    // Each given list is rewritten to hold only its ready sockets, and after a failed select it is
    // left empty.
    lists[k]->Clear();
    if (result == kIdSocketError) continue;
    for (uint32_t i = 0; i < sets[k].fd_count; ++i) lists[k]->Add(sets[k].fd_array[i]);
  }
  // The number of ready sockets across all sets, 0 on timeout, or kIdSocketError.
  return result;
}

int TIdStackWindows::Send(TIdStackSocketHandle s, const void* buffer, int length, int flags) {
  return ws2::Send(s, static_cast<const char*>(buffer), length, flags);
}

int TIdStackWindows::SendTo(TIdStackSocketHandle s, const void* buffer, int length, int flags, const std::string& ip,
                            int port) {
  // Always IPv4, unlike Bind and Connect, which take the family from the caller.
  net::TSockAddrIn a = MakeAddress(net::kAfInet, ip, port);
  return ws2::SendTo(s, static_cast<const char*>(buffer), length, flags, &a, sizeof(a));
}

int TIdStackWindows::SetOption(TIdStackSocketHandle s, int level, int name, const void* value, int length) {
  return ws2::SetSockOpt(s, level, name, static_cast<const char*>(value), length);
}

TIdStackSocketHandle TIdStackWindows::RawSocket(int family, int type, int protocol) {
  return ws2::Socket(family, type, protocol);
}

int TIdStackWindows::Shutdown(TIdStackSocketHandle s, int how) { return ws2::Shutdown(s, how); }

// The last error comes from the library's own WSAGetLastError rather than from errno.
int TIdStackWindows::LastSystemError() { return ws2::WSAGetLastError(); }

void TIdStackWindows::PeerAddress(TIdStackSocketHandle s, int& family, std::string& ip, int& port) {
  net::TSockAddrIn a{};
  int len = sizeof(a);
  // Failure raises, so family, ip and port are set only when the call succeeds.
  CheckSocketResult(ws2::GetPeerName(s, &a, &len));
  family = a.sin_family;
  ReadAddress(a, ip, port);
}

void TIdStackWindows::LocalAddress(TIdStackSocketHandle s, int& family, std::string& ip, int& port) {
  net::TSockAddrIn a{};
  int len = sizeof(a);
  CheckSocketResult(ws2::GetSockName(s, &a, &len));
  family = a.sin_family;
  ReadAddress(a, ip, port);
}

int TIdStackWindows::GetOption(TIdStackSocketHandle s, int level, int name, void* value, int& length) {
  // length is both input and output: the buffer size on entry and the bytes written on return; the
  // raw result is returned unchecked.
  return ws2::GetSockOpt(s, level, name, static_cast<char*>(value), &length);
}

}  // namespace yl
