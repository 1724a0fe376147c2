#pragma once
// Failures of the bundled site: bad options, ports that cannot be bound, files that cannot be built.
#include "core/Exception.h"

namespace yl::site {

class ESiteError : public Exception {
public:
  using Exception::Exception;
};

}  // namespace yl::site
