#pragma once
// Themed parts the grid draws when visual styles are active, with the state numbers of each class.
namespace yl::platform {

enum class TThemePart {
  HeaderItem,   // the "header" class item (number 1): states 1 normal, 2 hot, 3 pressed
  HeaderEmpty,  // the "header" class number 2: the area right of the last item, state 1
  CheckBox,     // "Button" class check box: 1 unchecked, 2 unchecked hot, 3 unchecked pressed,
                // 5 checked, 6 checked hot, 7 checked pressed
};

namespace themestate {
constexpr int kHeaderNormal = 1;
constexpr int kHeaderHot = 2;
constexpr int kHeaderPressed = 3;
constexpr int kUncheckedNormal = 1;
constexpr int kUncheckedHot = 2;
constexpr int kUncheckedPressed = 3;
constexpr int kCheckedNormal = 5;
constexpr int kCheckedHot = 6;
constexpr int kCheckedPressed = 7;
}  // namespace themestate

}  // namespace yl::platform
