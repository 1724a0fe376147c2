#pragma once
// The model of an in-place editor as the columns see it: the values a column prepares before the
// editor opens. Showing it on screen is the input code's business.
#include <algorithm>
#include <string>
#include <vector>

#include "grid/GridTypes.h"

namespace yl {

class TNxCustomColumn;

class TNxCustomEdit {
public:
  TNxCustomEdit() = default;
  virtual ~TNxCustomEdit();
  TNxCustomEdit(const TNxCustomEdit&) = delete;
  TNxCustomEdit& operator=(const TNxCustomEdit&) = delete;

  bool Visible = true;
  TAlignment Alignment = taLeftJustify;
  bool Border = true;
  int BorderWidth = 0;
  int LeftMargin = 0;
  int MaxLength = 0;
  char16_t PasswordChar = 0;
  std::u16string Text;

  // A column that uses this editor is told when it is destroyed.
  void AddUser(TNxCustomColumn* column) {
    if (std::find(fUsers.begin(), fUsers.end(), column) == fUsers.end()) fUsers.push_back(column);
  }
  void RemoveUser(TNxCustomColumn* column) { fUsers.erase(std::remove(fUsers.begin(), fUsers.end(), column), fUsers.end()); }

private:
  std::vector<TNxCustomColumn*> fUsers;
};

// The built-in single-line editor of text columns.
class TNxEdit : public TNxCustomEdit {};

}  // namespace yl
