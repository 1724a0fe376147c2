// Cancelling a request from a message that the anti-freeze runs while the connection waits: the
// wait ends at its next slice with EIdRequestCancelled and the connection is dropped; a cancel
// with no wait under way changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "http/IdAntiFreeze.h"
#include "http/IdExceptions.h"
#include "http/IdTCPConnection.h"
#include "platform/ui/api/MessagePump.h"
#include "tests/http/support/ScriptedServer.h"

namespace yl {
namespace {

using test::TScriptedServer;
using test::TServerScript;

// A pump whose every run gives a chance to the test's message, as a window's message loop would.
class TCancelPump : public platform::TScriptedMessagePump {
public:
  void ProcessMessages() override {
    ++Runs;
    if (OnRun) OnRun();
    TScriptedMessagePump::ProcessMessages();
  }
  int Runs = 0;
  std::function<void()> OnRun;
};

class CancelTest : public ::testing::Test {
protected:
  void SetUp() override { previous_ = platform::SetMessagePump(&pump); }
  void TearDown() override { platform::SetMessagePump(previous_); }

  void Open(TServerScript script) {
    server = std::make_unique<TScriptedServer>(std::move(script));
    client.SetHost("127.0.0.1");
    client.SetPort(server->Port());
    client.OpenConnection();
  }

  TCancelPump pump;
  TIdAntiFreeze antiFreeze;
  std::unique_ptr<TScriptedServer> server;
  TIdTCPClient client;

private:
  platform::IMessagePump* previous_ = nullptr;
};

TEST_F(CancelTest, ACancelFromAPumpedMessageEndsAWaitWithoutLimitAtThatSlice) {
  // The server sends half a line and then nothing until the client goes away.
  Open(TServerScript().Send("half a ").ReadUntilClose());
  int runsAtCancel = -1;
  pump.OnRun = [&] {
    if (pump.Runs == 3) {
      runsAtCancel = pump.Runs;
      client.CancelRequest();
    }
  };
  try {
    client.ReadLine();
    ADD_FAILURE() << "the wait did not end";
  } catch (const EIdRequestCancelled& e) {
    EXPECT_EQ(e.Message, "Request cancelled.");
  }
  EXPECT_EQ(pump.Runs, runsAtCancel) << "no slice after the cancelling message";
  EXPECT_FALSE(client.IsConnected()) << "the stream is mid-answer: the connection is dropped";
  ASSERT_TRUE(server->WaitFinished());
}

TEST_F(CancelTest, ACancelWhileNothingWaitsChangesNothing) {
  Open(TServerScript().Send("first\r\n").Pause(300).Send("second\r\n").ReadUntilClose());
  EXPECT_EQ(client.ReadLine(), "first");
  client.CancelRequest();  // between requests: no wait to end
  EXPECT_EQ(client.ReadLine(), "second");
  EXPECT_TRUE(client.IsConnected());

  // A cancel of one connection's wait leaves another connection's later waits alone.
  TIdTCPClient other;
  TScriptedServer otherServer(TServerScript().Pause(600).Send("x").ReadUntilClose());
  other.SetHost("127.0.0.1");
  other.SetPort(otherServer.Port());
  other.OpenConnection();
  pump.OnRun = [&] { client.CancelRequest(); };
  const int runsBefore = pump.Runs;
  EXPECT_EQ(other.ReadLine("x"), "");
  EXPECT_GT(pump.Runs, runsBefore);
  pump.OnRun = nullptr;
  client.WriteLine("still here");
  EXPECT_TRUE(client.IsConnected());
}

TEST_F(CancelTest, ACancelledConnectionConnectsAfreshForTheNextRequest) {
  Open(TServerScript().ReadUntilClose());
  pump.OnRun = [&] { client.CancelRequest(); };
  EXPECT_THROW(client.ReadLine(), EIdRequestCancelled);
  pump.OnRun = nullptr;

  TScriptedServer next(TServerScript().Send("hello\r\n").ReadUntilClose());
  client.SetPort(next.Port());
  client.OpenConnection();
  EXPECT_EQ(client.ReadLine(), "hello");
}

TEST_F(CancelTest, ACancelDuringAConnectEndsItAtTheNextStep) {
  test::TStalledPort stalled;
  if (!stalled.Ready()) GTEST_SKIP() << "this platform completes every loopback connect";
  client.SetHost("127.0.0.1");
  client.SetPort(stalled.port);
  pump.OnRun = [&] {
    if (pump.Runs == 2) client.CancelRequest();
  };
  EXPECT_THROW(client.OpenConnection(), EIdRequestCancelled);  // the anti-freeze's two-minute limit otherwise
  EXPECT_EQ(pump.Runs, 2);
  EXPECT_FALSE(client.IsConnected());
}

}  // namespace
}  // namespace yl
