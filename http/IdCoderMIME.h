#pragma once
// Base64 as MIME defines it (RFC 2045), without line wrapping.
#include "http/IdCoder.h"

namespace yl {

inline constexpr const char* kMIMECodingTable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr char kMIMEFillChar = '=';

class TIdEncoderMIME : public TIdEncoder3to4 {
public:
  explicit TIdEncoderMIME(TIdBaseComponent* owner = nullptr);
  static std::unique_ptr<TIdEncoder> Create() { return std::make_unique<TIdEncoderMIME>(); }
};

// The process-wide decode table of the MIME alphabet, built once at start-up.
const TIdDecodeTable& MIMEDecodeTable();

class TIdDecoderMIME : public TIdDecoder4to3 {
public:
  explicit TIdDecoderMIME(TIdBaseComponent* owner = nullptr);
};

}  // namespace yl
