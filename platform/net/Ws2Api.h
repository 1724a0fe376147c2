#pragma once
// The binary interface of our socket library (platform/net): the data layouts and numbers that the
// socket stack and the library agree on. The library is a shared object loaded at run time under
// the title kWs2LibraryTitle; its entry points carry the names the binding table looks up and
// plain C linkage. Only this header is shared between the two sides.
#include <cstdint>

namespace yl::platform::net {

// The title the stack asks for; the loader maps it to our shared object (see NetLibraryPath.h).
inline constexpr const char* kWs2LibraryTitle = "WS2_32.DLL";

using TSocket = uintptr_t;
inline constexpr TSocket kInvalidSocket = ~static_cast<TSocket>(0);
inline constexpr int kSocketError = -1;

inline constexpr int kAfInet = 2;
inline constexpr int kSockStream = 1;
inline constexpr int kSockDgram = 2;
inline constexpr int kIpProtoTcp = 6;
inline constexpr int kSolSocket = 0xFFFF;
inline constexpr int kTcpNoDelay = 1;
inline constexpr int kSoReuseAddr = 0x0004;
inline constexpr int kSoKeepAlive = 0x0008;
inline constexpr int kSoSndBuf = 0x1001;
inline constexpr int kSoRcvBuf = 0x1002;
inline constexpr int kSoError = 0x1007;
inline constexpr int kSdReceive = 0;
inline constexpr int kSdSend = 1;
inline constexpr int kSdBoth = 2;
inline constexpr long kFionbio = 0x8004667E;
inline constexpr long kFionread = 0x4004667F;
inline constexpr uint32_t kInAddrAny = 0;
inline constexpr uint32_t kInAddrNone = 0xFFFFFFFF;

// The platform's socket error numbers (errno is translated to these).
inline constexpr int kWsaEIntr = 10004;
inline constexpr int kWsaEBadF = 10009;
inline constexpr int kWsaEAcces = 10013;
inline constexpr int kWsaEFault = 10014;
inline constexpr int kWsaEInval = 10022;
inline constexpr int kWsaEMFile = 10024;
inline constexpr int kWsaEWouldBlock = 10035;
inline constexpr int kWsaEInProgress = 10036;
inline constexpr int kWsaEAlready = 10037;
inline constexpr int kWsaENotSock = 10038;
inline constexpr int kWsaEDestAddrReq = 10039;
inline constexpr int kWsaEMsgSize = 10040;
inline constexpr int kWsaEPrototype = 10041;
inline constexpr int kWsaENoProtoOpt = 10042;
inline constexpr int kWsaEProtoNoSupport = 10043;
inline constexpr int kWsaESocktNoSupport = 10044;
inline constexpr int kWsaEOpNotSupp = 10045;
inline constexpr int kWsaEPfNoSupport = 10046;
inline constexpr int kWsaEAfNoSupport = 10047;
inline constexpr int kWsaEAddrInUse = 10048;
inline constexpr int kWsaEAddrNotAvail = 10049;
inline constexpr int kWsaENetDown = 10050;
inline constexpr int kWsaENetUnreach = 10051;
inline constexpr int kWsaENetReset = 10052;
inline constexpr int kWsaEConnAborted = 10053;
inline constexpr int kWsaEConnReset = 10054;
inline constexpr int kWsaENoBufs = 10055;
inline constexpr int kWsaEIsConn = 10056;
inline constexpr int kWsaENotConn = 10057;
inline constexpr int kWsaEShutdown = 10058;
inline constexpr int kWsaETooManyRefs = 10059;
inline constexpr int kWsaETimedOut = 10060;
inline constexpr int kWsaEConnRefused = 10061;
inline constexpr int kWsaELoop = 10062;
inline constexpr int kWsaENameTooLong = 10063;
inline constexpr int kWsaEHostDown = 10064;
inline constexpr int kWsaEHostUnreach = 10065;
inline constexpr int kWsaENotEmpty = 10066;
inline constexpr int kWsaSysNotReady = 10091;
inline constexpr int kWsaVerNotSupported = 10092;
inline constexpr int kWsaNotInitialised = 10093;
inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaTryAgain = 11002;
inline constexpr int kWsaNoRecovery = 11003;
inline constexpr int kWsaNoData = 11004;

inline constexpr int kFdSetSize = 64;

extern "C" {

struct TWsaData {
  uint16_t wVersion;
  uint16_t wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  uint16_t iMaxSockets;
  uint16_t iMaxUdpDg;
  char* lpVendorInfo;
};

// IPv4 address as the library sees it: port and address in network byte order.
struct TSockAddrIn {
  uint16_t sin_family;
  uint16_t sin_port;
  uint32_t sin_addr;
  char sin_zero[8];
};

struct THostEnt {
  char* h_name;
  char** h_aliases;
  int16_t h_addrtype;
  int16_t h_length;
  char** h_addr_list;  // each entry points at h_length bytes in network order
};

struct TServEnt {
  char* s_name;
  char** s_aliases;
  int16_t s_port;  // network order
  char* s_proto;
};

// A socket set: a count and up to kFdSetSize sockets, in no particular order.
struct TFdSet {
  uint32_t fd_count;
  TSocket fd_array[kFdSetSize];
};

struct TTimeVal {
  int32_t tv_sec;
  int32_t tv_usec;
};

}  // extern "C"

}  // namespace yl::platform::net
