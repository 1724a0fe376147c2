#pragma once
// The grid's child and floating windows on Qt: the in-place line edit, the borderless flyouts
// (column drag box, drop arrows) and the hint window.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "platform/ui/api/GridHost.h"

namespace yl::platform {

class TQtGridHostWidget;

// A QLineEdit child of the host widget. Key presses reach OnKeyDown and the characters they type
// OnChar before the line edit; what either answers true for never reaches it. Keys the line edit
// leaves alone stop there too: they do not travel on to the grid's window.
class TQtGridEditWindow : public TGridEditWindow {
public:
  explicit TQtGridEditWindow(TQtGridHostWidget& host);
  ~TQtGridEditWindow() override;

  std::u16string Text() const override;
  void SetText(const std::u16string& text) override;
  void SelectAll() override;
  void CaretToEnd() override;
  void SetBounds(const TGridRect& rect) override;
  void Show() override;
  // A focused editor hands the focus to the grid first, so hiding never sends it elsewhere.
  void Hide() override;
  bool Visible() const override;
  void SetFocus() override;
  bool Focused() const override;
  void SetColor(TCanvasColor color) override;
  void SetFont(const TCanvasFont& font) override;
  void SetAlignment(int alignment) override;
  void SetMargins(int left, int right) override;
  void SetRightToLeft(bool rtl) override;

  // The Qt control (null once the host window is gone).
  QLineEdit* LineEdit() const { return edit_; }

private:
  friend class TGridLineEdit;
  QPointer<TQtGridHostWidget> host_;
  QPointer<QLineEdit> edit_;
};

// A frameless tool window above everything, shown without taking the focus and transparent for
// the mouse; its region is the shape polygon and OnPaint draws it through a Qt canvas.
class TQtGridFlyout : public TGridFlyout {
public:
  explicit TQtGridFlyout(TQtGridHostWidget& host);
  ~TQtGridFlyout() override;

  void SetBounds(const TGridRect& screenRect) override;
  TGridRect Bounds() const override { return bounds_; }
  void SetShape(const std::vector<TGridPoint>& polygon) override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void Repaint() override;

  // The Qt window (null once the host window is gone).
  QWidget* Window() const { return window_; }

private:
  friend class TFlyoutWindow;
  QPointer<TQtGridHostWidget> host_;
  QPointer<QWidget> window_;
  TGridRect bounds_;
};

// The hint: a tool-tip style label of our own, placed with its top-left corner at a screen point
// (moved back inside the screen where it would stick out) and transparent for the mouse, so the
// pointer under it still moves over the grid. Where the window system still hands it the pointer,
// it passes every mouse event on to its owner, and OnPointerLeft tells when the pointer left it.
class TQtGridHintWindow : public QLabel {
public:
  explicit TQtGridHintWindow(QWidget* owner);
  void ShowAt(const QString& text, const QPoint& globalTopLeft);

  std::function<void()> OnPointerLeft;

protected:
  void mouseMoveEvent(QMouseEvent* event) override { PassOn(*event); }
  void mousePressEvent(QMouseEvent* event) override { PassOn(*event); }
  void mouseReleaseEvent(QMouseEvent* event) override { PassOn(*event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { PassOn(*event); }
  void leaveEvent(QEvent* event) override;

private:
  void PassOn(const QMouseEvent& event);
};

}  // namespace yl::platform
