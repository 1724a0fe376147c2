#pragma once
// The program on Qt: the application object, the message boxes, the message pump the anti-freeze
// runs, and Form1 on a Qt form. Needs a QApplication to exist.
#include <memory>

#include "app/Form1.h"
#include "platform/ui/qt/QtForm.h"
#include "platform/ui/qt/QtMessagePump.h"

namespace yl {

class TWindowProgram {
public:
  // `dialogs` replaces the Qt message boxes (tests and the headless run record them instead).
  explicit TWindowProgram(TWindowServices services, platform::TDialogs* dialogs = nullptr);
  ~TWindowProgram();

  platform::TQtApplication& Application() { return application_; }
  platform::TQtForm& Window() { return *window_; }
  TForm1& Form1() { return *form1_; }

private:
  platform::TQtDialogs qtDialogs_;
  platform::TQtApplication application_;
  platform::TQtMessagePump pump_;
  platform::IMessagePump* previousPump_;
  std::unique_ptr<platform::TQtForm> window_;
  std::unique_ptr<TForm1> form1_;
};

}  // namespace yl
