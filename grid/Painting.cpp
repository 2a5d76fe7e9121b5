// Painting: every pixel of the client area on each full paint (cells, the
// selection frame with its fill handle, the areas outside the cells, gutter,
// header and footer), the owner-draw events, and the immediate redraw of one
// cell's text area outside the paint cycle.
//
// Only the rows and columns that can reach the visible area are walked; the
// pixels and the owner-draw events are the same as walking every cell and
// skipping those outside the cell area.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "IntRange.h"
#include "SmartGrid.h"

namespace {

constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;

// Removes the canvas clip when the paint ends, also when an owner-draw
// handler throws.
struct TClipGuard {
  TCanvas& Canvas;
  ~TClipGuard() { Canvas.RemoveClip(); }
};

int FloorDiv(int A, int B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

// The columns First .. End - 1 whose rectangles (grid lines included) can
// reach client x Left .. Right - 1 when content x is moved by DX. Columns
// left of Left are skipped by binary search while the left edges grow; with
// negative widths they need not, and every column is taken.
void ColumnsReaching(const TColumnPositions& Positions, int Count, int DX, int Left, int Right, int& First,
                     int& End) {
  First = 0;
  End = Count;
  if (!Positions.Monotonic()) return;
  auto Content = [DX](std::int64_t X) { return Saturate(X - DX); };
  First = std::max(0, Positions.FirstLeftAtOrAfter(Content(Left), Count) - 2);
  End = std::min(Count, Positions.FirstLeftAtOrAfter(Content(std::int64_t(Right) + 1), Count));
}

}  // namespace

// ---------------------------------------------------------------------------
// The paint routine

void TvxSmartGrid::Paint() {
  if (FUpdating || !HandleAllocated()) return;
  TCanvas& C = Canvas();
  const int CW = ClientWidth();
  const int CH = ClientHeight();

  // Without a visible column the layout has no bands and keeps stale
  // areas: the grid is then drawn as one without columns.
  if (FirstVisibleCol() < 0) {
    C.Brush().SetColor(FColor);
    C.FillRect(0, 0, CW, CH);
    return;
  }

  if (FRowCount <= 0) {
    FillOutside();
  } else {
    TClipGuard Guard{C};
    // The selection ring is kept out of the clip while cells and outside
    // areas are drawn, so the frame is the only thing ever drawn on it.
    const TRect F = RangeRect(FSelection);
    const TRegion Ring = TRegion::Xor(TRegion(Rect(F.Left - 1, F.Top - 1, F.Right + 1, F.Bottom + 1)),
                                      TRegion(Rect(F.Left + 2, F.Top + 2, F.Right - 2, F.Bottom - 2)));
    const TRegion V(Rect(FGutterPixels, FHeaderHeight, CW, FShowFooter ? FFooterTop : CH));
    const TRegion Whole(Rect(0, 0, CW, CH));

    C.SetClipRegion(FEnabled ? TRegion::Difference(V, Ring) : V);
    PaintCells();
    C.SetClipRegion(FEnabled ? TRegion::Difference(Whole, Ring) : Whole);
    FillOutside();
    C.SetClipRegion(V);
    if (FEnabled) DrawSelectionFrame();
  }
  // Unclipped and in this order: the header covers gutter blocks reaching
  // into it, the footer covers rows and gutter blocks, the corners cover
  // blocks scrolled under the gutter.
  DrawGutter();
  DrawHeader();
  if (FShowFooter) DrawFooter();
}

// The client rectangle of a range of cells: from the top-left cell's
// rectangle to the bottom-right one's.
TRect TvxSmartGrid::RangeRect(const TRect& Range) const {
  const TRect A = CellRect(Range.Left, Range.Top);
  const TRect B = CellRect(Range.Right, Range.Bottom);
  return ContentToClient(Rect(A.Left, A.Top, B.Right, B.Bottom));
}

// The rows whose rectangles (grid lines included) can overlap Area when
// content y is moved down by DY.
void TvxSmartGrid::VisibleRows(const TRect& Area, int DY, int& First, int& Last) const {
  const int H = RowStep();
  First = std::max(0, FloorDiv(Area.Top - DY, H) - 1);
  Last = std::min(FRowCount - 1, FloorDiv(Area.Bottom - DY, H) + 1);
}

void TvxSmartGrid::PaintCells() {
  const int DX = FGutterPixels - FScrollX;
  const int DY = FHeaderHeight - FScrollY;
  int FirstRow, LastRow;
  VisibleRows(FCellArea, DY, FirstRow, LastRow);
  if (FirstRow > LastRow) return;

  int FirstCol, EndCol;
  ColumnsReaching(FPositions, ColCount(), DX, FCellArea.Left, FCellArea.Right, FirstCol, EndCol);
  for (int Col = FirstCol; Col < EndCol; ++Col) {
    if (!FColumns->Items(Col)->Visible()) continue;
    for (int Row = FirstRow; Row <= LastRow; ++Row) DrawCell(Col, Row);
  }
}

// ---------------------------------------------------------------------------
// Cells

const std::string& TvxSmartGrid::CellText(int Col, int Row) const {
  static const std::string Empty;
  const TStrings& S = FColumns->Items(Col)->Strings();
  return Row >= 0 && Row < S.Count() ? S.Get(Row) : Empty;
}

TColor TvxSmartGrid::CellColor(int Col, int Row) const {
  TColor C = FColumns->Items(Col)->Color();
  if (Row % 2 != 0 && C == FColor) C = FAlternateColor;
  const bool Selected = Col >= FSelection.Left && Col <= FSelection.Right && Row >= FSelection.Top &&
                        Row <= FSelection.Bottom;
  if (FEnabled && Selected && !(Col == FCurCol && Row == FCurRow)) C = FSelectionColor;
  return C;
}

void TvxSmartGrid::DrawCell(int Col, int Row) {
  const TRect R = ContentToClient(CellRect(Col, Row));
  if (!Overlaps(R, FCellArea)) return;
  TCanvas& C = Canvas();
  const TvxSmartColumn* Column = FColumns->Items(Col);
  C.Font().Assign(&Column->Font());
  if (!FEnabled) C.Font().SetColor(FGridColor);
  C.Pen().SetColor(FGridColor);
  C.Brush().SetColor(CellColor(Col, Row));

  if (OnDrawCell) {
    bool Handled = false;
    OnDrawCell(this, &C, Col, Row, R, Handled);
    if (Handled) return;
  }
  C.Brush().SetStyle(bsSolid);
  if (FShowGrid)
    C.Rectangle(R);
  else
    C.FillRect(R);
  C.Brush().SetStyle(bsClear);
  DrawCellText(CellText(Col, Row), Rect(R.Left + 4, R.Top + 2, R.Right - 4, R.Bottom - 2), Column->HorzAlign(),
               Column->VertAlign(), false);
}

TPoint TvxSmartGrid::DrawCellText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign,
                                  bool KeepEndVisible) {
  TCanvas& C = Canvas();
  const int TW = C.TextWidth(S);
  const int TH = C.TextHeight("gM");
  int X = R.Left;
  if (HAlign == haLeft && KeepEndVisible && TW > R.Width()) X = R.Right - TW;
  if (HAlign == haCenter) X = R.Left + (R.Width() - TW) / 2;
  if (HAlign == haRight) X = R.Right - TW;
  int Y = R.Top + (R.Height() - TH) / 2;
  if (VAlign == vaTop) Y = R.Top;
  if (VAlign == vaBottom) Y = R.Bottom - TH;
  C.TextRect(R, X, Y, S);
  return Point(std::min(X + TW + 1, R.Right), R.Top - 1);
}

// Header, gutter and footer texts may hold several lines separated by ";".
void TvxSmartGrid::DrawBlockText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign) {
  if (S.find(';') == std::string::npos) {
    DrawCellText(S, R, HAlign, VAlign, false);
    return;
  }
  std::string Text = S;
  std::replace(Text.begin(), Text.end(), ';', '\r');
  const std::vector<std::string> Lines = SplitLines(Text);
  TCanvas& C = Canvas();
  const int N = int(Lines.size());
  const int TH = C.TextHeight("gM");
  const int Top0 = R.Top + (R.Height() - TH * N) / 2;
  for (int I = 0; I < N; ++I) {
    const std::string& Line = Lines[std::size_t(I)];
    const int TW = C.TextWidth(Line);
    int X = R.Left;
    if (HAlign == haCenter) X = R.Left + (R.Width() - TW) / 2;
    if (HAlign == haRight) X = R.Right - TW;
    int Y = Top0 + I * TH;
    if (VAlign == vaTop) Y = R.Top + I * TH;
    if (VAlign == vaBottom) Y = R.Bottom - (N - I) * TH;
    C.TextRect(R, X, Y, Line);
  }
}

// ---------------------------------------------------------------------------
// Header, gutter and footer blocks

void TvxSmartGrid::DrawHeaderBlock(const TRect& R, const std::string& S, const TFont& AFont,
                                   const TOnDrawHeaderEvent& Event) {
  TCanvas& C = Canvas();
  C.Pen().SetColor(FFlat ? FHeaderDarkColor : Black);
  C.Brush().SetColor(FHeaderColor);
  C.Font().Assign(&AFont);
  if (!FEnabled) C.Font().SetColor(FHeaderDarkColor);
  if (Event) {
    bool Handled = false;
    Event(this, &C, R, S, Handled);
    if (Handled) return;
  }
  C.Rectangle(R);
  C.Brush().SetStyle(bsClear);
  DrawBlockText(S, Rect(R.Left + 2, R.Top + 2, R.Right - 3, R.Bottom - 3), haCenter, vaCenter);

  // A light inner edge at left and top; raised blocks add a dark one at right and bottom.
  C.Pen().SetColor(FHeaderLightColor);
  C.MoveTo(R.Left + 1, R.Bottom - 2);
  C.LineTo(R.Left + 1, R.Top + 1);
  C.LineTo(R.Right - 1, R.Top + 1);
  if (!FFlat) {
    C.Pen().SetColor(FHeaderDarkColor);
    C.MoveTo(R.Right - 2, R.Top + 1);
    C.LineTo(R.Right - 2, R.Bottom - 2);
    C.LineTo(R.Left, R.Bottom - 2);
  }
}

void TvxSmartGrid::DrawGutter() {
  if (FGutterKind == gkNone) return;
  const int H = RowStep();
  const int DY = FHeaderHeight - FScrollY;
  const TRect G = Rect(0, FCellArea.Top, FCellArea.Right, FCellArea.Bottom);
  int FirstRow, LastRow;
  VisibleRows(G, DY, FirstRow, LastRow);
  for (int I = FirstRow; I <= LastRow; ++I) {
    const TRect R = Offset(Rect(-1, RowTop(I) - 1, FGutterWidth, RowTop(I) + H), 0, DY);
    if (!Overlaps(R, G)) continue;
    std::string Text;
    if (FGutterKind == gkNumber) Text = std::to_string(I + 1);
    if (FGutterKind == gkString && I < FGutterStrings->Count()) Text = FGutterStrings->Get(I);
    DrawHeaderBlock(R, Text, *FGutterFont, OnDrawGutter);
    if (FGutterKind == gkPointer && I == FCurRow) {
      // A right-pointing triangle, dark on its left and upper edges, light below.
      TCanvas& C = Canvas();
      const int X0 = (FGutterWidth - 8) / 2;
      const int D = (H - 8) / 2;
      const int YC = R.Top + H / 2;
      C.Pen().SetColor(FHeaderDarkColor);
      C.MoveTo(X0, R.Bottom - D);
      C.LineTo(X0, R.Top + D);
      C.LineTo(X0 + 8, YC);
      C.Pen().SetColor(FHeaderLightColor);
      C.LineTo(X0, R.Bottom - D);
    }
  }
}

void TvxSmartGrid::DrawHeader() {
  const TRect Client = Rect(0, 0, ClientWidth(), ClientHeight());
  for (const THeaderInfo* B : FHeaderInfos) {
    const TRect R = HeaderBlockRect(*B);
    if (Overlaps(R, Client)) DrawHeaderBlock(R, B->Str, *FHeaderFont, OnDrawHeader);
  }
  DrawHeaderBlock(Rect(-1, -1, FGutterPixels, FHeaderHeight), std::string(), *FHeaderFont, OnDrawHeader);
}

void TvxSmartGrid::DrawFooter() {
  const TRect Client = Rect(0, 0, ClientWidth(), ClientHeight());
  const int BT = FFooterTop + RowStep() + 1;
  int First, End;
  ColumnsReaching(FPositions, ColCount(), FGutterPixels - FScrollX, 0, Client.Right, First, End);
  // Hidden columns are not skipped: their blocks are one pixel wide.
  for (int I = First; I < End; ++I) {
    const TRect R = FooterCellRect(I);
    if (Overlaps(R, Client)) DrawHeaderBlock(R, FColumns->Items(I)->Footer(), *FFooterFont, OnDrawFooter);
  }
  DrawHeaderBlock(Rect(-1, FFooterTop, FGutterPixels, BT), std::string(), *FFooterFont, OnDrawFooter);
  DrawHeaderBlock(Rect(-1, BT - 1, std::min(FUsedWidth, ClientWidth()), ClientHeight()), std::string(), *FFooterFont,
                  OnDrawFooter);
}

void TvxSmartGrid::FillOutside() {
  TCanvas& C = Canvas();
  const int CW = ClientWidth();
  const int CH = ClientHeight();
  const int H = RowStep();
  C.Brush().SetColor(FColor);
  if (CW > FUsedWidth) C.FillRect(FUsedWidth, 0, CW, CH);  // right of the last column
  if (FShowFooter) return;
  if (CH > FUsedHeight) C.FillRect(0, FUsedHeight, CW, CH);  // below the last row
  if (FMaxScrollY - FScrollY < H) {
    // Scrolled to the end: below the last whole row slot.
    const int Y = ((CH - FHeaderHeight) / H) * H + FHeaderHeight;
    C.FillRect(0, Y, CW, CH);
  }
}

void TvxSmartGrid::DrawSelectionFrame() {
  if (FCurCol == -1 || FCurRow == -1) return;
  TCanvas& C = Canvas();
  const TRect F = RangeRect(FSelection);
  const TColor Ink = Focused() ? Black : FGridColor;

  C.Pen().SetColor(Ink);
  C.Pen().SetWidth(3);
  C.Brush().SetStyle(bsClear);
  C.Rectangle(F);

  C.Pen().SetWidth(1);
  C.Brush().SetColor(Ink);
  C.Pen().SetColor(White);
  switch (FHandleCorner) {
    case 0: FHandleRect = Rect(F.Right - 3, F.Bottom - 3, F.Right + 3, F.Bottom + 3); break;
    case 1: FHandleRect = Rect(F.Right - 3, F.Top + 2, F.Right + 3, F.Top + 8); break;
    case 2: FHandleRect = Rect(F.Left + 2, F.Bottom - 3, F.Left + 8, F.Bottom + 3); break;
    default: break;
  }
  C.Rectangle(FHandleRect);
  FHandleCorner = 0;

  if (FFillSource.Left != -1) {
    C.Pen().SetColor(Black);
    C.Pen().SetWidth(1);
    C.Pen().SetStyle(psDot);
    C.Brush().SetStyle(bsClear);
    C.Rectangle(RangeRect(FFillSource));
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
  }
}

// ---------------------------------------------------------------------------
// Immediate redraw of one cell's text area, outside the paint cycle.

TPoint TvxSmartGrid::RedrawCell(int Col, int Row) {
  const TRect R = ContentToClient(CellRect(Col, Row));
  if (!Overlaps(R, FCellArea)) return Point(-1, -1);
  TCanvas& C = Canvas();
  const TvxSmartColumn* Column = FColumns->Items(Col);
  C.Brush().SetColor(CellColor(Col, Row));
  C.Font().Assign(&Column->Font());
  if (OnDrawCell) {
    bool Handled = false;
    OnDrawCell(this, &C, Col, Row, R, Handled);
    if (Handled) return Point(-1, -1);
  }
  C.Brush().SetStyle(bsSolid);
  const TRect T = Rect(R.Left + 4, R.Top + 2, R.Right - 4, R.Bottom - 2);
  C.FillRect(T);
  C.Brush().SetStyle(bsClear);
  return DrawCellText(CellText(Col, Row), T, Column->HorzAlign(), Column->VertAlign(), FEditing);
}
