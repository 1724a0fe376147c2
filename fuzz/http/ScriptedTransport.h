#pragma once
// A transport for the fuzz targets that plays a scripted peer: each request the client sends
// (one send of a request head) is answered with the bytes answer(connection, request) gives,
// counting connections and the requests on each from 0. Received bytes come in receives of at most
// `slice` bytes; a receive with nothing left reads as the peer's close. Like a real server, the
// peer sends nothing before it is asked.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "http/IdExceptions.h"
#include "http/IdIOHandler.h"

namespace yl::fuzz {

class TScriptedTransport : public TIdIOHandler {
public:
  // More connects than this means the client keeps coming back for nothing.
  static constexpr int kMaxConnects = 64;

  using TAnswer = std::function<std::string(int connection, int request)>;

  TScriptedTransport(TAnswer answer, size_t slice) : answer_(std::move(answer)), slice_(slice) {}

  void ConnectTo(const std::string&, int, const std::string&, int, int, int, int) override {
    if (connects_ == kMaxConnects) throw EIdConnectException("Connect refused by the script.");
    ++connects_;
    requests_ = 0;
    data_.clear();
    position_ = 0;
    connected_ = true;
  }
  void Close() override { connected_ = false; }
  bool Connected() override { return connected_; }
  bool WaitReadable(int) override { return true; }
  int ReceiveBytes(void* buffer, int length) override {
    if (!connected_) throw EIdClosedSocket();
    const size_t n = std::min({static_cast<size_t>(length), slice_, data_.size() - position_});
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
  }
  int SendBytes(const void*, int length) override {
    if (!connected_) throw EIdClosedSocket();
    data_ += answer_(connects_ - 1, requests_++);
    return length;
  }
  // Bytes of the current connection's answers not yet received.
  size_t Unread() const { return data_.size() - position_; }

private:
  TAnswer answer_;
  std::string data_;
  size_t position_ = 0;
  size_t slice_;
  bool connected_ = false;
  int connects_ = 0;
  int requests_ = 0;
};

}  // namespace yl::fuzz
