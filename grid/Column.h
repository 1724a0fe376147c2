#pragma once
// A grid column: look, size, order, sorting, the class of its cells and the painter and editor
// that serve it. Setters report to the grid through the column collection with the codes below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/ColumnParts.h"
#include "grid/GridFont.h"
#include "grid/GridTypes.h"
#include "grid/InplaceEdit.h"

namespace yl {

class TNxColumns;
class TColumnDisplay;
class TColumnPlay;
class TCell;

// Column-change codes, sent to the grid's column-changed hook with a value.
enum TColumnChangeCode : int {
  ccInputValue = 1,
  ccPosition = 2,
  ccSlide = 3,
  ccSortedOn = 4,
  ccSortType = 5,
  ccAppearance = 6,
  ccVisible = 7,
  ccSortedOff = 8,
  ccWidth = 9,  // value: new width - old width
};

// Part-repaint codes, sent to the grid's part-repaint operation.
enum TColumnRepaintCode : int {
  rpCaption = 0,  // slide caption, header or footer caption or colour
  rpCells = 1,
  rpFooter = 2,
  rpHeader = 3,
};

// Listener codes, sent to the column's own property listeners.
enum TColumnListenerCode : int {
  lcAlignment = 0,
  lcCaption = 1,  // also the component name
  lcColor = 2,    // also Options
  lcDrawingOptions = 3,
  lcVisible = 6,
};

// Capability bits a column class declares.
enum TColumnCapability : uint32_t {
  capClickWithoutEditing = 1,
  capInplaceEditing = 2,
  capRefusesSorted = 4,
};

// What a painter gets to know about one cell.
struct TCellInfo {
  int Column = -1;
  int Row = -1;
  TCell* Cell = nullptr;
};

class TNxCustomColumn {
public:
  using TDisplayClass = std::unique_ptr<TColumnDisplay> (*)(TNxCustomColumn*);
  using TPlayClass = std::unique_ptr<TColumnPlay> (*)(TNxCustomColumn*);
  using TEditorClass = std::unique_ptr<TNxCustomEdit> (*)();
  using TListener = std::function<void(TNxCustomColumn* column, int code)>;

  static constexpr uint8_t kTextCellKind = 8;
  static constexpr int kDefaultWidth = 80;
  static constexpr int kDefaultMinWidth = 8;
  static constexpr int kFitWidthPadding = 6;
  static constexpr TColumnOptions kDefaultOptions{coCanClick, coCanInput, coCanSort, coPublicUsing};

  TNxCustomColumn();
  virtual ~TNxCustomColumn();
  TNxCustomColumn(const TNxCustomColumn&) = delete;
  TNxCustomColumn& operator=(const TNxCustomColumn&) = delete;

  // ---- class-declared behaviour
  virtual TEditorClass EditorClass() const { return nullptr; }
  virtual TDisplayClass DisplayClass() const { return nullptr; }
  virtual TPlayClass PlayClass() const { return nullptr; }
  // 0 when disabled or not editable; else bit 0 = coEditing, bit 1 = coCanInput.
  virtual int EditAbility() const;
  virtual uint32_t Capabilities() const { return 0; }
  virtual void SetCellKind(uint8_t code) { fCellKind = code; }
  // Width of the text on the painter's canvas plus padding, at least MinWidth's default.
  virtual int FitWidth(const std::u16string& text) const;
  // Bit 0: the cells' text is drawn on several lines.
  virtual unsigned MultiLineHook() const { return 0; }
  virtual std::u16string CellDisplayText(const TCellInfo& info) const;
  std::u16string DisplayTextOf(TCell* cell) const;
  virtual std::u16string InputText() const { return fInputValue; }
  virtual bool AcceptsKey(char16_t c) const { return false; }
  virtual void PrepareEditor(TNxCustomEdit& editor) const;
  // Virtual cells keep their text in the column; the base column keeps none.
  virtual std::u16string GetVirtualText(int column, int row) const { return {}; }
  virtual void SetVirtualText(int column, int row, const std::u16string& text) {}

  // ---- published properties
  TAlignment Alignment() const { return fAlignment; }
  TBiDiMode BiDiMode() const { return fBiDiMode; }
  TColor Color() const { return fColor; }
  int Cursor() const { return fCursor; }
  const std::u16string& DefaultValue() const { return fDefaultValue; }
  int DefaultWidth() const { return fDefaultWidth; }
  TDrawingOptions DrawingOptions() const { return fDrawingOptions; }
  bool Enabled() const { return fEnabled; }
  const TNxFont& Font() const { return fFont; }
  TNxFont& Font() { return fFont; }  // changes made through it clear ParentFont
  TColumnFooter& Footer() { return *fFooter; }
  const TColumnFooter& Footer() const { return *fFooter; }
  TColumnHeader& Header() { return *fHeader; }
  const TColumnHeader& Header() const { return *fHeader; }
  TNxCustomEdit* InplaceEdit() const { return fInplaceEdit; }
  const std::u16string& InputCaption() const { return fInputCaption; }
  const std::u16string& InputValue() const { return fInputValue; }
  int MinWidth() const { return fMinWidth; }
  TColumnOptions Options() const { return fOptions; }
  int Padding() const { return fPadding; }
  bool ParentFont() const { return fParentFont; }
  bool ParentCellColor() const { return fParentCellColor; }
  int Position() const { return fPosition; }
  TAnchors SlideAnchors() const { return fSlideAnchors; }
  TNxSlideBounds& SlideBounds() { return *fSlideBounds; }
  const TNxSlideBounds& SlideBounds() const { return *fSlideBounds; }
  const std::u16string& SlideCaption() const { return fSlideCaption; }
  TSlideCatpionLocation SlideCaptionLocation() const { return fSlideCaptionLocation; }
  TColumnSlideOptions SlideOptions() const { return fSlideOptions; }
  bool Sorted() const { return fSorted; }
  TSortKind SortKind() const { return fSortKind; }
  TSortType SortType() const { return fSortType; }
  const std::u16string& StyleClass() const { return fStyleClass; }
  int Tag() const { return fTag; }
  TVerticalAlignment VerticalAlignment() const { return fVerticalAlignment; }
  bool Visible() const { return fVisible; }
  int Width() const { return fWidth; }
  TWrapKind WrapKind() const { return fWrapKind; }
  const std::u16string& Name() const { return fName; }

  void SetAlignment(TAlignment v);
  void SetBiDiMode(TBiDiMode v);
  void SetColor(TColor v);
  void SetCursor(int v);
  void SetDefaultValue(const std::u16string& v) { fDefaultValue = v; }
  void SetDefaultWidth(int v) { fDefaultWidth = v; }
  void SetDrawingOptions(TDrawingOptions v);
  void SetEnabled(bool v) { fEnabled = v; }
  void SetFont(const TNxFont& v);
  void SetFooter(const TColumnFooter& v);
  void SetHeader(const TColumnHeader& v);
  void SetInplaceEdit(TNxCustomEdit* editor);
  void SetInputCaption(const std::u16string& v);
  void SetInputValue(const std::u16string& v);
  void SetMinWidth(int v) { fMinWidth = v; }
  void SetOptions(TColumnOptions v);
  void SetPadding(int v);
  void SetParentFont(bool v);
  void SetParentCellColor(bool v);
  void SetPosition(int v);
  void SetSlideAnchors(TAnchors v) { fSlideAnchors = v; }
  void SetSlideBounds(const TNxSlideBounds& v);
  void SetSlideCaption(const std::u16string& v);
  void SetSlideCaptionLocation(TSlideCatpionLocation v);
  void SetSlideOptions(TColumnSlideOptions v);
  void SetSorted(bool v);
  void SetSortKind(TSortKind v);
  void SetSortType(TSortType v);
  void SetStyleClass(const std::u16string& v) { fStyleClass = v; }
  void SetTag(int v) { fTag = v; }
  void SetVerticalAlignment(TVerticalAlignment v);
  void SetVisible(bool v);
  void SetWidth(int v);
  void SetWrapKind(TWrapKind v);
  void SetName(const std::u16string& v);

  // Copies the published look and layout of another column through the setters.
  virtual void Assign(const TNxCustomColumn& other);

  // ---- state kept for the collection and the grid
  TNxColumns* Columns() const { return fColumns; }
  uint8_t CellKind() const { return fCellKind; }
  int Left() const { return fLeft; }
  int VisibleIndex() const { return fVisibleIndex; }
  int RequestedWidth() const { return fRequestedWidth; }
  TColumnDisplay* Display() const { return fDisplay.get(); }
  TColumnPlay* Play() const { return fPlay.get(); }
  TNxCustomEdit* Editor() const { return fEditor.get(); }
  // Index in the collection's creation order, -1 outside a collection.
  int Index() const;

  int AddListener(TListener listener);
  void RemoveListener(int id);

  // Called by an external in-place editor that is being destroyed.
  void EditorDestroyed(TNxCustomEdit* editor) {
    if (fInplaceEdit == editor) fInplaceEdit = nullptr;
  }

protected:
  // Creates the painter, behaviour object and built-in editor of the class. Concrete classes call
  // it from their constructors, after which the class's virtual choices are in force.
  void CreateElements();
  void SetSortTypeQuiet(TSortType v) { fSortType = v; }
  void SetOptionsQuiet(TColumnOptions v) { fOptions = v; }

  void ReportChange(int code, int value = -1);
  void RepaintPart(int code);
  void NotifyListeners(int code);
  bool InLiveCollection() const;

private:
  friend class TNxColumns;
  friend class TColumnPart;
  friend class TNxSlideBounds;

  // The width step without redistribution: MinWidth bound, offsets, code 9.
  void ApplyWidth(int requested);
  void FontChanged();

  TNxColumns* fColumns = nullptr;
  uint8_t fCellKind = kTextCellKind;
  std::unique_ptr<TColumnDisplay> fDisplay;
  std::unique_ptr<TColumnPlay> fPlay;
  std::unique_ptr<TNxCustomEdit> fEditor;
  int fLeft = 0;
  int fVisibleIndex = -1;
  int fRequestedWidth = kDefaultWidth;
  std::vector<std::pair<int, TListener>> fListeners;
  int fNextListener = 0;
  bool fApplyingParentFont = false;

  std::u16string fName;
  TAlignment fAlignment = taLeftJustify;
  TBiDiMode fBiDiMode = bdLeftToRight;
  TColor fColor = clWindow;
  int fCursor = 0;
  std::u16string fDefaultValue;
  int fDefaultWidth = kDefaultWidth;
  TDrawingOptions fDrawingOptions = doNormal;
  bool fEnabled = true;
  TNxFont fFont;
  std::unique_ptr<TColumnFooter> fFooter;
  std::unique_ptr<TColumnHeader> fHeader;
  TNxCustomEdit* fInplaceEdit = nullptr;
  std::u16string fInputCaption;
  std::u16string fInputValue;
  int fMinWidth = kDefaultMinWidth;
  TColumnOptions fOptions = kDefaultOptions;
  int fPadding = 0;
  bool fParentFont = true;
  bool fParentCellColor = false;
  int fPosition = 0;
  TAnchors fSlideAnchors{akLeft, akTop};
  std::unique_ptr<TNxSlideBounds> fSlideBounds;
  std::u16string fSlideCaption;
  TSlideCatpionLocation fSlideCaptionLocation = clTop;
  TColumnSlideOptions fSlideOptions;
  bool fSorted = false;
  TSortKind fSortKind = skAscending;
  TSortType fSortType = stAlphabetic;
  std::u16string fStyleClass;
  int fTag = 0;
  TVerticalAlignment fVerticalAlignment = taVerticalCenter;
  bool fVisible = true;
  int fWidth = kDefaultWidth;
  TWrapKind fWrapKind = wkEllipsis;
};

}  // namespace yl
