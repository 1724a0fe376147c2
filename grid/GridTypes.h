#pragma once
// Value types shared by the grid's columns, row store and model: colours, option sets and the
// enumerations with their stored ordinal values.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace yl {

// A set of enumeration members stored as a bit mask, bit n for the member of ordinal n.
template <typename E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) Mask |= Bit(m);
  }
  static constexpr TSet FromMask(uint32_t mask) {
    TSet s;
    s.Mask = mask;
    return s;
  }
  constexpr bool Contains(E m) const { return (Mask & Bit(m)) != 0; }
  constexpr TSet& Include(E m) {
    Mask |= Bit(m);
    return *this;
  }
  constexpr TSet& Exclude(E m) {
    Mask &= ~Bit(m);
    return *this;
  }
  constexpr TSet With(E m) const { return TSet(*this).Include(m); }
  constexpr TSet Without(E m) const { return TSet(*this).Exclude(m); }
  constexpr bool operator==(const TSet&) const = default;

  uint32_t Mask = 0;

private:
  static constexpr uint32_t Bit(E m) { return uint32_t{1} << static_cast<unsigned>(m); }
};

// 24-bit RGB with red in the low byte, or a system colour: the marker bit plus the system index.
using TColor = int32_t;
constexpr TColor kSystemColorMarker = static_cast<TColor>(0xFF000000u);
constexpr TColor SystemColor(int index) { return kSystemColorMarker | index; }
constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TDrawingOptions : uint8_t { doNormal, doBackgroundOnly, doCustom, doCustomOnly };
enum TWrapKind : uint8_t { wkNone, wkEllipsis, wkPathEllipsis, wkWordWrap };
enum TDisplayMode : uint8_t { dmImageOnly, dmTextAndImage, dmTextOnly };
enum THeaderOrientation : uint8_t { hoHorizontal, hoVertical };
enum TFormulaKind : uint8_t { fkNone, fkAverage, fkCount, fkDistinct, fkMaximum, fkMinimum, fkSum, fkCustom };
enum TFormatMaskKind : uint8_t { mkText, mkFloat };
enum TSortType : uint8_t { stAlphabetic, stBoolean, stCaseInsensitive, stCustom, stNumeric, stDate, stIP };
enum TSortKind : uint8_t { skAscending, skDescending };
enum TSlideCatpionLocation : uint8_t { clLeft, clTop };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

// A column's slide options (the grid has its own set of the same name, TSlideOptions).
enum TColumnSlideOption : uint8_t { soAutoSize };
using TColumnSlideOptions = TSet<TColumnSlideOption>;

enum TColumnOption : uint8_t {
  coAutoSize, coCanClick, coCanInput, coCanSort, coDisableMoving, coDontHighlight, coEditing,
  coEditorAutoSelect, coFixedSize, coImageForIcon, coPublicUsing, coFullResort, coSearchColumn,
  coShowTextFitHint, coTextForCaption
};
using TColumnOptions = TSet<TColumnOption>;

}  // namespace yl
