#pragma once
// Input codes shared by the grid and its host: mouse buttons, shift-state bits, virtual-key codes,
// dialog codes and cursor ids.

namespace yl::platform {

// Mouse buttons.
constexpr int kButtonLeft = 0;
constexpr int kButtonRight = 1;
constexpr int kButtonMiddle = 2;

// Shift-state bits.
constexpr unsigned kShiftBit = 1;
constexpr unsigned kAltBit = 2;
constexpr unsigned kCtrlBit = 4;
constexpr unsigned kLeftHeldBit = 8;
constexpr unsigned kRightHeldBit = 16;
constexpr unsigned kMiddleHeldBit = 32;
constexpr unsigned kDoubleClickBit = 64;

// Virtual-key codes.
namespace vk {
constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;  // Page Up
constexpr int kNext = 0x22;   // Page Down
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int kF2 = 0x71;
}  // namespace vk

// Dialog-code bits: the keys a window keeps for itself.
namespace dlgc {
constexpr unsigned kWantArrows = 0x1;
constexpr unsigned kWantTab = 0x2;
constexpr unsigned kWantAllKeys = 0x4;
constexpr unsigned kWantChars = 0x80;
}  // namespace dlgc

// Cursor ids.
namespace cursor {
constexpr int kDefault = 0;
constexpr int kDrag = -12;
constexpr int kReversedArrow = 1000;
constexpr int kHorzSplit = 3000;
constexpr int kColumnNoDrag = 3001;
constexpr int kVertSplit = 3003;
constexpr int kIndicatorSelect = 3006;
constexpr int kRoll = 4003;
constexpr int kRollUp = 4004;
constexpr int kRollDown = 4005;
}  // namespace cursor

}  // namespace yl::platform
