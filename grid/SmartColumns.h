// The grid's columns: each column's settings and the texts of its cells, one
// string per row in its own string list. Columns report their changes to an
// observer (the grid), never into its code directly.
#pragma once

#include <memory>
#include <string>

#include "Classes.h"
#include "ColumnPositions.h"
#include "Graphics.h"
#include "GridTypes.h"

class TvxSmartGrid;
class TvxSmartColumns;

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
  // negative row, which the cell store's own read rejects instead).
  const std::string& Text(int Row) const;
  // Appends empty strings until the column holds Count, with one notice;
  // empty strings past the written ones cost no memory.
  void PadTo(int Count) { FStrings->PadTo(Count); }

  // Copies another column's settings and cells; any other source is ignored.
  void Assign(const TPersistent* Source) override;

  // The layout pass and the border drag write widths straight in: no change
  // notice, no header rebuild, no repaint (only the positions go stale).
  void SetWidthDirect(int Value);

  // The widest of (text width + 7) over the column's cells in the given font
  // measure, kept until the cells or the measuring font change.
  int MeasuredWidth(const TCanvas& Canvas, unsigned FontGeneration) const;
  bool HasMeasure(unsigned FontGeneration) const { return FMeasureValid && FMeasuredFont == FontGeneration; }

private:
  TColumnsObserver* Observer() const;
  void CellsChanged();

  std::string FTitle;
  std::string FFooter;
  int FWidth = 0;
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

  // Measuring cache for automatic widths.
  mutable int FMeasured = 0;
  mutable unsigned FMeasuredFont = 0;
  mutable bool FMeasureValid = false;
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
