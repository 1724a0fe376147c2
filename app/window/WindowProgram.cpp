#include "app/window/WindowProgram.h"

#include "app/window/AppIcon.h"
#include "platform/sys/ShellOpen.h"

namespace yl {

TWindowProgram::TWindowProgram(TWindowServices services, platform::TDialogs* dialogs)
    : application_(dialogs != nullptr ? *dialogs : qtDialogs_),
      previousPump_(platform::SetMessagePump(&pump_)) {
  // The application title is the caption of the top-level error report and of plain messages.
  application_.SetTitle("");
  services.Application = &application_;
  if (!services.OpenWebPage) services.OpenWebPage = platform::ShellOpen;
  window_ = std::make_unique<platform::TQtForm>(application_);
  window_->SetIcon(kAppIconSize, kAppIconSize, AppIconPixels());
  qtDialogs_.SetMainWindow(window_->Widget());
  form1_ = std::make_unique<TForm1>(*window_, std::move(services));
}

TWindowProgram::~TWindowProgram() {
  form1_.reset();
  window_.reset();
  platform::SetMessagePump(previousPump_);
}

}  // namespace yl
