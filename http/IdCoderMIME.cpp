/*
 * Gives the MIME Base64 alphabet to the 3-to-4 coder: the encoder sets the coding table and fill
 * character, and every decoder shares one decode table built at static initialization.
 */
#include "http/IdCoderMIME.h"

namespace yl {
namespace {
const TIdDecodeTable gMIMEDecodeTable = BuildDecodeTable(kMIMECodingTable);
}  // namespace

const TIdDecodeTable& MIMEDecodeTable() { return gMIMEDecodeTable; }

TIdEncoderMIME::TIdEncoderMIME(TIdBaseComponent* owner) : TIdEncoder3to4(owner) {
  SetCodingTable(kMIMECodingTable);
  SetFillChar(kMIMEFillChar);
}

// The decoder keeps only a reference to the table, which this namespace-scope object outlives.
TIdDecoderMIME::TIdDecoderMIME(TIdBaseComponent* owner) : TIdDecoder4to3(gMIMEDecodeTable, owner) { SetFillChar(kMIMEFillChar); }

}  // namespace yl
