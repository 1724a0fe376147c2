#include "platform/ui/qt/QtMessagePump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace yl::platform {

void TQtMessagePump::ProcessMessages() {
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TQtMessagePump::HandleMessage() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return false;
  // Qt has no single-message step: one pass of the dispatcher handles what it has ready. Without
  // WaitForMoreEvents it returns at once when nothing is pending.
  return dispatcher->processEvents(QEventLoop::AllEvents);
}

bool TQtMessagePump::PeekMessage() {
  if (QCoreApplication::instance() == nullptr) return false;
  // Qt 6 offers no look at its queues without running them. On the loop's thread we answer that a
  // message may be waiting; HandleMessage, which never waits, then finds out.
  return QCoreApplication::instance()->thread() == QThread::currentThread() &&
         QAbstractEventDispatcher::instance() != nullptr;
}

bool TQtMessagePump::IsMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->thread() == QThread::currentThread();
}

}  // namespace yl::platform
