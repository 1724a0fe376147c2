/*
 * Implements the blocking, buffered TCP connection and its client. FillInputBuffer is the one
 * receive path: it waits within ReadTimeout and the read deadline, receives into the input queue
 * through the intercept and the ASCII filter, and turns a 0-byte receive or a tolerated socket
 * error into a dropped socket. ReadLine, ReadExact, ReadToStream and ReadAll take bytes from that
 * queue, and the queue's consumed callback reports each take as read work. WriteBytes is the one
 * send path; batching and the intercept sit in front of it. CheckPeerClosed is called around every
 * step to turn a noticed close into events and, when asked, into EIdConnClosedGracefully.
 */
#include "http/IdTCPConnection.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "core/Format.h"
#include "http/IdAntiFreeze.h"
#include "http/IdExceptions.h"
#include "http/IdIOHandler.h"
#include "http/IdIntercept.h"
#include "http/IdStack.h"

namespace yl {

namespace net = platform::net;

namespace {
constexpr uint8_t kAsciiMask = 0x7F;
// The work still left in until-close mode: large enough that the copy loop in ReadToStream keeps
// going until the peer closes.
constexpr int32_t kUntilCloseWork = INT32_MAX;

// Work counts are 32-bit. For example, 5,000,000,000 becomes 2147483647 and a negative count stays
// at least INT32_MIN.
int32_t ClampWork(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }
}  // namespace

TIdTCPConnection::TIdTCPConnection(TIdBaseComponent* owner) : TIdComponent(owner) {
  // Every take from the input queue, whether Discard, TakeText or Clear, reports its byte count as
  // read work through this callback.
  inputBuffer_.OnConsumed = [this](TIdSimpleBuffer*, int64_t n) { NotifyWork(wmRead, ClampWork(n)); };
}

// The transport is closed while the handler is still attached. The owned handler is then freed,
// and the remaining links are cleared so that no free notification points back here.
TIdTCPConnection::~TIdTCPConnection() {
  DropSocket();
  FreeOwnedIOHandler();
  SetIntercept(nullptr);
  SetIOHandler(nullptr);
}

// Clearing ownership and detaching before the delete removes the free notification, so the
// handler's destruction does not call back into Notification.
void TIdTCPConnection::FreeOwnedIOHandler() {
  if (!ownsIOHandler_) return;
  TIdIOHandler* handler = ioHandler_;
  ownsIOHandler_ = false;
  SetIOHandler(nullptr);
  delete handler;
}

// Registering for free notification lets Notification clear the pointer when the handler is
// destroyed elsewhere. The early return keeps a second registration from being made for the same
// handler.
void TIdTCPConnection::SetIOHandler(TIdIOHandler* value) {
  if (value == ioHandler_) return;
  if (ioHandler_ != nullptr) ioHandler_->RemoveFreeNotification(this);
  ioHandler_ = value;
  if (ioHandler_ != nullptr) ioHandler_->FreeNotification(this);
}

void TIdTCPConnection::SetIntercept(TIdConnectionIntercept* value) {
  if (value == intercept_) return;
  if (intercept_ != nullptr) intercept_->RemoveFreeNotification(this);
  intercept_ = value;
  if (intercept_ != nullptr) intercept_->FreeNotification(this);
}

// Ownership is cleared together with the pointer, so a later FreeOwnedIOHandler does not delete a
// handler that is already gone.
void TIdTCPConnection::Notification(TIdBaseComponent* removed) {
  if (removed == ioHandler_) {
    ioHandler_ = nullptr;
    ownsIOHandler_ = false;
  }
  if (removed == intercept_) intercept_ = nullptr;
}

void TIdTCPConnection::DoOnDisconnected() {
  if (OnDisconnected) OnDisconnected(this);
}

void TIdTCPConnection::ResetInput() {
  inputBuffer_.Clear();
  peerClosed_ = false;
}

// peerClosed_ is set first, so the next CheckPeerClosed treats the connection as closed. The
// intercept is detached before the transport closes. No status or OnDisconnected event fires here.
void TIdTCPConnection::DropSocket() {
  if (ioHandler_ == nullptr) return;
  peerClosed_ = true;
  if (intercept_ != nullptr) intercept_->Disconnect();
  ioHandler_->Close();
}

// The hsDisconnected status and OnDisconnected fire only on a call that still finds the transport
// connected after a close was noticed. With raise set, the exception waits while bytes are queued
// unless ignoreQueue is set; for example, 10 queued bytes and ignoreQueue false mean no throw.
void TIdTCPConnection::CheckPeerClosed(bool raise, bool ignoreQueue) {
  bool closed;
  if (peerClosed_ || ioHandler_ == nullptr) {
    if (ioHandler_ != nullptr && ioHandler_->Connected()) {
      DropSocket();
      NotifyStatus(hsDisconnected);
      DoOnDisconnected();
    }
    closed = ioHandler_ != nullptr;
  } else {
    closed = !ioHandler_->Connected();
  }
  if (closed && raise && (inputBuffer_.Length() == 0 || ignoreQueue)) throw EIdConnClosedGracefully();
}

// A timeout of 1 ms that never raises on expiry: when nothing arrives, the fill returns -1 and
// nothing else changes.
void TIdTCPConnection::ProbePeerClosed(bool raise) { FillInputBuffer(raise, 1, false); }

bool TIdTCPConnection::IsConnected() {
  CheckPeerClosed(false, false);
  return ioHandler_ != nullptr && ioHandler_->Connected();
}

// Events run in this order: hsDisconnecting, the drop and the freeing of an owned handler, then
// OnDisconnected, and last hsDisconnected.
void TIdTCPConnection::CloseConnection() {
  NotifyStatus(hsDisconnecting);
  DropSocket();
  FreeOwnedIOHandler();
  DoOnDisconnected();
  NotifyStatus(hsDisconnected);
}

// One receive of at most `size` bytes, appended to the queue after the intercept and the ASCII
// filter. Without an intercept the bytes land in the queue directly; with one they pass the
// receive scratch, whose content the intercept may replace.
int TIdTCPConnection::ReceiveIntoQueue(int size) {
  // Here the bytes are written into reserved room in the queue and stay invisible until
  // FillInputBuffer commits them. Masking with 0x7F clears the top bit, so 0xC3 becomes 0x43.
  if (intercept_ == nullptr) {
    uint8_t* room = inputBuffer_.Reserve(size);
    int count = ioHandler_->ReceiveBytes(room, size);
    if (count > 0) {
      if (asciiFilter_)
        for (int i = 0; i < count; ++i) room[i] &= kAsciiMask;
    }
    return count;  // committed by the caller once the result is checked
  }
  // The scratch is cleared first so the intercept sees only this receive's bytes.
  receiveScratch_.Clear();
  uint8_t* room = receiveScratch_.Reserve(size);
  int count = ioHandler_->ReceiveBytes(room, size);
  if (count > 0) receiveScratch_.Commit(count);
  return count;
}

// The handler's wait is only marked here; the waiting call notices the mark itself.
void TIdTCPConnection::CancelRequest() {
  if (waitDepth_ > 0 && ioHandler_ != nullptr) ioHandler_->CancelWait();
}

int TIdTCPConnection::FillInputBuffer(bool raiseIfDisconnected, int timeout, bool raiseOnTimeout) {
  // The scope spans the whole fill, so a CancelRequest run during WaitReadable reaches this wait.
  const TWaitScope waiting(*this);
  if (timeout == kNoTimeout) timeout = readTimeout_ == 0 ? kIdWaitForever : readTimeout_;
  if (readDeadline_) {
    // The deadline can only shorten the wait. For example, with ReadTimeout 5000 and 1200 ms left,
    // the wait becomes 1200; once the deadline has passed, the fill times out without waiting.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*readDeadline_ - Clock::now()).count();
    if (left <= 0) {
      if (raiseOnTimeout) throw EIdReadTimeout();
      return -1;
    }
    if (timeout == kIdWaitForever || timeout > left) timeout = static_cast<int>(std::min<int64_t>(left, INT_MAX));
  }
  CheckPeerClosed(raiseIfDisconnected, false);
  if (!IsConnected()) {
    if (raiseIfDisconnected) throw EIdNotConnected();
    return 0;
  }
  // Without a limit and without the anti-freeze, the wait in front of a receive is one select
  // without limit: the receive's own blocking does the same, one call cheaper.
  const bool wait = timeout != kIdWaitForever || TIdAntiFreezeBase::AntiFreezeInUse();
  int count;
  do {
    if (wait && !ioHandler_->WaitReadable(timeout)) {
      if (raiseOnTimeout) throw EIdReadTimeout();
      return -1;
    }
    // ioHandler_ is checked again after the wait, before it is used for the receive.
    if (ioHandler_ == nullptr) {
      if (raiseIfDisconnected) throw EIdNotConnected();
      count = 0;
    } else {
      count = ReceiveIntoQueue(recvBufferSize_);
    }
    peerClosed_ = count == 0;
    // A negative count is a socket error. Shutdown or abort is treated like a close: the socket is
    // dropped, and the failure is raised only when nothing is queued, so queued bytes stay
    // readable. Any other error raises inside CheckSocketResult.
    if (count != 0 && GStack->CheckSocketResult(count, {net::kWsaEShutdown, net::kWsaEConnAborted})) {
      count = 0;
      DropSocket();
      if (inputBuffer_.Length() == 0) GStack->RaiseSocketFailure(GStack->LastErrorCode);
    }
    if (count > 0) {
      if (intercept_ == nullptr) {
        inputBuffer_.Commit(count);
      } else {
        receiveScratch_.SetPosition(0);
        intercept_->Receive(receiveScratch_);
        // The intercept may change the length, so count becomes what it left in the scratch. The
        // ASCII filter runs after the intercept.
        count = static_cast<int>(receiveScratch_.Length());
        if (asciiFilter_)
          for (int i = 0; i < count; ++i) receiveScratch_.Memory()[i] &= kAsciiMask;
        inputBuffer_.Append(receiveScratch_.Memory(), count);
      }
    }
    CheckPeerClosed(raiseIfDisconnected, false);
  } while (count == 0 && IsConnected());
  return count;
}

void TIdTCPConnection::HandleOverlongLine(int longest, std::string& line) {
  if (maxLineAction_ == maException) throw EIdReadLnMaxLineLengthExceeded();
  lineWasSplit_ = true;
  line = inputBuffer_.TakeText(longest);
}

std::string TIdTCPConnection::ReadLine(const std::string& terminator, int timeout, int longest) {
  const std::string term = terminator.empty() ? std::string("\n") : terminator;
  if (longest == -1) longest = maxLineLength_;
  lineWasSplit_ = false;
  lineTimedOut_ = false;
  int64_t found = 0;     // 1-based position of the terminator in the queue; 0 while not found
  int64_t searched = 0;  // queue length at the previous search
  std::string line;
  while (found == 0) {
    int64_t n = inputBuffer_.Length();
    if (n > 0) {
      // Resume where the last search ended, stepping back so a terminator split across two
      // receives is still found.
      int64_t from = std::max<int64_t>(0, searched - static_cast<int64_t>(term.size()) + 1);
      std::string_view queued(reinterpret_cast<const char*>(inputBuffer_.Memory()), static_cast<size_t>(n));
      size_t at = queued.find(term, static_cast<size_t>(from));
      if (at != std::string_view::npos) found = static_cast<int64_t>(at) + 1;
      searched = n;
    }
    // The terminator starts beyond the limit, so the line is too long even though it is complete.
    if (longest != 0 && found - 1 > longest) {
      HandleOverlongLine(longest, line);
      return line;
    }
    if (found == 0) {
      if (longest != 0 && searched > longest) {
        HandleOverlongLine(longest, line);
        return line;
      }
      // With ignoreQueue set, a close raises even while bytes are queued, because a line without
      // its terminator cannot complete.
      CheckPeerClosed(true, true);
      // The fill raises on expiry only for the default timeout. A fill yielding 0 ends the read
      // with an empty line and LineTimedOut set.
      if (FillInputBuffer(true, timeout, timeout == kNoTimeout) == 0) {
        lineTimedOut_ = true;
        return std::string();
      }
    }
  }
  // Takes the text through the terminator's last byte, then cuts the terminator. For example, with
  // "\n" and a queue of "abc\r\n", found is 5, so five bytes are taken, resized to "abc\r", and
  // the CR is dropped below.
  line = inputBuffer_.TakeText(found + static_cast<int64_t>(term.size()) - 1);
  line.resize(line.size() - term.size());
  if (term == "\n" && !line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TIdTCPConnection::FillQueueTo(int64_t count) {
  // Each round either adds bytes or raises: a timeout or disconnect raises in the fill, and a
  // close before enough bytes raises in CheckPeerClosed, even with bytes queued.
  while (inputBuffer_.Length() < count) {
    FillInputBuffer(true, kNoTimeout, true);
    CheckPeerClosed(true, true);
  }
}

void TIdTCPConnection::ReadExact(void* buffer, int count) {
  // A zero or negative count or a null buffer reads nothing and consumes nothing.
  if (count <= 0 || buffer == nullptr) return;
  FillQueueTo(count);
  std::memcpy(buffer, inputBuffer_.Memory(), static_cast<size_t>(count));
  inputBuffer_.Discard(count);
}

int32_t TIdTCPConnection::ReadInt32(bool convert) {
  uint32_t raw;
  ReadExact(&raw, sizeof(raw));
  if (convert) raw = GStack->NetworkToHost32(raw);
  return static_cast<int32_t>(raw);
}

void TIdTCPConnection::WriteInt32(int32_t value, bool convert) {
  uint32_t raw = static_cast<uint32_t>(value);
  if (convert) raw = GStack->HostToNetwork32(raw);
  WriteBytes(&raw, sizeof(raw));
}

void TIdTCPConnection::ReadToStream(TStream& stream, int64_t count, bool untilClose) {
  // The length prefix is read in network order.
  if (count == -1 && !untilClose) count = ReadInt32(true);
  int64_t workLeft = count;
  if (untilClose) {
    workLeft = kUntilCloseWork;
    // An until-close read announces 0 as its total, since the size is unknown.
    NotifyWorkBegin(wmRead, 0);
  } else {
    NotifyWorkBegin(wmRead, ClampWork(count));
  }
  try {
    // Bytes already queued go to the stream before any receive.
    if (inputBuffer_.Length() > 0) {
      int64_t n = std::min(inputBuffer_.Length(), workLeft);
      if (n > 0) stream.WriteBuffer(inputBuffer_.Memory(), n);
      inputBuffer_.Discard(n);
      workLeft -= n;
    }
    // The stream grows only as bytes are written to it: an announced count reserves nothing.
    const int64_t piece = std::min<int64_t>(workLeft, recvBufferSize_);
    while (workLeft > 0 && IsConnected()) {
      int64_t n = std::min(workLeft, piece);
      try {
        FillQueueTo(n);
      } catch (const EIdConnClosedGracefully&) {
        // Only until-close mode treats the close as the normal end; the loop condition is then
        // tested again.
        if (!untilClose) throw;
        // The tail after the close: written, but not counted as work.
        int64_t rest = inputBuffer_.Length();
        if (rest > 0) stream.WriteBuffer(inputBuffer_.Memory(), rest);
        inputBuffer_.Clear();
        workLeft -= rest;
        continue;
      }
      stream.WriteBuffer(inputBuffer_.Memory(), n);
      inputBuffer_.Discard(n);
      workLeft -= n;
    }
  } catch (...) {
    NotifyWorkEnd(wmRead);
    // Cuts off any old stream content beyond the last byte written, on both the failure and
    // success paths.
    if (stream.Size() > stream.Position()) stream.SetSize(stream.Position());
    throw;
  }
  NotifyWorkEnd(wmRead);
  if (stream.Size() > stream.Position()) stream.SetSize(stream.Position());
}

std::string TIdTCPConnection::TakeInput() {
  FillInputBuffer(false, kNoTimeout, true);
  return inputBuffer_.TakeText(inputBuffer_.Length());
}

std::string TIdTCPConnection::ReadAll() {
  std::string result;
  // An open-ended read bracket with a total of 0, closed on every exit.
  NotifyWorkBegin(wmRead, 0);
  try {
    while (IsConnected()) result += TakeInput();
    // Bytes that arrived together with the close are part of the answer too.
    if (inputBuffer_.Length() > 0) result += inputBuffer_.TakeText(inputBuffer_.Length());
  } catch (...) {
    NotifyWorkEnd(wmRead);
    throw;
  }
  NotifyWorkEnd(wmRead);
  return result;
}

void TIdTCPConnection::WriteBytes(const void* buffer, int count, bool now) {
  if (count <= 0 || buffer == nullptr) return;
  CheckPeerClosed(true, true);
  if (!IsConnected()) throw EIdNotConnected();
  // now is set by FlushWriteBatch, so batched bytes bypass the batch instead of being appended
  // again.
  if (writeBatch_ && !now) {
    writeBatch_->Append(buffer, count);
    if (writeBatchThreshold_ > 0 && writeBatch_->Length() >= writeBatchThreshold_) FlushWriteBatch(writeBatchThreshold_);
    return;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  TIdSimpleBuffer filtered;
  // The intercept works on a copy, so the caller's buffer is left unchanged and the sent length
  // may differ from count.
  if (intercept_ != nullptr) {
    filtered.Write(buffer, count);
    filtered.SetPosition(0);
    intercept_->Send(filtered);
    bytes = filtered.Memory();
    count = static_cast<int>(filtered.Length());
  }
  int position = 0;
  while (position < count) {
    // A send of 0 bytes marks the peer closed; the next round's send then finds no socket.
    int sent = ioHandler_->SendBytes(bytes + position, count - position);
    {
      const TWaitScope waiting(*this);
      // Pumping inside a wait scope lets a CancelRequest run by the anti-freeze reach this send.
      TIdAntiFreezeBase::PumpIfDue(false, false);
    }
    if (ioHandler_->WaitCancelled()) {
      DropSocket();
      throw EIdRequestCancelled();
    }
    peerClosed_ = sent == 0;
    CheckPeerClosed(true, false);
    if (GStack->CheckSocketResult(sent, {net::kWsaEShutdown, net::kWsaEConnAborted, net::kWsaEConnReset})) {
      // For example, a reset on send is dropped and raised with the code the send left, not one
      // from the close.
      int code = GStack->LastErrorCode;  // the send's error: closing the socket may set another
      DropSocket();
      GStack->RaiseSocketFailure(code);
    }
    NotifyWork(wmWrite, sent);
    position += sent;
  }
}

void TIdTCPConnection::WriteText(const std::string& text) {
  if (!text.empty()) WriteBytes(text.data(), static_cast<int>(text.size()));
}

void TIdTCPConnection::WriteLine(const std::string& text) { WriteText(text + "\r\n"); }

void TIdTCPConnection::StartWriteBatch(int threshold) {
  // Replaces any open batch, discarding bytes it had not yet sent.
  writeBatch_ = std::make_unique<TIdSimpleBuffer>();
  writeBatchThreshold_ = threshold;
}

void TIdTCPConnection::FlushWriteBatch(int count) {
  if (!writeBatch_ || writeBatch_->Length() == 0) return;
  // For example, with 10 bytes batched and a threshold of 8, the first 8 are sent and 2 remain. A
  // count of -1, or one larger than the batch, sends everything.
  if (count != -1 && writeBatch_->Length() >= count) {
    WriteBytes(writeBatch_->Memory(), count, true);
    writeBatch_->Discard(count);
  } else {
    WriteBytes(writeBatch_->Memory(), static_cast<int>(writeBatch_->Length()), true);
    writeBatch_->Clear();
  }
}

void TIdTCPConnection::EndWriteBatch() {
  try {
    FlushWriteBatch(-1);
  } catch (...) {
    // The batch ends even when the flush raises, so later writes go straight out.
    writeBatch_.reset();
    throw;
  }
  writeBatch_.reset();
}

void TIdTCPConnection::WriteFromStream(TStream& stream, bool fromStart, int64_t count, bool prefix) {
  if (fromStart) stream.SetPosition(0);
  int64_t position = stream.Position();
  // For example, with position 100, count 0 and size 1000, 900 bytes are sent, and a prefix of 900
  // goes first.
  int64_t end = count != 0 ? position + count : stream.Size();
  if (prefix) WriteInt32(ClampWork(end - position), true);
  NotifyWorkBegin(wmWrite, ClampWork(end - position));
  try {
    // At least one byte, so a zero or negative send size still gives a valid buffer.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::max(sendBufferSize_, 1)));
    for (;;) {
      int64_t n = std::min<int64_t>(end - position, sendBufferSize_);
      if (n <= 0) break;
      int64_t got = stream.Read(buffer.data(), n);
      // A stream that ends before end raises here instead of looping.
      if (got <= 0) throw EIdNoDataToRead();
      WriteBytes(buffer.data(), static_cast<int>(got));
      position += got;
    }
  } catch (...) {
    NotifyWorkEnd(wmWrite);
    throw;
  }
  NotifyWorkEnd(wmWrite);
}

int64_t TIdTCPConnection::WriteFile(const std::string& fileName, bool allowFastPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error))
    throw EIdFileNotFound(Format("File \"%s\" not found", fileName.c_str()));
  TMemoryStream file;
  // The whole file is loaded into memory, then sent from its start.
  file.LoadFromFile(fileName);
  WriteFromStream(file, true, 0, false);
  return file.Size();
}

// --- TIdTCPClient ---

void TIdTCPClient::DoOnConnected() {
  if (OnConnected) OnConnected(this);
}

void TIdTCPClient::OpenConnection(int timeout) {
  // With no handler, a socket handler is created and owned, so CloseConnection or the destructor
  // frees it. An already connected handler raises.
  if (IOHandler() == nullptr) {
    auto* handler = new TIdIOHandlerSocket(this);
    SetIOHandler(handler);
    handler->OnStatus = OnStatus;
    SetOwnsIOHandler(true);
  } else if (IOHandler()->Connected()) {
    throw EIdAlreadyConnected();
  }
  try {
    // The scope covers the connect, so CancelRequest can reach it.
    const TWaitScope waiting(*this);
    IOHandler()->Open();
    // Input is reset before the connect so bytes and a close from an earlier connection do not
    // carry over.
    ResetInput();
    IOHandler()->ConnectTo(Host(), Port(), BoundIP(), BoundPort(), BoundPortMin, BoundPortMax, timeout);
    if (Intercept() != nullptr) Intercept()->Connect(this);
    NotifyStatus(hsConnected, Host());
    DoOnConnected();
  } catch (...) {
    // On failure the socket is dropped without events, and an owned handler stays attached.
    DropSocket();
    throw;
  }
}

std::string TIdTCPClient::ConnectAndReadAll() {
  // -1 selects the default connect rule.
  OpenConnection(-1);
  std::string result;
  try {
    result = ReadAll();
  } catch (...) {
    CloseConnection();
    throw;
  }
  CloseConnection();
  return result;
}

}  // namespace yl
