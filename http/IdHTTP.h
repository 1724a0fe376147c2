#pragma once
// The HTTP/1.x client component. One request runs from start to end inside PerformRequest:
//   prepare the target (merge it into the current address) -> choose the route and open or reuse
//   the connection -> write the request head in one batch -> read the status line and headers
//   (skipping interim 1xx answers) -> hand cookies to the cookie manager -> decide the next step
//   (finish, follow a redirect, authorize, fail with the status) -> read the body.
// An answer's head is bounded by TIdHeadLimits, its body framed by BodyFramingOf (IdHTTPBody.h).
// The connection stays open across requests while the responses allow keep-alive.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Streams.h"
#include "http/IdAuthentication.h"
#include "http/IdChunked.h"
#include "http/IdCookieManager.h"
#include "http/IdHTTPProtocol.h"
#include "http/IdHTTPStatus.h"
#include "http/IdHeaderInfo.h"
#include "http/IdTCPConnection.h"
#include "http/IdURI.h"

namespace yl {

// A reply whose status code the exchange does not accept. Message is the status line as received.
class EIdProtocolReplyError : public EIdException {
public:
  EIdProtocolReplyError(int errorCode, std::string message)
      : EIdException(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};

class EIdHTTPProtocolException : public EIdProtocolReplyError {
public:
  EIdHTTPProtocolException(int errorCode, std::string statusLine, std::string errorBody)
      : EIdProtocolReplyError(errorCode, std::move(statusLine)), ErrorBody(std::move(errorBody)) {}
  // The body of the answer, read with a short time-out in place of the caller's stream.
  std::string ErrorBody;
};

// A protocol other than http or https with no usable port (empty message).
class EIdUnknownProtocol : public EIdException {
public:
  EIdUnknownProtocol() = default;
};

// Option set: bit n for member n.
enum TIdHTTPOption { hoInProcessAuth, hoKeepOrigProtocol, hoForceEncodeParams };
using TIdHTTPOptions = uint32_t;
constexpr TIdHTTPOptions HTTPOption(TIdHTTPOption option) { return TIdHTTPOptions{1} << option; }

// What follows a response.
enum TIdHTTPWhatsNext { nsFollowURL, nsFinish, nsUndefined, nsReadAndFollow, nsAuthorize };

class TIdCustomHTTP;

using TIdHTTPOnRedirectEvent = std::function<void(TIdCustomHTTP* Sender, std::string& dest, int& NumRedirect,
                                                  bool& Handled, TIdHTTPMethod& VMethod)>;
using TIdOnSelectAuthorization =
    std::function<void(TIdCustomHTTP* Sender, TIdAuthenticationClass& AuthenticationClass, const TIdHeaderList& AuthInfo)>;
using TIdOnAuthorization = std::function<void(TIdCustomHTTP* Sender, TIdAuthentication* Authentication, bool& Handled)>;

class TIdCustomHTTP : public TIdTCPClient {
public:
  static constexpr int kDefaultPort = 80;
  static constexpr int kDefaultAuthRetries = 3;
  static constexpr int kDefaultRedirectMaximum = 15;
  static constexpr TIdHTTPOptions kDefaultHTTPOptions = HTTPOption(hoForceEncodeParams);
  // Read time-outs while an unwanted body is drained, and while an error body is read.
  static constexpr int kDrainReadTimeout = 4000;
  static constexpr int kErrorBodyReadTimeout = 2000;
  // What an error answer's body may cost: ErrorBody keeps at most kMaxErrorBodyBytes, and an error
  // or redirect body is read for at most kErrorBodyTimeLimit ms in all; past either the reading
  // stops and the connection is closed.
  static constexpr int64_t kMaxErrorBodyBytes = 1 << 20;
  static constexpr int kErrorBodyTimeLimit = 10000;

  explicit TIdCustomHTTP(TIdBaseComponent* owner = nullptr);
  ~TIdCustomHTTP() override;

  // A GET of `address`; the body as narrow text (empty for an empty body).
  std::string FetchText(const std::string& address);
  // A GET of `address`; the body is appended to `stream` at its position.
  void FetchToStream(const std::string& address, TStream* stream);
  // The engine: any failure leaves as an exception, and the connection is closed on the way out
  // unless the last response allowed keep-alive.
  virtual void PerformRequest(TIdHTTPMethod method, const std::string& address, TStream* source,
                              TStream* content);

  // Setting Host or Port also sets the current address's host or port.
  void SetHost(const std::string& value) override;
  void SetPort(int value) override;

  bool AllowCookies() const { return allowCookies_; }
  void SetAllowCookies(bool value) { allowCookies_ = value; }
  TIdCookieManager* CookieManager() const { return cookieManager_; }
  // Frees the previous manager only when this client created it.
  void SetCookieManager(TIdCookieManager* value);
  int AuthRetries() const { return authRetries_; }
  void SetAuthRetries(int value) { authRetries_ = value; }
  bool HandleRedirects() const { return handleRedirects_; }
  void SetHandleRedirects(bool value) { handleRedirects_ = value; }
  // The limit of a connect in ms; 0 uses ReadTimeout, as before the property existed.
  int ConnectTimeout() const { return connectTimeout_; }
  void SetConnectTimeout(int value) { connectTimeout_ = value; }
  int RedirectMaximum() const { return redirectMaximum_; }
  void SetRedirectMaximum(int value) { redirectMaximum_ = value; }
  TIdHTTPProtocolVersion ProtocolVersion() const { return protocolVersion_; }
  void SetProtocolVersion(TIdHTTPProtocolVersion value) { protocolVersion_ = value; }
  TIdHTTPOptions HTTPOptions() const { return httpOptions_; }
  void SetHTTPOptions(TIdHTTPOptions value) { httpOptions_ = value; }
  TIdProxyConnectionInfo& ProxyParams() { return *proxyParams_; }
  void SetProxyParams(const TIdProxyConnectionInfo& value) { proxyParams_->Assign(value); }
  TIdHTTPRequest& Request() { return *protocol_->Request; }
  void SetRequest(const TIdHTTPRequest& value) { protocol_->Request->Assign(value); }
  TIdHTTPResponse& Response() { return *protocol_->Response; }
  // The status line and code of the last response.
  const std::string& ResponseText() { return Response().ResponseText; }
  int ResponseCode() { return Response().ResponseCode(); }
  // The current address, kept across requests.
  TIdURI& URL() { return *url_; }
  // Where authentications that completed are remembered (not owned; none by default).
  TIdAuthenticationCollection* AuthenticationManager() const { return authenticationManager_; }
  void SetAuthenticationManager(TIdAuthenticationCollection* value) { authenticationManager_ = value; }

  TIdHTTPOnRedirectEvent OnRedirect;
  TIdOnSelectAuthorization OnSelectAuthorization;
  TIdOnSelectAuthorization OnSelectProxyAuthorization;
  TIdOnAuthorization OnAuthorization;
  TIdOnAuthorization OnProxyAuthorization;

protected:
  // The server- and proxy-authorization steps: true when the request should go out again with
  // credentials.
  virtual bool DoOnAuthorization(TIdHTTPRequest& request, TIdHTTPResponse& response);
  virtual bool DoOnProxyAuthorization(TIdHTTPRequest& request, TIdHTTPResponse& response);
  // The redirect notification: `handled` comes back false to refuse the redirect.
  virtual bool DoOnRedirect(std::string& location, TIdHTTPMethod& method, int redirectCount);

  void Notification(TIdBaseComponent* removed) override;
  void DoOnDisconnected() override;

private:
  friend class TIdHTTPResponse;

  void PrepareTarget(TIdHTTPRequest& request);
  TIdHTTPConnectionType ChooseRoute();
  // `reused` comes back true when the request went out on a connection kept from before.
  void OpenRouteAndSend(TIdHTTPRequest& request, TIdHTTPResponse& response, bool& reused);
  bool EnsureConnected(TIdHTTPResponse& response);
  void SendRequestHead(TIdHTTPRequest& request, const TIdURI* address);
  // Sends the request and reads the head of its final answer (interim 1xx answers are skipped).
  void SendAndReadResponseHead(TIdHTTPRequest& request, TIdHTTPResponse& response);
  void ReadHeaders(TIdHTTPResponse& response, TIdHeadLimits& limits);
  void HandOverCookies(TIdHTTPResponse& response);
  TIdHTTPWhatsNext DecideNextStep(TIdHTTPRequest& request, TIdHTTPResponse& response);
  [[noreturn]] void FailWithStatus(TIdHTTPResponse& response);
  void DrainBody(TIdHTTPResponse& response);
  void ReadBody(TIdHTTPResponse& response);
  bool AuthorizationStep(TIdHTTPRequest& request, TIdHTTPResponse& response, bool proxy);
  // Whether the request record's server credentials may go to `address`.
  bool CredentialsGoTo(const TIdURI& address) const;

  std::unique_ptr<TIdURI> url_;
  std::unique_ptr<TIdHTTPProtocol> protocol_;
  std::unique_ptr<TIdProxyConnectionInfo> proxyParams_;
  TIdCookieManager* cookieManager_ = nullptr;
  bool ownsCookieManager_ = false;
  TIdAuthenticationCollection* authenticationManager_ = nullptr;

  bool allowCookies_ = true;
  int authRetries_ = kDefaultAuthRetries;
  bool handleRedirects_ = false;
  int redirectMaximum_ = kDefaultRedirectMaximum;
  int connectTimeout_ = 0;
  TIdHTTPProtocolVersion protocolVersion_ = pv1_1;
  TIdHTTPOptions httpOptions_ = kDefaultHTTPOptions;

  // The request record's server credentials belong to one origin (scheme, host and port): the
  // address they came with, the first request that carried them when the program set them on the
  // record, or the server whose challenge they answered. They never go anywhere else, also not
  // after a redirect. Empty origin: none given yet.
  struct TCredentialOwner {
    std::string Origin;
    std::string Username;
    std::string Password;
  };
  TCredentialOwner credentialOwner_;

  // Per request; all 0 at rest.
  int redirectCount_ = 0;
  int authRetryCount_ = 0;
  int authProxyRetryCount_ = 0;
  // The last status failure read its answer to the end, so the connection is still in step.
  bool statusAnswerRead_ = false;
};

// The published component.
class TIdHTTP : public TIdCustomHTTP {
public:
  using TIdCustomHTTP::TIdCustomHTTP;
};

}  // namespace yl
