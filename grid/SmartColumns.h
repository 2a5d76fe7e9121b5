// The grid's columns and cell store: each column keeps its cells' texts in
// its own string list, one string per row.
#pragma once

#include <memory>
#include <string>

#include "Classes.h"
#include "Graphics.h"

class TvxSmartGrid;
class TvxSmartColumns;

enum THorzAlign { haLeft, haCenter, haRight };
enum TVertAlign { vaTop, vaCenter, vaBottom };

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

  // Copies another column's settings and cells; any other source is ignored.
  void Assign(const TPersistent* Source) override;

  // The layout pass and the border drag write widths straight in: no change
  // notice, no header rebuild, no repaint (only the position table goes stale).
  void SetWidthDirect(int Value);

  // The widest of (text width + 7) over the column's cells in the given font
  // measure, kept until the cells or the measuring font change.
  int MeasuredWidth(const TCanvas& Canvas, unsigned FontGeneration) const;
  bool HasMeasure(unsigned FontGeneration) const { return FMeasureValid && FMeasuredFont == FontGeneration; }

private:
  void CellsChanged();

  std::string FTitle;
  std::string FFooter;
  int FWidth = 0;
  std::unique_ptr<TFont> FFont;
  TColor FColor = clWindow;
  THorzAlign FHorzAlign = haLeft;
  TVertAlign FVertAlign = vaCenter;
  bool FVisible = true;
  std::unique_ptr<TStringList> FStrings;
  int FTag = 0;
  int FTag2 = 0;
  bool FCanResize = true;
  std::string FHint;
  bool FReadOnly = false;

  // Measuring cache for automatic widths.
  mutable int FMeasured = 0;
  mutable unsigned FMeasuredFont = 0;
  mutable bool FMeasureValid = false;
};

class TvxSmartColumns : public TCollection {
public:
  explicit TvxSmartColumns(TvxSmartGrid* AGrid);

  TvxSmartGrid* Grid() const { return FGrid; }
  TvxSmartColumn* Items(int Index) const { return static_cast<TvxSmartColumn*>(TCollection::Items(Index)); }
  TvxSmartColumn* operator[](int Index) const { return Items(Index); }
  TvxSmartColumn* Add() { return static_cast<TvxSmartColumn*>(TCollection::Add()); }
  TPersistent* Owner() const override;

protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  TvxSmartGrid* FGrid;
};
