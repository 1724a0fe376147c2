#pragma once
// Form1 without a display: the headless window layer under the real window, grid, HTTP clients and
// commands. The command-line tool runs the window's search and download on it; tests use it too.
#include <functional>
#include <memory>

#include "app/Form1.h"
#include "platform/ui/api/HeadlessForm.h"

namespace yl {

class THeadlessWindow {
public:
  // `services.Application` is filled in here. Message boxes are recorded in Dialogs().Shown and
  // handed to `onMessage` as they appear.
  explicit THeadlessWindow(TWindowServices services,
                           std::function<void(const platform::TShownMessage&)> onMessage = nullptr);
  ~THeadlessWindow();

  TForm1& Form1() { return *form1_; }
  platform::TRecordingDialogs& Dialogs() { return dialogs_; }
  platform::THeadlessApplication& Application() { return application_; }
  platform::THeadlessForm& Window() { return window_; }

private:
  platform::TRecordingDialogs dialogs_;
  platform::THeadlessApplication application_;
  platform::THeadlessForm window_;
  std::unique_ptr<TForm1> form1_;
};

}  // namespace yl
