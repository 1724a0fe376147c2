#pragma once
// The root of every failure the system raises: an exception carrying one message text.
// Subsystems derive their own classes (EIdException, ERegex, EConvertError, ...) from it.
#include <exception>
#include <string>

namespace yl {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

  std::string Message;
};

// The runtime's conversion failure ("'abc' is not a valid integer value").
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list ("List index out of bounds (%d)").
class EListError : public Exception {
public:
  using Exception::Exception;
};

}  // namespace yl
