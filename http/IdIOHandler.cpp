#include "http/IdIOHandler.h"

#include <algorithm>
#include <chrono>

#include "http/IdAntiFreeze.h"
#include "http/IdExceptions.h"

namespace yl {

namespace net = platform::net;

// --- TIdConnectThread ---

TIdConnectThread::~TIdConnectThread() { Join(); }

void TIdConnectThread::Start() { thread_ = std::thread([this] { Run(); }); }

void TIdConnectThread::Run() {
  try {
    int result = handle_->ConnectPeer(net::kAfInet);
    // A socket released by the waiting thread fails with these; that thread reports the time-out.
    GStack->CheckSocketResult(result, {net::kWsaEBadF, net::kWsaENotSock});
  } catch (const Exception& e) {
    FailureText = e.Message;
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    finished_.store(true);
  }
  done_.notify_all();
}

bool TIdConnectThread::WaitFinished(int ms) {
  std::unique_lock<std::mutex> guard(lock_);
  return done_.wait_for(guard, std::chrono::milliseconds(std::max(ms, 0)), [this] { return finished_.load(); });
}

void TIdConnectThread::Join() {
  if (thread_.joinable()) thread_.join();
}

// --- TIdIOHandlerSocket ---

TIdIOHandlerSocket::~TIdIOHandlerSocket() { Close(); }

TIdSocksInfo& TIdIOHandlerSocket::SocksInfo() {
  if (!socksInfo_) socksInfo_ = std::make_unique<TIdSocksInfo>();
  return *socksInfo_;
}

void TIdIOHandlerSocket::Open() {
  if (!binding_)
    binding_ = std::make_unique<TIdSocketHandle>();
  else
    binding_->Reset(true);
}

void TIdIOHandlerSocket::Close() {
  if (binding_) binding_->ReleaseSocket();
}

bool TIdIOHandlerSocket::Connected() { return binding_ && binding_->HasSocket(); }

bool TIdIOHandlerSocket::WaitReadable(int ms) {
  if (!binding_) throw EIdConnClosedGracefully();
  return binding_->WaitReadable(ms);
}

int TIdIOHandlerSocket::ReceiveBytes(void* buffer, int length) {
  if (!Connected()) throw EIdClosedSocket();
  return binding_->ReceiveBytes(buffer, length);
}

int TIdIOHandlerSocket::SendBytes(const void* buffer, int length) {
  if (!Connected()) throw EIdClosedSocket();
  return binding_->SendBytes(buffer, length);
}

void TIdIOHandlerSocket::ConnectTo(const std::string& host, int port, const std::string& localIP, int localPort,
                                   int portMin, int portMax, int timeout) {
  std::string targetHost = host;
  int targetPort = port;
  if (socksInfo_ && socksInfo_->Version != svNoSocks) {
    // The negotiation through a SOCKS proxy is not part of this transport; refuse rather than
    // talk to the proxy as if it were the server.
    throw EIdException("SOCKS proxies are not supported.");
  }
  if (!binding_) Open();
  binding_->OpenSocket(net::kSockStream, 0);
  binding_->IP = localIP;
  binding_->Port = localPort;
  binding_->ClientPortMin = portMin;
  binding_->ClientPortMax = portMax;
  binding_->BindLocal();
  if (!TIdStack::IsDottedQuad(targetHost)) NotifyStatus(hsResolving, targetHost);
  binding_->SetPeer(GStack->ResolveHostToIP(targetHost), targetPort);
  if (!useNagle_) binding_->SetOption(net::kIpProtoTcp, net::kTcpNoDelay, 1);
  NotifyStatus(hsConnecting, binding_->RemoteIP);
  if (timeout != -1 && timeout != 0) {
    ConnectWithTimer(timeout);
  } else if (TIdAntiFreezeBase::AntiFreezeInUse()) {
    ConnectWithTimer(kAntiFreezeConnectTimeout);
  } else {
    GStack->CheckSocketResult(binding_->ConnectPeer(net::kAfInet));
  }
}

void TIdIOHandlerSocket::ConnectWithTimer(int timeout) {
  auto thread = std::make_unique<TIdConnectThread>(binding_.get());
  thread->Start();
  int step = kConnectStep;
  if (TIdAntiFreezeBase::AntiFreezeInUse()) step = std::min(TIdAntiFreezeBase::Current()->IdleTimeOut(), kConnectStep);
  bool unlimited = timeout == kIdWaitForever;
  int remaining = unlimited ? step + 1 : timeout;
  // Each step waits for the thread at most `step` ms (it wakes early when the connect is done),
  // then gives the window a pump chance.
  while (remaining > step) {
    bool done = thread->WaitFinished(step);
    remaining = unlimited ? step + 1 : remaining - step;
    TIdAntiFreezeBase::PumpIfDue(true, false);
    if (WaitCancelled()) {
      // Ends the connect inside the thread as a time-out does; the mark goes with the socket.
      thread->Stop();
      Close();
      thread->Join();
      throw EIdRequestCancelled();
    }
    if (done || thread->Finished()) {
      remaining = 0;
      break;
    }
  }
  if (remaining > 0) thread->WaitFinished(remaining);
  if (!thread->Finished()) {
    thread->Stop();
    Close();  // releasing the socket ends the connect inside the thread
    thread->Join();
    throw EIdConnectTimeout();
  }
  thread->Join();
  if (!thread->FailureText.empty()) throw EIdConnectException(thread->FailureText);
}

}  // namespace yl
