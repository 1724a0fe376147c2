#pragma once
// The grid's host widget on Qt: it answers the grid control's host requests (geometry, repaint,
// scroll bars, text sizes, timers) and, until the grid paints itself, shows the grid's content in
// the simplest way: a header line of captions, one line per row, the current row highlighted.
// A left click makes a cell current; a right click does too and then opens the pop-up menu.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "platform/ui/api/Controls.h"
#include "platform/ui/api/GridHost.h"

class QScrollBar;
class QTimer;

namespace yl::platform {

class TQtGridHostWidget : public QWidget, public TGridHost {
public:
  static constexpr int kHeaderHeight = 18;
  static constexpr int kRowHeight = 16;
  static constexpr int kTextPadding = 2;

  explicit TQtGridHostWidget(QWidget* parent);
  ~TQtGridHostWidget() override;

  void SetContent(TGridContent* content);

  std::function<void(const QPoint& globalPos)> OnPopup;
  std::function<void()> OnClicked;
  // Runs a handler under the application's top-level error report.
  std::function<void(const std::function<void()>&)> Dispatch;

  // ---- TGridHost
  TGridRect ClientRect() const override;
  void InvalidateRect(const TGridRect& rect) override;
  void InvalidateAll() override;
  void ScrollBand(int dx, int dy, const TGridRect& clip) override;
  void SetScrollBar(TGridScrollBarKind kind, const TGridScrollInfo& info) override;
  void ShowScrollBar(TGridScrollBarKind kind, bool visible) override;
  int ScrollBarTrackPosition(TGridScrollBarKind kind) const override;
  TGridPoint MeasureText(const std::u16string& text, const TGridFontInfo& font, unsigned format,
                         int width) const override;
  int StartTimer(int intervalMs, std::function<void()> onTick) override;
  void StopTimer(int id) override;
  void SetPaintClient(TGridPaintClient* client) override;
  TGridPaintClient* PaintClient() const override { return client_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  QScrollBar* Bar(TGridScrollBarKind kind) const;
  void LayoutBars();
  // The cell under a client point: false outside the rows.
  bool CellAt(const QPoint& point, int& column, int& row) const;
  void UpdateContentBar();
  void PaintContent();

  // A scroll-bar action handed to the paint client as its request code.
  void BarAction(TGridScrollBarKind kind, int action);

  TGridContent* content_ = nullptr;
  TGridPaintClient* client_ = nullptr;
  TGridRect lastClient_;
  // The marker shown at the origin of a middle-button roll (created on first use).
  QWidget* rollMarker_ = nullptr;
  bool rolling_ = false;
  void ShowRollMarker(const QPoint& globalOrigin);
  void SetRollCursor(int direction);
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  std::map<int, QTimer*> timers_;
  int lastTimer_ = 0;
};

}  // namespace yl::platform
