#pragma once
// The transport under a TCP connection. TIdIOHandlerSocket carries the bytes over one socket
// handle; its connect runs on a TIdConnectThread whenever a time-out applies.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

#include "http/IdComponent.h"
#include "http/IdSocketHandle.h"

namespace yl {

class TIdIOHandler : public TIdComponent {
public:
  using TIdComponent::TIdComponent;

  virtual void AfterAccept() {}
  virtual void Close() {}
  virtual void ConnectTo(const std::string& host, int port, const std::string& localIP, int localPort,
                         int portMin, int portMax, int timeout) {}
  virtual bool Connected() = 0;
  virtual void Open() {}
  virtual bool WaitReadable(int ms) = 0;
  virtual int ReceiveBytes(void* buffer, int length) = 0;
  virtual int SendBytes(const void* buffer, int length) = 0;
  // Marks the transport's current wait cancelled (see TIdSocketHandle::CancelWait); a transport
  // that never waits has nothing to mark.
  virtual void CancelWait() {}
  virtual bool WaitCancelled() const { return false; }
};

enum TIdSocksVersion { svNoSocks, svSocks4, svSocks4A, svSocks5 };
enum TIdSocksAuthentication { saNoAuthentication, saUsernamePassword };

struct TIdSocksInfo {
  static constexpr int kDefaultPort = 1080;
  TIdSocksVersion Version = svNoSocks;
  std::string Host;
  int Port = kDefaultPort;
  TIdSocksAuthentication Authentication = saNoAuthentication;
  std::string UserID;
  std::string Password;
};

// Connects one socket handle on its own thread. The waiting thread learns the outcome only from
// Finished() and FailureText; it ends a connect that takes too long by releasing the socket, which
// the socket library notices within one of its short wait slices.
class TIdConnectThread {
public:
  explicit TIdConnectThread(TIdSocketHandle* handle) : handle_(handle) {}
  ~TIdConnectThread();

  void Start();
  bool Finished() const { return finished_.load(); }
  // Waits up to ms for the connect to finish; true when it has.
  bool WaitFinished(int ms);
  void Stop() { stopRequested_.store(true); }
  void Join();

  std::string FailureText;  // written by the thread before it finishes; read after

private:
  void Run();

  TIdSocketHandle* handle_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> stopRequested_{false};
  std::mutex lock_;
  std::condition_variable done_;
};

class TIdIOHandlerSocket : public TIdIOHandler {
public:
  static constexpr int kAntiFreezeConnectTimeout = 120000;
  static constexpr int kConnectStep = 125;

  explicit TIdIOHandlerSocket(TIdBaseComponent* owner = nullptr) : TIdIOHandler(owner) {}
  ~TIdIOHandlerSocket() override;

  bool UseNagle() const { return useNagle_; }
  void SetUseNagle(bool value) { useNagle_ = value; }
  TIdSocksInfo& SocksInfo();
  TIdSocketHandle* Binding() const { return binding_.get(); }

  void Close() override;
  void ConnectTo(const std::string& host, int port, const std::string& localIP, int localPort, int portMin,
                 int portMax, int timeout) override;
  bool Connected() override;
  void Open() override;
  bool WaitReadable(int ms) override;
  // Raise EIdClosedSocket ("Disconnected.") when there is no socket.
  int ReceiveBytes(void* buffer, int length) override;
  int SendBytes(const void* buffer, int length) override;
  void CancelWait() override {
    if (binding_) binding_->CancelWait();
  }
  bool WaitCancelled() const override { return binding_ && binding_->WaitCancelled(); }

private:
  void ConnectWithTimer(int timeout);

  std::unique_ptr<TIdSocketHandle> binding_;
  std::unique_ptr<TIdSocksInfo> socksInfo_;
  bool useNagle_ = true;
};

}  // namespace yl
