#include "http/IdHTTP.h"

#include <algorithm>

#include "core/Convert.h"
#include "http/IdChunked.h"
#include "http/IdHTTPBody.h"
#include "http/IdTextUtils.h"

namespace yl {

namespace {

constexpr const char* kSeparator = "/";
constexpr const char* kDefaultHttpPort = "80";
constexpr const char* kDefaultHttpsPort = "443";
constexpr int kStatusSwitchingProtocols = 101;
constexpr int kMaxPort = 65535;
constexpr int kStatusNoContent = 204;
constexpr int kStatusNotModified = 304;
constexpr int kStatusUnauthorized = 401;
constexpr int kStatusProxyAuthRequired = 407;
// How often one authorization step hands the question back to the program before giving up, so a
// handler that accepts without supplying what the scheme needs cannot keep the request spinning.
constexpr int kMaxAuthorizationPrompts = 3;
constexpr int kNoWaitLook = 0;  // a wait of 0 ms: the socket's state as it is

// A stream that keeps nothing: what a drained body is read into.
class TDiscardStream : public TStream {
public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t count) override {
    if (count <= 0) return 0;
    position_ += count;
    if (position_ > size_) size_ = position_;
    return count;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    switch (origin) {
      case TSeekOrigin::soBeginning: position_ = offset; break;
      case TSeekOrigin::soCurrent: position_ += offset; break;
      case TSeekOrigin::soEnd: position_ = size_ + offset; break;
    }
    if (position_ < 0) position_ = 0;
    return position_;
  }
  void SetSize(int64_t newSize) override {
    size_ = newSize < 0 ? 0 : newSize;
    if (position_ > size_) position_ = size_;
  }

private:
  int64_t position_ = 0;
  int64_t size_ = 0;
};

// Appends what is written to a text, which the caller then takes whole: an error body becomes
// ErrorBody without a second copy of it in memory.
class TTextSink : public TStream {
public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    if (count <= 0) return 0;
    Text.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    return count;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    const auto size = static_cast<int64_t>(Text.size());
    int64_t target = origin == TSeekOrigin::soBeginning ? offset : size + offset;
    return target < 0 ? 0 : std::min(target, size);  // only the end is a place to write
  }
  void SetSize(int64_t newSize) override {
    if (newSize >= 0 && newSize < static_cast<int64_t>(Text.size())) Text.resize(static_cast<size_t>(newSize));
  }

  std::string Text;
};

// Puts the response's content stream, the read time-out and the read deadline back on every path
// out.
class ContentStreamSwap {
public:
  ContentStreamSwap(TIdCustomHTTP& client, TIdHTTPResponse& response, TStream* replacement, int readTimeout,
                    TIdTCPConnection::Clock::time_point deadline)
      : client_(client), response_(response), savedStream_(response.ContentStream),
        savedTimeout_(client.ReadTimeout()), savedDeadline_(client.ReadDeadline()) {
    response_.ContentStream = replacement;
    client_.SetReadTimeout(readTimeout);
    if (!savedDeadline_ || deadline < *savedDeadline_) client_.SetReadDeadline(deadline);
  }
  ~ContentStreamSwap() {
    response_.ContentStream = savedStream_;
    client_.SetReadTimeout(savedTimeout_);
    client_.SetReadDeadline(savedDeadline_);
  }
  ContentStreamSwap(const ContentStreamSwap&) = delete;
  ContentStreamSwap& operator=(const ContentStreamSwap&) = delete;

private:
  TIdCustomHTTP& client_;
  TIdHTTPResponse& response_;
  TStream* savedStream_;
  int savedTimeout_;
  std::optional<TIdTCPConnection::Clock::time_point> savedDeadline_;
};

TIdTCPConnection::Clock::time_point DeadlineIn(int milliseconds) {
  return TIdTCPConnection::Clock::now() + std::chrono::milliseconds(milliseconds);
}

// A 3xx other than 304, or any answer that names a Location.
bool IsRedirectAnswer(const TIdHTTPResponse& response) {
  const int code = response.ResponseCode();
  return (StatusClassOf(code) == 3 && code != kStatusNotModified) || !response.Location().empty();
}

// An interim answer precedes the final one on the same request. 101 is final: it would switch
// protocols, which this client never asks for.
bool IsInterimAnswer(int code) { return StatusClassOf(code) == 1 && code != kStatusSwitchingProtocols; }

// A request that may go out twice without a different effect.
bool IsIdempotent(TIdHTTPMethod method) { return method == hmGet || method == hmHead; }

// Failures that mean the connection went away under the request.
bool IsConnectionLoss(const EIdException& e) {
  return dynamic_cast<const EIdConnClosedGracefully*>(&e) || dynamic_cast<const EIdSocketError*>(&e) ||
         dynamic_cast<const EIdNotConnected*>(&e) || dynamic_cast<const EIdClosedSocket*>(&e);
}

// A port is decimal digits naming 1 to 65535; returned without leading zeros.
std::string CheckedPort(const std::string& port) {
  constexpr size_t kMaxPortDigits = 5;
  int value = 0;
  bool valid = !port.empty() && port.size() <= kMaxPortDigits;
  for (size_t i = 0; valid && i < port.size(); ++i) {
    valid = port[i] >= '0' && port[i] <= '9';
    value = value * 10 + (port[i] - '0');
  }
  if (!valid || value < 1 || value > kMaxPort) throw EIdInvalidPort("Invalid port \"" + port + "\".");
  return std::to_string(value);
}

bool NeedsHTTP11(TIdHTTPMethod method) {
  return method == hmOptions || method == hmTrace || method == hmPut || method == hmDelete;
}

// A line break in the request line would let an address (a redirect's Location, say) add lines
// of its own to the request head.
void CheckRequestTarget(const std::string& target) {
  if (target.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw EIdException("Invalid character in request target.");
  }
}

// Scheme, host and port, the unit credentials belong to. Letter case does not tell hosts or
// schemes apart; the port is compared as a number.
std::string OriginOf(const TIdURI& address) {
  int32_t port = 0;
  const std::string portText = TryStrToInt(address.Port, port) ? IntToStr(port) : address.Port;
  return UpperCase(address.Protocol) + "://" + UpperCase(address.Host) + ":" + portText;
}

}  // namespace

// --- response ---

bool TIdHTTPResponse::KeepAlive() {
  ReadResponseVersion(ResponseText, ResponseVersion);
  client_->CheckPeerClosed(false, false);
  if (!client_->IsConnected()) return false;
  // A final 1xx would switch protocols; an answer framed both ways may have meant the other one.
  if (StatusClassOf(ResponseCode()) == 1 || HasConflictingFraming(RawLines)) return false;
  // The answer's own version decides: an HTTP/1.0 server keeps the connection only when it says so.
  return KeepAliveAllowed(ResponseVersion, Connection(), ProxyConnection());
}

// --- client ---

TIdCustomHTTP::TIdCustomHTTP(TIdBaseComponent* owner)
    : TIdTCPClient(owner),
      url_(std::make_unique<TIdURI>()),
      protocol_(std::make_unique<TIdHTTPProtocol>(this)),
      proxyParams_(std::make_unique<TIdProxyConnectionInfo>()) {
  url_->Port = kDefaultHttpPort;
  SetPort(kDefaultPort);
}

TIdCustomHTTP::~TIdCustomHTTP() {
  if (ownsCookieManager_) {
    delete cookieManager_;
  } else if (cookieManager_) {
    cookieManager_->RemoveFreeNotification(this);
  }
  cookieManager_ = nullptr;
}

void TIdCustomHTTP::SetHost(const std::string& value) {
  TIdTCPClient::SetHost(value);
  url_->Host = value;
}

void TIdCustomHTTP::SetPort(int value) {
  TIdTCPClient::SetPort(value);
  url_->Port = IntToStr(value);
}

void TIdCustomHTTP::SetCookieManager(TIdCookieManager* value) {
  if (value == cookieManager_) return;
  if (ownsCookieManager_) {
    delete cookieManager_;
  } else if (cookieManager_) {
    cookieManager_->RemoveFreeNotification(this);
  }
  ownsCookieManager_ = false;
  cookieManager_ = value;
  if (cookieManager_) cookieManager_->FreeNotification(this);
}

void TIdCustomHTTP::Notification(TIdBaseComponent* removed) {
  TIdTCPClient::Notification(removed);
  if (removed == cookieManager_) {
    cookieManager_ = nullptr;
    ownsCookieManager_ = false;
  }
}

void TIdCustomHTTP::DoOnDisconnected() {
  TIdTCPClient::DoOnDisconnected();
  TIdHTTPRequest& request = Request();
  if (TIdAuthentication* auth = request.Authentication(); auth && auth->StepCount() == auth->CurrentStep) {
    if (authenticationManager_) AddAuthentication(*authenticationManager_, *auth, *url_);
    request.SetAuthentication(nullptr);
  }
  if (TIdAuthentication* proxyAuth = proxyParams_->Authentication()) proxyAuth->ResetSteps();
}

std::string TIdCustomHTTP::FetchText(const std::string& address) {
  TMemoryStream stream;
  PerformRequest(hmGet, address, nullptr, &stream);
  return stream.DataString();
}

void TIdCustomHTTP::FetchToStream(const std::string& address, TStream* stream) {
  PerformRequest(hmGet, address, nullptr, stream);
}

void TIdCustomHTTP::PerformRequest(TIdHTTPMethod method, const std::string& address, TStream* source,
                                   TStream* content) {
  TIdHTTPRequest& request = Request();
  TIdHTTPResponse& response = Response();
  const int64_t startPosition = content ? content->Position() : 0;

  authRetryCount_ = 0;
  authProxyRetryCount_ = 0;
  request.Target = address;
  request.Method = method;
  request.Source = source;
  response.ContentStream = content;

  // Runs on both ways out; a failure inside it must not hide the one that is leaving. `inStep`:
  // the answer was read to its end, so the connection may carry the next request.
  auto finish = [&](bool failing, bool inStep) {
    redirectCount_ = 0;
    authRetryCount_ = 0;
    authProxyRetryCount_ = 0;
    try {
      if (!inStep || !response.KeepAlive()) CloseConnection();
    } catch (...) {
      if (!failing) throw;
    }
  };

  try {
    for (bool done = false; !done;) {
      ++redirectCount_;
      PrepareTarget(request);
      SendAndReadResponseHead(request, response);

      const bool redirect = IsRedirectAnswer(response);
      switch (DecideNextStep(request, response)) {
        case nsReadAndFollow:
          ReadBody(response);
          [[fallthrough]];
        case nsFollowURL:
          if (content) {
            content->SetPosition(startPosition);
            content->SetSize(startPosition);
          }
          // A new address starts its own authorization; the same address sent again (a challenge
          // answered after the server closed) keeps counting, so AuthRetries still ends it.
          if (redirect) {
            authRetryCount_ = 0;
            authProxyRetryCount_ = 0;
          }
          break;
        case nsAuthorize:
          --redirectCount_;  // an authorization attempt is no redirect
          request.Target = address;
          break;
        case nsFinish:
          done = true;
          break;
        case nsUndefined:
          throw EIdException("Undefined situation");
      }
    }
  } catch (const EIdHTTPProtocolException&) {
    finish(true, statusAnswerRead_);
    throw;
  } catch (...) {
    // Whatever failed (a time-out, a broken frame, a bad address), what is left on the connection
    // is unknown.
    finish(true, false);
    throw;
  }
  finish(false, true);
}

void TIdCustomHTTP::PrepareTarget(TIdHTTPRequest& request) {
  TIdURI& current = *url_;
  const TIdURI target(request.Target);

  if (!target.UserName.empty()) {
    request.SetUsername(target.UserName);
    request.SetPassword(target.Password);
  }
  current.UserName = request.Username();
  current.Password = request.Password();

  current.Path = TIdURI::MergePath(current.Path, target.Path, kSeparator);
  current.FileName = target.FileName;
  current.Query = target.Query;

  if (!target.Host.empty()) current.Host = target.Host;
  current.Protocol = target.Protocol.empty() ? "http" : target.Protocol;

  if (!target.Port.empty()) {
    current.Port = CheckedPort(target.Port);
  } else {
    int32_t port = 0;
    if (!TryStrToInt(current.Port, port)) port = 0;
    if (port == 0 || port == 80 || port == 443) {
      if (TextIsSame(current.Protocol, "http")) current.Port = kDefaultHttpPort;
      else if (TextIsSame(current.Protocol, "https")) current.Port = kDefaultHttpsPort;
      else throw EIdUnknownProtocol();
    }
  }

  // Credentials that came with the address are given for its origin; credentials the program set
  // on the record belong to the first origin they are carried to.
  const bool credentialsChanged =
      request.Username() != credentialOwner_.Username || request.Password() != credentialOwner_.Password;
  if (!target.UserName.empty() || credentialsChanged) {
    credentialOwner_ = {OriginOf(current), request.Username(), request.Password()};
  }

  request.Target = current.Path + current.FileName + current.Query;
  if (request.Method == hmOptions && target.FileName == "*") request.Target.assign(1, '*');  // the server itself
  CheckRequestTarget(request.Target);

  if (NeedsHTTP11(request.Method) && protocolVersion_ != pv1_1) {
    throw EIdException("This request method is supported in HTTP 1.1");
  }

  const bool sendsBody = request.Method == hmPost || request.Method == hmPut;
  request.SetContentLength(sendsBody && request.Source ? request.Source->Size() : -1);
  request.SetHost(current.Port != kDefaultHttpPort ? current.Host + ":" + current.Port : current.Host);
}

TIdHTTPConnectionType TIdCustomHTTP::ChooseRoute() {
  const TIdURI& current = *url_;
  const bool tls = TextIsSame(current.Protocol, "HTTPS");
  if (proxyParams_->ProxyServer().empty()) {
    const int port = StrToInt(current.Port);
    if (!TextIsSame(Host(), current.Host) || Port() != port) {
      if (IsConnected()) CloseConnection();
      SetHost(current.Host);
      SetPort(port);
    }
  } else {
    if ((!TextIsSame(Host(), proxyParams_->ProxyServer()) || Port() != proxyParams_->ProxyPort()) &&
        IsConnected()) {
      CloseConnection();
    }
    // The transport's address only: the current address keeps naming the target, which the
    // request line and the cookie lookup still need.
    TIdTCPClient::SetHost(proxyParams_->ProxyServer());
    TIdTCPClient::SetPort(proxyParams_->ProxyPort());
  }
  // Only a TLS transport can carry https, directly or through a proxy tunnel, and this client
  // has none.
  if (tls) throw EIdIOHandlerPropInvalid();
  return proxyParams_->ProxyServer().empty() ? rtDirect : rtProxy;
}

void TIdCustomHTTP::OpenRouteAndSend(TIdHTTPRequest& request, TIdHTTPResponse& response, bool& reused) {
  request.Route = ChooseRoute();
  if (request.Route == rtProxy) request.Target = url_->AddressText();

  if (protocolVersion_ == pv1_0) {
    if (request.Route == rtDirect && request.Connection().empty()) request.SetConnection("keep-alive");
    if (request.Route == rtProxy && request.ProxyConnection().empty()) request.SetProxyConnection("keep-alive");
  }

  reused = EnsureConnected(response);
  SendRequestHead(request, url_.get());
  if ((request.Method == hmPost || request.Method == hmPut) && request.Source) {
    WriteFromStream(*request.Source, true, 0, false);
  }
}

bool TIdCustomHTTP::EnsureConnected(TIdHTTPResponse& response) {
  if (!response.KeepAlive()) CloseConnection();
  // A look at the kept connection that does not wait: bytes that arrived are queued and a close
  // by the peer is noticed, without adding a wait slice to every request on a reused connection.
  FillInputBuffer(false, kNoWaitLook, false);
  // Bytes that came before any request are no answer to it: the connection is out of step.
  if (InputBuffer().Length() != 0) CloseConnection();
  if (IsConnected()) return true;
  OpenConnection(connectTimeout_ > 0 ? connectTimeout_ : ReadTimeout());
  return false;
}

void TIdCustomHTTP::SendRequestHead(TIdHTTPRequest& request, const TIdURI* address) {
  request.WriteFields();
  if (const TIdAuthentication* auth = request.Authentication()) {
    // Credentials stay with their origin, and empty ones (a challenge nobody answered) say nothing.
    const bool empty = auth->Username().empty() && auth->Password().empty();
    if (empty || !CredentialsGoTo(*url_)) request.RawLines.SetValueOf("Authorization", "");
  }
  proxyParams_->WriteProxyLines(request.RawLines);
  if (address && cookieManager_) {
    const std::string cookies = cookieManager_->CookieHeaderFor(*address, false);
    // Always one line: servers refuse a folded Cookie header.
    if (!cookies.empty()) request.RawLines.SetValueOnOneLine("Cookie", cookies);
  }

  StartWriteBatch(-1);
  try {
    WriteLine(RequestLineFor(request.Method, request.Target, protocolVersion_));
    for (const std::string& line : request.RawLines.Lines()) {
      if (!line.empty()) WriteLine(line);
    }
    WriteLine("");
  } catch (...) {
    try {
      EndWriteBatch();
    } catch (...) {
    }
    throw;
  }
  EndWriteBatch();
}

void TIdCustomHTTP::SendAndReadResponseHead(TIdHTTPRequest& request, TIdHTTPResponse& response) {
  for (bool retried = false;;) {
    bool reused = false;
    try {
      OpenRouteAndSend(request, response, reused);
      response.ResponseText = ReadLine();
      break;
    } catch (const EIdException& e) {
      // A kept connection may have been closed by the server just as the request went out. When
      // not one byte of an answer came, the request was not taken: a request that may go out
      // twice goes out once more, on a new connection.
      if (!reused || retried || !IsIdempotent(request.Method) || InputBuffer().Length() != 0 || !IsConnectionLoss(e)) {
        throw;
      }
      retried = true;
      CloseConnection();
    }
  }
  // One budget for the whole head, interim answers included, so an endless run of them ends too.
  TIdHeadLimits limits;
  for (;;) {
    if (!limits.Take(response.ResponseText, true)) throw EIdHTTPMessageError(TIdHeadLimits::LimitMessage("Response header"));
    ReadHeaders(response, limits);
    HandOverCookies(response);
    if (!IsInterimAnswer(response.ResponseCode())) return;
    response.ResponseText = ReadLine();
  }
}

void TIdCustomHTTP::ReadHeaders(TIdHTTPResponse& response, TIdHeadLimits& limits) {
  response.RawLines.Clear();
  try {
    for (;;) {
      std::string line = ReadLine();
      if (!limits.Take(line)) throw EIdHTTPMessageError(TIdHeadLimits::LimitMessage("Response header"));
      if (line.empty()) break;
      response.RawLines.Add(std::move(line));
    }
  } catch (const EIdConnClosedGracefully&) {
    CloseConnection();
  }
  response.ReadFields();
}

void TIdCustomHTTP::HandOverCookies(TIdHTTPResponse& response) {
  if (!cookieManager_ && allowCookies_) {
    cookieManager_ = new TIdCookieManager();
    ownsCookieManager_ = true;
  }
  if (!cookieManager_) return;
  TStringList values;
  response.RawLines.CollectValues("Set-cookie", &values);
  for (const std::string& value : values.Lines()) cookieManager_->AddSetCookie(value, url_->Host);
  values.Clear();
  response.RawLines.CollectValues("Set-cookie2", &values);
  for (const std::string& value : values.Lines()) cookieManager_->AddSetCookie2(value, url_->Host);
}

bool TIdCustomHTTP::DoOnRedirect(std::string& location, TIdHTTPMethod& method, int redirectCount) {
  bool handled = handleRedirects_;
  if (OnRedirect) {
    int count = redirectCount;  // a copy: the handler cannot change the real count
    OnRedirect(this, location, count, handled, method);
  }
  return handled;
}

TIdHTTPWhatsNext TIdCustomHTTP::DecideNextStep(TIdHTTPRequest& request, TIdHTTPResponse& response) {
  TIdHTTPWhatsNext next = nsUndefined;
  const int code = response.ResponseCode();

  if (IsRedirectAnswer(response)) {
    std::string location = response.Location();
    TIdHTTPMethod method = request.Method;
    if (handleRedirects_ && redirectCount_ < redirectMaximum_) {
      if (!DoOnRedirect(location, method, redirectCount_)) FailWithStatus(response);
      next = nsFollowURL;
      // The location is a reference relative to the address that answered.
      request.Target = TIdURI::ResolveReference(*url_, location);
      request.Method = method;
      const std::string protocol = TIdURI(request.Target).Protocol;
      if (!TextIsSame(protocol, "http") && !TextIsSame(protocol, "https")) throw EIdUnknownProtocol();
    } else {
      next = nsFinish;
      if (!DoOnRedirect(location, method, redirectCount_)) FailWithStatus(response);
      response.SetLocation(location);
    }
    if (IsConnected()) DrainBody(response);
    return next;
  }

  bool authorizationPending = false;
  if (StatusClassOf(code) != 2) {
    next = nsFollowURL;
    if (code == kStatusUnauthorized) {
      if (authRetryCount_ >= authRetries_ || !DoOnAuthorization(request, response)) {
        if (TIdAuthentication* auth = request.Authentication()) auth->ResetSteps();
        FailWithStatus(response);
      }
      authorizationPending = (httpOptions_ & HTTPOption(hoInProcessAuth)) != 0;
    } else if (code == kStatusProxyAuthRequired) {
      if (authProxyRetryCount_ >= authRetries_ || !DoOnProxyAuthorization(request, response)) {
        if (TIdAuthentication* auth = proxyParams_->Authentication()) auth->ResetSteps();
        FailWithStatus(response);
      }
      authorizationPending = (httpOptions_ & HTTPOption(hoInProcessAuth)) != 0;
    } else {
      FailWithStatus(response);
    }
  }

  if (IsConnected()) {
    if (authorizationPending) {
      DrainBody(response);
      next = nsAuthorize;
    } else {
      ReadBody(response);
      next = nsFinish;
    }
  }
  return next;
}

void TIdCustomHTTP::FailWithStatus(TIdHTTPResponse& response) {
  statusAnswerRead_ = false;
  TTextSink errorBody;
  // Room for the most that is kept, so the text never moves while it grows: pages are taken only
  // as bytes are written to them, and the room is bounded by our limit, not by anything announced.
  errorBody.Text.reserve(static_cast<size_t>(kMaxErrorBodyBytes));
  TCappedStream kept(errorBody, kMaxErrorBodyBytes);
  const auto deadline = DeadlineIn(kErrorBodyTimeLimit);
  bool complete = false;
  {
    ContentStreamSwap swap(*this, response, &kept, kErrorBodyReadTimeout, deadline);
    try {
      ReadBody(response);
      complete = true;
    } catch (const TCappedStream::Full&) {
      // The status is what matters; the rest of the body is not worth the memory or the time.
    } catch (const EIdReadTimeout&) {
      if (TIdTCPConnection::Clock::now() < deadline) throw;
    }
  }
  if (!complete) CloseConnection();
  statusAnswerRead_ = complete;
  throw EIdHTTPProtocolException(response.ResponseCode(), response.ResponseText, std::move(errorBody.Text));
}

void TIdCustomHTTP::DrainBody(TIdHTTPResponse& response) {
  TDiscardStream sink;
  TCappedStream drained(sink, kMaxErrorBodyBytes);
  bool complete = false;
  {
    ContentStreamSwap swap(*this, response, &drained, kDrainReadTimeout, DeadlineIn(kErrorBodyTimeLimit));
    try {
      ReadBody(response);
      complete = true;
    } catch (...) {
      // Whatever stops the drain, the answer has been decided already.
    }
  }
  if (complete) return;
  try {
    CloseConnection();  // the rest of the body is still on it
  } catch (...) {
  }
}

void TIdCustomHTTP::ReadBody(TIdHTTPResponse& response) {
  const TIdBodyFraming framing = BodyFramingOf(response.RawLines, response.ResponseCode(), Request().Method);
  // The length that framed the body (a list of equal values counts), and none for a coded body.
  response.SetContentLength(framing.Kind == TIdBodyKind::kCounted ? framing.Length
                            : framing.Kind == TIdBodyKind::kChunked ? -1
                                                                    : response.ContentLength());
  TStream* stream = response.ContentStream;
  if (!stream) {
    // Nothing takes the body, so it stays unread: the connection cannot carry another answer.
    if (framing.Kind != TIdBodyKind::kNone) CloseConnection();
    return;
  }
  switch (framing.Kind) {
    case TIdBodyKind::kCounted:
      try {
        ReadCountedBody(*this, *stream, framing.Length);
      } catch (const EIdConnClosedGracefully&) {
        // A short body: the stream keeps what arrived.
      }
      break;
    case TIdBodyKind::kChunked:
      ReadChunkedBody(*this, *stream);
      break;
    case TIdBodyKind::kUntilClose:
      ReadBodyUntilClose(*this, *stream);
      break;
    case TIdBodyKind::kNone:
      break;
  }
}

bool TIdCustomHTTP::CredentialsGoTo(const TIdURI& address) const {
  return !credentialOwner_.Origin.empty() && credentialOwner_.Origin == OriginOf(address);
}

bool TIdCustomHTTP::DoOnAuthorization(TIdHTTPRequest& request, TIdHTTPResponse& response) {
  return AuthorizationStep(request, response, false);
}

bool TIdCustomHTTP::DoOnProxyAuthorization(TIdHTTPRequest& request, TIdHTTPResponse& response) {
  return AuthorizationStep(request, response, true);
}

bool TIdCustomHTTP::AuthorizationStep(TIdHTTPRequest& request, TIdHTTPResponse& response, bool proxy) {
  TIdProxyConnectionInfo& proxyParams = *proxyParams_;
  ++(proxy ? authProxyRetryCount_ : authRetryCount_);
  const TIdHeaderList& challenge = proxy ? response.ProxyAuthenticate() : response.WWWAuthenticate();
  auto authentication = [&]() { return proxy ? proxyParams.Authentication() : request.Authentication(); };

  if (!authentication()) {
    TIdAuthenticationClass authClass = nullptr;
    for (const std::string& line : challenge.Lines()) {
      authClass = FindAuthScheme(line.substr(0, line.find(' ')));
      if (authClass) break;
    }
    if (!authClass) return false;
    const TIdOnSelectAuthorization& select = proxy ? OnSelectProxyAuthorization : OnSelectAuthorization;
    if (select) select(this, authClass, challenge);
    if (!authClass) return false;
    if (proxy) proxyParams.SetAuthentication(authClass->Create());
    else request.SetAuthentication(authClass->Create());
  }

  const TIdOnAuthorization& ask = proxy ? OnProxyAuthorization : OnAuthorization;
  if (!ask) return false;

  TIdAuthentication* auth = authentication();
  if (proxy && response.ResponseCode() == kStatusProxyAuthRequired) {
    proxyParams.SetProxyPassword("");
    auth->ResetSteps();
  }
  // Server credentials given for another origin are not offered to this one: the program is asked.
  const bool ownCredentials = proxy || CredentialsGoTo(*url_);
  auto giveCredentials = [&]() {
    if (proxy) {
      auth->SetUsername(proxyParams.ProxyUsername());
      auth->SetPassword(proxyParams.ProxyPassword());
    } else {
      auth->SetUsername(ownCredentials ? request.Username() : std::string());
      auth->SetPassword(ownCredentials ? request.Password() : std::string());
    }
  };
  giveCredentials();
  auth->AuthParams.SetValueOf("Authorization", auth->AuthorizationValue());
  auth->SetChallenge(challenge);

  for (int prompts = 0;;) {
    switch (auth->NextStep()) {
      case wnDoRequest:
        return true;
      case wnFail:
        return false;
      case wnAskTheProgram: {
        if (prompts++ == kMaxAuthorizationPrompts) return false;
        giveCredentials();
        bool handled = true;
        ask(this, auth, handled);
        if (!handled) return false;
        if (proxy) {
          proxyParams.SetBasicAuthentication(true);
          proxyParams.SetProxyUsername(auth->Username());
          proxyParams.SetProxyPassword(auth->Password());
        } else {
          request.SetBasicAuthentication(true);
          request.SetUsername(auth->Username());
          request.SetPassword(auth->Password());
          credentialOwner_ = {OriginOf(*url_), request.Username(), request.Password()};  // the challenger's
        }
        break;
      }
    }
  }
}

}  // namespace yl
