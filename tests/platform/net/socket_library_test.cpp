// Our socket library through its exported names: error numbers, the cancellable connect, select
// over socket sets, socket numbers and name lookups.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/net/NetLibraryPath.h"
#include "platform/net/Ws2Api.h"
#include "tests/http/support/ScriptedServer.h"

namespace yl::platform::net {
namespace {

class SocketLibrary : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const std::string& path : NetLibraryCandidates("ws2_32.dll")) {
      library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library_ != nullptr) break;
    }
    ASSERT_NE(library_, nullptr) << ::dlerror();
    TWsaData data{};
    ASSERT_EQ(Fn<int (*)(uint16_t, TWsaData*)>("WSAStartup")(0x0202, &data), 0);
  }
  static void TearDownTestSuite() {
    Fn<int (*)()>("WSACleanup")();
    ::dlclose(library_);
  }

  template <typename F>
  static F Fn(const char* name) {
    void* p = ::dlsym(library_, name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<F>(p);
  }

  static TSockAddrIn Loopback(int port) {
    TSockAddrIn a{};
    a.sin_family = kAfInet;
    a.sin_port = Fn<uint16_t (*)(uint16_t)>("htons")(static_cast<uint16_t>(port));
    a.sin_addr = Fn<uint32_t (*)(const char*)>("inet_addr")("127.0.0.1");
    return a;
  }

  TSocket Socket() { return Fn<TSocket (*)(int, int, int)>("socket")(kAfInet, kSockStream, 0); }
  int Connect(TSocket s, int port) {
    TSockAddrIn a = Loopback(port);
    return Fn<int (*)(TSocket, const TSockAddrIn*, int)>("connect")(s, &a, sizeof(a));
  }
  int Bind(TSocket s, int port) {
    TSockAddrIn a = Loopback(port);
    return Fn<int (*)(TSocket, const TSockAddrIn*, int)>("bind")(s, &a, sizeof(a));
  }
  int Close(TSocket s) { return Fn<int (*)(TSocket)>("closesocket")(s); }
  int LastError() { return Fn<int (*)()>("WSAGetLastError")(); }

  static void* library_;
};

void* SocketLibrary::library_ = nullptr;

TEST_F(SocketLibrary, ErrnoBecomesThePlatformsErrorNumbers) {
  TSocket s = Socket();
  EXPECT_EQ(Connect(s, test::UnusedLoopbackPort()), kSocketError);
  EXPECT_EQ(LastError(), kWsaEConnRefused);
  Close(s);

  TSocket a = Socket(), b = Socket();
  ASSERT_EQ(Bind(a, 0), 0);
  TSockAddrIn bound{};
  int len = sizeof(bound);
  ASSERT_EQ(Fn<int (*)(TSocket, TSockAddrIn*, int*)>("getsockname")(a, &bound, &len), 0);
  ASSERT_EQ(Fn<int (*)(TSocket, int)>("listen")(a, 1), 0);
  EXPECT_EQ(Bind(b, Fn<uint16_t (*)(uint16_t)>("ntohs")(bound.sin_port)), kSocketError);
  EXPECT_EQ(LastError(), kWsaEAddrInUse);
  Close(a);
  Close(b);

  EXPECT_EQ(Close(s), kSocketError);  // already closed
  EXPECT_EQ(LastError(), kWsaENotSock);
}

TEST_F(SocketLibrary, SocketNumbersAreNeverHandedOutTwice) {
  TSocket first = Socket();
  Close(first);
  TSocket second = Socket();
  EXPECT_NE(first, second);
  char c;
  EXPECT_EQ(Fn<int (*)(TSocket, char*, int, int)>("recv")(first, &c, 1, 0), kSocketError);
  EXPECT_EQ(LastError(), kWsaENotSock);
  Close(second);
}

TEST_F(SocketLibrary, ABlockedConnectEndsWhenAnotherThreadClosesTheSocket) {
  test::TStalledPort stalled;
  if (!stalled.Ready()) GTEST_SKIP() << "this platform completes every loopback connect";
  TSocket s = Socket();
  int result = 0, error = 0;
  auto start = std::chrono::steady_clock::now();
  std::thread connecting([&] {
    result = Connect(s, stalled.port);
    error = LastError();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Close(s);
  connecting.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(result, kSocketError);
  EXPECT_EQ(error, kWsaENotSock);
}

TEST_F(SocketLibrary, SelectReportsReadySocketsAndRewritesTheSets) {
  test::TScriptedServer server(test::TServerScript().Pause(100).Send("x"));
  TSocket s = Socket();
  ASSERT_EQ(Connect(s, server.Port()), 0);
  auto select = Fn<int (*)(int, TFdSet*, TFdSet*, TFdSet*, const TTimeVal*)>("select");
  TFdSet read{};
  read.fd_array[read.fd_count++] = s;
  TTimeVal zero{0, 0};
  EXPECT_EQ(select(0, &read, nullptr, nullptr, &zero), 0);
  EXPECT_EQ(read.fd_count, 0u);
  read.fd_array[read.fd_count++] = s;
  TTimeVal second{2, 0};
  EXPECT_EQ(select(0, &read, nullptr, nullptr, &second), 1);
  EXPECT_EQ(Fn<int (*)(TSocket, const TFdSet*)>("__WSAFDIsSet")(s, &read), 1);
  EXPECT_EQ(select(0, nullptr, nullptr, nullptr, &zero), kSocketError);  // nothing to wait for
  EXPECT_EQ(LastError(), kWsaEInval);
  Close(s);
}

TEST_F(SocketLibrary, NamesResolveAndImpossibleNamesFailWithoutALookup) {
  auto byName = Fn<THostEnt* (*)(const char*)>("gethostbyname");
  THostEnt* host = byName("localhost");
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->h_addr_list[0], nullptr);
  EXPECT_EQ(host->h_length, 4);
  EXPECT_EQ(std::memcmp(host->h_addr_list[0], "\x7F\x00\x00\x01", 4), 0);
  for (const char* bad : {"two words", "a..b", ".lead", "semi;colon"}) {
    EXPECT_EQ(byName(bad), nullptr) << bad;
    EXPECT_EQ(LastError(), kWsaHostNotFound) << bad;
  }
  char name[256];
  EXPECT_EQ(Fn<int (*)(char*, int)>("gethostname")(name, sizeof(name)), 0);
  EXPECT_GT(std::strlen(name), 0u);
  EXPECT_EQ(Fn<int (*)(char*, int)>("gethostname")(name, 1), kSocketError);
}

TEST_F(SocketLibrary, AddressTextAndByteOrder) {
  auto inetAddr = Fn<uint32_t (*)(const char*)>("inet_addr");
  EXPECT_EQ(inetAddr("1.2.3.4"), 0x04030201u);
  EXPECT_EQ(inetAddr("1.2.3"), kInAddrNone);
  EXPECT_EQ(inetAddr("1.2.3.256"), kInAddrNone);
  EXPECT_STREQ(Fn<char* (*)(uint32_t)>("inet_ntoa")(0x0100007Fu), "127.0.0.1");
  EXPECT_EQ(Fn<uint32_t (*)(uint32_t)>("htonl")(0x01020304u), 0x04030201u);
  EXPECT_EQ(Fn<uint16_t (*)(uint16_t)>("htons")(0x0102), 0x0201);
}

}  // namespace
}  // namespace yl::platform::net
