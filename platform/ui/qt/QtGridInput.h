#pragma once
// Qt's input events in the grid's terms: virtual-key codes, shift-state bits, the characters a key
// press types, and the cursor table behind the grid's cursor ids.
#include <QCursor>
#include <string>

class QKeyEvent;

namespace yl::platform {

// The virtual-key code of a Qt key (letters and digits as their upper-case ASCII); 0 for keys the
// grid has no code for. Backtab is Tab (its Shift comes with the modifiers).
int VirtualKeyOf(int qtKey);

// Shift-state bits (Input.h) from the keyboard modifiers and the mouse buttons held.
unsigned ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// The shift state of a key press: Shift, Alt and Ctrl (Backtab always counts as Shift+Tab).
unsigned KeyShiftState(const QKeyEvent& event);

// What a key press types, as the grid's character input sees it: Enter gives 13, Escape 27, Tab 9
// and Backspace 8 even where the toolkit leaves the event's text empty; Delete and keys with Alt
// (but not Ctrl) type nothing.
std::u16string KeyCharacters(const QKeyEvent& event);

// The cursor behind a cursor id: the grid's own cursors (split, no-drag, indicator select, roll,
// reversed arrow) and the platform's standard ones (negative ids). Unknown ids give the arrow.
QCursor GridCursor(int cursorId);

}  // namespace yl::platform
