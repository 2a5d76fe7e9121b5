// The grid control as a whole: construction and destruction, the published
// properties and what each change repaints, the extra fonts, the repaint
// requests, window creation and the messages that belong to no other concern.
#include "SmartGrid.h"

#include <algorithm>
#include <climits>

#include "Forms.h"
#include "IntRange.h"

bool CaretShown = false;

namespace {

// The grid's cursors, registered as screen cursors 101 to 105 by every grid.
constexpr std::pair<int, const char*> GridCursors[] = {
    {101, "CR_PLUS"}, {102, "CR_CROSS"}, {103, "CR_RIGHT"}, {104, "CR_DOWN"}, {105, "CR_LEFTTOP"}};

// A page scroll is five rows, limited to the int range.
int PageOf(int RowHeight) { return Saturate(5LL * RowHeight); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

TvxSmartGrid::TvxSmartGrid(TComponent* AOwner) : TCustomPanel(AOwner), FPositions(nullptr) {
  SetBounds(Left(), Top(), 200, 200);
  TCustomPanel::SetColor(clWindow);
  SetBevelOuter(bvNone);
  SetBorderStyle(bsSingle);
  SetTabStop(true);
  SetTabOrder(0);
  SetParentColor(false);
  SetParentFont(false);

  // The fields of steps 3 to 12 hold their creation values from their
  // initialisers; the fonts are created here, in the documented order.
  FHeaderFont = std::make_unique<TFont>();
  FHeaderFont->OnChange = [this](TObject*) { InvalidateHeader(); };
  FFooterFont = std::make_unique<TFont>();
  FFooterFont->OnChange = [this](TObject*) { Invalidate(); };
  FGutterFont = std::make_unique<TFont>();
  FGutterFont->OnChange = [this](TObject*) { InvalidateGutter(); };
  FLineStep = RowStep();
  FPageStep = PageOf(RowStep());

  RegisterCursors();
  SetCursor(101);

  FColumns = std::make_unique<TvxSmartColumns>(this);
  FPositions = TColumnPositions(FColumns.get());
  FInplace = std::make_unique<TvxSmartInplace>(this);
  FGutterStrings = std::make_unique<TStringList>();
}

TvxSmartGrid::~TvxSmartGrid() {
  MarkDestroying();
  FGutterStrings.reset();
  FInplace.reset();
  FColumns.reset();
  ClearHeaderInfos();
  FHeaderFont.reset();
  FFooterFont.reset();
  FGutterFont.reset();
}

void TvxSmartGrid::RegisterCursors() {
  for (auto [Number, Name] : GridCursors) Screen->SetCursors(Number, LoadCursorResource(Name));
}

void TvxSmartGrid::ClearHeaderInfos() {
  for (THeaderInfo* Info : FHeaderInfos) delete Info;
  FHeaderInfos.Clear();
}

// ---------------------------------------------------------------------------
// Window creation and messages

void TvxSmartGrid::CreateParams(TCreateParams& Params) {
  TCustomPanel::CreateParams(Params);
  Params.Style |= WS_HSCROLL | WS_VSCROLL;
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

void TvxSmartGrid::NotifyColRowChanged() {
  if (OnColRowChanged) OnColRowChanged(this, FCurCol, FCurRow);
}

// ---------------------------------------------------------------------------
// Repaint requests; none erases the background.

void TvxSmartGrid::InvalidateCells() {
  InvalidateRect(Rect(FGutterPixels - 2, FHeaderHeight - 2, ClientWidth(), ClientHeight()), false);
}

void TvxSmartGrid::InvalidateHeader() { InvalidateRect(Rect(0, 0, ClientWidth(), FHeaderHeight), false); }

void TvxSmartGrid::InvalidateGutter() {
  InvalidateRect(Rect(0, FHeaderHeight, FGutterPixels, ClientHeight()), false);
}

// The strip of one column, 3 pixels wider on each side, header and footer included.
void TvxSmartGrid::InvalidateColumn(int Index) {
  const TWide Left = TWide(ColumnLeft(Index)) + FGutterPixels - FScrollX;
  const TWide Right = Left + FColumns->Items(Index)->Width();
  InvalidateRect(SaturatedRect(Left - 3, 0, Right + 3, ClientHeight()), false);
}

// A change of the set of columns made through the collection itself (its
// Add, Delete, Clear or Assign, or a column moved) does not go through
// ColCount: a current cell or selection that no longer exists, or a grid
// that gained its first columns with no current cell, is brought back inside
// the grid here; one that still exists is left as it is. Typed text and an
// open editor whose column is no longer at its place end.
void TvxSmartGrid::ColumnsChanged() {
  const int Last = ColCount() - 1;
  const bool NoCell = FCurCol < 0 || FCurRow < 0;
  const bool GridHasCells = ColCount() > 0 && FRowCount > 0;
  if (FCurCol > Last || FSelection.Right > Last || FSelEndCol > Last || (NoCell && GridHasCells))
    ClampCurrentCell();
  if (!FTypedText.empty() && !ColumnIs(FCurCol, FTypedColumnID)) FTypedText.clear();
  if (FEditing && !ColumnIs(FInplace->EditCol(), FEditColumnID)) HideCaretAndEditor();
  BuildHeaderInfos();
  Invalidate();
}

// Whether the column at Index is the one with the collection's ID.
bool TvxSmartGrid::ColumnIs(int Index, int ID) const {
  return Index >= 0 && Index < ColCount() && FColumns->Items(Index)->ID() == ID;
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
  FScrollX = 0;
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
  UpdateLayout();
  if (Switched)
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

void TvxSmartGrid::SetShowFooter(bool Value) {
  if (Value == FShowFooter) return;
  FShowFooter = Value;
  UpdateLayout();
  Invalidate();
}
