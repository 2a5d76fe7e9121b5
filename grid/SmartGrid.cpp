// The grid control as a whole: construction and destruction, the published
// properties and what each change lays out and repaints, the extra fonts,
// window creation and the messages that belong to no other concern.
#include "SmartGridPrivate.h"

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

// A property the layout reads: a change is laid out and repaints everything.
template <typename T>
void SetLaidOutProperty(TvxSmartGrid& Grid, T& Field, T Value) {
  if (Value == Field) return;
  Field = Value;
  Grid.UpdateLayout();
  Grid.Invalidate();
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TvxSmartGridPrivate::TvxSmartGridPrivate(TvxSmartGrid& Grid) : Q(Grid) {}

TvxSmartGrid::TvxSmartGrid(TComponent* AOwner) : TCustomPanel(AOwner), D(std::make_unique<TvxSmartGridPrivate>(*this)) {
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
  D->FHeaderFont = std::make_unique<TFont>();
  D->FHeaderFont->OnChange = [this](TObject*) { InvalidateHeader(); };
  D->FFooterFont = std::make_unique<TFont>();
  D->FFooterFont->OnChange = [this](TObject*) { Invalidate(); };
  D->FGutterFont = std::make_unique<TFont>();
  D->FGutterFont->OnChange = [this](TObject*) { InvalidateGutter(); };
  D->FLineStep = D->RowStep();
  D->FPageStep = PageOf(D->RowStep());

  D->RegisterCursors();
  SetCursor(GridDefault::Cursor);

  D->FColumns = std::make_unique<TvxSmartColumns>(this, D.get());
  D->FCells = std::make_unique<TColumnCellStore>(*D->FColumns, *D, GridDefault::RowCount);
  D->FPositions = TColumnPositions(D->FColumns.get());
  D->FInplace = std::make_unique<TvxSmartInplace>(
      this, [State = D.get()](int Col, int Row, const std::string& Text) { State->EditorTextChanged(Col, Row, Text); });
  D->FGutterStrings = std::make_unique<TStringList>();
  SetMirroredLayout(RightToLeft());  // a right-to-left application's grid starts mirrored
}

TvxSmartGrid::~TvxSmartGrid() {
  MarkDestroying();
  if (TGridListener* L = std::exchange(D->FListener, nullptr)) L->GridGoing();
  D->FGutterStrings.reset();
  D->FInplace.reset();
  D->FColumns.reset();  // the columns' last notices may still ask the store for the row count
  D->FCells.reset();
  D->ClearHeaderInfos();
  D->FHeaderFont.reset();
  D->FFooterFont.reset();
  D->FGutterFont.reset();
}

// In use, the grid is taken out now and freed later; the second delete, from
// the event loop, frees it (or waits again, should a nested event loop run
// inside one of its handlers).
void TvxSmartGrid::operator delete(TvxSmartGrid* Grid, std::destroying_delete_t) {
  if (Grid->D->InUse()) {
    if (!Grid->D->FRetired) Grid->D->Retire();
    Application->ReleaseComponent(Grid);
    return;
  }
  Grid->~TvxSmartGrid();
  ::operator delete(Grid);
}

bool TvxSmartGridPrivate::InUse() const { return FInUse > 0 || HandlingEventOf(&Q) || HandlingEventOf(FInplace.get()); }

// What the program sees of a delete at once: the listener told, no more
// events, the window out of sight (destroyed with the grid: it may be
// painting now), and the grid no longer its owner's or parent's.
void TvxSmartGridPrivate::Retire() {
  FRetired = true;
  if (TGridListener* L = std::exchange(FListener, nullptr)) L->GridGoing();
  Q.SetMouseCapture(false);
  Q.SetParentWindow(nullptr);
  Q.SetParent(nullptr);
  if (Q.Owner()) Q.Owner()->RemoveComponent(&Q);
}

void TvxSmartGridPrivate::RegisterCursors() {
  for (auto [Number, Name] : GridCursors) Screen->SetCursors(Number, LoadCursorResource(Name));
}

// What a new column starts with.
int TvxSmartGridPrivate::NewColumnWidth() const { return FDefColWidth; }
TColor TvxSmartGridPrivate::NewColumnColor() const { return FColor; }
const TFont& TvxSmartGridPrivate::NewColumnFont() const { return Q.Font(); }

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
  if (!D->FFitToWidth) return;
  for (int I = 0; I < D->ColCount(); ++I) {
    TvxSmartColumn* Column = D->FColumns->Items(I);
    Column->SetWidthDirect(Column->GivenWidth());
  }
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
  ++D->FFontGeneration;  // measured widths were taken in the old font
  if (D->FMeasureCanvas) D->FMeasureCanvas->Font().Assign(&Font());
  if (!D->FColumns) return;
  const bool Reading = ComponentState().Contains(csLoading);
  for (int I = 0; I < D->FColumns->Count(); ++I) {
    TFont& ColumnFont = D->FColumns->Items(I)->Font();
    if (Reading)
      ColumnFont.Inherit(Font());
    else
      ColumnFont.Assign(&Font());
  }
  if (D->FAutoColWidth) {
    UpdateLayout();  // the automatic widths are measured in the grid's font
    Invalidate();
  }
}

// Everything but the keys mirrors at the platform's boundary: the grid keeps
// to left-to-right coordinates, and the window shows them turned round.
void TvxSmartGrid::CMParentRightToLeftChanged() { SetMirroredLayout(RightToLeft()); }

bool TvxSmartGrid::RightToLeft() const { return D->FBiDiMode == bdRightToLeft || ParentRightToLeft(); }

void TvxSmartGrid::SetBiDiMode(TBiDiMode Value) {
  if (Value == D->FBiDiMode || (Value != bdLeftToRight && Value != bdRightToLeft)) return;
  D->FBiDiMode = Value;
  SetMirroredLayout(RightToLeft());
}

// ---------------------------------------------------------------------------
// The published properties' values and the read-only view of the state

TGridListener* TvxSmartGrid::Listener() const { return D->FListener; }
void TvxSmartGrid::SetListener(TGridListener* Value) { D->FListener = Value; }

bool TvxSmartGrid::Enabled() const { return D->FEnabled; }
bool TvxSmartGrid::ActsEnabled() const { return D->ActsEnabled(); }
int TvxSmartGrid::ColCount() const { return D->ColCount(); }
int TvxSmartGrid::RowCount() const { return D->RowCount(); }
bool TvxSmartGrid::AutoAddRow() const { return D->FAutoAddRow; }
void TvxSmartGrid::SetAutoAddRow(bool Value) { D->FAutoAddRow = Value; }
bool TvxSmartGrid::AutoFillDown() const { return D->FAutoFillDown; }
void TvxSmartGrid::SetAutoFillDown(bool Value) { D->FAutoFillDown = Value; }
bool TvxSmartGrid::AutoFillRight() const { return D->FAutoFillRight; }
void TvxSmartGrid::SetAutoFillRight(bool Value) { D->FAutoFillRight = Value; }
int TvxSmartGrid::DefRowHeight() const { return D->FDefRowHeight; }
int TvxSmartGrid::DefColWidth() const { return D->FDefColWidth; }
bool TvxSmartGrid::Flat() const { return D->FFlat; }
TColor TvxSmartGrid::Color() const { return D->FColor; }
TColor TvxSmartGrid::AlternateColor() const { return D->FAlternateColor; }
TColor TvxSmartGrid::GridColor() const { return D->FGridColor; }
bool TvxSmartGrid::ShowGrid() const { return D->FShowGrid; }
int TvxSmartGrid::HeaderLine() const { return D->FHeaderLine; }
TColor TvxSmartGrid::HeaderColor() const { return D->FHeaderColor; }
TColor TvxSmartGrid::HeaderLightColor() const { return D->FHeaderLightColor; }
TColor TvxSmartGrid::HeaderDarkColor() const { return D->FHeaderDarkColor; }
TFont& TvxSmartGrid::HeaderFont() { return *D->FHeaderFont; }
const TFont& TvxSmartGrid::HeaderFont() const { return *D->FHeaderFont; }
TFont& TvxSmartGrid::FooterFont() { return *D->FFooterFont; }
const TFont& TvxSmartGrid::FooterFont() const { return *D->FFooterFont; }
TColor TvxSmartGrid::SelectionColor() const { return D->FSelectionColor; }
bool TvxSmartGrid::FitToWidth() const { return D->FFitToWidth; }
bool TvxSmartGrid::AutoColWidth() const { return D->FAutoColWidth; }
bool TvxSmartGrid::ReadOnly() const { return D->FReadOnly; }
void TvxSmartGrid::SetReadOnly(bool Value) { D->FReadOnly = Value; }
TvxSmartColumns& TvxSmartGrid::Columns() { return *D->FColumns; }
const TvxSmartColumns& TvxSmartGrid::Columns() const { return *D->FColumns; }
TGutterKind TvxSmartGrid::GutterKind() const { return D->FGutterKind; }
int TvxSmartGrid::GutterWidth() const { return D->FGutterWidth; }
TFont& TvxSmartGrid::GutterFont() { return *D->FGutterFont; }
const TFont& TvxSmartGrid::GutterFont() const { return *D->FGutterFont; }
TStrings& TvxSmartGrid::GutterStrings() { return *D->FGutterStrings; }
const TStrings& TvxSmartGrid::GutterStrings() const { return *D->FGutterStrings; }
bool TvxSmartGrid::ShowFooter() const { return D->FShowFooter; }
int TvxSmartGrid::FixedCols() const { return D->FFixedCols; }
int TvxSmartGrid::FixedRows() const { return D->FFixedRows; }
bool TvxSmartGrid::ClippedTextHints() const { return D->FClippedTextHints; }
void TvxSmartGrid::SetClippedTextHints(bool Value) { D->FClippedTextHints = Value; }
bool TvxSmartGrid::SpreadsheetKeys() const { return D->FSpreadsheetKeys; }
void TvxSmartGrid::SetSpreadsheetKeys(bool Value) { D->FSpreadsheetKeys = Value; }
TBiDiMode TvxSmartGrid::BiDiMode() const { return D->FBiDiMode; }
bool TvxSmartGrid::SortOnHeaderClick() const { return D->FSortOnHeaderClick; }
void TvxSmartGrid::SetSortOnHeaderClick(bool Value) {
  if (Value == D->FSortOnHeaderClick) return;
  D->FSortOnHeaderClick = Value;
  if (!D->FSortKeys.empty()) InvalidateHeader();  // the marks show or go
}
int TvxSmartGrid::UndoLimit() const { return D->FUndo.Limit(); }
void TvxSmartGrid::SetUndoLimit(int Value) { D->FUndo.SetLimit(Value); }

int TvxSmartGrid::CurCol() const { return D->FNav.CurCol(); }
int TvxSmartGrid::CurRow() const { return D->FNav.CurRow(); }
int TvxSmartGrid::SelEndCol() const { return D->FNav.SelEndCol(); }
int TvxSmartGrid::SelEndRow() const { return D->FNav.SelEndRow(); }
TRect TvxSmartGrid::Selection() const { return D->FNav.Selection(); }
TRect TvxSmartGrid::FillSource() const { return D->FNav.FillSource(); }
unsigned char TvxSmartGrid::HandleCorner() const { return D->FNav.HandleCorner(); }
const std::string& TvxSmartGrid::TypedText() const { return D->FNav.TypedText(); }
bool TvxSmartGrid::Editing() const { return D->FInplace->Editing(); }
int TvxSmartGrid::ResizeCol() const { return D->FNav.ResizeCol(); }
int TvxSmartGrid::ResizeColLeft() const { return D->FNav.ResizeColLeft(); }
int TvxSmartGrid::DragIndex() const { return D->FNav.DragIndex(); }
bool TvxSmartGrid::Updating() const { return D->FUpdating; }

int TvxSmartGrid::SizingCol() const { return D->FSizingCol; }
int TvxSmartGrid::GutterPixels() const { return D->FLayout.GutterPixels; }
int TvxSmartGrid::HeaderHeight() const { return D->FLayout.HeaderHeight; }
int TvxSmartGrid::ColumnsWidth() const { return D->FLayout.ColumnsWidth; }
int TvxSmartGrid::RowsHeight() const { return D->FLayout.RowsHeight; }
int TvxSmartGrid::UsedWidth() const { return D->FLayout.UsedWidth; }
int TvxSmartGrid::UsedHeight() const { return D->FLayout.UsedHeight; }
int TvxSmartGrid::FooterTop() const { return D->FLayout.FooterTop; }
TRect TvxSmartGrid::CellArea() const { return D->FLayout.CellArea; }
int TvxSmartGrid::ScrollX() const { return D->FLayout.ScrollX; }
int TvxSmartGrid::ScrollY() const { return D->FLayout.ScrollY; }
int TvxSmartGrid::MaxScrollX() const { return D->FLayout.MaxScrollX; }
int TvxSmartGrid::MaxScrollY() const { return D->FLayout.MaxScrollY; }
int TvxSmartGrid::LineStep() const { return D->FLineStep; }
int TvxSmartGrid::PageStep() const { return D->FPageStep; }
TvxSmartInplace& TvxSmartGrid::Inplace() const { return *D->FInplace; }

// ---------------------------------------------------------------------------
// Published properties: compare, store, lay out if geometry changed, repaint.

void TvxSmartGrid::SetEnabled(bool Value) {
  if (Value == D->FEnabled) return;
  D->FEnabled = Value;
  Invalidate();
}

void TvxSmartGrid::SetDefRowHeight(int Value) {
  if (Value == D->FDefRowHeight) return;
  D->FDefRowHeight = Value;
  D->FLineStep = D->RowStep();
  D->FPageStep = PageOf(D->RowStep());
  UpdateLayout();
  Invalidate();
}

void TvxSmartGrid::SetDefColWidth(int Value) {
  if (Value == D->FDefColWidth) return;
  D->FDefColWidth = Value;
  // Existing columns keep their widths; under AutoColWidth the value is the
  // least width of the next layout.
  if (!D->FAutoColWidth) {
    UpdateLayout();
    Invalidate();
  }
}

void TvxSmartGrid::SetFlat(bool Value) {
  if (Value == D->FFlat) return;
  D->FFlat = Value;
  Invalidate();
}

void TvxSmartGrid::SetColor(TColor Value) {
  if (Value == D->FColor) return;
  D->FColor = Value;
  TCustomPanel::SetColor(Value);
  Invalidate();
}

void TvxSmartGrid::SetAlternateColor(TColor Value) {
  if (Value == D->FAlternateColor) return;
  D->FAlternateColor = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetGridColor(TColor Value) {
  if (Value == D->FGridColor) return;
  D->FGridColor = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetShowGrid(bool Value) {
  if (Value == D->FShowGrid) return;
  D->FShowGrid = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetHeaderLine(int Value) {
  if (Value == D->FHeaderLine) return;
  D->FHeaderLine = Value;
  D->HeaderTitlesChanged();
  Invalidate();
}

void TvxSmartGrid::SetHeaderColor(TColor Value) {
  if (Value == D->FHeaderColor) return;
  D->FHeaderColor = Value;
  Invalidate();
}

void TvxSmartGrid::SetHeaderLightColor(TColor Value) {
  if (Value == D->FHeaderLightColor) return;
  D->FHeaderLightColor = Value;
  Invalidate();
}

void TvxSmartGrid::SetHeaderDarkColor(TColor Value) {
  if (Value == D->FHeaderDarkColor) return;
  D->FHeaderDarkColor = Value;
  Invalidate();
}

void TvxSmartGrid::SetHeaderFont(const TFont* Value) {
  if (Value) D->FHeaderFont->Assign(Value);
  InvalidateHeader();
}

void TvxSmartGrid::SetFooterFont(const TFont* Value) {
  if (Value) D->FFooterFont->Assign(Value);
  Invalidate();
}

void TvxSmartGrid::SetGutterFont(const TFont* Value) {
  if (Value) D->FGutterFont->Assign(Value);
  InvalidateGutter();
}

void TvxSmartGrid::SetSelectionColor(TColor Value) {
  if (Value == D->FSelectionColor) return;
  D->FSelectionColor = Value;
  InvalidateCells();
}

void TvxSmartGrid::SetFitToWidth(bool Value) {
  if (Value == D->FFitToWidth) return;
  D->FFitToWidth = Value;
  D->ScrollTo({true, false, 0, 0}, TScrollRule::Home);
  UpdateLayout();
  Invalidate();
}

void TvxSmartGrid::SetAutoColWidth(bool Value) { SetLaidOutProperty(*this, D->FAutoColWidth, Value); }

void TvxSmartGrid::SetGutterKind(TGutterKind Value) {
  if (Value == D->FGutterKind) return;
  const bool Switched = Value == gkNone || D->FGutterKind == gkNone;  // the gutter appears or goes
  D->FGutterKind = Value;
  // The gutter strip is all that changes, unless the layout this asks for
  // moved more (widths waiting for it, under AutoColWidth).
  const TGridLayout Before = D->FLayout;
  const unsigned Widths = D->FWidthChanges;
  UpdateLayout();
  if (Switched || !(D->FLayout == Before) || Widths != D->FWidthChanges)
    Invalidate();
  else
    InvalidateGutter();
}

void TvxSmartGrid::SetGutterWidth(int Value) { SetLaidOutProperty(*this, D->FGutterWidth, Value); }

// The lines are copied, whatever they were; only the gutter shows them.
void TvxSmartGrid::SetGutterStrings(const TStrings* Value) {
  if (Value) D->FGutterStrings->Assign(Value);
  if (D->FGutterKind == gkString) InvalidateGutter();
}

void TvxSmartGrid::SetShowFooter(bool Value) { SetLaidOutProperty(*this, D->FShowFooter, Value); }

void TvxSmartGrid::SetFixedCols(int Value) { SetLaidOutProperty(*this, D->FFixedCols, Value); }

void TvxSmartGrid::SetFixedRows(int Value) { SetLaidOutProperty(*this, D->FFixedRows, Value); }
