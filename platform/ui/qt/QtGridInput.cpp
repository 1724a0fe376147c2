/*
 * Translates Qt's input into the grid's terms: virtual-key codes, shift-state bits, the characters
 * a key press types, and a cursor for each of the grid's cursor ids. The in-place editor calls
 * VirtualKeyOf, KeyShiftState and KeyCharacters on one QKeyEvent to feed its key and character
 * hooks, and GridCursor turns a cursor id into a QCursor. Three cursors that Qt does not provide
 * are drawn into pixmaps and kept in function-local statics, so each is drawn once, on first
 * request. No other state is kept.
 */
#include "platform/ui/qt/QtGridInput.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "platform/ui/api/Input.h"

namespace yl::platform {

namespace {
constexpr int kVkMenu = 0x12;  // the Alt key
// F1 and the keys after it map to consecutive codes starting at kVkF1; kFunctionKeys bounds that
// run, so Qt::Key_F25 and any later key give 0.
constexpr int kVkF1 = 0x70;
constexpr int kFunctionKeys = 24;

// These are the control characters KeyCharacters returns for keys whose event text may be empty.
constexpr char16_t kCharBack = 8;
constexpr char16_t kCharTab = 9;
constexpr char16_t kCharReturn = 13;
constexpr char16_t kCharEscape = 27;

// The platform's standard cursors by their (negative) ids.
constexpr int kCursorNone = -1;
constexpr int kCursorArrow = -2;
constexpr int kCursorCross = -3;
constexpr int kCursorIBeam = -4;
constexpr int kCursorSize = -5;
constexpr int kCursorSizeNESW = -6;
constexpr int kCursorSizeNS = -7;
constexpr int kCursorSizeNWSE = -8;
constexpr int kCursorSizeWE = -9;
constexpr int kCursorUpArrow = -10;
constexpr int kCursorHourGlass = -11;
// There is no id -12 in this list, and GridCursor gives the arrow for it, as it does for any
// unknown id.
constexpr int kCursorNoDrop = -13;
constexpr int kCursorHSplit = -14;
constexpr int kCursorVSplit = -15;
constexpr int kCursorMultiDrag = -16;
constexpr int kCursorSqlWait = -17;
constexpr int kCursorNo = -18;
constexpr int kCursorAppStart = -19;
constexpr int kCursorHelp = -20;
constexpr int kCursorHandPoint = -21;
constexpr int kCursorSizeAll = -22;

// This is the pixmap size for the drawn cursors; their shapes use only the upper-left part of it.
constexpr int kCursorImageSize = 32;

// The usual arrow pointer mirrored: black on a white outline, pointing up and to the right.
QCursor ReversedArrowPointer() {
  constexpr int kRight = 12;  // the arrow's widest x; mirrored about it
  QPolygon arrow({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16), QPoint(6, 10),
                  QPoint(11, 10)});
  // Each x is mirrored about kRight: (0,0) becomes (12,0), which moves the tip to the top right,
  // and (11,10) becomes (1,10).
  for (QPoint& p : arrow) p.setX(kRight - p.x());
  // The shape is shifted one pixel right and down, away from the pixmap's edges; the hot spot
  // below is moved by the same amount.
  const QPoint offset(1, 1);
  QPixmap pixmap(kCursorImageSize, kCursorImageSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::white);
  p.setBrush(Qt::black);
  p.drawPolygon(arrow.translated(offset));
  // The hot spot is the tip: the mirrored (0,0) is at (12,0), and with the offset added it is
  // (13,1).
  return QCursor(pixmap, kRight + offset.x(), offset.y());
}

// A short thick arrow pointing right, its tip the hot spot: the pointer over the indicator column.
QCursor IndicatorSelectPointer() {
  QPixmap pixmap(kCursorImageSize, kCursorImageSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::white);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(8, 5), QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(8, 11),
                          QPoint(1, 11)}));
  // The hot spot (15,8) is the polygon's rightmost vertex, which is the arrow's tip.
  return QCursor(pixmap, 15, 8);
}

// A downward arrow: rolling down.
QCursor DownArrowPointer() {
  // This pixmap is 16x16 rather than kCursorImageSize, and the hot spot (7,13) is the triangle's
  // lowest point.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::white);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(12, 6), QPoint(7, 13)}));
  // This draws the shaft, a 3x5 block resting on the triangle's base at y=6 and roughly centred
  // over the tip's x of 7.
  p.drawRect(6, 1, 3, 5);
  return QCursor(pixmap, 7, 13);
}
}  // namespace

// A key outside the ranges and the switch gives 0, and the editor skips its key hook for 0.
int VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes as ASCII
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  // For example, Qt::Key_F5 gives kVkF1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) return kVkF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return vk::kBack;
    case Qt::Key_Tab:
    // Backtab is the key code Qt gives for Shift+Tab. It maps to Tab here, and KeyShiftState adds
    // the Shift bit.
    case Qt::Key_Backtab: return vk::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::kReturn;
    case Qt::Key_Escape: return vk::kEscape;
    case Qt::Key_Space: return vk::kSpace;
    case Qt::Key_PageUp: return vk::kPrior;
    case Qt::Key_PageDown: return vk::kNext;
    case Qt::Key_End: return vk::kEnd;
    case Qt::Key_Home: return vk::kHome;
    case Qt::Key_Left: return vk::kLeft;
    case Qt::Key_Up: return vk::kUp;
    case Qt::Key_Right: return vk::kRight;
    case Qt::Key_Down: return vk::kDown;
    case Qt::Key_Insert: return vk::kInsert;
    case Qt::Key_Delete: return vk::kDelete;
    case Qt::Key_Shift: return vk::kShift;
    case Qt::Key_Control: return vk::kControl;
    // Alt has no vk:: constant here, so it uses this file's kVkMenu.
    case Qt::Key_Alt: return kVkMenu;
    default: return 0;
  }
}

// Each modifier and each held button sets its own bit, and any other modifiers or buttons are
// dropped. For example, Ctrl with the left button held gives kCtrlBit | kLeftHeldBit.
unsigned ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  unsigned shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftBit;
  if (modifiers & Qt::AltModifier) shift |= kAltBit;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlBit;
  if (buttons & Qt::LeftButton) shift |= kLeftHeldBit;
  if (buttons & Qt::RightButton) shift |= kRightHeldBit;
  if (buttons & Qt::MiddleButton) shift |= kMiddleHeldBit;
  return shift;
}

unsigned KeyShiftState(const QKeyEvent& event) {
  // A key press passes no buttons, so only the keyboard part of the state is set.
  unsigned shift = ShiftStateOf(event.modifiers(), Qt::NoButton);
  // This makes Backtab read as Shift+Tab whatever modifiers the event reports; because the bit is
  // ORed in, a Shift that was already reported does not change the result.
  if (event.key() == Qt::Key_Backtab) shift |= kShiftBit;
  return shift;
}

std::u16string KeyCharacters(const QKeyEvent& event) {
  // Alt with a key is a command (a menu's access key), not typing.
  if ((event.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier) return {};
  // Only Alt without Ctrl is refused above, so Ctrl+Alt goes on below. The keys listed here give
  // fixed characters whatever the event's text is.
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return std::u16string(1, kCharReturn);
    case Qt::Key_Escape: return std::u16string(1, kCharEscape);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return std::u16string(1, kCharTab);
    case Qt::Key_Backspace: return std::u16string(1, kCharBack);
    case Qt::Key_Delete: return {};
    default: break;
  }
  // Any other key gives the event's UTF-16 text as it is. That text may be empty or hold several
  // units, and the editor offers each unit to its character hook in turn.
  const QString text = event.text();
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// The grid's own ids (cursor::) and the platform's negative ids share one switch, and ids that
// mean the same look share a case. The first request for a drawn cursor paints a QPixmap, so it
// must come after the GUI application exists.
QCursor GridCursor(int cursorId) {
  switch (cursorId) {
    case cursor::kHorzSplit:
    case kCursorHSplit: return Qt::SplitHCursor;
    case cursor::kVertSplit:
    case kCursorVSplit: return Qt::SplitVCursor;
    case cursor::kColumnNoDrag:
    case kCursorNoDrop:
    case kCursorNo: return Qt::ForbiddenCursor;
    case cursor::kIndicatorSelect: {
      static const QCursor indicator = IndicatorSelectPointer();
      return indicator;
    }
    case cursor::kReversedArrow: {
      static const QCursor reversed = ReversedArrowPointer();
      return reversed;
    }
    // A roll with no direction uses the vertical resize cursor, while rolls up and down get
    // arrows.
    case cursor::kRoll: return Qt::SizeVerCursor;
    case cursor::kRollUp:
    case kCursorUpArrow: return Qt::UpArrowCursor;
    case cursor::kRollDown: {
      static const QCursor down = DownArrowPointer();
      return down;
    }
    case cursor::kDrag: return Qt::DragMoveCursor;
    case kCursorMultiDrag: return Qt::DragCopyCursor;
    case kCursorNone: return Qt::BlankCursor;
    case kCursorCross: return Qt::CrossCursor;
    case kCursorIBeam: return Qt::IBeamCursor;
    case kCursorSize:
    case kCursorSizeAll: return Qt::SizeAllCursor;
    case kCursorSizeNESW: return Qt::SizeBDiagCursor;
    case kCursorSizeNS: return Qt::SizeVerCursor;
    case kCursorSizeNWSE: return Qt::SizeFDiagCursor;
    case kCursorSizeWE: return Qt::SizeHorCursor;
    case kCursorHourGlass: return Qt::WaitCursor;
    case kCursorSqlWait:
    case kCursorAppStart: return Qt::BusyCursor;
    case kCursorHelp: return Qt::WhatsThisCursor;
    case kCursorHandPoint: return Qt::PointingHandCursor;
    // Unknown ids, positive or negative, also fall through to the arrow.
    case kCursorArrow:
    default: return Qt::ArrowCursor;
  }
}

}  // namespace yl::platform
