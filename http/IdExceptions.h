#pragma once
// The HTTP client's exception family. Every failure of the socket layer, the connection and the
// HTTP exchange descends from EIdException.
#include "core/Exception.h"

namespace yl {

class EIdException : public Exception {
public:
  using Exception::Exception;
  EIdException() : Exception(std::string()) {}
};

}  // namespace yl
