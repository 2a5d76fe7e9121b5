// The rectangles, visible ranges, hit tests and scroll targets of the grid,
// as pure functions of its geometry.
#include "Geometry.h"

#include <algorithm>

#include "IntRange.h"

namespace {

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

TWide TGridGeometry::ContentX(int ClientX) const { return TWide(ClientX) - DX(); }
TWide TGridGeometry::ContentY(int ClientY) const { return TWide(ClientY) - DY(); }
TWide TGridGeometry::ContentHeight() const { return TWide(std::max(0, FRowCount)) * FRowStep; }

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
  const TWide Left = FColumns.WideLeft(Col) + DX();
  const TWide Top = TWide(Row) * FRowStep + DY();
  const TWide Width = FColumns.WideLeft(Col + 1) - FColumns.WideLeft(Col);
  return SaturatedRect(Left - 1, Top - 1, Left + Width, Top + FRowStep);
}

TRect TGridGeometry::RangeClientRect(const TRect& Range) const {
  const TRect A = CellClientRect(Range.Left, Range.Top);
  const TRect B = CellClientRect(Range.Right, Range.Bottom);
  return Rect(A.Left, A.Top, B.Right, B.Bottom);
}

// Header blocks move with ScrollX only.
TRect TGridGeometry::HeaderBlockRect(const TRect& Block) const {
  const TWide H = FRowStep;
  return SaturatedRect(DX() + FColumns.WideLeft(Block.Left) - 1, TWide(Block.Top) * H - 1,
                       DX() + FColumns.WideLeft(Block.Right + 1), (TWide(Block.Bottom) + 1) * H);
}

TRect TGridGeometry::HeaderCornerRect() const { return Rect(-1, -1, L.GutterPixels, L.HeaderHeight); }

// Gutter blocks move with ScrollY only.
TRect TGridGeometry::GutterBlockRect(int Row) const {
  const TWide Top = TWide(Row) * FRowStep + DY();
  return SaturatedRect(-1, Top - 1, FGutterWidth, Top + FRowStep);
}

TRect TGridGeometry::FooterCellRect(int Col) const {
  return SaturatedRect(DX() + FColumns.WideLeft(Col) - 1, L.FooterTop, DX() + FColumns.WideLeft(Col + 1),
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
  const TWide Right = BottomRight.Right, Bottom = BottomRight.Bottom;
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
// undo. Only the part in the cell area shows, so the gutter, the header and
// the footer stay uncovered.
TEditorPlace TGridGeometry::EditorPlace(int Col, int Row, THorzAlign HAlign, TVertAlign VAlign, int TextHeight) const {
  const TRect Cell = CellClientRect(Col, Row);
  const TRect Box = SaturatedRect(TWide(Cell.Left) + 4, TWide(Cell.Top) + 3,
                                  TWide(Cell.Right) + (HAlign == haRight ? 1 : 0) - 4, TWide(Cell.Bottom) - 3);
  const TWide Top = AlignedTextY(Box, TextHeight, VAlign) + (VAlign == vaTop ? -1 : VAlign == vaBottom ? 1 : 0);
  const TRect Line = SaturatedRect(Box.Left, Top, Box.Right, Top + TextHeight);
  return {Line, Line.IsEmpty() ? TRect{} : Intersection(Line, L.CellArea)};
}

// ---------------------------------------------------------------------------
// Visible ranges: rows by arithmetic, columns by binary search while the left
// edges grow. The walks give the same rows and columns as testing every one.

void TGridGeometry::VisibleRows(const TRect& Area, int& First, int& Last) const {
  const TWide H = FRowStep;
  First = Saturate(std::max<TWide>(0, FloorDiv(Area.Top - DY(), H) - 1));
  Last = Saturate(std::min<TWide>(TWide(FRowCount) - 1, FloorDiv(Area.Bottom - DY(), H) + 1));
}

void TGridGeometry::ColumnsReaching(int Left, int Right, int& First, int& End) const {
  const int Count = FColumns.Count();
  First = 0;
  End = Count;
  if (!FColumns.Monotonic()) return;
  First = std::max(0, FColumns.FirstLeftAtOrAfter(TWide(Left) - DX(), Count) - 2);
  End = std::min(Count, FColumns.FirstLeftAtOrAfter(TWide(Right) + 1 - DX(), Count));
}

// ---------------------------------------------------------------------------
// Hit tests. A boundary x between two columns belongs to the left one.

TPoint TGridGeometry::CellAtPos(int X, int Y) const {
  const int Col = std::max(0, FColumns.FirstLeftAtOrAfter(ContentX(X), FColumns.Count()) - 1);
  const TWide Row = std::clamp<TWide>(ContentY(Y) / FRowStep, 0, std::max(0, FRowCount - 1));
  return Point(Col, int(Row));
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

// The column whose right border lies within a pixel of content x CX, the
// first in index order; -1 for none. A hidden column has no border of its
// own: the edge it would share is its visible neighbour's.
int TGridGeometry::BorderAt(TWide CX) const {
  const int Count = FColumns.Count();
  auto Matches = [&](int I) {
    const TWide E = FColumns.WideLeft(I);
    return E - 2 < CX && CX < E + 2;
  };
  auto HasBorder = [&](int I) { return FColumns.Visible(I - 1); };
  if (FColumns.Monotonic()) {
    // The left edges never fall, so the borders near CX are the ones from
    // the first edge at or after CX - 1 on.
    for (int I = std::max(1, FColumns.FirstLeftAtOrAfter(CX - 1, Count + 1)); I <= Count && Matches(I); ++I)
      if (HasBorder(I)) return I - 1;
    return -1;
  }
  for (int I = 1; I <= Count; ++I)
    if (HasBorder(I) && Matches(I)) return I - 1;
  return -1;
}

// The comparisons with the gutter's and the header's edge are strict: the
// pixel column x = GutterPixels and the row y = HeaderHeight are no zone.
THit TGridGeometry::HitZone(int X, int Y, const TRect& Handle, bool Borders) const {
  const TWide CX = ContentX(X);
  const TWide CY = ContentY(Y);
  THit Hit;
  if (Borders && FColumns.Count() > 0) Hit.BorderColumn = BorderAt(CX);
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

  // Rows: the first row wholly below the header (after a wheel step the top
  // row may be half under it), and the last that fits below the first whole
  // row slot. A cell area lower than a row still holds its top row.
  const TWide H = FRowStep;
  const TWide First = (TWide(L.ScrollY) + H - 1) / H;
  const TWide Vis = std::max<TWide>(0, (CH - L.HeaderHeight) / H - 1 - (FShowFooter ? 1 : 0));
  const TWide Last = L.ScrollY / H + Vis;
  T.Vert = Row < First || Row > Last;
  if (Row < First) T.Y = TWide(Row) * H;
  if (Row > Last) T.Y = (TWide(Row) - Vis) * H;

  // Columns, from the position before the call: the left edge first, then
  // the right edge starting from where the first rule left it.
  const TWide G = L.GutterPixels;
  const TWide Left = FColumns.WideLeft(Col) - L.ScrollX + G;
  const TWide Right = Left + ColumnWidth;
  // A column at least as wide as the cell area that covers it (up to the
  // pixel the right edge's rule leaves free) is in view: both rules would
  // move it there and back on every call.
  const bool FillsArea = ColumnWidth >= CW - G && Left <= G && Right >= CW - 1;
  T.Horz = !FillsArea && (Left < G || Right > CW);
  if (T.Horz && Left < G) T.X = std::max<TWide>(0, Left - G + L.ScrollX);
  if (T.Horz && Right > CW) T.X = std::min<TWide>(T.X + Right - CW + 1, L.MaxScrollX);
  return T;
}
