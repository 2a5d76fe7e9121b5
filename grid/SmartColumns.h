// The grid's columns: each column's settings and the texts of its cells, one
// string per row in its own string list. Columns report their changes to an
// observer (the grid), never into its code directly.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Classes.h"
#include "ColumnPositions.h"
#include "Graphics.h"
#include "GridTypes.h"

class TvxSmartGrid;
class TvxSmartColumns;
struct TColumnTexts;

// What the columns ask of and tell their grid.
class TColumnsObserver {
public:
  // What a new column starts with: the grid's DefColWidth, Color and Font.
  virtual int NewColumnWidth() const = 0;
  virtual TColor NewColumnColor() const = 0;
  virtual const TFont& NewColumnFont() const = 0;

  // A change of the set of columns, or of a title, width or visibility
  // (once per EndUpdate while batched).
  virtual void ColumnsChanged() = 0;
  // A change of one column that its strip shows.
  virtual void ColumnChanged(int Index) = 0;
  // A width, a visibility or the set of columns changed, also inside an
  // update and for widths written by the layout: positions are stale.
  virtual void ColumnExtentsChanged() = 0;
  // Column Index is about to report that it was shown or hidden.
  virtual void ColumnVisibilityChanging(int Index) = 0;
  // A width written, visible or not (the layout's and the border drag's own
  // writes too): the positions follow by the difference.
  virtual void ColumnWidthChanged(int Index, int OldWidth, int NewWidth) = 0;
  // A column added or removed (not moved): the grid's shape changed.
  virtual void ColumnSetChanged() = 0;

  // Automatic widths: a text's pixel width in the grid's font, and the
  // generation of that font (a new one makes every kept width stale).
  virtual int MeasureText(const std::string& Text) const = 0;
  virtual unsigned MeasureGeneration() const = 0;

  // A column's cells were changed behind the cell store's back (its Strings
  // written or assigned by code), at the moment of each such change.
  virtual void CellsEditedOutside() = 0;

protected:
  ~TColumnsObserver() = default;
};

// The stored defaults of a column's published properties.
namespace ColumnDefault {
constexpr TColor Color = clWindow;
constexpr THorzAlign HorzAlign = haLeft;
constexpr TVertAlign VertAlign = vaCenter;
constexpr bool Visible = true;
constexpr int Tag = 0;
constexpr bool CanResize = true;
constexpr bool ReadOnly = false;
}  // namespace ColumnDefault

class TvxSmartColumn : public TCollectionItem {
public:
  explicit TvxSmartColumn(TCollection* Collection);
  ~TvxSmartColumn() override;

  TvxSmartGrid* Grid() const;

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  const std::string& Footer() const { return FFooter; }
  void SetFooter(const std::string& Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  void SetFont(const TFont* Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  THorzAlign HorzAlign() const { return FHorzAlign; }
  void SetHorzAlign(THorzAlign Value);
  TVertAlign VertAlign() const { return FVertAlign; }
  void SetVertAlign(TVertAlign Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TStrings& Strings() { return *FStrings; }
  const TStrings& Strings() const { return *FStrings; }
  void SetStrings(const TStrings* Value);

  // Plain fields: no notification.
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  int Tag2() const { return FTag2; }
  void SetTag2(int Value) { FTag2 = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool CanResize() const { return FCanResize; }
  void SetCanResize(bool Value) { FCanResize = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  // The text of row Row: empty for a row past the stored strings (and for a
  // negative row, which the grid's own read rejects instead).
  const std::string& Text(int Row) const;
  // The first row at or after From whose text may not be empty (the rows
  // before it are): a walk over a padded column steps over the padding.
  int NextStoredRow(int From) const { return FStrings->NextStoredLine(From); }
  // The same backwards: the last row at or before From that may hold a text, or -1.
  int PrevStoredRow(int From) const { return FStrings->PrevStoredLine(From); }

  // Copies another column's settings and cells; any other source is ignored.
  void Assign(const TPersistent* Source) override;

  // The layout pass and the border drag write widths straight in: no change
  // notice, no header rebuild, no repaint (only the positions follow).
  void SetWidthDirect(int Value);
  // The width last given through the property (a description's, say),
  // whatever the layout made of it since.
  int GivenWidth() const { return FGivenWidth; }

  // The widest of (text width + 7) over the column's cells, at least 20, in
  // the observer's measure. A record of the widths with their counts is kept
  // (the widest falls out without measuring again) until the strings change
  // other than through the cell store's writes, or the measuring font does.
  int MeasuredWidth() const;
  // What one text asks of the width: its width + 7 in the observer's
  // measure, 0 for an empty text; MeasuredWidth is at least LeastMeasure.
  int Measure(const std::string& Text) const;
  static constexpr int LeastMeasure = 20;

private:
  // The cell store writes the texts; everyone else reads them, or edits the
  // published Strings behind its back.
  friend class TColumnCellStore;

  // The cell store's writes: empty strings appended until the column holds
  // Count (they cost no memory); a text stored at Row, padding first (true
  // when it changed, the text it replaced then handed to *Replaced if
  // given); an empty row inserted at Row; row Row deleted, the later ones
  // moving up and an empty one appended. They keep the automatic width's
  // record without measuring the column again.
  void PadTo(int Count);
  bool StoreText(int Row, const std::string& Text, std::string* Replaced) {
    // Most writes replace a stored line, or add a text at the end of the
    // list, with no width record to keep: one step, inline.
    if (!FMeasureValid) {
      if (Row < FStrings->Count()) {
        const TStoreWrite Write(*this);
        return FStrings->Replace(Row, Text, Replaced);
      }
      if (Row == FStrings->Count() && !Text.empty()) {
        if (Replaced) Replaced->clear();
        const TStoreWrite Write(*this);
        FStrings->Append(Text);
        return true;
      }
    }
    return StoreTextKeepingRecord(Row, Text, Replaced);
  }
  // Texts.At(I) into row Row + I where it is not null (the last is not):
  // what StoreText of each would leave, in one write of the list when no
  // width record is kept. True when anything changed.
  bool StoreTexts(int Row, const TColumnTexts& Texts);
  void InsertEmptyText(int Row);
  void DeleteText(int Row);
  // The first Order.size() rows put in a new order: row N takes row
  // Order[N]'s text (TStringList::Reorder).
  void ReorderTexts(const std::vector<int>& Order);

  // One of the cell store's writes of the strings, making at most Changes
  // of them: those are no edits by other hands. A write of more than one
  // change makes them inside an update, so that no program's OnChange runs
  // between them, and ends the update after this scope.
  class TStoreWrite {
  public:
    explicit TStoreWrite(TvxSmartColumn& Column, unsigned Changes = 1) : FStrings(*Column.FStrings) {
      FStrings.SetOwnChanges(Changes);
    }
    ~TStoreWrite() { FStrings.SetOwnChanges(0); }
    TStoreWrite(const TStoreWrite&) = delete;
    TStoreWrite& operator=(const TStoreWrite&) = delete;

  private:
    TStrings& FStrings;
  };

  TColumnsObserver* Observer() const { return FObserver; }
  void StringsChanged();
  bool StoreTextKeepingRecord(int Row, const std::string& Text, std::string* Replaced);
  bool RecordValid() const;
  void Count(int Width, int By) const;
  void RecordKept() const;

  std::string FTitle;
  std::string FFooter;
  int FWidth = 0;
  int FGivenWidth = 0;
  std::unique_ptr<TFont> FFont;
  TColor FColor = ColumnDefault::Color;
  THorzAlign FHorzAlign = ColumnDefault::HorzAlign;
  TVertAlign FVertAlign = ColumnDefault::VertAlign;
  bool FVisible = ColumnDefault::Visible;
  std::unique_ptr<TStringList> FStrings;
  int FTag = ColumnDefault::Tag;
  int FTag2 = ColumnDefault::Tag;
  bool FCanResize = ColumnDefault::CanResize;
  std::string FHint;
  bool FReadOnly = ColumnDefault::ReadOnly;

  // The automatic width's record: width (text width + 7, only those above the
  // least width of 20) to the number of texts that measure it.
  mutable std::map<int, int> FWidths;
  mutable unsigned FMeasuredFont = 0;
  mutable unsigned FMeasuredChanges = 0;  // the strings' change count the record was kept up to
  mutable bool FMeasureValid = false;
  TColumnsObserver* FObserver = nullptr;
};

class TvxSmartColumns : public TCollection, public TColumnSource {
public:
  explicit TvxSmartColumns(TvxSmartGrid* AGrid, TColumnsObserver* Observer = nullptr);

  TvxSmartGrid* Grid() const { return FGrid; }
  TColumnsObserver* Observer() const { return FObserver; }
  TvxSmartColumn* Items(int Index) const { return static_cast<TvxSmartColumn*>(TCollection::Items(Index)); }
  TvxSmartColumn* operator[](int Index) const { return Items(Index); }
  TvxSmartColumn* Add() { return static_cast<TvxSmartColumn*>(TCollection::Add()); }
  TPersistent* Owner() const override;

  // The visible columns, walked by index: the first and last (-1 for none),
  // and the next or previous after Start (Start itself when there is none).
  int FirstVisible() const;
  int LastVisible() const;
  int NextVisible(int Start) const;
  int PrevVisible(int Start) const;

  int ColumnCount() const override { return Count(); }
  TColumnExtent ColumnExtent(int Index) const override;

protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  TvxSmartGrid* FGrid;
  TColumnsObserver* FObserver;
};
