#include "http/IdCoderMIME.h"

namespace yl {
namespace {
const TIdDecodeTable gMIMEDecodeTable = BuildDecodeTable(kMIMECodingTable);
}  // namespace

const TIdDecodeTable& MIMEDecodeTable() { return gMIMEDecodeTable; }

TIdEncoderMIME::TIdEncoderMIME() {
  SetCodingTable(kMIMECodingTable);
  SetFillChar(kMIMEFillChar);
}

TIdDecoderMIME::TIdDecoderMIME() : TIdDecoder4to3(gMIMEDecodeTable) { SetFillChar(kMIMEFillChar); }

}  // namespace yl
