#pragma once
// The blocking, buffered TCP connection (TIdTCPConnection) and its client (TIdTCPClient).
//
// Received bytes wait in the input queue until read; taking them from the queue counts as read
// work (NotifyWork(wmRead, n)) inside an open read bracket. A peer close is noticed by a receive of
// 0 bytes: the socket is dropped at once, but bytes still queued stay readable, and
// EIdConnClosedGracefully is held back until they are taken (unless a read needs more than is
// queued).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Streams.h"
#include "http/IdBuffers.h"
#include "http/IdComponent.h"

namespace yl {

class TIdIOHandler;
class TIdConnectionIntercept;

enum TIdMaxLineAction { maException = 0, maSplit = 1 };

class TIdTCPConnection : public TIdComponent {
public:
  static constexpr int kDefaultMaxLineLength = 16384;
  static constexpr int kDefaultBufferSize = 32768;
  static constexpr int kNoTimeout = -1;  // "use ReadTimeout"

  using TNotifyEvent = std::function<void(TIdTCPConnection* Sender)>;

  explicit TIdTCPConnection(TIdBaseComponent* owner = nullptr);
  ~TIdTCPConnection() override;

  // Published properties.
  bool ASCIIFilter() const { return asciiFilter_; }
  void SetASCIIFilter(bool value) { asciiFilter_ = value; }
  TIdConnectionIntercept* Intercept() const { return intercept_; }
  void SetIntercept(TIdConnectionIntercept* value);
  TIdIOHandler* IOHandler() const { return ioHandler_; }
  void SetIOHandler(TIdIOHandler* value);
  int MaxLineLength() const { return maxLineLength_; }
  void SetMaxLineLength(int value) { maxLineLength_ = value; }
  TIdMaxLineAction MaxLineAction() const { return maxLineAction_; }
  void SetMaxLineAction(TIdMaxLineAction value) { maxLineAction_ = value; }
  int ReadTimeout() const { return readTimeout_; }
  void SetReadTimeout(int value) { readTimeout_ = value; }
  int RecvBufferSize() const { return recvBufferSize_; }
  void SetRecvBufferSize(int value) { recvBufferSize_ = value; }
  int SendBufferSize() const { return sendBufferSize_; }
  void SetSendBufferSize(int value) { sendBufferSize_ = value; }
  TNotifyEvent OnDisconnected;

  using Clock = std::chrono::steady_clock;
  // A moment past which no wait for input goes on, whatever ReadTimeout allows: a wait that would
  // end later ends there with EIdReadTimeout. Bounds the whole of a read, not each wait.
  void SetReadDeadline(std::optional<Clock::time_point> deadline) { readDeadline_ = deadline; }
  std::optional<Clock::time_point> ReadDeadline() const { return readDeadline_; }

  bool PeerClosed() const { return peerClosed_; }
  bool LineWasSplit() const { return lineWasSplit_; }
  bool LineTimedOut() const { return lineTimedOut_; }
  bool OwnsIOHandler() const { return ownsIOHandler_; }
  TIdManagedBuffer& InputBuffer() { return inputBuffer_; }

  // Cancels the request the connection is working on: safe from a message that the anti-freeze
  // runs while the connection waits (to connect, to receive, after a send), because it only marks
  // the wait. When control returns to the waiting call, that call drops the connection, whose
  // stream is left mid-answer, and raises EIdRequestCancelled. Called while the connection does
  // not wait (no request under way), it does nothing.
  void CancelRequest();

  virtual void DoOnDisconnected();
  // Empties the input queue without progress and clears PeerClosed.
  virtual void ResetInput();
  // Every byte until the peer closes, as text.
  virtual std::string ReadAll();
  virtual void CheckPeerClosed(bool raise = false, bool ignoreQueue = false);
  // A 1 ms look at the socket: arrived bytes are queued, a close is noticed.
  virtual void ProbePeerClosed(bool raise = false);
  virtual bool IsConnected();
  virtual void CloseConnection();
  // Marks the peer closed, detaches the intercept and closes the transport. No events.
  virtual void DropSocket();
  // timeout: -1 means ReadTimeout (whose 0 means no limit). Returns the bytes received, 0 (peer
  // closed or connection aborted with bytes still queued, or not connected without raising), or
  // -1 when the wait expired without raising.
  virtual int FillInputBuffer(bool raiseIfDisconnected = true, int timeout = kNoTimeout, bool raiseOnTimeout = true);
  // terminator: empty means LF (and then a CR before the LF is dropped too); longest: -1 means
  // MaxLineLength, 0 no limit.
  virtual std::string ReadLine(const std::string& terminator = "\n", int timeout = kNoTimeout, int longest = -1);
  virtual void WriteText(const std::string& text);
  virtual void WriteLine(const std::string& text = std::string());
  // count 0 means to the end; prefix sends the byte count first as a 4-byte network-order integer.
  virtual void WriteFromStream(TStream& stream, bool fromStart = true, int64_t count = 0, bool prefix = false);
  // Sends a whole file from its start; returns its size. Raises EIdFileNotFound when it is missing.
  virtual int64_t WriteFile(const std::string& fileName, bool allowFastPath = true);

  // count: -1 reads a 4-byte network-order length first (unless untilClose). Bytes are appended at
  // the stream's position. Until-close mode ends quietly at the close.
  void ReadToStream(TStream& stream, int64_t count = -1, bool untilClose = false);
  void ReadExact(void* buffer, int count);
  int32_t ReadInt32(bool convert = true);
  void WriteInt32(int32_t value, bool convert = true);
  // One FillInputBuffer (a disconnect does not raise, a time-out does), then the whole queue.
  std::string TakeInput();
  void WriteBytes(const void* buffer, int count, bool now = false);

  // Between StartWriteBatch and EndWriteBatch writes collect in a batch and leave together;
  // threshold > 0 sends the first threshold bytes early whenever the batch reaches it.
  void StartWriteBatch(int threshold = -1);
  void EndWriteBatch();
  void FlushWriteBatch(int count = -1);
  bool InWriteBatch() const { return writeBatch_ != nullptr; }

protected:
  // Marks the connection as waiting for its lifetime (nests), so that CancelRequest reaches the wait.
  class TWaitScope {
  public:
    explicit TWaitScope(TIdTCPConnection& connection) : depth_(connection.waitDepth_) { ++depth_; }
    ~TWaitScope() { --depth_; }
    TWaitScope(const TWaitScope&) = delete;
    TWaitScope& operator=(const TWaitScope&) = delete;

  private:
    int& depth_;
  };

  void Notification(TIdBaseComponent* removed) override;
  void SetOwnsIOHandler(bool value) { ownsIOHandler_ = value; }
  void FreeOwnedIOHandler();

private:
  int ReceiveIntoQueue(int size);
  void FillQueueTo(int64_t count);
  void HandleOverlongLine(int longest, std::string& line);

  bool asciiFilter_ = false;
  TIdConnectionIntercept* intercept_ = nullptr;
  TIdIOHandler* ioHandler_ = nullptr;
  int maxLineLength_ = kDefaultMaxLineLength;
  TIdMaxLineAction maxLineAction_ = maException;
  int readTimeout_ = 0;
  std::optional<Clock::time_point> readDeadline_;
  int recvBufferSize_ = kDefaultBufferSize;
  int sendBufferSize_ = kDefaultBufferSize;

  TIdManagedBuffer inputBuffer_;
  TIdSimpleBuffer receiveScratch_;
  std::unique_ptr<TIdSimpleBuffer> writeBatch_;
  int writeBatchThreshold_ = -1;
  bool peerClosed_ = false;
  bool lineWasSplit_ = false;
  bool lineTimedOut_ = false;
  bool ownsIOHandler_ = false;
  int waitDepth_ = 0;
};

class TIdTCPClient : public TIdTCPConnection {
public:
  explicit TIdTCPClient(TIdBaseComponent* owner = nullptr) : TIdTCPConnection(owner) {}

  const std::string& Host() const { return host_; }
  virtual void SetHost(const std::string& value) { host_ = value; }
  int Port() const { return port_; }
  virtual void SetPort(int value) { port_ = value; }
  const std::string& BoundIP() const { return boundIP_; }
  void SetBoundIP(const std::string& value) { boundIP_ = value; }
  int BoundPort() const { return boundPort_; }
  void SetBoundPort(int value) { boundPort_ = value; }
  int BoundPortMin = 0;
  int BoundPortMax = 0;
  TNotifyEvent OnConnected;

  virtual void DoOnConnected();
  // timeout in ms; -1 or 0 select the default rule (threaded with a two-minute limit while the
  // anti-freeze is in force, a plain connect otherwise).
  virtual void OpenConnection(int timeout = -1);
  // OpenConnection, ReadAll, and CloseConnection also on failure.
  virtual std::string ConnectAndReadAll();

private:
  std::string host_;
  int port_ = 0;
  std::string boundIP_;
  int boundPort_ = 0;
};

}  // namespace yl
