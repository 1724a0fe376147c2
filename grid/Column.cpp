/*
 * Keeps one grid column's settings and tells the grid about each change. Most setters store the
 * value and then call ReportChange, which forwards a change code to the owning collection, or
 * RepaintPart, which asks the collection's owner to repaint one part. Both stay silent while the
 * column is outside a collection or the collection is loading. Some setters also call
 * NotifyListeners for observers registered with AddListener. Width, visibility, sort and
 * search-column changes can also reach sibling columns or the collection's layout.
 */
#include "grid/Column.h"

#include <algorithm>

#include "grid/Cell.h"
#include "grid/ColumnDisplay.h"
#include "grid/Columns.h"

namespace yl {
namespace {
// Floor for the base FitWidth: with no painter the result is max(0 + 6, 8) = 8.
constexpr int kMinFitWidth = 8;
constexpr int kEditorLeftMargin = 1;
}  // namespace

TNxCustomColumn::TNxCustomColumn()
    : fFooter(std::make_unique<TColumnFooter>(this)),
      fHeader(std::make_unique<TColumnHeader>(this)),
      fSlideBounds(std::make_unique<TNxSlideBounds>(this)) {
  // Header and footer edits count as appearance changes. Font edits go through FontChanged so they
  // can also clear ParentFont.
  fHeader->OnChange = [this](TColumnPart*) { ReportChange(ccAppearance); };
  fFooter->OnChange = [this](TColumnPart*) { ReportChange(ccAppearance); };
  fFont.OnChange = [this] { FontChanged(); };
}

TNxCustomColumn::~TNxCustomColumn() {
  // Unhooks the column from the collection and from any shared in-place editor, so neither keeps a
  // pointer to it.
  if (fColumns) fColumns->Detach(this);
  if (fInplaceEdit) fInplaceEdit->RemoveUser(this);
}

void TNxCustomColumn::CreateElements() {
  // Each factory is optional: a class returning nullptr gets no painter, behaviour object or
  // editor.
  if (auto display = DisplayClass()) fDisplay = display(this);
  if (auto play = PlayClass()) fPlay = play(this);
  if (auto editor = EditorClass()) {
    fEditor = editor();
    // The built-in editor stays hidden until PrepareEditor shows it.
    fEditor->Visible = false;
  }
}

int TNxCustomColumn::Index() const { return fColumns ? fColumns->IndexOf(this) : -1; }

// This is false while the collection is loading, so ReportChange, RepaintPart and the live layout
// steps are skipped then.
bool TNxCustomColumn::InLiveCollection() const { return fColumns && !fColumns->Loading(); }

void TNxCustomColumn::ReportChange(int code, int value) {
  if (InLiveCollection()) fColumns->ColumnChanged(this, code, value);
}

void TNxCustomColumn::RepaintPart(int code) {
  if (InLiveCollection() && fColumns->Owner()) fColumns->Owner()->RepaintColumnPart(this, code);
}

void TNxCustomColumn::NotifyListeners(int code) {
  // A listener may remove itself: walk a copy.
  auto listeners = fListeners;
  for (auto& [id, listener] : listeners) listener(this, code);
}

int TNxCustomColumn::AddListener(TListener listener) {
  // Ids start at 1 and grow with each call, so an id is not reused within one column.
  // RemoveListener with an unknown id erases nothing.
  fListeners.emplace_back(++fNextListener, std::move(listener));
  return fNextListener;
}

void TNxCustomColumn::RemoveListener(int id) {
  std::erase_if(fListeners, [id](const auto& l) { return l.first == id; });
}

// ---- class behaviour

int TNxCustomColumn::EditAbility() const {
  if (!fEnabled) return 0;
  // To be editable at all, a column needs either the class capability or an external in-place
  // editor.
  if (!(Capabilities() & capInplaceEditing) && !fInplaceEdit) return 0;
  // Example: an enabled column with coEditing and coCanInput set returns 1 | 2 = 3.
  return (fOptions.Contains(coEditing) ? 1 : 0) | (fOptions.Contains(coCanInput) ? 2 : 0);
}

int TNxCustomColumn::FitWidth(const std::u16string& text) const {
  const int width = fDisplay ? fDisplay->TextWidth(text) : 0;
  return std::max(width + kFitWidthPadding, kMinFitWidth);
}

std::u16string TNxCustomColumn::CellDisplayText(const TCellInfo& info) const {
  return info.Cell ? info.Cell->GetText() : std::u16string();
}

std::u16string TNxCustomColumn::DisplayTextOf(TCell* cell) const {
  TCellInfo info;
  info.Cell = cell;
  // Column and Row stay -1, so overrides of CellDisplayText that read them see -1 here.
  return CellDisplayText(info);
}

void TNxCustomColumn::PrepareEditor(TNxCustomEdit& editor) const {
  editor.Visible = true;
  editor.Alignment = fAlignment;
  editor.Border = false;
  editor.BorderWidth = 0;
  editor.EditMargins.Left = kEditorLeftMargin;
}

// ---- setters

void TNxCustomColumn::SetAlignment(TAlignment v) {
  fAlignment = v;
  ReportChange(ccAppearance);
  NotifyListeners(lcAlignment);
}

void TNxCustomColumn::SetBiDiMode(TBiDiMode v) {
  fBiDiMode = v;
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetColor(TColor v) {
  fColor = v;
  ReportChange(ccAppearance);
  NotifyListeners(lcColor);
}

void TNxCustomColumn::SetCursor(int v) {
  fCursor = v;
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetDrawingOptions(TDrawingOptions v) {
  fDrawingOptions = v;
  ReportChange(ccAppearance);
  NotifyListeners(lcDrawingOptions);
}

void TNxCustomColumn::FontChanged() {
  if (fApplyingParentFont) return;
  fParentFont = false;
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetFont(const TNxFont& v) {
  const bool same = fFont.SameAs(v);
  fFont.Assign(v);  // reports through FontChanged when anything differed
  // An equal font is handled here so that ParentFont ends false and an appearance change is
  // reported either way.
  if (same) {
    fParentFont = false;
    ReportChange(ccAppearance);
  }
}

void TNxCustomColumn::SetFooter(const TColumnFooter& v) {
  fFooter->Assign(v);
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetHeader(const TColumnHeader& v) {
  fHeader->Assign(v);
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetInplaceEdit(TNxCustomEdit* editor) {
  // Setting the same editor again returns early, so AddUser is not called twice for it.
  if (fInplaceEdit == editor) return;
  if (fInplaceEdit) fInplaceEdit->RemoveUser(this);
  fInplaceEdit = editor;
  if (fInplaceEdit) fInplaceEdit->AddUser(this);
}

void TNxCustomColumn::SetInputCaption(const std::u16string& v) {
  fInputCaption = v;
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetInputValue(const std::u16string& v) {
  fInputValue = v;
  ReportChange(ccInputValue);
}

void TNxCustomColumn::SetOptions(TColumnOptions v) {
  if (v.Contains(coSearchColumn) && fColumns) {
    // One search column per collection.
    for (int i = 0; i < fColumns->Count(); ++i) {
      TNxCustomColumn* other = fColumns->Item(i);
      // Clearing goes through SetOptions so the other column reports its own change. Its new
      // options lack coSearchColumn, so the nesting goes only one level deep.
      if (other != this && other->fOptions.Contains(coSearchColumn))
        other->SetOptions(other->fOptions.Without(coSearchColumn));
    }
  }
  const bool wasAutoSize = fOptions.Contains(coAutoSize);
  fOptions = v;
  if (InLiveCollection()) {
    // Redistribution is skipped only when auto-size was on and stays on. Turning it on, turning it
    // off, or leaving it off all redistribute.
    if (!(wasAutoSize && v.Contains(coAutoSize))) fColumns->RedistributeAutoSize(this, true);
    ReportChange(ccAppearance);
    NotifyListeners(lcColor);
  }
}

void TNxCustomColumn::SetPadding(int v) {
  fPadding = v;
  RepaintPart(rpCells);
}

void TNxCustomColumn::SetParentFont(bool v) {
  fParentFont = v;
  if (v && fColumns && fColumns->Owner()) {
    // The guard keeps FontChanged from clearing ParentFont while the grid font is being copied in.
    fApplyingParentFont = true;
    fFont.Assign(fColumns->Owner()->ColumnsGridFont());
    fApplyingParentFont = false;
  }
}

void TNxCustomColumn::SetParentCellColor(bool v) {
  fParentCellColor = v;
  RepaintPart(rpCells);
}

void TNxCustomColumn::SetPosition(int v) {
  if (InLiveCollection()) {
    // In a live collection the move is handed to MovePosition with the old and new position.
    // fPosition is written here only outside one.
    fColumns->MovePosition(fPosition, v);
    ReportChange(ccPosition);
  } else {
    fPosition = v;
  }
}

void TNxCustomColumn::SetSlideBounds(const TNxSlideBounds& v) { fSlideBounds->Assign(v); }

void TNxCustomColumn::SetSlideCaption(const std::u16string& v) {
  fSlideCaption = v;
  RepaintPart(rpCaption);
}

void TNxCustomColumn::SetSlideCaptionLocation(TSlideCatpionLocation v) {
  fSlideCaptionLocation = v;
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetSlideOptions(TColumnSlideOptions v) {
  fSlideOptions = v;
  ReportChange(ccSlide);
}

void TNxCustomColumn::SetSorted(bool v) {
  // Classes with capRefusesSorted ignore both setting and clearing.
  if (Capabilities() & capRefusesSorted) return;
  if (v) {
    if (fColumns) {
      for (int i = 0; i < fColumns->Count(); ++i) {
        TNxCustomColumn* other = fColumns->Item(i);
        // Other sorted columns are cleared first, each reporting ccSortedOff, before this one
        // reports ccSortedOn.
        if (other != this && other->fSorted) other->SetSorted(false);
      }
    }
    fSorted = true;
    ReportChange(ccSortedOn);
  } else {
    fSorted = false;
    ReportChange(ccSortedOff);
  }
}

void TNxCustomColumn::SetSortKind(TSortKind v) {
  fSortKind = v;
  ReportChange(ccSortType);
}

void TNxCustomColumn::SetSortType(TSortType v) {
  fSortType = v;
  ReportChange(ccSortType);
}

void TNxCustomColumn::SetVerticalAlignment(TVerticalAlignment v) {
  fVerticalAlignment = v;
  ReportChange(ccAppearance);
}

void TNxCustomColumn::SetVisible(bool v) {
  // An unchanged value returns here, so no report and no listener call happen.
  if (fVisible == v) return;
  fVisible = v;
  if (InLiveCollection()) {
    fColumns->UpdateOffsets();
    fColumns->RedistributeAutoSize(nullptr, true);
  }
  ReportChange(ccVisible);
  NotifyListeners(lcVisible);
}

void TNxCustomColumn::ApplyWidth(int requested) {
  fRequestedWidth = requested;
  const int old = fWidth;
  // MinWidth bounds the width, but RequestedWidth keeps the caller's value. Requesting 5 with
  // MinWidth 8 stores 8 and reports 8 - old as the ccWidth value.
  fWidth = std::max(requested, fMinWidth);
  if (InLiveCollection()) fColumns->UpdateOffsets();
  ReportChange(ccWidth, fWidth - old);
}

void TNxCustomColumn::SetWidth(int v) {
  ApplyWidth(v);
  if (InLiveCollection()) fColumns->RedistributeAutoSize(this, false);
  // At design time the applied width, after the MinWidth bound, also becomes DefaultWidth.
  if (fColumns && fColumns->Owner() && fColumns->Owner()->ColumnsDesigning()) fDefaultWidth = fWidth;
}

void TNxCustomColumn::SetWrapKind(TWrapKind v) {
  fWrapKind = v;
  RepaintPart(rpCells);
}

void TNxCustomColumn::SetName(const std::u16string& v) {
  if (fName == v) return;
  fName = v;
  NotifyListeners(lcCaption);
}

void TNxCustomColumn::Assign(const TNxCustomColumn& o) {
  // The order matters: SetFont clears ParentFont, and the later SetParentFont restores the
  // source's flag and, when that flag is true, reloads the grid font.
  SetAlignment(o.Alignment());
  SetColor(o.Color());
  SetCursor(o.Cursor());
  SetDefaultValue(o.DefaultValue());
  SetDrawingOptions(o.DrawingOptions());
  SetFont(o.Font());
  SetFooter(o.Footer());
  SetHeader(o.Header());
  SetInputCaption(o.InputCaption());
  SetInputValue(o.InputValue());
  SetOptions(o.Options());
  SetParentFont(o.ParentFont());
  SetPosition(o.Position());
  SetSlideBounds(o.SlideBounds());
  // Going through SetSorted also clears the sort of other columns in this column's collection.
  SetSorted(o.Sorted());
  SetSortKind(o.SortKind());
  SetVerticalAlignment(o.VerticalAlignment());
  SetVisible(o.Visible());
  SetWidth(o.Width());
  SetWrapKind(o.WrapKind());
}

}  // namespace yl
