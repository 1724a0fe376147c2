/*
 * Typed grid cells and their conversions between boolean, date-time, float, integer and text. The
 * typed cells keep one native value of their own. Each of their setters first turns the incoming
 * value into that value and then calls the TCell setter, which reports the change through the
 * owning store. Colours, the increment cell and the virtual cell read the owner's LastColumn and
 * LastRow, so their results depend on the store's last lookup. Text-backed cells send every
 * non-text setter through the virtual SetText and convert GetText for every non-text getter.
 */
#include "grid/Cell.h"

#include <cstdio>

#include "core/Exception.h"
#include "core/Text.h"
#include "grid/CellConvert.h"
#include "grid/Cells.h"
#include "grid/Column.h"
#include "grid/GridControl.h"

namespace yl {

using namespace cellconv;

// ---- TCell

TColor TCell::DrawnColor() const {
  // With an owner attached to a grid, the grid's colour rule at the last looked-up column and row
  // decides; the stored fColor is used only when there is no grid.
  if (fOwner && fOwner->Grid()) return fOwner->Grid()->GetCellColor(fOwner->LastColumn(), fOwner->LastRow());
  return fColor;
}

TColor TCell::DrawnTextColor() const {
  if (fOwner && fOwner->Grid()) return fOwner->Grid()->GetCellTextColor(fOwner->LastColumn(), fOwner->LastRow());
  return TextColor;
}

void TCell::Changed() {
  if (fOwner) fOwner->CellChanged(this);
}

void TCell::SetColor(TColor value) {
  fColor = value;
  // Flags starts as kQuietColorFlag, so colour changes stay silent until that bit is cleared.
  if (!(Flags & kQuietColorFlag)) Changed();
}

// ---- TBooleanCell

std::u16string TBooleanCell::GetText() const { return BoolToText(fValue); }

void TBooleanCell::SetBoolean(bool v) {
  fValue = v;
  // The value is stored before the base setter runs, so the change report already sees the new
  // value.
  TCell::SetBoolean(v);
}
void TBooleanCell::SetDateTime(double v) {
  fValue = false;
  TCell::SetDateTime(v);
}
void TBooleanCell::SetFloat(double v) {
  // Any non-zero value counts as true, e.g. 0.5 gives true.
  fValue = v != 0;
  TCell::SetFloat(v);
}
void TBooleanCell::SetInteger(int32_t v) {
  fValue = v != 0;
  TCell::SetInteger(v);
}
void TBooleanCell::SetText(const std::u16string& v) {
  // Only "1" and "true" (any case) mean true; everything else is false, never an error.
  std::u16string lower = v;
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  // "TRUE" is lowered to "true" and gives true; " 1", "yes" or an empty text give false. Only
  // ASCII capitals are lowered.
  fValue = lower == u"1" || lower == u"true";
  TCell::SetText(v);
}
void TBooleanCell::Clear() {
  fValue = false;
  TCell::Clear();
}

// ---- TDateTimeCell

int32_t TDateTimeCell::GetInteger() const { return TruncToInt32(fValue); }
std::u16string TDateTimeCell::GetText() const { return DateTimeToText(fValue); }

void TDateTimeCell::SetBoolean(bool v) {
  // The flag itself is ignored: any boolean stores today's date.
  fValue = Today();
  TCell::SetBoolean(v);
}
void TDateTimeCell::SetDateTime(double v) {
  fValue = v;
  TCell::SetDateTime(v);
}
void TDateTimeCell::SetFloat(double v) {
  fValue = v;
  TCell::SetFloat(v);
}
void TDateTimeCell::SetInteger(int32_t v) {
  fValue = v;
  TCell::SetInteger(v);
}
void TDateTimeCell::SetText(const std::u16string& v) {
  double parsed = 0;
  // Empty or unparsable text stores 0 instead of raising.
  fValue = !v.empty() && TryTextToDateTime(v, parsed) ? parsed : 0;
  TCell::SetText(v);
}
void TDateTimeCell::Clear() {
  fValue = 0;
  TCell::Clear();
}

// ---- TFloatCell

int32_t TFloatCell::GetInteger() const { return RoundToInt32(fValue); }
std::u16string TFloatCell::GetText() const { return FloatToText(fValue); }

void TFloatCell::SetBoolean(bool v) {
  fValue = 0;
  TCell::SetBoolean(v);
}
void TFloatCell::SetDateTime(double v) {
  fValue = v;
  TCell::SetDateTime(v);
}
void TFloatCell::SetFloat(double v) {
  fValue = v;
  TCell::SetFloat(v);
}
void TFloatCell::SetInteger(int32_t v) {
  fValue = v;
  TCell::SetInteger(v);
}
void TFloatCell::SetText(const std::u16string& v) {
  fValue = TextToFloat(v);  // raises before anything is stored
  TCell::SetText(v);
}
void TFloatCell::Clear() {
  fValue = 0;
  TCell::Clear();
}

// ---- TIntegerCell

std::u16string TIntegerCell::GetText() const { return IntToText(fValue); }

void TIntegerCell::SetBoolean(bool v) {
  fValue = v ? 1 : 0;
  TCell::SetBoolean(v);
}
void TIntegerCell::SetDateTime(double v) {
  fValue = 0;
  TCell::SetDateTime(v);
}
void TIntegerCell::SetFloat(double v) {
  fValue = RoundToInt32(v);
  TCell::SetFloat(v);
}
void TIntegerCell::SetInteger(int32_t v) {
  fValue = v;
  TCell::SetInteger(v);
}
void TIntegerCell::SetText(const std::u16string& v) {
  // Only empty text maps to 0 here; any other text is left to TextToInt.
  fValue = v.empty() ? 0 : TextToInt(v);
  TCell::SetText(v);
}
void TIntegerCell::Clear() {
  fValue = 0;
  TCell::Clear();
}

// ---- TStringCell

TStringCell::~TStringCell() { smallblocks::Release(fText, fLength * sizeof(char16_t)); }

void TStringCell::Store(std::u16string_view v) {
  // The block is replaced only when the length changes. Text of the same length is overwritten in
  // place. Release gets the old byte size because blocks are freed by size.
  if (v.size() != fLength) {
    smallblocks::Release(fText, fLength * sizeof(char16_t));
    fText = nullptr;
    fLength = 0;
    // Empty text leaves fText null with fLength 0, which is the empty view Text() returns.
    if (!v.empty()) fText = static_cast<char16_t*>(smallblocks::Allocate(v.size() * sizeof(char16_t)));
    fLength = static_cast<uint32_t>(v.size());
  }
  if (!v.empty()) std::char_traits<char16_t>::copy(fText, v.data(), v.size());
}

bool TStringCell::GetBoolean() const { return TextToBool(GetText()); }
// An empty text reads as date 0 without calling TextToDateTime.
double TStringCell::GetDateTime() const { return fLength == 0 ? 0 : TextToDateTime(GetText()); }
double TStringCell::GetFloat() const { return TextToFloat(GetText()); }
int32_t TStringCell::GetInteger() const { return TextToInt(GetText()); }

void TStringCell::SetBoolean(bool v) {
  Store(BoolToText(v));
  TCell::SetBoolean(v);
}
void TStringCell::SetDateTime(double v) {
  Store(DateTimeToText(v));
  TCell::SetDateTime(v);
}
void TStringCell::SetFloat(double v) {
  Store(FloatToText(v));
  TCell::SetFloat(v);
}
void TStringCell::SetInteger(int32_t v) {
  Store(IntToText(v));
  TCell::SetInteger(v);
}
void TStringCell::SetText(const std::u16string& v) {
  Store(v);
  TCell::SetText(v);
}
void TStringCell::Clear() {
  Store({});
  TCell::Clear();
}

// ---- TIncrementCell

int32_t TIncrementCell::GetInteger() const { return Owner() ? Owner()->LastRow() + 1 : 0; }
// The text follows the row: after a lookup of row 0 it is "1".
std::u16string TIncrementCell::GetText() const { return IntToText(GetInteger()); }

// ---- TTextBackedCell

bool TTextBackedCell::GetBoolean() const { return TextToBool(GetText()); }
double TTextBackedCell::GetDateTime() const {
  const std::u16string text = GetText();
  // Empty text reads as date 0, as in TStringCell.
  return text.empty() ? 0 : TextToDateTime(text);
}
double TTextBackedCell::GetFloat() const { return TextToFloat(GetText()); }
int32_t TTextBackedCell::GetInteger() const { return TextToInt(GetText()); }
// Each setter goes through the virtual SetText, so the derived cell's parsing, storing and change
// report apply.
void TTextBackedCell::SetBoolean(bool v) { SetText(BoolToText(v)); }
void TTextBackedCell::SetDateTime(double v) { SetText(DateTimeToText(v)); }
void TTextBackedCell::SetFloat(double v) { SetText(FloatToText(v)); }
void TTextBackedCell::SetInteger(int32_t v) { SetText(IntToText(v)); }

// ---- TGuidCell

namespace {

// 38 characters: 2 braces, 32 hex digits and 4 hyphens.
constexpr size_t kGuidTextLength = 38;  // {8-4-4-4-12}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool ParseGuid(const std::u16string& s, platform::TGUID& g) {
  if (s.size() != kGuidTextLength || s.front() != u'{' || s.back() != u'}') return false;
  uint8_t bytes[16];
  size_t pos = 1;
  int byteIndex = 0;
  // The groups hold 4+2+2+2+6 = 16 bytes, with a hyphen before every group but the first. The
  // length check keeps every index inside the string.
  for (int groupLength : {4, 2, 2, 2, 6}) {  // bytes per hyphen-separated group
    if (byteIndex > 0) {
      if (s[pos] != u'-') return false;
      ++pos;
    }
    for (int k = 0; k < groupLength; ++k, pos += 2) {
      const int hi = HexValue(s[pos]), lo = HexValue(s[pos + 1]);
      if (hi < 0 || lo < 0) return false;
      bytes[byteIndex++] = static_cast<uint8_t>(hi << 4 | lo);
    }
  }
  // D1 is read big-endian, e.g. "{01020304-..." gives D1 = 0x01020304.
  g.D1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  g.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  g.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  // D4 takes the 4th group's 2 bytes followed by the 5th group's 6 bytes, the same order GetText
  // prints them in.
  for (int k = 0; k < 8; ++k) g.D4[k] = bytes[8 + k];
  return true;
}

}  // namespace

// A new cell starts with a fresh GUID from CreateGuid.
TGuidCell::TGuidCell(TCells* owner) : TTextBackedCell(owner), fValue(platform::CreateGuid()) {}

std::u16string TGuidCell::GetText() const {
  char buf[48];
  // The output is upper-case hex: 38 characters and a terminator fit in the 48-byte buffer.
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", fValue.D1, fValue.D2,
                fValue.D3, fValue.D4[0], fValue.D4[1], fValue.D4[2], fValue.D4[3], fValue.D4[4], fValue.D4[5],
                fValue.D4[6], fValue.D4[7]);
  return NarrowToWide(buf);
}

void TGuidCell::SetText(const std::u16string& v) {
  platform::TGUID parsed;
  // The throw comes before the assignment, so a bad text leaves the GUID and raises no change
  // report.
  if (!ParseGuid(v, parsed)) throw EConvertError("'" + WideToNarrow(v) + "' is not a valid GUID value");
  fValue = parsed;
  TCell::SetText(v);
}

// ---- TVirtualCell

std::u16string TVirtualCell::GetText() const {
  // Without a column or an owner, the text is empty.
  if (!fColumn || !Owner()) return {};
  return fColumn->GetVirtualText(Owner()->LastColumn(), Owner()->LastRow());
}

void TVirtualCell::SetText(const std::u16string& v) {
  // The text is stored by the column at the last looked-up position; the change is reported even
  // when there is no column.
  if (fColumn && Owner()) fColumn->SetVirtualText(Owner()->LastColumn(), Owner()->LastRow(), v);
  TCell::SetText(v);
}

}  // namespace yl
