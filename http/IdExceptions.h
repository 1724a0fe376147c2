#pragma once
// The HTTP client's exception family. Every failure of the socket layer, the connection and the
// HTTP exchange descends from EIdException.
#include <string>

#include "core/Exception.h"

namespace yl {

class EIdException : public Exception {
public:
  using Exception::Exception;
  EIdException() : Exception(std::string()) {}
};

// The normal end of things (a peer that closed), not an error to show.
class EIdSilentException : public EIdException {
public:
  using EIdException::EIdException;
};

class EIdStackError : public EIdException {
public:
  using EIdException::EIdException;
};

class EIdSocketHandleError : public EIdException {
public:
  using EIdException::EIdException;
};

class EIdTCPConnectionError : public EIdException {
public:
  using EIdException::EIdException;
};

// --- socket stack ---

class EIdSocketError : public EIdException {
public:
  EIdSocketError(int lastError, std::string message) : EIdException(std::move(message)), LastError(lastError) {}
  int LastError;
};

class EIdInvalidSocket : public EIdException {
public:
  EIdInvalidSocket() : EIdException("Cannot allocate socket.") {}
};

class EIdStackInitializationFailed : public EIdStackError {
public:
  EIdStackInitializationFailed() : EIdStackError("Winsock Initialization Error.") {}
};

class EIdStackSetSizeExceeded : public EIdStackError {
public:
  EIdStackSetSizeExceeded() : EIdStackError("Set Size Exceeded.") {}
};

// Loading the socket library failed, or an entry point could not be bound. The message is the
// title, followed by ": " and the platform's text for the error number when that is not 0.
class EIdWS2StubError : public EIdException {
public:
  EIdWS2StubError(std::string title, int win32Error, std::string win32ErrorText)
      : EIdException(win32Error != 0 ? title + ": " + win32ErrorText : title),
        Title(std::move(title)),
        Win32Error(win32Error),
        Win32ErrorText(std::move(win32ErrorText)) {}
  std::string Title;
  int Win32Error;
  std::string Win32ErrorText;
};

class EIdInvalidServiceName : public EIdException {
public:
  using EIdException::EIdException;
};

class EIdCouldNotBindSocket : public EIdSocketHandleError {
public:
  EIdCouldNotBindSocket() : EIdSocketHandleError("Could not bind socket. Address and port are already in use.") {}
};

class EIdInvalidPortRange : public EIdSocketHandleError {
public:
  using EIdSocketHandleError::EIdSocketHandleError;
};

class EIdCanNotBindPortInRange : public EIdSocketHandleError {
public:
  using EIdSocketHandleError::EIdSocketHandleError;
};

class EIdConnClosedGracefully : public EIdSilentException {
public:
  EIdConnClosedGracefully() : EIdSilentException("Connection Closed Gracefully.") {}
};

// --- TCP connection ---

class EIdAlreadyConnected : public EIdException {
public:
  EIdAlreadyConnected() : EIdException("Already connected.") {}
};

class EIdConnectTimeout : public EIdException {
public:
  EIdConnectTimeout() : EIdException("Connect timed out.") {}
};

class EIdConnectException : public EIdException {
public:
  using EIdException::EIdException;
};

class EIdReadTimeout : public EIdException {
public:
  EIdReadTimeout() : EIdException("Read Timeout") {}
};

// A wait of the connection ended because its request was cancelled (TIdTCPConnection::CancelRequest).
class EIdRequestCancelled : public EIdException {
public:
  EIdRequestCancelled() : EIdException("Request cancelled.") {}
};

class EIdClosedSocket : public EIdException {
public:
  EIdClosedSocket() : EIdException("Disconnected.") {}
};

class EIdReadLnMaxLineLengthExceeded : public EIdException {
public:
  EIdReadLnMaxLineLengthExceeded() : EIdException("Max line length exceeded.") {}
};

class EIdNotConnected : public EIdTCPConnectionError {
public:
  EIdNotConnected() : EIdTCPConnectionError("Not Connected") {}
};

class EIdNotEnoughDataInBuffer : public EIdTCPConnectionError {
public:
  EIdNotEnoughDataInBuffer() : EIdTCPConnectionError("Not enough data in buffer.") {}
};

class EIdNoDataToRead : public EIdTCPConnectionError {
public:
  EIdNoDataToRead() : EIdTCPConnectionError("No data to read.") {}
};

class EIdFileNotFound : public EIdTCPConnectionError {
public:
  using EIdTCPConnectionError::EIdTCPConnectionError;
};

class EIdIOHandlerPropInvalid : public EIdTCPConnectionError {
public:
  EIdIOHandlerPropInvalid() : EIdTCPConnectionError("IOHandler value is not valid") {}
};

// --- HTTP messages ---

// A server answer whose framing cannot be read soundly: a bad chunk, conflicting or overflowing
// lengths, a transfer coding this client cannot decode, a head over its limits. The connection it
// came on is out of step and is closed.
class EIdHTTPMessageError : public EIdException {
public:
  using EIdException::EIdException;
};

// A port in an address that is not a decimal number from 1 to 65535.
class EIdInvalidPort : public EIdException {
public:
  using EIdException::EIdException;
};

}  // namespace yl
