/*
 * Builds the text of the top-level error report, and runs event handlers so that any exception
 * they throw is shown in an error box and counted instead of escaping.
 */
#include "platform/ui/api/Application.h"

#include <cstdio>
#include <stdexcept>

namespace yl::platform {

std::string ErrorReportText(const std::string& message) {
  // Compared as unsigned bytes: "Disk full" ends in 'l' and gains a period, while "Failed!" ends
  // in '!', which sorts before '.', and stays as it is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

void TApplication::ShowException(const std::exception& failure) {
  ++ReportedFailures;
  dialogs_->MessageBox(ErrorReportText(failure.what()), title_, TMessageIcon::miError,
                       TMessageOwner::moApplication);
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    try {
      handler();
    } catch (const std::exception& failure) {
      ShowException(failure);
    } catch (...) {
      ShowException(std::runtime_error("Unknown failure"));
    }
  } catch (...) {
    // The report itself failed (a dialog that cannot be shown): nothing may reach the toolkit.
    std::fputs("top-level error report failed\n", stderr);
  }
}

}  // namespace yl::platform
