// Columns and their collection: settings that report their changes to the
// observer (a change of all columns, or of one column's strip), the cells,
// and the walk over the visible columns.
#include <algorithm>
#include <climits>

#include "CellStore.h"
#include "SmartColumns.h"

#include "SmartGrid.h"  // a grid is the collection's owner

// ---------------------------------------------------------------------------
// TvxSmartColumn

TvxSmartColumn::TvxSmartColumn(TCollection* Collection)
    : TCollectionItem(TDetached{}), FFont(std::make_unique<TFont>()), FStrings(std::make_unique<TStringList>()) {
  // The column is fully set up from its grid before it joins the collection,
  // so the grid never sees a half-built column.
  auto* Columns = dynamic_cast<TvxSmartColumns*>(Collection);
  FObserver = Columns ? Columns->Observer() : nullptr;
  if (TColumnsObserver* O = FObserver) {
    FFont->Assign(&O->NewColumnFont());
    FWidth = FGivenWidth = O->NewColumnWidth();
    FColor = O->NewColumnColor();
  }
  FFont->OnChange = [this](TObject*) { Changed(false); };
  FStrings->SetChangeWatcher([this](TObject*) { StringsChanged(); });
  Join(Collection);
}

TvxSmartColumn::~TvxSmartColumn() {
  FFont->OnChange = nullptr;
  FStrings->OnChange = nullptr;
  FStrings->SetChangeWatcher(nullptr);
}

// Every change of the strings that is not the cell store's own write is an
// edit behind its back, reported as it happens (not looked for in every
// column on every action).
void TvxSmartColumn::StringsChanged() {
  if (TColumnsObserver* O = Observer()) O->CellsEditedOutside();
}

TvxSmartGrid* TvxSmartColumn::Grid() const {
  auto* Columns = dynamic_cast<TvxSmartColumns*>(Collection());
  return Columns ? Columns->Grid() : nullptr;
}

const std::string& TvxSmartColumn::Text(int Row) const {
  static const std::string Empty;
  return Row >= 0 && Row < FStrings->Count() ? FStrings->Get(Row) : Empty;
}

void TvxSmartColumn::SetTitle(const std::string& Value) {
  if (Value == FTitle) return;
  FTitle = Value;
  Changed(true);
}

void TvxSmartColumn::SetFooter(const std::string& Value) {
  if (Value == FFooter) return;
  FFooter = Value;
  Changed(false);
}

void TvxSmartColumn::SetWidth(int Value) {
  FGivenWidth = Value;
  if (Value == FWidth) return;
  SetWidthDirect(Value);
  Changed(true);
}

void TvxSmartColumn::SetWidthDirect(int Value) {
  if (Value == FWidth) return;
  const int Old = FWidth;
  FWidth = Value;
  if (TColumnsObserver* O = Observer()) O->ColumnWidthChanged(Index(), Old, Value);
}

void TvxSmartColumn::SetFont(const TFont* Value) {
  // The font's own notice is this column's change of one strip; Assign raises
  // it once, and a copy equal to the current font is still reported.
  auto Hook = std::move(FFont->OnChange);
  FFont->OnChange = nullptr;
  if (Value) FFont->Assign(Value);
  FFont->OnChange = std::move(Hook);
  Changed(false);
}

void TvxSmartColumn::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed(false);
}

void TvxSmartColumn::SetHorzAlign(THorzAlign Value) {
  if (Value == FHorzAlign) return;
  FHorzAlign = Value;
  Changed(false);
}

void TvxSmartColumn::SetVertAlign(TVertAlign Value) {
  if (Value == FVertAlign) return;
  FVertAlign = Value;
  Changed(false);
}

void TvxSmartColumn::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (TColumnsObserver* O = Observer()) {
    O->ColumnExtentsChanged();
    O->ColumnVisibilityChanging(Index());
  }
  Changed(true);
}

void TvxSmartColumn::SetStrings(const TStrings* Value) {
  if (Value) FStrings->Assign(Value);
  Changed(false);
}

void TvxSmartColumn::Assign(const TPersistent* Source) {
  auto* Other = dynamic_cast<const TvxSmartColumn*>(Source);
  if (!Other || Other == this) return;
  SetTitle(Other->FTitle);
  SetFooter(Other->FFooter);
  SetWidth(Other->FWidth);
  SetFont(Other->FFont.get());
  SetColor(Other->FColor);
  SetHorzAlign(Other->FHorzAlign);
  SetVertAlign(Other->FVertAlign);
  SetVisible(Other->FVisible);
  FTag = Other->FTag;
  FTag2 = Other->FTag2;
  FHint = Other->FHint;
  FCanResize = Other->FCanResize;
  FReadOnly = Other->FReadOnly;
  FStrings->Assign(Other->FStrings.get());
  Changed(false);
}

// ---------------------------------------------------------------------------
// The cell store's writes and the automatic width's record

// The record holds while the strings have not changed since it was kept up
// to date (the cell store's writes keep it so) and the font is the same.
bool TvxSmartColumn::RecordValid() const {
  const TColumnsObserver* O = Observer();
  return FMeasureValid && O && FMeasuredChanges == FStrings->Changes() && FMeasuredFont == O->MeasureGeneration();
}

void TvxSmartColumn::RecordKept() const { FMeasuredChanges = FStrings->Changes(); }

namespace {

constexpr int TextPadding = 7;

}  // namespace

int TvxSmartColumn::Measure(const std::string& Text) const {
  return Text.empty() ? 0 : Observer()->MeasureText(Text) + TextPadding;
}

void TvxSmartColumn::Count(int Width, int By) const {
  if (Width <= LeastMeasure) return;  // never more than the least width
  auto It = FWidths.try_emplace(Width, 0).first;
  if ((It->second += By) <= 0) FWidths.erase(It);
}

int TvxSmartColumn::MeasuredWidth() const {
  const TColumnsObserver* O = Observer();
  if (!O) return LeastMeasure;
  if (!RecordValid()) {
    FWidths.clear();
    // Only stored lines can hold a text: runs of padding are passed over.
    for (int I = FStrings->NextStoredLine(0); I < FStrings->Count(); I = FStrings->NextStoredLine(I + 1))
      Count(Measure(FStrings->Get(I)), 1);
    FMeasuredFont = O->MeasureGeneration();
    FMeasureValid = true;
    RecordKept();
  }
  return FWidths.empty() ? LeastMeasure : FWidths.rbegin()->first;
}

void TvxSmartColumn::PadTo(int Count) {
  if (Count <= FStrings->Count()) return;
  const TStoreWrite Write(*this);
  const bool Valid = RecordValid();
  FStrings->PadTo(Count);
  if (Valid) RecordKept();  // empty texts change no width
}

bool TvxSmartColumn::StoreTexts(int Row, const TColumnTexts& Texts) {
  if (!FMeasureValid) {
    const TStoreWrite Write(*this);
    return FStrings->ReplaceLines(Row, Texts.Count, [&Texts](int I) { return Texts.At(I); });
  }
  bool Changed = false;
  for (int I = 0; I < Texts.Count; ++I)
    if (const std::string* Text = Texts.At(I)) Changed = StoreTextKeepingRecord(Row + I, *Text, nullptr) || Changed;
  return Changed;
}

bool TvxSmartColumn::StoreTextKeepingRecord(int Row, const std::string& Text, std::string* Replaced) {
  const bool Valid = RecordValid();
  if (Row >= FStrings->Count()) {
    if (Replaced) Replaced->clear();
    // Past the last string: the padding, then the text at the end.
    FStrings->BeginUpdate();
    {
      const TStoreWrite Write(*this, 2);
      FStrings->PadTo(Row);
      if (Text.empty()) {
        FStrings->PadTo(Row + 1);
      } else {
        FStrings->Append(Text);
        if (Valid) Count(Measure(Text), 1);
      }
      if (Valid) RecordKept();
    }
    FStrings->EndUpdate();  // after the write: what a program's OnChange does then is its own
    return !Text.empty();
  }
  const TStoreWrite Write(*this);
  if (!Valid) return FStrings->Replace(Row, Text, Replaced);
  const int Old = Measure(FStrings->Get(Row));
  if (!FStrings->Replace(Row, Text, Replaced)) return false;
  Count(Old, -1);
  Count(Measure(Text), 1);
  RecordKept();
  return true;
}

void TvxSmartColumn::InsertEmptyText(int Row) {
  FStrings->BeginUpdate();
  {
    const TStoreWrite Write(*this, 3);
    const bool Valid = RecordValid();
    if (FStrings->Count() == INT_MAX) {
      // A full list (a text kept past the rows at the int range's end) drops
      // its last text: pushed down, it would lie past every row there can be.
      if (Valid) Count(Measure(FStrings->Get(INT_MAX - 1)), -1);
      FStrings->Delete(INT_MAX - 1);
    }
    FStrings->PadTo(Row);
    FStrings->Insert(Row, std::string());
    if (Valid) RecordKept();
  }
  FStrings->EndUpdate();
}

void TvxSmartColumn::DeleteText(int Row) {
  if (FStrings->Count() <= Row) return;
  FStrings->BeginUpdate();
  {
    const TStoreWrite Write(*this, 2);
    const bool Valid = RecordValid();
    if (Valid) Count(Measure(FStrings->Get(Row)), -1);
    FStrings->Delete(Row);
    FStrings->Add(std::string());
    if (Valid) RecordKept();
  }
  FStrings->EndUpdate();
}

// The same texts in other rows: the width record holds.
void TvxSmartColumn::ReorderTexts(const std::vector<int>& Order) {
  const TStoreWrite Write(*this);
  const bool Valid = RecordValid();
  FStrings->Reorder(Order);
  if (Valid) RecordKept();
}

// ---------------------------------------------------------------------------
// TvxSmartColumns

TvxSmartColumns::TvxSmartColumns(TvxSmartGrid* AGrid, TColumnsObserver* Observer)
    : TCollection([](TCollection* C) { return new TvxSmartColumn(C); }), FGrid(AGrid), FObserver(Observer) {}

TPersistent* TvxSmartColumns::Owner() const { return FGrid; }

void TvxSmartColumns::Update(TCollectionItem* Item) {
  if (!FObserver) return;
  if (Item)
    FObserver->ColumnChanged(Item->Index());
  else
    FObserver->ColumnsChanged();
}

void TvxSmartColumns::Notify(TCollectionItem*, TCollectionNotification Action) {
  if (!FObserver) return;
  FObserver->ColumnExtentsChanged();
  if (Action != cnMoved) FObserver->ColumnSetChanged();
}

TColumnExtent TvxSmartColumns::ColumnExtent(int Index) const {
  const TvxSmartColumn* C = Items(Index);
  return {C->Width(), C->Visible(), C->CanResize()};
}

int TvxSmartColumns::FirstVisible() const {
  for (int I = 0; I < Count(); ++I)
    if (Items(I)->Visible()) return I;
  return -1;
}

int TvxSmartColumns::LastVisible() const {
  for (int I = Count() - 1; I >= 0; --I)
    if (Items(I)->Visible()) return I;
  return -1;
}

int TvxSmartColumns::NextVisible(int Start) const {
  if (Count() <= 0 || Start >= Count()) return Start;
  for (int I = std::max(Start + 1, 0); I < Count(); ++I)
    if (Items(I)->Visible()) return I;
  return Start;
}

int TvxSmartColumns::PrevVisible(int Start) const {
  if (Count() <= 0 || Start <= 0) return Start;
  for (int I = std::min(Start - 1, Count() - 1); I >= 0; --I)
    if (Items(I)->Visible()) return I;
  return Start;
}
