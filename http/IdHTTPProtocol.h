#pragma once
// The records of one HTTP exchange: the request as it is about to be written, the response as it
// was read, and the exchange record that owns both.
#include <memory>
#include <string>

#include "core/Streams.h"
#include "http/IdHTTPStatus.h"
#include "http/IdHeaderInfo.h"

namespace yl {

class TIdCustomHTTP;

// Where a request goes: straight to the host or through the proxy, with or without TLS.
enum TIdHTTPConnectionType { rtDirect, rtDirectTLS, rtProxy, rtProxyTLS };

class TIdHTTPRequest : public TIdRequestHeaderInfo {
public:
  explicit TIdHTTPRequest(TIdCustomHTTP* client) : client_(client) {}

  TIdCustomHTTP* Client() const { return client_; }

  TIdHTTPMethod Method = hmGet;
  // First the address the caller gave, then the target written in the request line.
  std::string Target;
  // The body of a POST or PUT; not owned.
  TStream* Source = nullptr;
  TIdHTTPConnectionType Route = rtDirect;

private:
  TIdCustomHTTP* client_;
};

class TIdHTTPResponse : public TIdResponseHeaderInfo {
public:
  explicit TIdHTTPResponse(TIdCustomHTTP* client) : client_(client) {}

  TIdCustomHTTP* Client() const { return client_; }

  // The status line as read (without its line end).
  std::string ResponseText;
  // Parsed from ResponseText on every call; kNoStatusCode when unreadable.
  int ResponseCode() const { return StatusCodeOf(ResponseText); }
  TIdHTTPProtocolVersion ResponseVersion = pv1_1;
  // Where the body goes; not owned. Null reads no body at all.
  TStream* ContentStream = nullptr;

  // Recomputed on every call from the connection's state and the headers (see the .cpp).
  bool KeepAlive();

private:
  TIdCustomHTTP* client_;
};

class TIdHTTPProtocol {
public:
  explicit TIdHTTPProtocol(TIdCustomHTTP* client)
      : Request(std::make_unique<TIdHTTPRequest>(client)), Response(std::make_unique<TIdHTTPResponse>(client)) {}

  std::unique_ptr<TIdHTTPRequest> Request;
  std::unique_ptr<TIdHTTPResponse> Response;
};

}  // namespace yl
