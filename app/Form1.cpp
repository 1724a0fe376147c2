/*
 * Builds the main window from a textual layout and binds it to the commands. The constructor reads
 * the layout, applies the form's own properties, then creates each child by its class name and
 * links the handler names to member functions. Only after every child exists does it resolve the
 * names that point at other objects (the active control and the pop-up menu). Any unknown class,
 * property, value or handler raises ELayoutError, so the layout must match this code exactly. The
 * handlers forward to the free command functions through parts_, and the Content methods let the
 * grid host draw the grid.
 */
#include "app/Form1.h"

#include "app/DownloadCommand.h"
#include "app/NumberOrder.h"
#include "app/SearchCommand.h"
#include "app/WindowCommands.h"
#include "core/Convert.h"
#include "core/Text.h"
#include "grid/ColumnClasses.h"
#include "grid/GridView.h"

namespace yl {
namespace {

using platform::TBounds;
using platform::TControl;

// Every property a branch does not recognise ends here, naming the object and its class, so an
// extra or misspelt property stops construction instead of being ignored.
[[noreturn]] void Unknown(const TLayoutObject& object, const std::string& key) {
  throw ELayoutError("Layout: " + object.Name + " (" + object.Class + ") has no property " + key);
}

int IntValue(const TLayoutValue& value) { return StrToInt(value.Text); }

// Only the exact words "True" and "False" are accepted; "true" raises.
bool BoolValue(const TLayoutValue& value) {
  if (value.Text == "True") return true;
  if (value.Text == "False") return false;
  throw ELayoutError("Layout: '" + value.Text + "' is not a boolean value");
}

// Each call site lists only the members this layout may use. An exact match of the text returns
// that member, for example "taCenter" gives taCenter; any other text raises.
template <typename E>
E EnumValue(const TLayoutValue& value, std::initializer_list<std::pair<const char*, E>> names) {
  for (const auto& [name, member] : names) {
    if (value.Text == name) return member;
  }
  throw ELayoutError("Layout: unknown value '" + value.Text + "'");
}

TAlignment AlignmentValue(const TLayoutValue& value) {
  return EnumValue<TAlignment>(value, {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify},
                                       {"taCenter", taCenter}});
}

// These four keys are read by BoundsOf when the control is created, which is why
// ApplyControlProperties skips them.
bool IsPlacement(const std::string& key) { return key == "Left" || key == "Top" || key == "Width" || key == "Height"; }

// A key that is absent leaves that field at TBounds' default.
TBounds BoundsOf(const TLayoutObject& object) {
  TBounds b;
  if (const TLayoutValue* v = object.Find("Left")) b.Left = IntValue(*v);
  if (const TLayoutValue* v = object.Find("Top")) b.Top = IntValue(*v);
  if (const TLayoutValue* v = object.Find("Width")) b.Width = IntValue(*v);
  if (const TLayoutValue* v = object.Find("Height")) b.Height = IntValue(*v);
  return b;
}

}  // namespace

TForm1::TForm1(platform::TFormWindow& window, TWindowServices services)
    : Window(window), services_(std::move(services)) {
  // The layout is read whole before anything is created, so a layout that cannot be read leaves
  // the window without controls.
  const TLayoutObject layout = ReadLayout(Form1LayoutText());
  if (layout.Class != "TForm1") throw ELayoutError("Layout: TForm1 expected, found " + layout.Class);
  ApplyFormProperties(layout);
  // Children are created in layout order. Names they refer to may not exist yet, which is why
  // references are resolved afterwards.
  for (const TLayoutObject& child : layout.Children) CreateChild(child);
  ResolveReferences(layout);

  // parts_ receives raw pointers. The window owns the controls, and this form owns the grid,
  // clients and ports through its unique_ptr members.
  parts_.Form1 = &Window;
  parts_.Button1 = Button1;
  parts_.cbb1 = cbb1;
  parts_.Memo1 = Memo1;
  parts_.Memo2 = Memo2;
  parts_.pb1 = pb1;
  gridPort_ = std::make_unique<TNxGridPort>(*NxGrid1);
  // Refreshing the host paints at once what the grid has invalidated; this is what the download
  // and search commands reach through RepaintNow.
  gridPort_->OnPaintNow = [this] { NxGrid1Host->Refresh(); };
  parts_.NxGrid1 = gridPort_.get();
  idhtp1Port_ = std::make_unique<THttpClientPort>(*idhtp1);
  IdHTTP1Port_ = std::make_unique<THttpClientPort>(*IdHTTP1);
  parts_.idhtp1 = idhtp1Port_.get();
  parts_.IdHTTP1 = IdHTTP1Port_.get();
  // DownloadBook sets this to false before a fetch, so the anti-freeze lets messages through while
  // the client waits.
  parts_.SetOnlyWhenIdle = [this](bool value) { IdAntiFreeze1->SetOnlyWhenIdle(value); };
  // Books that are new or grew since the last search carry a hint; the marks show where.
  auto newsHint = [this](TNxGridSender, int column, int row, std::u16string& value) {
    value = NewsHintAt(parts_, column, row);
  };
  // The same handler goes on the grid and on its view's painter, so both give the same hint text
  // for a cell.
  NxGrid1->OnCellHint = newsHint;
  NxGrid1->View().Painter().OnCellHint = newsHint;
  // With adds the hint marks to the options already set rather than replacing them.
  NxGrid1->SetAppearanceOptions(NxGrid1->AppearanceOptions().With(aoHintMarks));

  // createHandler_ is set only when the layout named FormCreate as OnCreate. FormCreate runs last,
  // once every control and port exists.
  if (createHandler_) FormCreate();
}

TForm1::~TForm1() {
  // The clients go before the anti-freeze they pump through; the grid before its host.
  IdHTTP1.reset();
  idhtp1.reset();
  IdAntiFreeze1.reset();
  // The host's content points back at this form; it is cleared before the grid it draws from is
  // destroyed.
  if (NxGrid1Host != nullptr) NxGrid1Host->SetContent(nullptr);
  NxGrid1.reset();
}

// A name that is missing and a control of another type both raise the same error, because the
// dynamic_cast gives nullptr in either case.
template <typename T>
T* TForm1::Control(const std::string& name) const {
  auto it = controls_.find(name);
  T* control = it == controls_.end() ? nullptr : dynamic_cast<T*>(it->second);
  if (control == nullptr) throw ELayoutError("Layout: control " + name + " missing");
  return control;
}

void TForm1::ApplyFormProperties(const TLayoutObject& form) {
  // Width and height are applied after the loop, together. A layout without ClientWidth or
  // ClientHeight gives 0 for that side.
  int width = 0;
  int height = 0;
  // Font.Height and Font.Name may come in any order; the font is gathered across the loop and set
  // once at the end.
  platform::TFormFont font = Window.Font();
  for (const auto& [key, value] : form.Properties) {
    if (key == "ActiveControl") {
      // Resolved once every control exists (ResolveReferences).
    } else if (key == "BorderIcons") {
      bool maximize = false;
      // Any "biMaximize" among the listed icons turns the button on; the other icons change
      // nothing here.
      for (const std::string& icon : value.Items) maximize = maximize || icon == "biMaximize";
      Window.SetMaximizeButton(maximize);
    } else if (key == "BorderStyle") {
      Window.SetBorderStyle(EnumValue<platform::TBorderStyle>(
          value, {{"bsSingle", platform::TBorderStyle::bsSingle}, {"bsSizeable", platform::TBorderStyle::bsSizeable}}));
    } else if (key == "Caption") {
      Window.SetCaption(value.Text);
    } else if (key == "ClientWidth") {
      width = IntValue(value);
    } else if (key == "ClientHeight") {
      height = IntValue(value);
    } else if (key == "Color") {
      // clBtnFace: the platform's own window colour, which the window layer uses anyway.
    } else if (key == "Font.Height") {
      // For example, Font.Height -13 gives a PixelHeight of 13.
      font.PixelHeight = -IntValue(value);  // negative: character height without leading
    } else if (key == "Font.Name") {
      font.Name = value.Text;
    } else if (key == "Position") {
      Window.SetPosition(EnumValue<platform::TFormPosition>(
          value, {{"poScreenCenter", platform::TFormPosition::poScreenCenter},
                  {"poDesigned", platform::TFormPosition::poDesigned}}));
    } else if (key == "OnCreate") {
      if (value.Text != "FormCreate") throw ELayoutError("Layout: unknown handler " + value.Text);
      // Only recorded here; the constructor calls FormCreate once the whole window is built.
      createHandler_ = true;
    } else if (key == "OnClose") {
      if (value.Text != "FormClose") throw ELayoutError("Layout: unknown handler " + value.Text);
      Window.OnClose = [this](platform::TFormWindow*, platform::TCloseAction& action) { FormClose(action); };
    } else {
      Unknown(form, key);
    }
  }
  Window.SetFont(font);
  Window.SetClientSize(width, height);
}

// Each else-if declares its cast in its own condition, and that variable stays in scope for the
// branches below. For a button, label is null, so the label branches fall through. A property that
// belongs to another class, such as AutoSize on a TButton, reaches Unknown and raises.
void TForm1::ApplyControlProperties(TControl& control, const TLayoutObject& object) {
  for (const auto& [key, value] : object.Properties) {
    if (IsPlacement(key)) continue;
    if (key == "TabOrder") {
      control.SetTabOrder(IntValue(value));
    } else if (key == "Visible") {
      control.SetVisible(BoolValue(value));
    } else if (auto* label = dynamic_cast<platform::TLabelControl*>(&control); label && key == "AutoSize") {
      label->SetAutoSize(BoolValue(value));
    } else if (label && key == "Caption") {
      label->SetCaption(value.Text);
    } else if (auto* button = dynamic_cast<platform::TButtonControl*>(&control); button && key == "Caption") {
      button->SetCaption(value.Text);
    } else if (button && key == "Default") {
      button->SetDefault(BoolValue(value));
    } else if (button && key == "OnClick") {
      BindNotify(value.Text, button->OnClick);
    } else if (auto* memo = dynamic_cast<platform::TMemoControl*>(&control); memo && key == "ScrollBars") {
      memo->SetScrollBars(EnumValue<platform::TScrollStyle>(
          value, {{"ssNone", platform::TScrollStyle::ssNone}, {"ssHorizontal", platform::TScrollStyle::ssHorizontal},
                  {"ssVertical", platform::TScrollStyle::ssVertical}, {"ssBoth", platform::TScrollStyle::ssBoth}}));
    } else if (auto* box = dynamic_cast<platform::TComboBoxControl*>(&control); box && key == "Text") {
      box->SetText(value.Text);
    } else if (box && key == "Items.Strings") {
      box->SetItems(value.Items);
    } else if (box && key == "ItemIndex") {
      // The stored Text already shows the chosen item.
    } else if (auto* host = dynamic_cast<platform::TGridHostControl*>(&control); host && key == "OnClick") {
      BindNotify(value.Text, host->OnClick);
    } else if (host && key == "OnCompare") {
      if (value.Text != "NxGrid1Compare") throw ELayoutError("Layout: unknown handler " + value.Text);
      // The compare handler is set on NxGrid1, not on the host. This works because CreateChild
      // creates the grid before it applies the host's properties.
      NxGrid1->OnCompare = [this](TNxGridSender, TCell* cell1, TCell* cell2, int& compare) {
        NxGrid1Compare(cell1, cell2, compare);
      };
    } else if (host && key == "PopupMenu") {
      // Resolved once every component exists (ResolveReferences).
    } else {
      Unknown(object, key);
    }
  }
}

// Visual controls are registered in controls_ and then get their properties applied. The HTTP
// clients, the anti-freeze and the pop-up menu return early: their creators handle their
// properties, and Control<> never finds them.
void TForm1::CreateChild(const TLayoutObject& object) {
  const TBounds bounds = BoundsOf(object);
  TControl* control = nullptr;
  if (object.Class == "TLabel") {
    control = lbl1 = Window.AddLabel(object.Name, bounds);
  } else if (object.Class == "TButton") {
    control = Window.AddButton(object.Name, bounds);
  } else if (object.Class == "TComboBox") {
    control = Window.AddComboBox(object.Name, bounds);
  } else if (object.Class == "TMemo") {
    control = Window.AddMemo(object.Name, bounds);
  } else if (object.Class == "TProgressBar") {
    control = Window.AddProgressBar(object.Name, bounds);
  } else if (object.Class == "TWebBrowser") {
    // No command drives the browser; an empty control keeps its place and tab stop.
    control = Window.AddPlaceholder(object.Name, bounds);
  } else if (object.Class == "TNxGrid") {
    CreateGrid(object);
    control = NxGrid1Host;
  } else if (object.Class == "TIdHTTP") {
    // Any name other than idhtp1 fills IdHTTP1.
    CreateHttpClient(object, object.Name == "idhtp1" ? idhtp1 : IdHTTP1);
    return;
  } else if (object.Class == "TIdAntiFreeze") {
    // The anti-freeze accepts no properties; the first one it has is reported as unknown.
    if (!object.Properties.empty()) Unknown(object, object.Properties.front().first);
    IdAntiFreeze1 = std::make_unique<TIdAntiFreeze>();
    return;
  } else if (object.Class == "TPopupMenu") {
    CreateMenu(object);
    return;
  } else {
    throw ELayoutError("Layout: unknown class " + object.Class + " of " + object.Name);
  }
  controls_[object.Name] = control;
  ApplyControlProperties(*control, object);
}

// Columns are read between BeginLoading and EndLoading. Setting the content to this makes the host
// draw through the Content methods below.
void TForm1::CreateGrid(const TLayoutObject& object) {
  NxGrid1Host = Window.AddGridHost(object.Name, BoundsOf(object));
  NxGrid1 = std::make_unique<TNxGrid>(NxGrid1Host->GridHost());
  NxGrid1->Columns().BeginLoading();
  for (const TLayoutObject& column : object.Children) CreateColumn(column);
  NxGrid1->Columns().EndLoading();
  NxGrid1Host->SetContent(this);
}

// Only check-box and text columns are known. Names and captions are widened to UTF-16, and the
// finished column passes to the grid through ReadColumn.
void TForm1::CreateColumn(const TLayoutObject& object) {
  std::unique_ptr<TNxCustomColumn> column;
  if (object.Class == "TNxCheckBoxColumn") {
    column = std::make_unique<TNxCheckBoxColumn>();
  } else if (object.Class == "TNxTextColumn") {
    column = std::make_unique<TNxTextColumn>();
  } else {
    throw ELayoutError("Layout: unknown column class " + object.Class);
  }
  column->SetName(NarrowToWide(object.Name));
  for (const auto& [key, value] : object.Properties) {
    if (key == "Alignment") {
      column->SetAlignment(AlignmentValue(value));
    } else if (key == "DefaultWidth") {
      column->SetDefaultWidth(IntValue(value));
    } else if (key == "Header.Caption") {
      column->Header().SetCaption(NarrowToWide(value.Text));
    } else if (key == "Header.Alignment") {
      column->Header().SetAlignment(AlignmentValue(value));
    } else if (key == "Position") {
      column->SetPosition(IntValue(value));
    } else if (key == "Width") {
      column->SetWidth(IntValue(value));
    } else if (key == "SortType") {
      column->SetSortType(EnumValue<TSortType>(
          value, {{"stAlphabetic", stAlphabetic}, {"stBoolean", stBoolean}, {"stCustom", stCustom}}));
    } else {
      Unknown(object, key);
    }
  }
  NxGrid1->Columns().ReadColumn(std::move(column));
}

void TForm1::CreateHttpClient(const TLayoutObject& object, std::unique_ptr<TIdHTTP>& client) {
  // The timeouts come from the services before the layout properties are applied, so every client
  // gets them whatever the layout says.
  client = std::make_unique<TIdHTTP>();
  // A server that stops answering must not hold the window (or a headless run) for good.
  client->SetReadTimeout(services_.IdleTimeoutMs);
  client->SetConnectTimeout(services_.ConnectTimeoutMs);
  for (const auto& [key, value] : object.Properties) {
    if (key == "Request.ContentType") {
      client->Request().SetContentType(value.Text);
    } else if (key == "OnWorkBegin" && value.Text == "IdHTTP1WorkBegin") {
      client->OnWorkBegin = [this](TIdComponent*, TWorkMode, int32_t expected) { IdHTTP1WorkBegin(expected); };
    } else if (key == "OnWork" && value.Text == "IdHTTP1Work") {
      client->OnWork = [this](TIdComponent*, TWorkMode, int32_t count) { IdHTTP1Work(count); };
    } else if (key == "OnWorkEnd" && value.Text == "IdHTTP1WorkEnd") {
      client->OnWorkEnd = [this](TIdComponent*, TWorkMode) { IdHTTP1WorkEnd(); };
    } else {
      Unknown(object, key);
    }
  }
}

// Top-level entries go on pm1, and AddMenuItems adds the deeper levels recursively. Every entry is
// recorded by name in menuItems_ for ResolveReferences, and an entry without a Caption gets an
// empty one.
void TForm1::CreateMenu(const TLayoutObject& object) {
  pm1 = Window.AddPopupMenu(object.Name);
  menus_[object.Name] = pm1;
  for (const TLayoutObject& child : object.Children) {
    const TLayoutValue* caption = child.Find("Caption");
    platform::TMenuItem* item = pm1->AddItem(child.Name, caption != nullptr ? caption->Text : "");
    menuItems_[child.Name] = item;
    if (const TLayoutValue* handler = child.Find("OnClick")) BindMenu(handler->Text, item->OnClick);
    AddMenuItems(child, item);
  }
}

void TForm1::AddMenuItems(const TLayoutObject& object, platform::TMenuItem* parent) {
  for (const TLayoutObject& child : object.Children) {
    const TLayoutValue* caption = child.Find("Caption");
    platform::TMenuItem* item = parent->AddItem(child.Name, caption != nullptr ? caption->Text : "");
    menuItems_[child.Name] = item;
    if (const TLayoutValue* handler = child.Find("OnClick")) BindMenu(handler->Text, item->OnClick);
    AddMenuItems(child, item);
  }
}

// Handler names map to member functions by a fixed list; a name not in the list raises.
void TForm1::BindNotify(const std::string& handler, platform::TNotifyEvent& slot) {
  if (handler == "Button1Click") {
    slot = [this](TControl*) { Button1Click(); };
  } else if (handler == "NxGrid1Click") {
    slot = [this](TControl*) { NxGrid1Click(); };
  } else {
    throw ELayoutError("Layout: unknown handler " + handler);
  }
}

void TForm1::BindMenu(const std::string& handler, std::function<void(platform::TMenuItem*)>& slot) {
  if (handler == "XT1Click") {
    slot = [this](platform::TMenuItem*) { XT1Click(); };
  } else if (handler == "CHM1Click") {
    slot = [this](platform::TMenuItem*) { CHM1Click(); };
  } else if (handler == "EPUB1Click") {
    slot = [this](platform::TMenuItem*) { EPUB1Click(); };
  } else if (handler == "N1Click") {
    slot = [this](platform::TMenuItem*) { N1Click(); };
  } else if (handler == "N2Click") {
    slot = [this](platform::TMenuItem*) { N2Click(); };
  } else {
    throw ELayoutError("Layout: unknown handler " + handler);
  }
}

// Runs after all children exist. ActiveControl must name a visual control, and PopupMenu must name
// a menu created from this layout. The named fields are then filled by fixed names, so a layout
// that renames a control fails here.
void TForm1::ResolveReferences(const TLayoutObject& form) {
  if (const TLayoutValue* active = form.Find("ActiveControl")) {
    auto it = controls_.find(active->Text);
    if (it == controls_.end()) throw ELayoutError("Layout: active control " + active->Text + " missing");
    Window.SetActiveControl(it->second);
  }
  for (const TLayoutObject& child : form.Children) {
    if (const TLayoutValue* menu = child.Find("PopupMenu")) {
      auto it = menus_.find(menu->Text);
      if (it == menus_.end()) throw ELayoutError("Layout: pop-up menu " + menu->Text + " missing");
      Control<platform::TGridHostControl>(child.Name)->SetPopupMenu(it->second);
    }
  }
  Memo1 = Control<platform::TMemoControl>("Memo1");
  Memo2 = Control<platform::TMemoControl>("Memo2");
  WebBrowser1 = Control<platform::TPlaceholderControl>("WebBrowser1");
  Button1 = Control<platform::TButtonControl>("Button1");
  pb1 = Control<platform::TProgressBarControl>("pb1");
  cbb1 = Control<platform::TComboBoxControl>("cbb1");
  auto item = [this](const char* name) {
    auto it = menuItems_.find(name);
    if (it == menuItems_.end()) throw ELayoutError(std::string("Layout: menu entry ") + name + " missing");
    return it->second;
  };
  C1 = item("C1");
  XT1 = item("XT1");
  CHM1 = item("CHM1");
  EPUB1 = item("EPUB1");
  N1 = item("N1");
  N2 = item("N2");
  // The non-visual components and the label never pass through Control<>, so their presence is
  // checked here.
  if (!NxGrid1 || !idhtp1 || !IdHTTP1 || !IdAntiFreeze1 || lbl1 == nullptr) {
    throw ELayoutError("Layout: a component of the main window is missing");
  }
}

// ---- handlers

void TForm1::FormCreate() { ::yl::FormCreate(services_); }
// The window may close from a message handled while a search or a download waits on the network:
// that work is told to end at once, so that the program ends with the window.
void TForm1::FormClose(platform::TCloseAction& action) {
  // caNone means the close was refused, so no running work is cancelled.
  if (action == platform::TCloseAction::caNone) return;
  // Closing is set before the requests are cancelled, so DownloadBook's catch sees it and shows no
  // network error.
  parts_.Closing = true;
  parts_.idhtp1->CancelRequest();
  parts_.IdHTTP1->CancelRequest();
}
void TForm1::Button1Click() { ::yl::Button1Click(parts_, services_); }
void TForm1::XT1Click() { MenuDownload(parts_, services_, "TXT"); }
void TForm1::CHM1Click() { MenuDownload(parts_, services_, "CHM"); }
void TForm1::EPUB1Click() { MenuDownload(parts_, services_, "EPUB"); }
void TForm1::NxGrid1Compare(TCell* cell1, TCell* cell2, int& compare) {
  // The two cell texts go to CompareNumberTexts, whose result becomes the sort order of the custom
  // columns.
  compare = CompareNumberTexts(cell1->GetText(), cell2->GetText());
}
void TForm1::N1Click() { ::yl::N1Click(parts_, services_); }
void TForm1::N2Click() { ::yl::N2Click(parts_, services_); }
void TForm1::IdHTTP1WorkBegin(int32_t expected) { ::yl::IdHTTP1WorkBegin(parts_, expected); }
void TForm1::IdHTTP1Work(int32_t count) { ::yl::IdHTTP1Work(parts_, count); }
void TForm1::IdHTTP1WorkEnd() { ::yl::IdHTTP1WorkEnd(parts_); }

// ---- grid content

int TForm1::ContentColumnCount() const { return NxGrid1->Columns().Count(); }
// The column argument is a display position. PositionItem maps it to the column item, and cell
// access then uses item->Index(), so a column the user has moved still shows its own data.
std::string TForm1::ContentCaption(int column) const {
  return WideToNarrow(NxGrid1->Columns().PositionItem(column)->Header().Caption());
}
int TForm1::ContentWidth(int column) const { return NxGrid1->Columns().PositionItem(column)->Width(); }
namespace {
// taLeftJustify, and any value the switch does not list, gives caLeft.
platform::TGridContent::TContentAlignment ContentAlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return platform::TGridContent::caRight;
    case taCenter: return platform::TGridContent::caCenter;
    case taLeftJustify: break;
  }
  return platform::TGridContent::caLeft;
}
}  // namespace

platform::TGridContent::TContentAlignment TForm1::ContentAlignment(int column) const {
  return ContentAlignmentOf(NxGrid1->Columns().PositionItem(column)->Alignment());
}
platform::TGridContent::TContentAlignment TForm1::ContentHeaderAlignment(int column) const {
  return ContentAlignmentOf(NxGrid1->Columns().PositionItem(column)->Header().Alignment());
}
int TForm1::ContentRowCount() const { return NxGrid1->RowTotal(); }
std::string TForm1::ContentText(int column, int row) const {
  TNxCustomColumn* item = NxGrid1->Columns().PositionItem(column);
  // Check-box columns are drawn as a ticked or empty ballot-box character instead of the cell's
  // text.
  if (dynamic_cast<TNxCheckBoxColumn*>(item) != nullptr) {
    return NxGrid1->CellAt(item->Index(), row)->GetBoolean() ? "☑" : "☐";
  }
  return WideToNarrow(NxGrid1->CellText(item->Index(), row));
}
int TForm1::ContentCurrentRow() const { return NxGrid1->CurrentRow(); }
int TForm1::ContentCurrentColumn() const { return NxGrid1->CurrentColumn(); }
void TForm1::ContentCellClicked(int column, int row) {
  // The clicked display position is turned back into the column's index before the grid selects
  // the cell.
  NxGrid1->SelectCell(NxGrid1->Columns().PositionItem(column)->Index(), row);
}

}  // namespace yl
