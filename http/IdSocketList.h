#pragma once
// Socket sets for WaitSockets: TIdSocketListWindows holds at most 64 socket numbers.
#include "http/IdStack.h"

namespace yl {

class TIdSocketList {
public:
  virtual ~TIdSocketList() = default;
  virtual TIdStackSocketHandle Items(int index) const = 0;
  virtual void Add(TIdStackSocketHandle socket) = 0;
  virtual void Remove(TIdStackSocketHandle socket) = 0;
  virtual int Count() const = 0;
  virtual void Clear() = 0;
  bool Contains(TIdStackSocketHandle socket) const;
};

class TIdSocketListWindows : public TIdSocketList {
public:
  // Raises EIdStackSetSizeExceeded for an index outside 0..Count()-1.
  TIdStackSocketHandle Items(int index) const override;
  // Raises EIdStackSetSizeExceeded when 64 sockets are already held.
  void Add(TIdStackSocketHandle socket) override;
  // Moves the last socket into the removed one's place (order is not kept).
  void Remove(TIdStackSocketHandle socket) override;
  int Count() const override { return count_; }
  void Clear() override { count_ = 0; }

private:
  int count_ = 0;
  TIdStackSocketHandle sockets_[kIdMaxSocketSet] = {};
};

}  // namespace yl
