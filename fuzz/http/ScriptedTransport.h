#pragma once
// A transport for the fuzz targets that plays bytes back as the peer's: connection n plays
// connection(n)'s bytes, in receives of at most `slice` bytes, and a receive past the end reads as
// the peer's close. What the client sends is taken and dropped.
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

  // `connection` gives the bytes of connection n (counting from 0).
  TScriptedTransport(std::function<std::string(int)> connection, size_t slice)
      : connection_(std::move(connection)), slice_(slice) {}

  void ConnectTo(const std::string&, int, const std::string&, int, int, int, int) override {
    if (connects_ == kMaxConnects) throw EIdConnectException("Connect refused by the script.");
    data_ = connection_(connects_++);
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
    return length;
  }
  int Connects() const { return connects_; }

private:
  std::function<std::string(int)> connection_;
  std::string data_;
  size_t position_ = 0;
  size_t slice_;
  bool connected_ = false;
  int connects_ = 0;
};

}  // namespace yl::fuzz
