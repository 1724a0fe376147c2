/*
 * Holds up to kIdMaxSocketSet socket numbers in a fixed array; Add appends, and Remove fills the
 * gap with the last entry.
 */
#include "http/IdSocketList.h"

#include "http/IdExceptions.h"

namespace yl {

bool TIdSocketList::Contains(TIdStackSocketHandle socket) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i) == socket) return true;
  return false;
}

TIdStackSocketHandle TIdSocketListWindows::Items(int index) const {
  if (index < 0 || index >= count_) throw EIdStackSetSizeExceeded();
  return sockets_[index];
}

void TIdSocketListWindows::Add(TIdStackSocketHandle socket) {
  if (count_ >= kIdMaxSocketSet) throw EIdStackSetSizeExceeded();
  sockets_[count_++] = socket;
}

void TIdSocketListWindows::Remove(TIdStackSocketHandle socket) {
  for (int i = 0; i < count_; ++i) {
    if (sockets_[i] == socket) {
      // Example: removing A from [A, B, C] gives [C, B]; only the first match is removed.
      sockets_[i] = sockets_[--count_];
      return;
    }
  }
}

}  // namespace yl
