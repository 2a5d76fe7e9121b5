// The grid control as a whole: construction and destruction, the published
// properties and what each change lays out and repaints, the extra fonts,
// window creation and the messages that belong to no other concern.
#include "SmartGrid.h"

#include <algorithm>
#include <climits>

#include "Forms.h"
#include "IntRange.h"

namespace {

// The grid's cursors, registered as screen cursors 101 to 105 by every grid.
constexpr std::pair<int, const char*> GridCursors[] = {
    {MouseMode::Cells, "CR_PLUS"}, {MouseMode::FillHandle, "CR_CROSS"}, {MouseMode::Rows, "CR_RIGHT"},
    {MouseMode::Columns, "CR_DOWN"}, {MouseMode::All, "CR_LEFTTOP"}};

// A page scroll is five rows, limited to the int range.
int PageOf(int RowHeight) { return Saturate(5LL * RowHeight); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TvxSmartGrid::TvxSmartGrid(TComponent* AOwner) : TCustomPanel(AOwner), FPositions(nullptr) {
  SetBounds(Left(), Top(), 200, 200);
  TCustomPanel::SetColor(GridDefault::Color);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsSingle);
  SetTabStop(true);
  SetTabOrder(0);
  SetParentColor(false);
  SetParentFont(false);

  // The fields hold their creation values (GridDefault) from their
  // initialisers; the fonts, each with the repaint its changes ask for, the
  // scroll steps, the cursors and the owned objects are made here.
  FHeaderFont = std::make_unique<TFont>();
  FHeaderFont->OnChange = [this](TObject*) { InvalidateHeader(); };
  FFooterFont = std::make_unique<TFont>();
  FFooterFont->OnChange = [this](TObject*) { Invalidate(); };
  FGutterFont = std::make_unique<TFont>();
  FGutterFont->OnChange = [this](TObject*) { InvalidateGutter(); };
  FLineStep = RowStep();
  FPageStep = PageOf(RowStep());

  RegisterCursors();
  SetCursor(GridDefault::Cursor);

  FColumns = std::make_unique<TvxSmartColumns>(this, static_cast<TColumnsObserver*>(this));
  FCells = std::make_unique<TColumnCellStore>(*FColumns, static_cast<TCellStoreNotices&>(*this), GridDefault::RowCount);
  FPositions = TColumnPositions(FColumns.get());
  FInplace = std::make_unique<TvxSmartInplace>(this);
  FGutterStrings = std::make_unique<TStringList>();
}

TvxSmartGrid::~TvxSmartGrid() {
  MarkDestroying();
  if (TGridListener* L = std::exchange(FListener, nullptr)) L->GridGoing();
  FGutterStrings.reset();
  FInplace.reset();
  FColumns.reset();  // the columns' last notices may still ask the store for the row count
  FCells.reset();
  ClearHeaderInfos();
  FHeaderFont.reset();
  FFooterFont.reset();
  FGutterFont.reset();
}

// In use, the grid is taken out now and freed later; the second delete, from
// the event loop, frees it (or waits again, should a nested event loop run
// inside one of its handlers).
void TvxSmartGrid::operator delete(TvxSmartGrid* Grid, std::destroying_delete_t) {
  if (Grid->InUse()) {
    if (!Grid->FRetired) Grid->Retire();
    Application->ReleaseComponent(Grid);
    return;
  }
  Grid->~TvxSmartGrid();
  ::operator delete(Grid);
}

bool TvxSmartGrid::InUse() const {
  return FInUse > 0 || HandlingEventOf(this) || HandlingEventOf(FInplace.get());
}

// What the program sees of a delete at once: the listener told, no more
// events, the window out of sight (destroyed with the grid: it may be
// painting now), and the grid no longer its owner's or parent's.
void TvxSmartGrid::Retire() {
  FRetired = true;
  if (TGridListener* L = std::exchange(FListener, nullptr)) L->GridGoing();
  SetMouseCapture(false);
  SetParentWindow(nullptr);
  SetParent(nullptr);
  if (Owner()) Owner()->RemoveComponent(this);
}

void TvxSmartGrid::RegisterCursors() {
  for (auto [Number, Name] : GridCursors) Screen->SetCursors(Number, LoadCursorResource(Name));
}

// What a new column starts with.
int TvxSmartGrid::NewColumnWidth() const { return FDefColWidth; }
TColor TvxSmartGrid::NewColumnColor() const { return FColor; }
const TFont& TvxSmartGrid::NewColumnFont() const { return Font(); }

// ---------------------------------------------------------------------------
// Window creation and messages

void TvxSmartGrid::CreateParams(TCreateParams& Params) {
  TCustomPanel::CreateParams(Params);
  Params.Style |= WS_HSCROLL | WS_VSCROLL;
}

// Under FitToWidth the widths a description stored were fitted already; the
// properties read after the columns (the gutter, the border) laid them out
// again on the way, each pass from the last one's widths. They are fitted
// once more from the stored widths, with every setting in, so that reading a
// description gives back the widths it was written with.
void TvxSmartGrid::Loaded() {
  TCustomPanel::Loaded();
  if (!FFitToWidth) return;
  for (int I = 0; I < ColCount(); ++I) FColumns->Items(I)->SetWidthDirect(FColumns->Items(I)->GivenWidth());
  UpdateLayout();
  Invalidate();
}

void TvxSmartGrid::CreateWnd() {
  TCustomPanel::CreateWnd();
  ShowScrollBars(false, false);
  UpdateLayout();
}

// Painting covers every pixel, so nothing is ever erased first.
bool TvxSmartGrid::WMEraseBkgnd() { return true; }

// The arrow keys are the grid's own: the platform never uses them to move
// the focus. The grid's key handling still receives them.
bool TvxSmartGrid::WMKeyDown(Word Key, TShiftState Shift) {
  if (Key >= VK_LEFT && Key <= VK_DOWN) return true;
  return TCustomPanel::WMKeyDown(Key, Shift);
}

// Every column takes the grid's font. While a description is read, the
// grid's font comes after the columns: a column then keeps the attributes
// its own stored font gave it and takes the rest from the grid.
void TvxSmartGrid::CMFontChanged() {
  TCustomPanel::CMFontChanged();
  ++FFontGeneration;  // measured widths were taken in the old font
  if (FMeasureCanvas) FMeasureCanvas->Font().Assign(&Font());
  if (!FColumns) return;
  const bool Reading = ComponentState().Contains(csLoading);
  for (int I = 0; I < FColumns->Count(); ++I) {
    TFont& ColumnFont = FColumns->Items(I)->Font();
    if (Reading)
      ColumnFont.Inherit(Font());
    else
      ColumnFont.Assign(&Font());
  }
  if (FAutoColWidth) {
    UpdateLayout();  // the automatic widths are measured in the grid's font
    Invalidate();
  }
}

// ---------------------------------------------------------------------------
// Published properties: compare, store, lay out if geometry changed, repaint.

void TvxSmartGrid::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Invalidate();
}

void TvxSmartGrid::SetDefRowHeight(int Value) {
  if (Value == FDefRowHeight) return;
  FDefRowHeight = Value;
  FLineStep = RowStep();
  FPageStep = PageOf(RowStep());
  UpdateLayout();
  Invalidate();
}

void TvxSmartGrid::SetDefColWidth(int Value) {
  if (Value == FDefColWidth) return;
  FDefColWidth = Value;
  // Existing columns keep their widths; under AutoColWidth the value is the
  // least width of the next layout.
  if (!FAutoColWidth) {
    UpdateLayout();
    Invalidate();
  }
}

void TvxSmartGrid::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TvxSmartGrid::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  TCustomPanel::SetColor(Value);
  Invalidate();
}

void TvxSmartGrid::SetAlternateColor(TColor Value) {
  if (Value == FAlternateColor) return;
  FAlternateColor = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetGridColor(TColor Value) {
  if (Value == FGridColor) return;
  FGridColor = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetShowGrid(bool Value) {
  if (Value == FShowGrid) return;
  FShowGrid = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetHeaderLine(int Value) {
  if (Value == FHeaderLine) return;
  FHeaderLine = Value;
  BuildHeaderInfos();
  Invalidate();
}

void TvxSmartGrid::SetHeaderColor(TColor Value) {
  if (Value == FHeaderColor) return;
  FHeaderColor = Value;
  Invalidate();
}

void TvxSmartGrid::SetHeaderLightColor(TColor Value) {
  if (Value == FHeaderLightColor) return;
  FHeaderLightColor = Value;
  Invalidate();
}

void TvxSmartGrid::SetHeaderDarkColor(TColor Value) {
  if (Value == FHeaderDarkColor) return;
  FHeaderDarkColor = Value;
  Invalidate();
}

void TvxSmartGrid::SetHeaderFont(const TFont* Value) {
  if (Value) FHeaderFont->Assign(Value);
  InvalidateHeader();
}

void TvxSmartGrid::SetFooterFont(const TFont* Value) {
  if (Value) FFooterFont->Assign(Value);
  Invalidate();
}

void TvxSmartGrid::SetGutterFont(const TFont* Value) {
  if (Value) FGutterFont->Assign(Value);
  InvalidateGutter();
}

void TvxSmartGrid::SetSelectionColor(TColor Value) {
  if (Value == FSelectionColor) return;
  FSelectionColor = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetFitToWidth(bool Value) {
  if (Value == FFitToWidth) return;
  FFitToWidth = Value;
  ScrollTo({true, false, 0, 0}, TScrollRule::Home);
  UpdateLayout();
  Invalidate();
}

void TvxSmartGrid::SetAutoColWidth(bool Value) {
  if (Value == FAutoColWidth) return;
  FAutoColWidth = Value;
  UpdateLayout();
  Invalidate();
}

void TvxSmartGrid::SetGutterKind(TGutterKind Value) {
  if (Value == FGutterKind) return;
  const bool Switched = Value == gkNone || FGutterKind == gkNone;  // the gutter appears or goes
  FGutterKind = Value;
  // The gutter strip is all that changes, unless the layout this asks for
  // moved more (widths waiting for it, under AutoColWidth).
  const TGridLayout Before = FLayout;
  const unsigned Widths = FWidthChanges;
  UpdateLayout();
  if (Switched || !(FLayout == Before) || Widths != FWidthChanges)
    Invalidate();
  else
    InvalidateGutter();
}

void TvxSmartGrid::SetGutterWidth(int Value) {
  if (Value == FGutterWidth) return;
  FGutterWidth = Value;
  UpdateLayout();
  Invalidate();
}

// The lines are copied, whatever they were; only the gutter shows them.
void TvxSmartGrid::SetGutterStrings(const TStrings* Value) {
  if (Value) FGutterStrings->Assign(Value);
  if (FGutterKind == gkString) InvalidateGutter();
}

void TvxSmartGrid::SetShowFooter(bool Value) {
  if (Value == FShowFooter) return;
  FShowFooter = Value;
  UpdateLayout();
  Invalidate();
}
