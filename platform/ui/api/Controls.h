#pragma once
// The window and its controls as the application's commands and the window builder see them.
// Texts are narrow (UTF-8). The Qt implementation lives in platform/ui/qt/QtForm.h; the headless
// one in HeadlessForm.h serves tests and the command-line tool.
//
// A form owns every control it creates; control pointers stay valid until the form is destroyed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace yl::platform {

class TGridHost;

// Left, top, width and height in client pixels of the form.
struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TBounds&) const = default;
};

class TControl;
using TNotifyEvent = std::function<void(TControl* Sender)>;

class TControl {
public:
  virtual ~TControl() = default;

  virtual const std::string& Name() const = 0;
  virtual TBounds Bounds() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool value) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool value) = 0;
  // Position in the form's tab order; -1 for controls outside it (labels).
  virtual int TabOrder() const = 0;
  virtual void SetTabOrder(int value) = 0;
};

class TLabelControl : public virtual TControl {
public:
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual bool AutoSize() const = 0;
  virtual void SetAutoSize(bool value) = 0;
};

class TButtonControl : public virtual TControl {
public:
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  // Runs the click handler as a user click would (through the form's dispatch wrapper).
  virtual void Click() = 0;
  // The default button is clicked by Enter in a control of its form that has no use for Enter.
  bool Default() const { return default_; }
  void SetDefault(bool value) { default_ = value; }

  TNotifyEvent OnClick;

private:
  bool default_ = false;
};

// An editable combo box: the text is free; the items are offered in the drop-down list.
class TComboBoxControl : public virtual TControl {
public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& value) = 0;
  virtual std::vector<std::string> Items() const = 0;
  virtual void SetItems(const std::vector<std::string>& items) = 0;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line text box seen as its list of lines.
class TMemoControl : public virtual TControl {
public:
  virtual int LineCount() const = 0;
  // The text of line `index`; empty for a line that does not exist (never fails).
  virtual std::string Line(int index) const = 0;
  virtual void AddLine(const std::string& line) = 0;
  virtual void Clear() = 0;
  // Lines joined with CR LF after each line.
  virtual std::string Text() const = 0;
  virtual TScrollStyle ScrollBars() const = 0;
  virtual void SetScrollBars(TScrollStyle value) = 0;
};

class TProgressBarControl : public virtual TControl {
public:
  virtual int Min() const = 0;
  virtual int Max() const = 0;
  virtual int Position() const = 0;
  virtual void SetMin(int value) = 0;
  virtual void SetMax(int value) = 0;
  virtual void SetPosition(int value) = 0;
};

// A control the window places but never drives (the hidden browser's stand-in).
class TPlaceholderControl : public virtual TControl {};

class TMenuItem {
public:
  virtual ~TMenuItem() = default;
  virtual const std::string& Name() const = 0;
  virtual std::string Caption() const = 0;
  virtual TMenuItem* AddItem(const std::string& name, const std::string& caption) = 0;
  virtual int Count() const = 0;
  virtual TMenuItem* Item(int index) const = 0;
  // Runs the handler as choosing the entry would (through the form's dispatch wrapper).
  virtual void Click() = 0;

  std::function<void(TMenuItem* Sender)> OnClick;
};

class TPopupMenu {
public:
  virtual ~TPopupMenu() = default;
  virtual const std::string& Name() const = 0;
  virtual TMenuItem* AddItem(const std::string& name, const std::string& caption) = 0;
  virtual int Count() const = 0;
  virtual TMenuItem* Item(int index) const = 0;
  // Finds an entry at any depth by name; nullptr when there is none.
  TMenuItem* Find(const std::string& name) const;
};

// What the grid's host widget shows until the grid paints itself: column captions and widths,
// rows of cell texts, and the current cell. The host reads it when it repaints.
class TGridContent {
public:
  virtual ~TGridContent() = default;
  virtual int ContentColumnCount() const = 0;
  virtual std::string ContentCaption(int column) const = 0;
  virtual int ContentWidth(int column) const = 0;
  enum TContentAlignment { caLeft, caRight, caCenter };
  virtual TContentAlignment ContentAlignment(int column) const = 0;
  virtual TContentAlignment ContentHeaderAlignment(int column) const = 0;
  virtual int ContentRowCount() const = 0;
  virtual std::string ContentText(int column, int row) const = 0;
  virtual int ContentCurrentRow() const = 0;
  virtual int ContentCurrentColumn() const = 0;
  // A click on the cell (column, row) by the user.
  virtual void ContentCellClicked(int column, int row) = 0;
};

// The grid's place on the form: where it sits, its pop-up menu and what it shows.
class TGridHostControl : public virtual TControl {
public:
  // What the grid control draws on and asks for geometry, scroll bars, text sizes and timers.
  virtual TGridHost* GridHost() = 0;
  virtual void SetContent(TGridContent* content) = 0;
  virtual void SetPopupMenu(TPopupMenu* menu) = 0;
  virtual TPopupMenu* PopupMenu() const = 0;
  // Paints now what has changed: what the grid invalidated, or (without a grid painting itself)
  // the whole content.
  virtual void Refresh() = 0;

  TNotifyEvent OnClick;
};

enum class TBorderStyle { bsSingle, bsSizeable };
enum class TFormPosition { poDesigned, poScreenCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The font the form's controls use: a face name and a character height in pixels.
struct TFormFont {
  std::string Name;
  int PixelHeight = 11;
  bool operator==(const TFormFont&) const = default;
};

class TFormWindow {
public:
  virtual ~TFormWindow() = default;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& value) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual TBorderStyle BorderStyle() const = 0;
  virtual void SetBorderStyle(TBorderStyle value) = 0;
  virtual bool MaximizeButton() const = 0;
  virtual void SetMaximizeButton(bool value) = 0;
  virtual TFormPosition Position() const = 0;
  virtual void SetPosition(TFormPosition value) = 0;
  virtual TFormFont Font() const = 0;
  virtual void SetFont(const TFormFont& value) = 0;
  // The window's icon: `width` x `height` pixels, row by row from the top, 0xAARRGGBB each.
  virtual void SetIcon(int width, int height, const std::vector<uint32_t>& pixels) = 0;

  virtual TLabelControl* AddLabel(const std::string& name, const TBounds& bounds) = 0;
  virtual TButtonControl* AddButton(const std::string& name, const TBounds& bounds) = 0;
  virtual TComboBoxControl* AddComboBox(const std::string& name, const TBounds& bounds) = 0;
  virtual TMemoControl* AddMemo(const std::string& name, const TBounds& bounds) = 0;
  virtual TProgressBarControl* AddProgressBar(const std::string& name, const TBounds& bounds) = 0;
  virtual TPlaceholderControl* AddPlaceholder(const std::string& name, const TBounds& bounds) = 0;
  virtual TGridHostControl* AddGridHost(const std::string& name, const TBounds& bounds) = 0;
  virtual TPopupMenu* AddPopupMenu(const std::string& name) = 0;

  // Every control in creation order.
  virtual std::vector<TControl*> Controls() const = 0;
  TControl* FindControl(const std::string& name) const;
  // Controls with a tab order, sorted by it.
  std::vector<TControl*> TabOrderList() const;
  // The control that has the focus when the form is first shown; nullptr: the toolkit's choice.
  TControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* control) { activeControl_ = control; }

  virtual void Show() = 0;
  virtual bool Showing() const = 0;
  // Closes the window: OnClose runs, then the window goes away unless the action says caNone.
  virtual void Close() = 0;
  // The window's picture as PNG bytes (empty when the platform cannot render it).
  virtual std::string GrabPng() = 0;

  std::function<void(TFormWindow* Sender, TCloseAction& Action)> OnClose;

private:
  TControl* activeControl_ = nullptr;
};

}  // namespace yl::platform
