// Our socket library: the Berkeley-style calls the socket stack binds by name, implemented over
// POSIX sockets, with errno translated to the platform's socket error numbers.
//
// Every entry point is exported under its platform name ("socket", "connect", "recv", ...) by an
// assembler label, because those names collide with the C library's own. For the same reason the
// implementation never calls a colliding C library function by name (inside this object that name
// would mean our own export): kernel socket calls go through syscall(), everything else through
// functions whose names we do not export (poll, getaddrinfo, uname, ...).
//
// Socket numbers are not file descriptors: each socket() hands out a fresh number from a 64-bit
// counter that is never reused, mapped to its descriptor in a table. closesocket() on a socket
// that another thread is using (a connect in progress) only marks it closed; the descriptor is
// closed when the last user leaves, and the blocking connect, which waits in short slices, sees
// the mark and fails with WSAENOTSOCK. So a connect can always be ended from another thread, and a
// late call can never reach a descriptor that the kernel has handed to someone else.
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/Ws2Api.h"

#define YL_EXPORT(name) __asm__(name) __attribute__((visibility("default")))

namespace yl::platform::net {
namespace {

constexpr int kConnectSliceMs = 50;   // how often a blocking connect looks for a close
constexpr int kHostNameBufferSize = 256;
constexpr uint16_t kHighestVersion = 0x0202;

thread_local int tLastError = 0;
std::atomic<int> gStartCount{0};

int SetError(int code) {
  tLastError = code;
  return kSocketError;
}

int TranslateErrno(int e) {
  switch (e) {
    case EINTR: return kWsaEIntr;
    case EBADF: return kWsaEBadF;
    case EACCES: case EPERM: return kWsaEAcces;
    case EFAULT: return kWsaEFault;
    case EINVAL: return kWsaEInval;
    case EMFILE: case ENFILE: return kWsaEMFile;
    case EAGAIN: return kWsaEWouldBlock;
    case EINPROGRESS: return kWsaEInProgress;
    case EALREADY: return kWsaEAlready;
    case ENOTSOCK: return kWsaENotSock;
    case EDESTADDRREQ: return kWsaEDestAddrReq;
    case EMSGSIZE: return kWsaEMsgSize;
    case EPROTOTYPE: return kWsaEPrototype;
    case ENOPROTOOPT: return kWsaENoProtoOpt;
    case EPROTONOSUPPORT: return kWsaEProtoNoSupport;
    case ESOCKTNOSUPPORT: return kWsaESocktNoSupport;
    case EOPNOTSUPP: return kWsaEOpNotSupp;
    case EPFNOSUPPORT: return kWsaEPfNoSupport;
    case EAFNOSUPPORT: return kWsaEAfNoSupport;
    case EADDRINUSE: return kWsaEAddrInUse;
    case EADDRNOTAVAIL: return kWsaEAddrNotAvail;
    case ENETDOWN: return kWsaENetDown;
    case ENETUNREACH: return kWsaENetUnreach;
    case ENETRESET: return kWsaENetReset;
    case ECONNABORTED: return kWsaEConnAborted;
    case ECONNRESET: return kWsaEConnReset;
    case EPIPE: return kWsaEConnReset;  // sending to a peer that has gone
    case ENOBUFS: case ENOMEM: return kWsaENoBufs;
    case EISCONN: return kWsaEIsConn;
    case ENOTCONN: return kWsaENotConn;
    case ESHUTDOWN: return kWsaEShutdown;
    case ETOOMANYREFS: return kWsaETooManyRefs;
    case ETIMEDOUT: return kWsaETimedOut;
    case ECONNREFUSED: return kWsaEConnRefused;
    case ELOOP: return kWsaELoop;
    case ENAMETOOLONG: return kWsaENameTooLong;
    case EHOSTDOWN: return kWsaEHostDown;
    case EHOSTUNREACH: return kWsaEHostUnreach;
    case ENOTEMPTY: return kWsaENotEmpty;
    default: return kWsaEInval;  // no closer platform number exists
  }
}

int FailFromErrno() { return SetError(TranslateErrno(errno)); }

// --- the socket table -------------------------------------------------------------------------

struct SocketEntry {
  int fd = -1;
  int users = 0;
  bool closed = false;
};

std::mutex gTableLock;
std::unordered_map<TSocket, SocketEntry> gTable;
TSocket gNextSocket = 1;

void CloseDescriptor(int fd) { ::close(fd); }

// Holds one use of a socket; the descriptor stays open at least while the use lasts.
class SocketUse {
public:
  explicit SocketUse(TSocket s) : socket_(s) {
    std::lock_guard<std::mutex> lock(gTableLock);
    auto it = gTable.find(s);
    if (it != gTable.end() && !it->second.closed) {
      ++it->second.users;
      fd_ = it->second.fd;
    }
  }
  ~SocketUse() {
    if (fd_ < 0) return;
    int toClose = -1;
    {
      std::lock_guard<std::mutex> lock(gTableLock);
      auto it = gTable.find(socket_);
      if (--it->second.users == 0 && it->second.closed) {
        toClose = it->second.fd;
        gTable.erase(it);
      }
    }
    if (toClose >= 0) CloseDescriptor(toClose);
  }
  SocketUse(const SocketUse&) = delete;
  SocketUse& operator=(const SocketUse&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // True once another thread has closed the socket while this use was running.
  bool ClosedMeanwhile() const {
    std::lock_guard<std::mutex> lock(gTableLock);
    auto it = gTable.find(socket_);
    return it == gTable.end() || it->second.closed;
  }

private:
  TSocket socket_;
  int fd_ = -1;
};

TSocket AddSocket(int fd) {
  std::lock_guard<std::mutex> lock(gTableLock);
  TSocket s = gNextSocket++;
  gTable[s] = SocketEntry{fd, 0, false};
  return s;
}

// --- kernel calls, reached without the exported names -------------------------------------------

long Sys(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
  long r;
  do {
    r = ::syscall(number, a, b, c, d, e, f);
  } while (r < 0 && errno == EINTR);
  return r;
}

sockaddr_in ToPosix(const TSockAddrIn* a) {
  sockaddr_in p{};
  p.sin_family = AF_INET;
  p.sin_port = a->sin_port;
  p.sin_addr.s_addr = a->sin_addr;
  return p;
}

void FromPosix(const sockaddr_in& p, TSockAddrIn* a) {
  std::memset(a, 0, sizeof(*a));
  a->sin_family = kAfInet;
  a->sin_port = p.sin_port;
  a->sin_addr = p.sin_addr.s_addr;
}

bool ValidAddress(const TSockAddrIn* a, int len) {
  return a != nullptr && len >= static_cast<int>(sizeof(TSockAddrIn)) && a->sin_family == kAfInet;
}

bool MapLevelAndOption(int& level, int& option) {
  if (level == kSolSocket) {
    level = SOL_SOCKET;
    switch (option) {
      case kSoReuseAddr: option = SO_REUSEADDR; return true;
      case kSoKeepAlive: option = SO_KEEPALIVE; return true;
      case kSoSndBuf: option = SO_SNDBUF; return true;
      case kSoRcvBuf: option = SO_RCVBUF; return true;
      case kSoError: option = SO_ERROR; return true;
      default: return false;
    }
  }
  if (level == kIpProtoTcp && option == kTcpNoDelay) {
    level = IPPROTO_TCP;
    option = TCP_NODELAY;
    return true;
  }
  return false;
}

// --- name lookups: results live in per-thread storage until the thread's next lookup ------------

struct HostStorage {
  THostEnt entry{};
  std::string name;
  std::vector<std::string> aliasTexts;
  std::vector<char*> aliases;
  std::vector<uint32_t> addresses;
  std::vector<char*> addressList;
};
thread_local HostStorage tHost;

struct ServStorage {
  TServEnt entry{};
  std::string name, proto;
  std::vector<std::string> aliasTexts;
  std::vector<char*> aliases;
};
thread_local ServStorage tServ;
thread_local char tAddressText[16];

THostEnt* FillHost(const std::string& name, const std::vector<uint32_t>& addresses) {
  HostStorage& h = tHost;
  h.name = name;
  h.aliasTexts.clear();
  h.aliases.assign(1, nullptr);
  h.addresses = addresses;
  h.addressList.clear();
  for (uint32_t& a : h.addresses) h.addressList.push_back(reinterpret_cast<char*>(&a));
  h.addressList.push_back(nullptr);
  h.entry.h_name = h.name.data();
  h.entry.h_aliases = h.aliases.data();
  h.entry.h_addrtype = kAfInet;
  h.entry.h_length = sizeof(uint32_t);
  h.entry.h_addr_list = h.addressList.data();
  return &h.entry;
}

int TranslateLookupError(int eai) {
  switch (eai) {
    case EAI_NONAME: return kWsaHostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA: return kWsaNoData;
#endif
    case EAI_AGAIN: return kWsaTryAgain;
    case EAI_SYSTEM: return TranslateErrno(errno);
    default: return kWsaNoRecovery;
  }
}

// A host name the resolver could accept: labels of letters, digits, '-' and '_', separated by
// single dots. Anything else cannot name a host, so it fails at once instead of going out as a
// query.
bool PlausibleHostName(const char* name) {
  size_t len = std::strlen(name);
  if (len == 0 || len > 253) return false;
  size_t label = 0;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if (std::isalnum(c) || c == '-' || c == '_') {
      if (++label > 63) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

// --- exports ------------------------------------------------------------------------------------

extern "C" {

int Ws2Startup(uint16_t version, TWsaData* data) YL_EXPORT("WSAStartup");
int Ws2Startup(uint16_t version, TWsaData* data) {
  if (data == nullptr) return kWsaEFault;
  std::memset(data, 0, sizeof(*data));
  data->wVersion = version < kHighestVersion ? version : kHighestVersion;
  data->wHighVersion = kHighestVersion;
  std::snprintf(data->szDescription, sizeof(data->szDescription), "POSIX sockets");
  std::snprintf(data->szSystemStatus, sizeof(data->szSystemStatus), "Running");
  if ((version & 0xFF) < 1) return kWsaVerNotSupported;
  gStartCount.fetch_add(1);
  return 0;
}

int Ws2Cleanup() YL_EXPORT("WSACleanup");
int Ws2Cleanup() {
  int count = gStartCount.load();
  while (count > 0 && !gStartCount.compare_exchange_weak(count, count - 1)) {
  }
  return count > 0 ? 0 : SetError(kWsaNotInitialised);
}

int Ws2GetLastError() YL_EXPORT("WSAGetLastError");
int Ws2GetLastError() { return tLastError; }

void Ws2SetLastError(int code) YL_EXPORT("WSASetLastError");
void Ws2SetLastError(int code) { tLastError = code; }

TSocket Ws2Socket(int af, int type, int protocol) YL_EXPORT("socket");
TSocket Ws2Socket(int af, int type, int protocol) {
  if (af != kAfInet) {
    SetError(kWsaEAfNoSupport);
    return kInvalidSocket;
  }
  int posixType = type == kSockStream ? SOCK_STREAM : type == kSockDgram ? SOCK_DGRAM : -1;
  if (posixType < 0) {
    SetError(kWsaESocktNoSupport);
    return kInvalidSocket;
  }
  long fd = Sys(SYS_socket, AF_INET, posixType | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    FailFromErrno();
    return kInvalidSocket;
  }
  return AddSocket(static_cast<int>(fd));
}

int Ws2CloseSocket(TSocket s) YL_EXPORT("closesocket");
int Ws2CloseSocket(TSocket s) {
  int toClose = -1;
  {
    std::lock_guard<std::mutex> lock(gTableLock);
    auto it = gTable.find(s);
    if (it == gTable.end() || it->second.closed) return SetError(kWsaENotSock);
    it->second.closed = true;
    if (it->second.users == 0) {
      toClose = it->second.fd;
      gTable.erase(it);
    } else {
      // A thread inside a call (a connect waiting in slices) still holds the descriptor: wake what
      // can be woken; the last user closes it.
      Sys(SYS_shutdown, it->second.fd, SHUT_RDWR);
    }
  }
  if (toClose >= 0) CloseDescriptor(toClose);
  return 0;
}

int Ws2Bind(TSocket s, const TSockAddrIn* name, int namelen) YL_EXPORT("bind");
int Ws2Bind(TSocket s, const TSockAddrIn* name, int namelen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (!ValidAddress(name, namelen)) return SetError(kWsaEFault);
  sockaddr_in a = ToPosix(name);
  if (Sys(SYS_bind, use.Fd(), reinterpret_cast<long>(&a), sizeof(a)) < 0) return FailFromErrno();
  return 0;
}

int Ws2Listen(TSocket s, int backlog) YL_EXPORT("listen");
int Ws2Listen(TSocket s, int backlog) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (Sys(SYS_listen, use.Fd(), backlog) < 0) return FailFromErrno();
  return 0;
}

TSocket Ws2Accept(TSocket s, TSockAddrIn* addr, int* addrlen) YL_EXPORT("accept");
TSocket Ws2Accept(TSocket s, TSockAddrIn* addr, int* addrlen) {
  SocketUse use(s);
  if (!use.Valid()) {
    SetError(kWsaENotSock);
    return kInvalidSocket;
  }
  sockaddr_in peer{};
  socklen_t len = sizeof(peer);
  long fd = Sys(SYS_accept4, use.Fd(), reinterpret_cast<long>(&peer), reinterpret_cast<long>(&len),
                SOCK_CLOEXEC);
  if (fd < 0) {
    FailFromErrno();
    return kInvalidSocket;
  }
  if (addr != nullptr && addrlen != nullptr && *addrlen >= static_cast<int>(sizeof(TSockAddrIn))) {
    FromPosix(peer, addr);
    *addrlen = sizeof(TSockAddrIn);
  }
  return AddSocket(static_cast<int>(fd));
}

// A blocking connect that another thread can end by closing the socket: the descriptor is made
// non-blocking for the duration, and the wait for completion runs in short slices that look for
// the close mark.
int Ws2Connect(TSocket s, const TSockAddrIn* name, int namelen) YL_EXPORT("connect");
int Ws2Connect(TSocket s, const TSockAddrIn* name, int namelen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (!ValidAddress(name, namelen)) return SetError(kWsaEFault);
  int fd = use.Fd();
  sockaddr_in a = ToPosix(name);
  int flags = ::fcntl(fd, F_GETFL);
  bool wasBlocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (wasBlocking) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  auto restore = [&] {
    if (wasBlocking) ::fcntl(fd, F_SETFL, flags);
  };
  if (::syscall(SYS_connect, fd, reinterpret_cast<long>(&a), sizeof(a)) == 0) {
    restore();
    return 0;
  }
  if (errno != EINPROGRESS && errno != EINTR) {
    int e = errno;
    restore();
    return SetError(TranslateErrno(e));
  }
  if (!wasBlocking) return SetError(kWsaEWouldBlock);
  for (;;) {
    if (use.ClosedMeanwhile()) return SetError(kWsaENotSock);
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, kConnectSliceMs);
    if (r < 0 && errno != EINTR) {
      int e = errno;
      restore();
      return SetError(TranslateErrno(e));
    }
    if (r > 0) break;
  }
  if (use.ClosedMeanwhile()) return SetError(kWsaENotSock);
  int soError = 0;
  socklen_t len = sizeof(soError);
  Sys(SYS_getsockopt, fd, SOL_SOCKET, SO_ERROR, reinterpret_cast<long>(&soError), reinterpret_cast<long>(&len));
  restore();
  if (soError != 0) return SetError(TranslateErrno(soError));
  return 0;
}

int Ws2Shutdown(TSocket s, int how) YL_EXPORT("shutdown");
int Ws2Shutdown(TSocket s, int how) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  int posixHow = how == kSdReceive ? SHUT_RD : how == kSdSend ? SHUT_WR : SHUT_RDWR;
  if (Sys(SYS_shutdown, use.Fd(), posixHow) < 0) return FailFromErrno();
  return 0;
}

int Ws2Recv(TSocket s, char* buf, int len, int flags) YL_EXPORT("recv");
int Ws2Recv(TSocket s, char* buf, int len, int flags) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (len < 0) return SetError(kWsaEInval);
  long n = Sys(SYS_recvfrom, use.Fd(), reinterpret_cast<long>(buf), len, 0, 0, 0);
  if (n < 0) return FailFromErrno();
  return static_cast<int>(n);
}

int Ws2RecvFrom(TSocket s, char* buf, int len, int flags, TSockAddrIn* from, int* fromlen)
    YL_EXPORT("recvfrom");
int Ws2RecvFrom(TSocket s, char* buf, int len, int flags, TSockAddrIn* from, int* fromlen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  sockaddr_in peer{};
  socklen_t plen = sizeof(peer);
  long n = Sys(SYS_recvfrom, use.Fd(), reinterpret_cast<long>(buf), len, 0,
               reinterpret_cast<long>(&peer), reinterpret_cast<long>(&plen));
  if (n < 0) return FailFromErrno();
  if (from != nullptr && fromlen != nullptr && *fromlen >= static_cast<int>(sizeof(TSockAddrIn))) {
    FromPosix(peer, from);
    *fromlen = sizeof(TSockAddrIn);
  }
  return static_cast<int>(n);
}

int Ws2Send(TSocket s, const char* buf, int len, int flags) YL_EXPORT("send");
int Ws2Send(TSocket s, const char* buf, int len, int flags) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (len < 0) return SetError(kWsaEInval);
  // MSG_NOSIGNAL: a peer that has gone is an error number, never a SIGPIPE.
  long n = Sys(SYS_sendto, use.Fd(), reinterpret_cast<long>(buf), len, MSG_NOSIGNAL, 0, 0);
  if (n < 0) return FailFromErrno();
  return static_cast<int>(n);
}

int Ws2SendTo(TSocket s, const char* buf, int len, int flags, const TSockAddrIn* to, int tolen)
    YL_EXPORT("sendto");
int Ws2SendTo(TSocket s, const char* buf, int len, int flags, const TSockAddrIn* to, int tolen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (!ValidAddress(to, tolen)) return SetError(kWsaEFault);
  sockaddr_in a = ToPosix(to);
  long n = Sys(SYS_sendto, use.Fd(), reinterpret_cast<long>(buf), len, MSG_NOSIGNAL,
               reinterpret_cast<long>(&a), sizeof(a));
  if (n < 0) return FailFromErrno();
  return static_cast<int>(n);
}

// select over socket sets, carried out with poll(): no descriptor-number limit applies. A socket
// whose peer hung up or that holds an error counts as readable, so the following recv reports it.
int Ws2Select(int nfds, TFdSet* readfds, TFdSet* writefds, TFdSet* exceptfds, const TTimeVal* timeout)
    YL_EXPORT("select");
int Ws2Select(int nfds, TFdSet* readfds, TFdSet* writefds, TFdSet* exceptfds, const TTimeVal* timeout) {
  constexpr int kMaxEntries = 3 * kFdSetSize;
  TFdSet* sets[3] = {readfds, writefds, exceptfds};
  const short events[3] = {POLLIN, POLLOUT, POLLPRI};
  pollfd polls[kMaxEntries];
  TSocket sockets[kMaxEntries];
  int setOf[kMaxEntries];
  int entries = 0;
  for (int k = 0; k < 3; ++k) {
    if (sets[k] == nullptr) continue;
    if (sets[k]->fd_count > static_cast<uint32_t>(kFdSetSize)) return SetError(kWsaEInval);
    for (uint32_t i = 0; i < sets[k]->fd_count; ++i) {
      sockets[entries] = sets[k]->fd_array[i];
      setOf[entries] = k;
      polls[entries] = pollfd{-1, events[k], 0};
      ++entries;
    }
  }
  if (entries == 0) return SetError(kWsaEInval);
  int ms = -1;
  if (timeout != nullptr) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return SetError(kWsaEInval);
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    ms = total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
  }
  // Hold every socket for the wait (one pass under the table lock), then let them go.
  {
    std::lock_guard<std::mutex> lock(gTableLock);
    for (int j = 0; j < entries; ++j) {
      auto it = gTable.find(sockets[j]);
      if (it == gTable.end() || it->second.closed) {
        // Undo the holds taken so far; under the same lock none of those sockets can have closed.
        for (int u = 0; u < j; ++u) --gTable[sockets[u]].users;
        return SetError(kWsaENotSock);
      }
      ++it->second.users;
      polls[j].fd = it->second.fd;
    }
  }
  int r = ::poll(polls, static_cast<nfds_t>(entries), ms);
  int pollError = errno;
  std::vector<int> toClose;
  {
    std::lock_guard<std::mutex> lock(gTableLock);
    for (int j = 0; j < entries; ++j) {
      auto it = gTable.find(sockets[j]);
      if (--it->second.users == 0 && it->second.closed) {
        toClose.push_back(it->second.fd);
        gTable.erase(it);
      }
    }
  }
  for (int fd : toClose) CloseDescriptor(fd);
  if (r < 0) return SetError(TranslateErrno(pollError));
  TFdSet ready[3] = {};
  int count = 0;
  for (int j = 0; j < entries; ++j) {
    int k = setOf[j];
    short got = polls[j].revents;
    bool isReady = k == 0 ? (got & (POLLIN | POLLHUP | POLLERR)) != 0
                 : k == 1 ? (got & (POLLOUT | POLLERR | POLLHUP)) != 0
                          : (got & POLLPRI) != 0;
    if (isReady) {
      ready[k].fd_array[ready[k].fd_count++] = sockets[j];
      ++count;
    }
  }
  for (int k = 0; k < 3; ++k)
    if (sets[k] != nullptr) *sets[k] = ready[k];
  return count;
}

int Ws2FdIsSet(TSocket s, const TFdSet* set) YL_EXPORT("__WSAFDIsSet");
int Ws2FdIsSet(TSocket s, const TFdSet* set) {
  for (uint32_t i = 0; set != nullptr && i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

int Ws2IoctlSocket(TSocket s, long cmd, uint32_t* argp) YL_EXPORT("ioctlsocket");
int Ws2IoctlSocket(TSocket s, long cmd, uint32_t* argp) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (argp == nullptr) return SetError(kWsaEFault);
  if (cmd == kFionbio) {
    int flags = ::fcntl(use.Fd(), F_GETFL);
    flags = *argp != 0 ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(use.Fd(), F_SETFL, flags) < 0) return FailFromErrno();
    return 0;
  }
  if (cmd == kFionread) {
    int n = 0;
    if (::ioctl(use.Fd(), FIONREAD, &n) < 0) return FailFromErrno();
    *argp = static_cast<uint32_t>(n);
    return 0;
  }
  return SetError(kWsaEInval);
}

int Ws2SetSockOpt(TSocket s, int level, int optname, const char* optval, int optlen) YL_EXPORT("setsockopt");
int Ws2SetSockOpt(TSocket s, int level, int optname, const char* optval, int optlen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (optval == nullptr || optlen < static_cast<int>(sizeof(int))) return SetError(kWsaEFault);
  if (!MapLevelAndOption(level, optname)) return SetError(kWsaENoProtoOpt);
  int value;
  std::memcpy(&value, optval, sizeof(value));
  if (Sys(SYS_setsockopt, use.Fd(), level, optname, reinterpret_cast<long>(&value), sizeof(value)) < 0)
    return FailFromErrno();
  return 0;
}

int Ws2GetSockOpt(TSocket s, int level, int optname, char* optval, int* optlen) YL_EXPORT("getsockopt");
int Ws2GetSockOpt(TSocket s, int level, int optname, char* optval, int* optlen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (optval == nullptr || optlen == nullptr || *optlen < static_cast<int>(sizeof(int)))
    return SetError(kWsaEFault);
  bool isError = level == kSolSocket && optname == kSoError;
  if (!MapLevelAndOption(level, optname)) return SetError(kWsaENoProtoOpt);
  int value = 0;
  socklen_t len = sizeof(value);
  if (Sys(SYS_getsockopt, use.Fd(), level, optname, reinterpret_cast<long>(&value),
          reinterpret_cast<long>(&len)) < 0)
    return FailFromErrno();
  if (isError && value != 0) value = TranslateErrno(value);
  std::memcpy(optval, &value, sizeof(value));
  *optlen = sizeof(value);
  return 0;
}

static int AddressOf(long number, TSocket s, TSockAddrIn* name, int* namelen) {
  SocketUse use(s);
  if (!use.Valid()) return SetError(kWsaENotSock);
  if (name == nullptr || namelen == nullptr || *namelen < static_cast<int>(sizeof(TSockAddrIn)))
    return SetError(kWsaEFault);
  sockaddr_in a{};
  socklen_t len = sizeof(a);
  if (Sys(number, use.Fd(), reinterpret_cast<long>(&a), reinterpret_cast<long>(&len)) < 0)
    return FailFromErrno();
  FromPosix(a, name);
  *namelen = sizeof(TSockAddrIn);
  return 0;
}

int Ws2GetSockName(TSocket s, TSockAddrIn* name, int* namelen) YL_EXPORT("getsockname");
int Ws2GetSockName(TSocket s, TSockAddrIn* name, int* namelen) {
  return AddressOf(SYS_getsockname, s, name, namelen);
}

int Ws2GetPeerName(TSocket s, TSockAddrIn* name, int* namelen) YL_EXPORT("getpeername");
int Ws2GetPeerName(TSocket s, TSockAddrIn* name, int* namelen) {
  return AddressOf(SYS_getpeername, s, name, namelen);
}

uint16_t Ws2Htons(uint16_t v) YL_EXPORT("htons");
uint16_t Ws2Htons(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint16_t Ws2Ntohs(uint16_t v) YL_EXPORT("ntohs");
uint16_t Ws2Ntohs(uint16_t v) { return Ws2Htons(v); }
uint32_t Ws2Htonl(uint32_t v) YL_EXPORT("htonl");
uint32_t Ws2Htonl(uint32_t v) { return __builtin_bswap32(v); }
uint32_t Ws2Ntohl(uint32_t v) YL_EXPORT("ntohl");
uint32_t Ws2Ntohl(uint32_t v) { return __builtin_bswap32(v); }

// Dotted decimal a.b.c.d, network order; kInAddrNone for anything else.
uint32_t Ws2InetAddr(const char* text) YL_EXPORT("inet_addr");
uint32_t Ws2InetAddr(const char* text) {
  if (text == nullptr) return kInAddrNone;
  unsigned char bytes[4];
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return kInAddrNone;
    unsigned value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      value = value * 10 + (*p++ - '0');
      if (value > 255) return kInAddrNone;
    }
    bytes[i] = static_cast<unsigned char>(value);
    if (i < 3 && *p++ != '.') return kInAddrNone;
  }
  if (*p != '\0') return kInAddrNone;
  uint32_t result;
  std::memcpy(&result, bytes, 4);
  return result;
}

char* Ws2InetNtoa(uint32_t address) YL_EXPORT("inet_ntoa");
char* Ws2InetNtoa(uint32_t address) {
  unsigned char b[4];
  std::memcpy(b, &address, 4);
  std::snprintf(tAddressText, sizeof(tAddressText), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return tAddressText;
}

int Ws2GetHostName(char* name, int namelen) YL_EXPORT("gethostname");
int Ws2GetHostName(char* name, int namelen) {
  if (name == nullptr || namelen <= 0) return SetError(kWsaEFault);
  utsname u{};
  if (::uname(&u) < 0) return FailFromErrno();
  size_t len = std::strlen(u.nodename);
  if (len + 1 > static_cast<size_t>(namelen)) return SetError(kWsaEFault);
  std::memcpy(name, u.nodename, len + 1);
  return 0;
}

THostEnt* Ws2GetHostByName(const char* name) YL_EXPORT("gethostbyname");
THostEnt* Ws2GetHostByName(const char* name) {
  char own[kHostNameBufferSize];
  if (name == nullptr || *name == '\0') {  // the empty name means this machine
    if (Ws2GetHostName(own, sizeof(own)) != 0) return nullptr;
    name = own;
  }
  if (!PlausibleHostName(name)) {
    SetError(kWsaHostNotFound);
    return nullptr;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(name, nullptr, &hints, &found);
  if (rc != 0) {
    SetError(TranslateLookupError(rc));
    return nullptr;
  }
  std::vector<uint32_t> addresses;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    uint32_t address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    for (uint32_t x : addresses) seen = seen || x == address;
    if (!seen) addresses.push_back(address);
  }
  std::string canonical = found->ai_canonname != nullptr ? found->ai_canonname : name;
  ::freeaddrinfo(found);
  return FillHost(canonical, addresses);
}

THostEnt* Ws2GetHostByAddr(const char* addr, int len, int type) YL_EXPORT("gethostbyaddr");
THostEnt* Ws2GetHostByAddr(const char* addr, int len, int type) {
  if (addr == nullptr || len != 4 || type != kAfInet) {
    SetError(kWsaEFault);
    return nullptr;
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  std::memcpy(&a.sin_addr.s_addr, addr, 4);
  char host[NI_MAXHOST];
  int rc = ::getnameinfo(reinterpret_cast<sockaddr*>(&a), sizeof(a), host, sizeof(host), nullptr, 0, NI_NAMEREQD);
  if (rc != 0) {
    SetError(TranslateLookupError(rc));
    return nullptr;
  }
  return FillHost(host, {a.sin_addr.s_addr});
}

static TServEnt* FillServ(const servent& s) {
  ServStorage& st = tServ;
  st.name = s.s_name;
  st.proto = s.s_proto != nullptr ? s.s_proto : "";
  st.aliasTexts.clear();
  for (char** a = s.s_aliases; a != nullptr && *a != nullptr; ++a) st.aliasTexts.emplace_back(*a);
  st.aliases.clear();
  for (std::string& t : st.aliasTexts) st.aliases.push_back(t.data());
  st.aliases.push_back(nullptr);
  st.entry.s_name = st.name.data();
  st.entry.s_aliases = st.aliases.data();
  st.entry.s_port = static_cast<int16_t>(s.s_port);
  st.entry.s_proto = st.proto.data();
  return &st.entry;
}

TServEnt* Ws2GetServByName(const char* name, const char* proto) YL_EXPORT("getservbyname");
TServEnt* Ws2GetServByName(const char* name, const char* proto) {
  servent s{}, *result = nullptr;
  char buffer[1024];
  if (name == nullptr || ::getservbyname_r(name, proto, &s, buffer, sizeof(buffer), &result) != 0 ||
      result == nullptr) {
    SetError(kWsaNoData);
    return nullptr;
  }
  return FillServ(s);
}

TServEnt* Ws2GetServByPort(int port, const char* proto) YL_EXPORT("getservbyport");
TServEnt* Ws2GetServByPort(int port, const char* proto) {
  servent s{}, *result = nullptr;
  char buffer[1024];
  if (::getservbyport_r(port, proto, &s, buffer, sizeof(buffer), &result) != 0 || result == nullptr) {
    SetError(kWsaNoData);
    return nullptr;
  }
  return FillServ(s);
}

}  // extern "C"

}  // namespace yl::platform::net
