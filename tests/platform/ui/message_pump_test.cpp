// The message-loop operations on Qt: run waiting messages, handle one without waiting, and tell
// the loop's thread from others.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <thread>

#include "platform/ui/qt/QtMessagePump.h"

namespace yl::platform {
namespace {

// Each test gets a fresh TQtMessagePump as a fixture member, while one QCoreApplication is created
// for the whole suite.
class QtMessagePumpTest : public ::testing::Test {
protected:
  // argc and argv are static because QCoreApplication needs them to stay valid while it exists.
  // The offscreen platform lets the suite run without a display. The instance check stops a second
  // construction when another suite has already made the application.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  }
  TQtMessagePump pump;
};

TEST_F(QtMessagePumpTest, ProcessMessagesRunsWhatIsWaiting) {
  int ran = 0;
  // Queued invocations on the application object wait in the event queue, so ran stays 0 until
  // ProcessMessages runs them all.
  for (int i = 0; i < 3; ++i) QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
  pump.ProcessMessages();
  EXPECT_EQ(ran, 3);
}

TEST_F(QtMessagePumpTest, HandleMessageNeverWaits) {
  // With the queue drained, the two-second timer is the only pending event, and it cannot be due
  // yet.
  pump.ProcessMessages();  // nothing left
  bool fired = false;
  QTimer::singleShot(2000, [&] { fired = true; });
  auto start = std::chrono::steady_clock::now();
  pump.HandleMessage();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(fired);
}

TEST_F(QtMessagePumpTest, OnlyTheLoopsThreadIsTheMainThread) {
  EXPECT_TRUE(pump.IsMainThread());
  bool there = true;
  // The captures by reference hold only because join returns before there is read.
  std::thread([&] { there = pump.IsMainThread(); }).join();
  EXPECT_FALSE(there);
}

TEST_F(QtMessagePumpTest, CanBeInstalledAsTheProcessPump) {
  // SetMessagePump returns the pump it replaces. Restoring that pump keeps a pointer to this
  // fixture's pump, which dies with the test, from staying installed.
  IMessagePump* previous = SetMessagePump(&pump);
  EXPECT_EQ(&CurrentMessagePump(), &pump);
  SetMessagePump(previous);
  EXPECT_NE(&CurrentMessagePump(), &pump);
}

}  // namespace
}  // namespace yl::platform
