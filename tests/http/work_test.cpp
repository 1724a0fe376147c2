// Work brackets, status events, the live-component count and the anti-freeze's pumping rule.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "http/IdAntiFreeze.h"
#include "http/IdComponent.h"
#include "http/IdStack.h"
#include "platform/ui/api/MessagePump.h"

namespace yl {
namespace {

struct WorkLog {
  std::vector<std::string> events;
  void Attach(TIdComponent& c) {
    c.OnWorkBegin = [this](TIdComponent*, TWorkMode m, int32_t max) {
      events.push_back((m == wmRead ? "rbegin " : "wbegin ") + std::to_string(max));
    };
    c.OnWork = [this](TIdComponent*, TWorkMode m, int32_t n) { events.push_back((m == wmRead ? "r " : "w ") + std::to_string(n)); };
    c.OnWorkEnd = [this](TIdComponent*, TWorkMode m) { events.push_back(m == wmRead ? "rend" : "wend"); };
  }
};

TEST(WorkBrackets, OnlyTheOutermostBracketFiresAndTotalsRunFromItsBegin) {
  TIdComponent c;
  WorkLog log;
  log.Attach(c);
  c.NotifyWork(wmRead, 5);  // outside a bracket: nothing at all
  EXPECT_EQ(c.Work(wmRead).Current, 0);
  c.NotifyWorkBegin(wmRead, 100);
  c.NotifyWorkBegin(wmRead, 50);
  c.NotifyWork(wmRead, 10);
  c.NotifyWork(wmRead, 10);
  c.NotifyWorkEnd(wmRead);
  c.NotifyWorkEnd(wmRead);
  EXPECT_EQ(log.events, (std::vector<std::string>{"rbegin 100", "r 10", "r 20", "rend"}));
  EXPECT_EQ(c.Work(wmRead).Maximum, 100);
  EXPECT_EQ(c.Work(wmRead).Level, 0);
}

TEST(WorkBrackets, ReadAndWriteBracketsAreIndependent) {
  TIdComponent c;
  WorkLog log;
  log.Attach(c);
  c.NotifyWorkBegin(wmRead, 10);
  c.NotifyWork(wmRead, 3);
  c.NotifyWorkBegin(wmWrite, 7);
  c.NotifyWork(wmWrite, 7);
  c.NotifyWorkEnd(wmWrite);
  c.NotifyWork(wmRead, 3);
  c.NotifyWorkEnd(wmRead);
  EXPECT_EQ(log.events, (std::vector<std::string>{"rbegin 10", "r 3", "wbegin 7", "w 7", "wend", "r 6", "rend"}));
}

TEST(WorkBrackets, ARaisingEndHandlerStillClosesTheBracket) {
  TIdComponent c;
  c.OnWorkEnd = [](TIdComponent*, TWorkMode) { throw std::runtime_error("handler"); };
  c.NotifyWorkBegin(wmRead, 1);
  EXPECT_THROW(c.NotifyWorkEnd(wmRead), std::runtime_error);
  EXPECT_EQ(c.Work(wmRead).Level, 0);
}

TEST(StatusEvents, FormatTheStatusTextWithTheArgument) {
  TIdComponent c;
  std::vector<std::string> texts;
  c.OnStatus = [&](TIdComponent* sender, TIdStatus, const std::string& text) {
    EXPECT_EQ(sender, &c);
    texts.push_back(text);
  };
  c.NotifyStatus(hsResolving, "example.test");
  c.NotifyStatus(hsConnecting, "127.0.0.1");
  c.NotifyStatus(hsConnected);
  c.NotifyStatus(hsDisconnecting);
  c.NotifyStatus(hsDisconnected);
  c.NotifyStatus(hsStatusText);  // no argument: "%s" comes out empty
  c.NotifyStatus(ftpReady, "ready");
  EXPECT_EQ(texts, (std::vector<std::string>{"Resolving hostname example.test.", "Connecting to 127.0.0.1.", "Connected.",
                                             "Disconnecting.", "Disconnected.", "", "ready"}));
}

TEST(LiveComponents, TheFirstCreatesTheSharedStackAndTheLastFreesIt) {
  ASSERT_EQ(TIdComponent::LiveComponentCount(), 0);
  EXPECT_EQ(GStack, nullptr);
  {
    TIdComponent a;
    TIdStack* stack = GStack;
    ASSERT_NE(stack, nullptr);
    {
      TIdComponent b;
      EXPECT_EQ(TIdComponent::LiveComponentCount(), 2);
      EXPECT_EQ(GStack, stack);
    }
    EXPECT_EQ(GStack, stack);
  }
  EXPECT_EQ(GStack, nullptr);
}

TEST(LiveComponents, OwnedComponentsGoWithTheirOwner) {
  auto* owner = new TIdComponent;
  new TIdComponent(owner);
  new TIdComponent(owner);
  EXPECT_EQ(TIdComponent::LiveComponentCount(), 3);
  delete owner;
  EXPECT_EQ(TIdComponent::LiveComponentCount(), 0);
}

// --- anti-freeze ---

class AntiFreezeTest : public ::testing::Test {
protected:
  void SetUp() override { previous_ = platform::SetMessagePump(&pump); }
  void TearDown() override { platform::SetMessagePump(previous_); }
  platform::TScriptedMessagePump pump;

private:
  platform::IMessagePump* previous_ = nullptr;
};

TEST_F(AntiFreezeTest, NewestInstanceIsCurrentAndDestroyingAnyLeavesNone) {
  EXPECT_EQ(TIdAntiFreezeBase::Current(), nullptr);
  auto* first = new TIdAntiFreeze;
  auto* second = new TIdAntiFreeze;
  EXPECT_EQ(TIdAntiFreezeBase::Current(), second);
  delete first;
  EXPECT_EQ(TIdAntiFreezeBase::Current(), nullptr);
  delete second;
  EXPECT_EQ(TIdAntiFreezeBase::Current(), nullptr);
}

TEST_F(AntiFreezeTest, DefaultsAreTheDocumentedOnes) {
  TIdAntiFreeze af;
  EXPECT_TRUE(af.Active());
  EXPECT_TRUE(af.ApplicationHasPriority());
  EXPECT_EQ(af.IdleTimeOut(), 250);
  EXPECT_TRUE(af.OnlyWhenIdle());
}

TEST_F(AntiFreezeTest, PumpRuleFollowsIdleOverrideOnlyWhenIdleAndActive) {
  struct Case {
    bool exists, active, onlyWhenIdle, idle, override, pumps;
  };
  const Case cases[] = {
      {false, true, true, true, false, false},   // no anti-freeze
      {true, false, false, true, true, false},   // inactive never pumps
      {true, true, true, false, false, false},   // slice with data, OnlyWhenIdle
      {true, true, true, true, false, true},     // quiet slice
      {true, true, true, false, true, true},     // override
      {true, true, false, false, false, true},   // OnlyWhenIdle off: after every slice and send
  };
  for (const Case& c : cases) {
    std::unique_ptr<TIdAntiFreeze> af;
    if (c.exists) {
      af = std::make_unique<TIdAntiFreeze>();
      af->SetActive(c.active);
      af->SetOnlyWhenIdle(c.onlyWhenIdle);
    }
    int before = pump.ProcessCalls;
    TIdAntiFreezeBase::PumpIfDue(c.idle, c.override);
    EXPECT_EQ(pump.ProcessCalls - before, c.pumps ? 1 : 0)
        << "exists=" << c.exists << " active=" << c.active << " onlyWhenIdle=" << c.onlyWhenIdle << " idle=" << c.idle
        << " override=" << c.override;
  }
}

TEST_F(AntiFreezeTest, ApplicationPriorityRunsAllWaitingMessagesOtherwiseAtMostOne) {
  TIdAntiFreeze af;
  int ran = 0;
  for (int i = 0; i < 3; ++i) pump.Post([&] { ++ran; });
  af.PumpMessages();
  EXPECT_EQ(ran, 3);

  af.SetApplicationHasPriority(false);
  af.PumpMessages();  // empty queue: returns at once, handles nothing
  EXPECT_EQ(pump.HandleCalls, 0);
  pump.Post([&] { ++ran; });
  pump.Post([&] { ++ran; });
  af.PumpMessages();
  EXPECT_EQ(ran, 4);
  EXPECT_EQ(pump.Waiting(), 1);
}

TEST_F(AntiFreezeTest, NotInUseOnAnotherThread) {
  TIdAntiFreeze af;
  EXPECT_TRUE(TIdAntiFreezeBase::AntiFreezeInUse());
  bool inUseThere = true;
  std::thread([&] {
    inUseThere = TIdAntiFreezeBase::AntiFreezeInUse();
    TIdAntiFreezeBase::PumpIfDue(true, true);
  }).join();
  EXPECT_FALSE(inUseThere);
  EXPECT_EQ(pump.ProcessCalls, 0);
}

}  // namespace
}  // namespace yl
