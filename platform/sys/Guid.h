#pragma once
// GUID generation: random (version 4, variant 1) GUIDs drawn from the kernel's random source.
#include <cstdint>

namespace yl::platform {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  bool operator==(const TGUID&) const = default;
};

// A fresh GUID; never the all-zero one.
TGUID CreateGuid();

}  // namespace yl::platform
