#pragma once
// The application object and the message boxes, as the commands see them.
//
// TDialogs shows message boxes; every box has a single OK button and returns when it is closed.
// TApplication holds the title, runs pending window messages, and owns the top-level error report
// that every window event handler runs under (Dispatch).
#include <exception>
#include <functional>
#include <string>

namespace yl::platform {

enum class TMessageIcon { miNone, miInformation, miWarning, miError };
// Who owns a box: nobody (a top-level box), the application, or the main window.
enum class TMessageOwner { moNone, moApplication, moMainWindow };

class TDialogs {
public:
  virtual ~TDialogs() = default;
  virtual void MessageBox(const std::string& text, const std::string& caption, TMessageIcon icon,
                          TMessageOwner owner) = 0;
  // The plain message dialog: the application title as caption, no icon, owned by the application.
  virtual void ShowMessage(const std::string& text, const std::string& applicationTitle) = 0;
};

// The text the top-level error report shows for a failure message: a "." is appended when the
// last character sorts after "." (so "...!", "...)" and "..." stay as they are).
std::string ErrorReportText(const std::string& message);

class TApplication {
public:
  explicit TApplication(TDialogs& dialogs) : dialogs_(&dialogs) {}
  virtual ~TApplication() = default;

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }

  TDialogs& Dialogs() const { return *dialogs_; }
  void SetDialogs(TDialogs& dialogs) { dialogs_ = &dialogs; }

  // Runs every window message waiting now, then returns.
  virtual void ProcessMessages() = 0;

  void ShowMessage(const std::string& text) { dialogs_->ShowMessage(text, title_); }
  // The top-level error report: the failure's message in a box owned by the application, the
  // title as caption, error icon.
  void ShowException(const std::exception& failure);

  // Runs `handler`; any failure it lets out goes to the top-level error report and no further.
  // Window event handlers run only through here, so the toolkit never sees an exception.
  void Dispatch(const std::function<void()>& handler) noexcept;

  // Failures shown by the report, counted for tests and the headless run.
  int ReportedFailures = 0;

private:
  TDialogs* dialogs_;
  std::string title_;
};

}  // namespace yl::platform
