/*
 * Searches a pop-up menu tree and a form's controls by name, and orders the controls that take
 * part in the tab order.
 */
#include "platform/ui/api/Controls.h"

#include <algorithm>

namespace yl::platform {

TMenuItem* TPopupMenu::Find(const std::string& name) const {
  // The search is depth-first and checks an entry before its children, so with duplicate names the
  // first in menu order wins; std::function lets the lambda call itself.
  std::function<TMenuItem*(TMenuItem*)> walk = [&](TMenuItem* item) -> TMenuItem* {
    if (item->Name() == name) return item;
    for (int i = 0; i < item->Count(); ++i) {
      if (TMenuItem* found = walk(item->Item(i))) return found;
    }
    return nullptr;
  };
  for (int i = 0; i < Count(); ++i) {
    if (TMenuItem* found = walk(Item(i))) return found;
  }
  return nullptr;
}

TControl* TFormWindow::FindControl(const std::string& name) const {
  for (TControl* control : Controls()) {
    if (control->Name() == name) return control;
  }
  return nullptr;
}

std::vector<TControl*> TFormWindow::TabOrderList() const {
  std::vector<TControl*> list;
  for (TControl* control : Controls()) {
    if (control->TabOrder() >= 0) list.push_back(control);
  }
  // The sort is stable, so controls with equal tab orders keep their creation order.
  std::stable_sort(list.begin(), list.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  return list;
}

}  // namespace yl::platform
