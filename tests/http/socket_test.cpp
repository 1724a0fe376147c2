// The socket handle against real loopback sockets: binding, connecting, waiting with and without
// the anti-freeze.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "http/IdAntiFreeze.h"
#include "http/IdComponent.h"
#include "http/IdExceptions.h"
#include "http/IdSocketHandle.h"
#include "platform/ui/api/MessagePump.h"
#include "tests/http/support/ScriptedServer.h"

namespace yl {
namespace {

namespace net = platform::net;
using test::TScriptedServer;
using test::TServerScript;

// Each test gets its own scripted pump, installed in SetUp, and the pump that was there before is
// restored in TearDown. Without that restore, the global would still point at this member after
// the fixture is destroyed. The wait tests read pump.ProcessCalls, so every test starts counting
// from the pump's starting value.
class SocketHandleTest : public ::testing::Test {
protected:
  void SetUp() override { previous_ = platform::SetMessagePump(&pump); }
  void TearDown() override { platform::SetMessagePump(previous_); }

  // The socket must be open before BindLocal, and the peer must be set before ConnectPeer.
  // CheckSocketResult turns a failing connect result into an exception, so a test fails at this
  // point instead of going on with an unconnected handle.
  void Connect(TIdSocketHandle& h, int port) {
    h.OpenSocket(net::kSockStream, 0);
    h.BindLocal();
    h.SetPeer("127.0.0.1", port);
    GStack->CheckSocketResult(h.ConnectPeer(net::kAfInet));
  }

  // Held for the whole test, in the same way the stack tests hold one; Connect reaches the stack
  // through GStack while this member is alive.
  TIdComponent keep_;
  // The pump the socket code calls while it waits; the wait tests count its ProcessCalls.
  platform::TScriptedMessagePump pump;

private:
  platform::IMessagePump* previous_ = nullptr;
};

// The server expects exactly "ping" and answers "pong". After the connect, the handle reports both
// ends, and the local port is whatever the bind was given. Releasing the socket leaves the handle
// without a socket and with kIdInvalidSocket as its handle.
TEST_F(SocketHandleTest, ConnectReadsBackBothAddressesAndMovesBytes) {
  TScriptedServer server(TServerScript().Expect("ping").Send("pong"));
  TIdSocketHandle h;
  Connect(h, server.Port());
  EXPECT_EQ(h.RemoteIP, "127.0.0.1");
  EXPECT_EQ(h.RemotePort, server.Port());
  EXPECT_EQ(h.IP, "127.0.0.1");
  EXPECT_NE(h.Port, 0);
  EXPECT_EQ(h.SendBytes("ping", 4), 4);
  // The wait is bounded at 5000 ms, so a server that never sends fails the test instead of hanging
  // it.
  ASSERT_TRUE(h.WaitReadable(5000));
  char buffer[8];
  // The buffer has room for 8 bytes, but only the 4 bytes of "pong" are there to receive.
  EXPECT_EQ(h.ReceiveBytes(buffer, sizeof(buffer)), 4);
  EXPECT_EQ(std::string(buffer, 4), "pong");
  h.ReleaseSocket();
  EXPECT_FALSE(h.HasSocket());
  EXPECT_EQ(h.Handle(), kIdInvalidSocket);
  EXPECT_TRUE(server.WaitFinished());
  EXPECT_TRUE(server.Failures().empty());
}

TEST_F(SocketHandleTest, BindingHonoursFixedPortsAndRanges) {
  // A port range given backwards.
  TIdSocketHandle h;
  h.OpenSocket(net::kSockStream, 0);
  // A minimum above the maximum is rejected by BindLocal with EIdInvalidPortRange, and the message
  // shows the two values in the order they were given.
  h.ClientPortMin = 5000;
  h.ClientPortMax = 4000;
  try {
    h.BindLocal();
    ADD_FAILURE() << "no exception";
  } catch (const EIdInvalidPortRange& e) {
    EXPECT_EQ(e.Message, "Invalid Port Range (5000 - 4000)");
  }

  // A range binds the highest free port.
  int free = test::UnusedLoopbackPort();
  TIdSocketHandle ranged;
  ranged.OpenSocket(net::kSockStream, 0);
  ranged.IP = "127.0.0.1";
  // A one-port range pins the bind to that exact port, so the handle's Port can be compared with
  // it.
  ranged.ClientPortMin = free;
  ranged.ClientPortMax = free;
  ranged.BindLocal();
  EXPECT_EQ(ranged.Port, free);

  // The same address again: taken.
  TIdSocketHandle fixed;
  fixed.OpenSocket(net::kSockStream, 0);
  fixed.IP = "127.0.0.1";
  // ranged still holds this address and port, so a fixed-port bind to the same pair fails with
  // EIdCouldNotBindSocket.
  fixed.Port = free;
  try {
    fixed.BindLocal();
    ADD_FAILURE() << "no exception";
  } catch (const EIdCouldNotBindSocket& e) {
    EXPECT_EQ(e.Message, "Could not bind socket. Address and port are already in use.");
  }
  TIdSocketHandle inRange;
  inRange.OpenSocket(net::kSockStream, 0);
  inRange.IP = "127.0.0.1";
  // The same taken port reached through a range raises a different exception type,
  // EIdCanNotBindPortInRange, whose message quotes the range.
  inRange.ClientPortMin = free;
  inRange.ClientPortMax = free;
  try {
    inRange.BindLocal();
    ADD_FAILURE() << "no exception";
  } catch (const EIdCanNotBindPortInRange& e) {
    EXPECT_EQ(e.Message, "Can not bind in port range (" + std::to_string(free) + " - " + std::to_string(free) + ")");
  }
}

TEST_F(SocketHandleTest, ConnectToAClosedPortIsRefused) {
  TIdSocketHandle h;
  h.OpenSocket(net::kSockStream, 0);
  h.BindLocal();
  // UnusedLoopbackPort released its port, so nothing listens there and the connect is refused.
  h.SetPeer("127.0.0.1", test::UnusedLoopbackPort());
  try {
    GStack->CheckSocketResult(h.ConnectPeer(net::kAfInet));
    ADD_FAILURE() << "no exception";
  } catch (const EIdSocketError& e) {
    EXPECT_EQ(e.LastError, 10061);
    EXPECT_EQ(e.Message, "Socket Error # 10061\r\nConnection refused.");
  }
}

TEST_F(SocketHandleTest, WaitReadableOnAReleasedHandleRaisesClosedGracefully) {
  // A handle that never opened a socket makes WaitReadable raise EIdConnClosedGracefully rather
  // than return false.
  TIdSocketHandle h;
  try {
    h.WaitReadable(10);
    ADD_FAILURE() << "no exception";
  } catch (const EIdConnClosedGracefully& e) {
    EXPECT_EQ(e.Message, "Connection Closed Gracefully.");
  }
}

TEST_F(SocketHandleTest, WithoutAntiFreezeAWaitIsOneSelectAndNeverPumps) {
  // The server sends its one byte only after 300 ms, so the 100 ms wait must time out first. The
  // 90 ms lower bound leaves room for timer granularity. No TIdAntiFreeze exists in this test, so
  // the pump count must stay at zero.
  TScriptedServer server(TServerScript().Pause(300).Send("x"));
  TIdSocketHandle h;
  Connect(h, server.Port());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(h.WaitReadable(100));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  EXPECT_TRUE(h.WaitReadable(kIdWaitForever));
  EXPECT_EQ(pump.ProcessCalls, 0);
}

TEST_F(SocketHandleTest, WithAntiFreezeAWaitRunsInSlicesWithAPumpAfterEachQuietOne) {
  TIdAntiFreeze af;
  // With the anti-freeze present, waits are cut into 50 ms slices.
  af.SetIdleTimeOut(50);
  TScriptedServer server(TServerScript().Pause(400).Send("x"));
  TIdSocketHandle h;
  Connect(h, server.Port());
  // 120 ms: a 20 ms remainder, then two 50 ms slices; each ends quietly and pumps.
  EXPECT_FALSE(h.WaitReadable(120));
  EXPECT_EQ(pump.ProcessCalls, 3);
  // Without limit: slices until the data comes, never false.
  EXPECT_TRUE(h.WaitReadable(kIdWaitForever));
  // The server's 400 ms pause is still running, so the unlimited wait needs several more quiet
  // slices, each followed by a pump. The bound is a floor so that timing jitter does not break the
  // test.
  EXPECT_GE(pump.ProcessCalls, 6);

  // A slice that finds data pumps only when OnlyWhenIdle is off.
  int before = pump.ProcessCalls;
  // The "x" from the previous wait has not been read yet, so this wait succeeds in its first
  // slice. With OnlyWhenIdle at its starting setting, that slice does not pump.
  EXPECT_TRUE(h.WaitReadable(50));
  EXPECT_EQ(pump.ProcessCalls, before);
  af.SetOnlyWhenIdle(false);
  EXPECT_TRUE(h.WaitReadable(50));
  EXPECT_EQ(pump.ProcessCalls, before + 1);
}

TEST_F(SocketHandleTest, SetOptionFailuresRaise) {
  TIdSocketHandle h;
  h.OpenSocket(net::kSockStream, 0);
  h.SetOption(net::kIpProtoTcp, net::kTcpNoDelay, 1);
  // The option setting on the line above succeeds silently. An option number that setsockopt
  // rejects makes SetOption raise EIdSocketError.
  EXPECT_THROW(h.SetOption(net::kIpProtoTcp, 12345, 1), EIdSocketError);
}

}  // namespace
}  // namespace yl
