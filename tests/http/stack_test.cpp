// The socket binding table, the stack's address handling, error texts and socket sets.
#include <gtest/gtest.h>

#include <string>

#include "http/IdComponent.h"
#include "http/IdExceptions.h"
#include "http/IdSocketBinding.h"
#include "http/IdSocketList.h"
#include "http/IdStack.h"

namespace yl {
namespace {

// Keeps the shared stack (and so the loaded socket library) alive for a test.
class StackTest : public ::testing::Test {
protected:
  TIdComponent keep_;
  TIdStack& stack = *GStack;
};

TEST(SocketBinding, TableHolds112EntriesWithNeutralSpellingsBoundToTheSameExports) {
  EXPECT_STREQ(ws2::EntryName(0), "WSACleanup");
  EXPECT_STREQ(ws2::EntryName(ws2::kSocket), "socket");
  EXPECT_STREQ(ws2::EntryName(ws2::kWSAGetLastError), "WSAGetLastError");
  EXPECT_STREQ(ws2::EntryName(96), "WSADuplicateSocketA");  // first of the twelve repeats
  EXPECT_STREQ(ws2::EntryName(107), "WSASetServiceA");
  EXPECT_STREQ(ws2::EntryName(111), "WSARecvEx");
  EXPECT_STREQ(ws2::EntryName(ws2::kEntryCount), "");
  EXPECT_EQ(ws2::FindEntry("WSADuplicateSocketA"), 50);
}

TEST_F(StackTest, EntriesBindOnFirstCall) {
  const int entry = ws2::kInetAddr;
  bool boundBefore = ws2::IsBound(entry);
  EXPECT_EQ(ws2::InetAddr("1.2.3.4"), 0x04030201u);
  EXPECT_TRUE(ws2::IsBound(entry));
  (void)boundBefore;  // another test may have bound it already; the call must bind it either way
}

TEST_F(StackTest, AnEntryTheLibraryDoesNotExportRaisesWithTheCallTitle) {
  // The C library beneath ours exports "getprotobyname"; it must not be taken for ours.
  for (const char* name : {"WSAAsyncSelect", "getprotobyname"}) {
    try {
      ws2::BindEntry(ws2::FindEntry(name));
      ADD_FAILURE() << name << " bound";
    } catch (const EIdWS2StubError& e) {
      EXPECT_EQ(e.Message, std::string("Error on call Winsock2 library function ") + name);
      EXPECT_EQ(e.Win32Error, 0);
      EXPECT_FALSE(ws2::IsBound(ws2::FindEntry(name)));
    }
  }
}

TEST(SocketBinding, UnloadedTableRaisesNotStartedAndUnknownLibraryFailsToLoad) {
  TIdComponent keep;  // the library is loaded and started
  ASSERT_TRUE(ws2::IsLoaded());
  ws2::Unload();
  EXPECT_FALSE(ws2::IsBound(ws2::kRecv));
  try {
    ws2::Recv(0, nullptr, 0, 0);
    ADD_FAILURE() << "no exception";
  } catch (const EIdWS2StubError& e) {
    EXPECT_EQ(e.Win32Error, 10093);
    EXPECT_EQ(e.Title, "Error on call Winsock2 library function recv");
    EXPECT_EQ(e.Message.rfind("Error on call Winsock2 library function recv: ", 0), 0u) << e.Message;
  }
  platform::net::TWsaData data{};
  try {
    ws2::LoadAndStart(ws2::kRequestedVersion, &data, "NOSUCH32.DLL");
    ADD_FAILURE() << "no exception";
  } catch (const EIdWS2StubError& e) {
    EXPECT_EQ(e.Title, "Error on loading Winsock2 library (NOSUCH32.DLL)");
    EXPECT_NE(e.Win32Error, 0);
  }
  // Reload for whatever runs next in this process.
  EXPECT_EQ(ws2::LoadAndStart(ws2::kRequestedVersion, &data), 0);
  EXPECT_EQ(data.wVersion, 0x0202);
  EXPECT_EQ(ws2::LoadAndStart(ws2::kRequestedVersion, &data), 0);  // already loaded: nothing called
}

TEST(DottedQuad, AcceptsFourDecimalOctetsOnly) {
  struct Case {
    const char* text;
    bool quad;
  };
  const Case cases[] = {
      {"127.0.0.1", true}, {"0.0.0.0", true},   {"255.255.255.255", true}, {"256.1.1.1", false},
      {"1.2.3", false},    {"1.2.3.4.5", false}, {"a.b.c.d", false},       {"1..2.3", false},
      {"1.2.3.", false},   {"", false},          {"1.2.3.-4", false},      {"1.2.3.0x1", false},
      {"001.0002.3.4", true}, {"1.2.3.4 ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TIdStack::IsDottedQuad(c.text), c.quad) << c.text;
}

TEST_F(StackTest, ResolveShortcutsLocalhostAndDottedQuadsAndLooksUpNames) {
  for (const char* name : {"localhost", "LocalHost", "LOCALHOST"}) EXPECT_EQ(stack.ResolveHostToIP(name), "127.0.0.1");
  EXPECT_EQ(stack.ResolveHostToIP("10.1.2.3"), "10.1.2.3");  // returned unchanged, no lookup
  // A real lookup (the hosts file answers it, no query leaves the machine).
  EXPECT_EQ(stack.HostByName("localhost"), "127.0.0.1");
}

TEST_F(StackTest, AnUnknownHostRaisesHostNotFound) {
  // Not a valid host name, so the socket library refuses it without asking any name server.
  try {
    stack.ResolveHostToIP("no such host");
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    EXPECT_EQ(e.LastError, 11001);
    EXPECT_EQ(e.Message, "Socket Error # 11001\r\nHost not found.");
  }
}

TEST_F(StackTest, ErrorTextsCarryTheCodeAndItsText) {
  EXPECT_EQ(stack.SocketErrorText(10061), "Socket Error # 10061\r\nConnection refused.");
  EXPECT_EQ(stack.SocketErrorText(10035), "Socket Error # 10035\r\nOperation would block. ");
  EXPECT_EQ(stack.SocketErrorText(10066), "Socket Error # 10066\r\nDirectory not empty");
  EXPECT_EQ(stack.SocketErrorText(12345), "Socket Error # 12345\r\n");
}

TEST_F(StackTest, CheckSocketResultToleratesListedCodesAndRaisesOthers) {
  EXPECT_FALSE(stack.CheckSocketResult(0));
  EXPECT_FALSE(stack.CheckSocketResult(5, {10054}));
  // A call that fails for real: bind on a socket number that was never handed out.
  int r = stack.Bind(static_cast<TIdStackSocketHandle>(0x7FFFFFFF), platform::net::kAfInet, "", 0);
  EXPECT_TRUE(stack.CheckSocketResult(r, {10038}));
  EXPECT_EQ(stack.LastErrorCode, 10038);
  r = stack.Bind(static_cast<TIdStackSocketHandle>(0x7FFFFFFF), platform::net::kAfInet, "", 0);
  try {
    stack.CheckSocketResult(r, {10054});
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    EXPECT_EQ(e.LastError, 10038);
    EXPECT_EQ(e.Message, "Socket Error # 10038\r\nSocket operation on non-socket.");
  }
}

TEST_F(StackTest, AddressesConvertBothWays) {
  const uint8_t bytes[4] = {192, 168, 0, 10};
  EXPECT_EQ(stack.AddressToText(bytes), "192.168.0.10");
  uint8_t back[4];
  stack.TextToAddress("10.0.255.7", back);
  EXPECT_EQ(back[0], 10);
  EXPECT_EQ(back[2], 255);
  EXPECT_EQ(back[3], 7);
  EXPECT_EQ(stack.HostToNetwork16(0x1234), stack.NetworkToHost16(0x1234));
  EXPECT_EQ(stack.NetworkToHost16(stack.HostToNetwork16(8080)), 8080);
  EXPECT_FALSE(stack.LocalHostName().empty());
  EXPECT_EQ(stack.ServiceByName("8080"), 8080);
  EXPECT_THROW(stack.ServiceByName("no-such-service-name"), EIdInvalidServiceName);
}

TEST(SocketList, HoldsAtMost64AndRemoveMovesTheLastIntoThePlace) {
  TIdSocketListWindows list;
  for (int i = 1; i <= 64; ++i) list.Add(static_cast<TIdStackSocketHandle>(i));
  try {
    list.Add(65);
    ADD_FAILURE() << "no exception";
  } catch (const EIdStackSetSizeExceeded& e) {
    EXPECT_EQ(e.Message, "Set Size Exceeded.");
  }
  EXPECT_THROW(list.Items(64), EIdStackSetSizeExceeded);
  EXPECT_THROW(list.Items(-1), EIdStackSetSizeExceeded);
  list.Remove(2);
  EXPECT_EQ(list.Count(), 63);
  EXPECT_EQ(list.Items(1), 64u);
}

// A list of any size, to reach the stack's own limit check.
class UnboundedList : public TIdSocketList {
public:
  TIdStackSocketHandle Items(int index) const override { return items[index]; }
  void Add(TIdStackSocketHandle s) override { items.push_back(s); }
  void Remove(TIdStackSocketHandle) override {}
  int Count() const override { return static_cast<int>(items.size()); }
  void Clear() override { items.clear(); }
  std::vector<TIdStackSocketHandle> items;
};

TEST_F(StackTest, WaitSocketsRefusesASetOf65) {
  UnboundedList list;
  for (int i = 0; i < 65; ++i) list.Add(static_cast<TIdStackSocketHandle>(i + 1));
  EXPECT_THROW(stack.WaitSockets(&list, nullptr, nullptr, 0), EIdStackSetSizeExceeded);
}

}  // namespace
}  // namespace yl
