/*
 * Builds the headless stack in member order (dialogs, application, form), then TForm1 on top of
 * it.
 */
#include "app/HeadlessWindow.h"

namespace yl {

THeadlessWindow::THeadlessWindow(TWindowServices services,
                                 std::function<void(const platform::TShownMessage&)> onMessage)
    : application_(dialogs_), window_(&application_) {
  dialogs_.OnShow = std::move(onMessage);
  application_.SetTitle("");
  // Filled in before TForm1 exists, because its constructor already runs FormCreate.
  services.Application = &application_;
  form1_ = std::make_unique<TForm1>(window_, std::move(services));
}

THeadlessWindow::~THeadlessWindow() = default;

}  // namespace yl
