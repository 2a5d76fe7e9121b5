// The rectangles, visible ranges, hit tests and scroll targets of the grid,
// as pure functions of its geometry.
#include "Geometry.h"

#include <algorithm>
#include <limits>

#include "IntRange.h"

namespace {

constexpr TWide NoLimit = std::numeric_limits<TWide>::min();

TWide FloorDiv(TWide A, TWide B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

}  // namespace

TWide AlignedTextX(const TRect& R, TWide TW, THorzAlign Align, bool KeepEndVisible) {
  if (Align == haCenter) return R.Left + (WideWidth(R) - TW) / 2;
  if (Align == haRight || (KeepEndVisible && TW > WideWidth(R))) return R.Right - TW;
  return R.Left;
}

TWide AlignedTextY(const TRect& R, TWide TH, TVertAlign Align, int Index, int Count) {
  if (Align == vaTop) return R.Top + TWide(Index) * TH;
  if (Align == vaBottom) return R.Bottom - TWide(Count - Index) * TH;
  return R.Top + (WideHeight(R) - TH * Count) / 2 + TWide(Index) * TH;
}

// ---------------------------------------------------------------------------
// Positions

// In the scrolling pane the boundary rule gives way at the frozen edge: the
// pane's first pixel belongs to the column that shows there, not to the one
// left of it, which lies scrolled under the frozen part.
TWide TGridGeometry::ContentX(int ClientX) const {
  if (PartAtX(ClientX) == TPart::Frozen) return TWide(ClientX) - L.GutterPixels;
  const TWide X = TWide(ClientX) - DX();
  return L.FrozenCols > 0 ? std::max<TWide>(X, TWide(L.FrozenWidth) + L.ScrollX + 1) : X;
}

TWide TGridGeometry::ContentY(int ClientY) const {
  return TWide(ClientY) - (PartAtY(ClientY) == TPart::Frozen ? TWide(L.HeaderHeight) : DY());
}

TWide TGridGeometry::ContentHeight() const { return TWide(std::max(0, FRowCount)) * FRowStep; }

// ---------------------------------------------------------------------------
// The frozen parts

int TGridGeometry::FrozenEdgeX() const { return Saturate(TWide(L.GutterPixels) + L.FrozenWidth); }
int TGridGeometry::FrozenEdgeY() const { return Saturate(TWide(L.HeaderHeight) + L.FrozenHeight); }

TRect TGridGeometry::PaneRect(TPart Cols, TPart Rows) const { return AreaOf(Cols, Rows, Cols, Rows); }

TRect TGridGeometry::RangeArea(const TRect& Range) const {
  return AreaOf(ColumnPart(Range.Left), RowPart(Range.Top), ColumnPart(Range.Right), RowPart(Range.Bottom));
}

// The part of the cell area from the pane of the first parts to the pane of
// the last ones.
TRect TGridGeometry::AreaOf(TPart LeftCols, TPart TopRows, TPart RightCols, TPart BottomRows) const {
  const TRect& A = L.CellArea;
  const int X = FrozenEdgeX(), Y = FrozenEdgeY();
  const TRect Area = Rect(LeftCols == TPart::Frozen ? A.Left : X, TopRows == TPart::Frozen ? A.Top : Y,
                          RightCols == TPart::Frozen ? X : A.Right, BottomRows == TPart::Frozen ? Y : A.Bottom);
  return Intersection(Area, A);
}

TRect TGridGeometry::GutterBand(TPart Rows) const {
  const TRect& A = L.CellArea;
  const int Y = FrozenEdgeY();
  const bool Frozen = Rows == TPart::Frozen;
  return Intersection(Rect(0, Frozen ? A.Top : Y, A.Right, Frozen ? Y : A.Bottom), Rect(0, A.Top, A.Right, A.Bottom));
}

TRect TGridGeometry::ColumnsBand(TPart Cols, const TRect& Client) const {
  if (L.FrozenCols <= 0) return Cols == TPart::Frozen ? TRect{} : Client;
  const int X = FrozenEdgeX();
  return Intersection(Client, Cols == TPart::Frozen ? Rect(Client.Left, Client.Top, X, Client.Bottom)
                                                   : Rect(X, Client.Top, Client.Right, Client.Bottom));
}

TRect TGridGeometry::CutAtFrozenEdges(const TRect& R, const TRect& Range) const {
  TRect Cut = R;
  if (L.FrozenCols > 0 && ColumnPart(Range.Left) == TPart::Scrolling) Cut.Left = std::max(Cut.Left, FrozenEdgeX());
  if (L.FrozenCols > 0 && ColumnPart(Range.Right) == TPart::Frozen) Cut.Right = std::min(Cut.Right, FrozenEdgeX());
  if (L.FrozenRows > 0 && RowPart(Range.Top) == TPart::Scrolling) Cut.Top = std::max(Cut.Top, FrozenEdgeY());
  if (L.FrozenRows > 0 && RowPart(Range.Bottom) == TPart::Frozen) Cut.Bottom = std::min(Cut.Bottom, FrozenEdgeY());
  return Cut;
}

// Down to the last row's bottom line, or across to the last column's right
// one, where the rows or columns end inside the cell area.
TRect TGridGeometry::ColumnsDivider() const {
  if (L.FrozenCols <= 0) return TRect{};
  const int X = FrozenEdgeX();
  const int LastRow = std::max(0, FRowCount) - 1;
  const TWide RowsEnd = ContentHeight() + DYOf(LastRow);
  return Intersection(SaturatedRect(TWide(X) - 1, L.CellArea.Top, X, RowsEnd), L.CellArea);
}

TRect TGridGeometry::RowsDivider() const {
  if (L.FrozenRows <= 0) return TRect{};
  const int Y = FrozenEdgeY();
  const int Count = FColumns.Count();
  const TWide ColumnsEnd = FColumns.WideLeft(Count) + DXOf(Count - 1);
  return Intersection(SaturatedRect(L.CellArea.Left, TWide(Y) - 1, ColumnsEnd, Y), L.CellArea);
}

// ---------------------------------------------------------------------------
// Rectangles

TRect TGridGeometry::CellRect(int Col, int Row) const {
  if (Col == -1 || Row == -1) return Rect(0, 0, 0, 0);
  const TWide Left = FColumns.WideLeft(Col);
  const TWide Top = TWide(Row) * FRowStep;
  const TWide Width = FColumns.WideLeft(Col + 1) - Left;  // 0 for a hidden column
  return SaturatedRect(Left - 1, Top - 1, Left + Width, Top + FRowStep);
}

TRect TGridGeometry::ContentToClient(const TRect& R) const { return OffsetRect(R, DX(), DY()); }

// From the wide content position, so that a row whose content y lies beyond
// the int range (a grid taller than it, scrolled to the end) still lands
// where the view shows it.
TRect TGridGeometry::CellClientRect(int Col, int Row) const {
  if (Col == -1 || Row == -1) return ContentToClient(Rect(0, 0, 0, 0));
  const TWide Left = FColumns.WideLeft(Col) + DXOf(Col);
  const TWide Top = TWide(Row) * FRowStep + DYOf(Row);
  const TWide Width = FColumns.WideLeft(Col + 1) - FColumns.WideLeft(Col);
  return SaturatedRect(Left - 1, Top - 1, Left + Width, Top + FRowStep);
}

// The far side of a frame whose range reaches across a frozen edge.
TWide TGridGeometry::FrameRight(const TRect& Range, TWide Right) const {
  const bool Across = ColumnPart(Range.Left) == TPart::Frozen && ColumnPart(Range.Right) == TPart::Scrolling;
  return Across ? std::max<TWide>(Right, FrozenEdgeX()) : Right;
}

TWide TGridGeometry::FrameBottom(const TRect& Range, TWide Bottom) const {
  const bool Across = RowPart(Range.Top) == TPart::Frozen && RowPart(Range.Bottom) == TPart::Scrolling;
  return Across ? std::max<TWide>(Bottom, FrozenEdgeY()) : Bottom;
}

TRect TGridGeometry::RangeClientRect(const TRect& Range) const {
  const TRect A = CellClientRect(Range.Left, Range.Top);
  const TRect B = CellClientRect(Range.Right, Range.Bottom);
  return SaturatedRect(A.Left, A.Top, FrameRight(Range, B.Right), FrameBottom(Range, B.Bottom));
}

// The frame's 3-pixel pen and the 6-pixel handle reach 3 pixels past its
// lines.
TRect TGridGeometry::FrameRightSide(const TRect& Range) const {
  const TRect F = RangeClientRect(Range);
  return SaturatedRect(TWide(F.Right) - 4, TWide(F.Top) - 4, TWide(F.Right) + 4, TWide(F.Bottom) + 4);
}

TRect TGridGeometry::FrameBottomSide(const TRect& Range) const {
  const TRect F = RangeClientRect(Range);
  return SaturatedRect(TWide(F.Left) - 4, TWide(F.Bottom) - 4, TWide(F.Right) + 4, TWide(F.Bottom) + 4);
}

TRect TGridGeometry::RangeSpan(const TRect& Range) const {
  const TRect A = Normalized(CellClientRect(Range.Left, Range.Top));
  const TRect B = Normalized(CellClientRect(Range.Right, Range.Bottom));
  return SaturatedRect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), FrameRight(Range, std::max(A.Right, B.Right)),
                       FrameBottom(Range, std::max(A.Bottom, B.Bottom)));
}

TRect TGridGeometry::HeaderBlockRect(const TRect& Block) const {
  const std::optional<TRect> Part = HeaderBlockPart(Block, ColumnPart(Block.Left));
  return Part ? *Part : BlockRect(Block.Left, Block.Right, Block, DX());
}

// Each part is a block of the columns the block covers in it, placed as
// they are; a block of one part only is that part whole.
std::optional<TRect> TGridGeometry::HeaderBlockPart(const TRect& Block, TPart Part) const {
  const int Edge = L.FrozenCols;
  if (Part == TPart::Frozen) {
    if (Block.Left >= Edge) return std::nullopt;
    return BlockRect(Block.Left, std::min(Block.Right, Edge - 1), Block, L.GutterPixels);
  }
  if (Block.Right < Edge) return std::nullopt;
  return BlockRect(std::max(Block.Left, Edge), Block.Right, Block, DX());
}

// Columns First .. Last of the header lines Block covers, moved by D.
TRect TGridGeometry::BlockRect(int First, int Last, const TRect& Block, TWide D) const {
  const TWide H = FRowStep;
  return SaturatedRect(D + FColumns.WideLeft(First) - 1, TWide(Block.Top) * H - 1, D + FColumns.WideLeft(Last + 1),
                       (TWide(Block.Bottom) + 1) * H);
}

TRect TGridGeometry::HeaderCornerRect() const { return Rect(-1, -1, L.GutterPixels, L.HeaderHeight); }

// Gutter blocks move with ScrollY only, and those of frozen rows not at all.
TRect TGridGeometry::GutterBlockRect(int Row) const {
  const TWide Top = TWide(Row) * FRowStep + DYOf(Row);
  return SaturatedRect(-1, Top - 1, FGutterWidth, Top + FRowStep);
}

TRect TGridGeometry::FooterCellRect(int Col) const {
  const TWide D = DXOf(Col);
  return SaturatedRect(D + FColumns.WideLeft(Col) - 1, L.FooterTop, D + FColumns.WideLeft(Col + 1),
                       TWide(L.FooterTop) + FRowStep + 1);
}

TRect TGridGeometry::FooterCornerRect() const {
  return SaturatedRect(-1, L.FooterTop, L.GutterPixels, TWide(L.FooterTop) + FRowStep + 1);
}

// From the footer row's bottom edge down to the bottom of the client area.
TRect TGridGeometry::FooterFillerRect(int ClientWidth, int ClientHeight) const {
  return SaturatedRect(-1, TWide(L.FooterTop) + FRowStep, std::min(L.UsedWidth, ClientWidth), ClientHeight);
}

int TGridGeometry::LastWholeSlotBottom(int ClientHeight) const {
  const TWide H = FRowStep;
  return Saturate((TWide(ClientHeight) - L.HeaderHeight) / H * H + L.HeaderHeight);
}

// Only the corner cells the handle sits on are asked for: the hit test asks
// on every move of the mouse.
TRect TGridGeometry::FillHandleRect(const TRect& Range, unsigned char Corner) const {
  const TRect BottomRight = CellClientRect(Range.Right, Range.Bottom);
  const TWide Right = FrameRight(Range, BottomRight.Right), Bottom = FrameBottom(Range, BottomRight.Bottom);
  switch (Corner) {
    case HandleCorner::TopRight: {
      const TWide Top = CellClientRect(Range.Left, Range.Top).Top;
      return SaturatedRect(Right - 3, Top + 2, Right + 3, Top + 8);
    }
    case HandleCorner::BottomLeft: {
      const TWide Left = CellClientRect(Range.Left, Range.Top).Left;
      return SaturatedRect(Left + 2, Bottom - 3, Left + 8, Bottom + 3);
    }
    default: return SaturatedRect(Right - 3, Bottom - 3, Right + 3, Bottom + 3);
  }
}

// Inside the grid lines and a margin.
TRect TGridGeometry::CellTextArea(const TRect& R) {
  return SaturatedRect(TWide(R.Left) + 4, TWide(R.Top) + 2, TWide(R.Right) - 4, TWide(R.Bottom) - 2);
}

// The line starts on the pixel row the cell's text starts on: its box is the
// text area one pixel in at top and bottom, which top and bottom alignment
// undo. Only the part in the cell's pane shows, so the gutter, the header,
// the footer and the frozen cells stay uncovered.
TEditorPlace TGridGeometry::EditorPlace(int Col, int Row, THorzAlign HAlign, TVertAlign VAlign, int TextHeight) const {
  const TRect Cell = CellClientRect(Col, Row);
  const TRect Box = SaturatedRect(TWide(Cell.Left) + 4, TWide(Cell.Top) + 3,
                                  TWide(Cell.Right) + (HAlign == haRight ? 1 : 0) - 4, TWide(Cell.Bottom) - 3);
  const TWide Top = AlignedTextY(Box, TextHeight, VAlign) + (VAlign == vaTop ? -1 : VAlign == vaBottom ? 1 : 0);
  const TRect Line = SaturatedRect(Box.Left, Top, Box.Right, Top + TextHeight);
  return {Line, Line.IsEmpty() ? TRect{} : Intersection(Line, PaneOf(Col, Row))};
}

// ---------------------------------------------------------------------------
// Visible ranges: rows by arithmetic, columns by binary search while the left
// edges grow. The walks give the same rows and columns as testing every one.

void TGridGeometry::VisibleRows(const TRect& Area, int& First, int& Last, TPart Part) const {
  const TWide H = FRowStep;
  const bool Frozen = Part == TPart::Frozen;
  const TWide D = Frozen ? TWide(L.HeaderHeight) : DY();
  const TWide Lowest = Frozen ? 0 : L.FrozenRows;
  const TWide Highest = Frozen ? TWide(L.FrozenRows) - 1 : TWide(FRowCount) - 1;
  First = Saturate(std::max<TWide>(Lowest, FloorDiv(Area.Top - D, H) - 1));
  Last = Saturate(std::min<TWide>(Highest, FloorDiv(Area.Bottom - D, H) + 1));
}

void TGridGeometry::ColumnsReaching(int Left, int Right, int& First, int& End, TPart Part) const {
  const int Count = FColumns.Count();
  const bool Frozen = Part == TPart::Frozen;
  const int Lowest = Frozen ? 0 : std::min(L.FrozenCols, Count);
  const int Highest = Frozen ? std::min(L.FrozenCols, Count) : Count;
  First = Lowest;
  End = Highest;
  if (!FColumns.Monotonic()) return;
  const TWide D = Frozen ? TWide(L.GutterPixels) : DX();
  First = std::max(Lowest, FColumns.FirstLeftAtOrAfter(TWide(Left) - D, Count) - 2);
  End = std::min(Highest, FColumns.FirstLeftAtOrAfter(TWide(Right) + 1 - D, Count));
}

// ---------------------------------------------------------------------------
// Hit tests. A boundary x between two columns belongs to the left one.

TPoint TGridGeometry::CellAtPos(int X, int Y) const {
  const int Col = std::max(0, FColumns.FirstLeftAtOrAfter(ContentX(X), FColumns.Count()) - 1);
  const TWide Row = std::clamp<TWide>(ContentY(Y) / FRowStep, 0, std::max(0, FRowCount - 1));
  return Point(Col, int(Row));
}

// While the view is scrolled the point reaches no further back than the
// first scrolling column or row, which brings the view back to its start
// before a frozen cell joins.
TPoint TGridGeometry::DragCellAt(int X, int Y, TPoint End) const {
  TPoint P = CellAtPos(X, Y);
  if (ColumnPart(End.X) == TPart::Scrolling && PartAtX(X) == TPart::Frozen) {
    const TWide CX = L.ScrollX > 0 ? std::max<TWide>(TWide(X) - DX(), TWide(L.FrozenWidth) + 1) : TWide(X) - DX();
    P.X = std::max(0, FColumns.FirstLeftAtOrAfter(CX, FColumns.Count()) - 1);
  }
  if (RowPart(End.Y) == TPart::Scrolling && PartAtY(Y) == TPart::Frozen) {
    const TWide CY = L.ScrollY > 0 ? std::max<TWide>(TWide(Y) - DY(), L.FrozenHeight) : TWide(Y) - DY();
    P.Y = int(std::clamp<TWide>(CY / FRowStep, 0, std::max(0, FRowCount - 1)));
  }
  return P;
}

int TGridGeometry::ColumnAtX(int X) const {
  if (X < L.GutterPixels) return -1;
  const int Col = FColumns.FirstLeftAtOrAfter(ContentX(X), FColumns.Count()) - 1;
  return Col >= 0 && Col <= FColumns.Count() - 1 ? Col : -1;
}

int TGridGeometry::RowAtY(int Y) const {
  if (Y < L.HeaderHeight) return -1;
  const TWide Row = ContentY(Y) / FRowStep;
  return Row > TWide(FRowCount) - 1 ? -1 : int(Row);
}

// The column whose right border lies within a pixel of client x X, the
// first in index order; -1 for none. A hidden column has no border of its
// own: the edge it would share is its visible neighbour's. The frozen
// columns' borders stay where they are, the last one's too on the scrolling
// side of the edge; a scrolling column's counts only where its line shows,
// right of the frozen edge.
int TGridGeometry::BorderAt(int X) const {
  const int Count = FColumns.Count();
  if (L.FrozenCols <= 0) return BorderAmong(ContentX(X), 1, Count, NoLimit);
  const int Frozen = BorderAmong(TWide(X) - L.GutterPixels, 1, std::min(L.FrozenCols, Count), NoLimit);
  if (Frozen >= 0) return Frozen;
  return BorderAmong(TWide(X) - DX(), L.FrozenCols + 1, Count, TWide(L.FrozenWidth) + L.ScrollX);
}

// Among the left edges FirstEdge .. LastEdge (the right borders of the
// columns before them) beyond content x AfterX, the first within a pixel of
// content x CX whose column is visible.
int TGridGeometry::BorderAmong(TWide CX, int FirstEdge, int LastEdge, TWide AfterX) const {
  auto Matches = [&](int I) {
    const TWide E = FColumns.WideLeft(I);
    return E - 2 < CX && CX < E + 2 && E > AfterX;
  };
  auto HasBorder = [&](int I) { return FColumns.Visible(I - 1); };
  if (FColumns.Monotonic()) {
    // The left edges never fall, so the borders near CX are the ones from
    // the first edge at or after CX - 1 (and past AfterX) on.
    const TWide Least = std::max(CX - 1, AfterX == NoLimit ? AfterX : AfterX + 1);
    const int From = std::max(FirstEdge, FColumns.FirstLeftAtOrAfter(Least, FColumns.Count() + 1));
    for (int I = From; I <= LastEdge && Matches(I); ++I)
      if (HasBorder(I)) return I - 1;
    return -1;
  }
  for (int I = FirstEdge; I <= LastEdge; ++I)
    if (HasBorder(I) && Matches(I)) return I - 1;
  return -1;
}

// The comparisons with the gutter's and the header's edge are strict: the
// pixel column x = GutterPixels and the row y = HeaderHeight are no zone.
THit TGridGeometry::HitZone(int X, int Y, const TRect& Handle, bool Borders) const {
  const TWide CX = ContentX(X);
  const TWide CY = ContentY(Y);
  THit Hit;
  if (Borders && FColumns.Count() > 0) Hit.BorderColumn = BorderAt(X);
  const bool G = X < L.GutterPixels, H = Y < L.HeaderHeight;
  const bool PastG = X > L.GutterPixels, PastH = Y > L.HeaderHeight;
  const bool OverColumns = CX < L.ColumnsWidth, OverRows = CY < ContentHeight();
  if (Handle.Contains(Point(X, Y)))
    Hit.Zone = THitZone::FillHandle;
  else if (Hit.BorderColumn >= 0 && FColumns.CanResize(Hit.BorderColumn))
    Hit.Zone = THitZone::Border;
  else if (G && H)
    Hit.Zone = THitZone::Corner;
  else if (G && PastH && OverRows)
    Hit.Zone = THitZone::Gutter;
  else if (H && PastG && OverColumns)
    Hit.Zone = THitZone::Header;
  else if (PastG && PastH && OverColumns && OverRows)
    Hit.Zone = THitZone::Cell;
  return Hit;
}

// ---------------------------------------------------------------------------
// Scrolling a cell into view

TScrollTarget TGridGeometry::IntoView(int Col, int Row, int ColumnWidth, int ClientWidth, int ClientHeight) const {
  TScrollTarget T{false, false, L.ScrollX, L.ScrollY};
  const TWide CW = ClientWidth;
  const TWide CH = ClientHeight;
  if (CW > L.UsedWidth && CH > L.UsedHeight) return T;  // everything fits

  // Rows: the first row wholly below the header and the frozen rows (after
  // a wheel step the top row may be half under them), and the last that fits
  // below the first whole row slot. A pane lower than a row still holds its
  // top row.
  if (RowPart(Row) == TPart::Scrolling) {
    const TWide H = FRowStep;
    const TWide Frozen = L.FrozenRows;
    const TWide First = (TWide(L.ScrollY) + H - 1) / H + Frozen;
    const TWide Vis = std::max<TWide>(0, (CH - L.HeaderHeight) / H - 1 - (FShowFooter ? 1 : 0) - Frozen);
    const TWide Last = L.ScrollY / H + Frozen + Vis;
    T.Vert = Row < First || Row > Last;
    if (Row < First) T.Y = (TWide(Row) - Frozen) * H;
    if (Row > Last) T.Y = (TWide(Row) - Frozen - Vis) * H;
  }

  // Columns, from the position before the call: the left edge first, then
  // the right edge starting from where the first rule left it.
  if (ColumnPart(Col) == TPart::Scrolling) {
    const TWide Edge = TWide(L.GutterPixels) + L.FrozenWidth;
    const TWide Left = FColumns.WideLeft(Col) - L.ScrollX + L.GutterPixels;
    const TWide Right = Left + ColumnWidth;
    // A column at least as wide as its pane that covers it (up to the pixel
    // the right edge's rule leaves free) is in view: both rules would move
    // it there and back on every call.
    const bool FillsPane = ColumnWidth >= CW - Edge && Left <= Edge && Right >= CW - 1;
    T.Horz = !FillsPane && (Left < Edge || Right > CW);
    if (T.Horz && Left < Edge) T.X = std::max<TWide>(0, Left - Edge + L.ScrollX);
    if (T.Horz && Right > CW) T.X = std::min<TWide>(T.X + Right - CW + 1, L.MaxScrollX);
  }
  return T;
}
