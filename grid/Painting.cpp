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
#include "Palette.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

namespace {

constexpr TColor Black = 0x000000;

// Removes the canvas clip when the paint ends, also when an owner-draw
// handler throws.
struct TClipGuard {
  TCanvas& Canvas;
  ~TClipGuard() { Canvas.RemoveClip(); }
};

TWide FloorDiv(TWide A, TWide B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

// The columns First .. End - 1 whose rectangles (grid lines included) can
// reach client x Left .. Right - 1 when content x is moved by DX. Columns
// left of Left are skipped by binary search while the left edges grow; with
// negative widths they need not, and every column is taken.
void ColumnsReaching(const TColumnPositions& Positions, int Count, TWide DX, int Left, int Right, int& First,
                     int& End) {
  First = 0;
  End = Count;
  if (!Positions.Monotonic()) return;
  auto Content = [DX](TWide X) { return Saturate(X - DX); };
  First = std::max(0, Positions.FirstLeftAtOrAfter(Content(Left), Count) - 2);
  End = std::min(Count, Positions.FirstLeftAtOrAfter(Content(TWide(Right) + 1), Count));
}

}  // namespace

// ---------------------------------------------------------------------------
// The paint routine

void TvxSmartGrid::Paint() {
  if (FUpdating || !HandleAllocated()) return;
  TScopedChange<bool> Painting(FPainting, true);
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
    const TRect F = RangeClientRect(FSelection);
    const TRegion Ring = TRegion::Xor(TRegion(InflatedRect(F, 1)), TRegion(InflatedRect(F, -2)));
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

// The rows whose rectangles (grid lines included) can overlap Area when
// content y is moved down by DY.
void TvxSmartGrid::VisibleRows(const TRect& Area, TWide DY, int& First, int& Last) const {
  const TWide H = RowStep();
  First = Saturate(std::max<TWide>(0, FloorDiv(Area.Top - DY, H) - 1));
  Last = Saturate(std::min<TWide>(TWide(FRowCount) - 1, FloorDiv(Area.Bottom - DY, H) + 1));
}

void TvxSmartGrid::PaintCells() {
  const TWide DX = TWide(FGutterPixels) - FScrollX;
  const TWide DY = TWide(FHeaderHeight) - FScrollY;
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
  if (FEnabled && Selected && !(Col == FCurCol && Row == FCurRow)) C = ShownSelectionColor(FSelectionColor);
  return C;
}

void TvxSmartGrid::DrawCell(int Col, int Row) {
  const TRect R = CellClientRect(Col, Row);
  if (!Overlaps(R, FCellArea)) return;
  TCanvas& C = Canvas();
  const TvxSmartColumn* Column = FColumns->Items(Col);
  C.Font().Assign(&Column->Font());
  if (!FEnabled) C.Font().SetColor(FGridColor);
  C.Pen().SetColor(FGridColor);
  C.Brush().SetColor(CellColor(Col, Row));
  C.Font().SetColor(ReadableTextColor(C.Font().Color(), C.Brush().Color(), !FEnabled));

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
  DrawCellText(CellText(Col, Row), CellTextArea(R), Column->HorzAlign(), Column->VertAlign(), false);
}

// Where a cell's text goes: inside its grid lines and a margin.
TRect TvxSmartGrid::CellTextArea(const TRect& R) {
  return SaturatedRect(TWide(R.Left) + 4, TWide(R.Top) + 2, TWide(R.Right) - 4, TWide(R.Bottom) - 2);
}

namespace {

// Where a text TW wide starts in R by its alignment; with KeepEndVisible an
// overflowing left-aligned text shows its end.
TWide AlignedX(const TRect& R, TWide TW, THorzAlign HAlign, bool KeepEndVisible) {
  if (HAlign == haCenter) return R.Left + (WideWidth(R) - TW) / 2;
  if (HAlign == haRight || (KeepEndVisible && TW > WideWidth(R))) return R.Right - TW;
  return R.Left;
}

// Where line Index of Count lines TH high starts in R by its alignment.
TWide AlignedY(const TRect& R, TWide TH, TVertAlign VAlign, int Index, int Count) {
  if (VAlign == vaTop) return R.Top + TWide(Index) * TH;
  if (VAlign == vaBottom) return R.Bottom - TWide(Count - Index) * TH;
  return R.Top + (WideHeight(R) - TH * Count) / 2 + TWide(Index) * TH;
}

}  // namespace

TPoint TvxSmartGrid::DrawCellText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign,
                                  bool KeepEndVisible) {
  TCanvas& C = Canvas();
  const TWide TW = C.TextWidth(S);
  const TWide X = AlignedX(R, TW, HAlign, KeepEndVisible);
  const TWide Y = AlignedY(R, C.TextHeight("gM"), VAlign, 0, 1);
  C.TextRect(R, Saturate(X), Saturate(Y), S);
  return Point(Saturate(std::min<TWide>(X + TW + 1, R.Right)), Saturate(TWide(R.Top) - 1));
}

std::vector<std::string> TvxSmartGrid::BlockLines(const std::string& S) {
  std::string Text = S;
  std::replace(Text.begin(), Text.end(), ';', '\r');
  return SplitLines(Text);
}

// Header, gutter and footer texts may hold several lines separated by ";".
void TvxSmartGrid::DrawBlockText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign) {
  if (S.find(';') == std::string::npos) {
    DrawCellText(S, R, HAlign, VAlign, false);
    return;
  }
  const std::vector<std::string> Lines = BlockLines(S);
  TCanvas& C = Canvas();
  const int N = int(Lines.size());
  const TWide TH = C.TextHeight("gM");
  for (int I = 0; I < N; ++I) {
    const std::string& Line = Lines[std::size_t(I)];
    const TWide X = AlignedX(R, C.TextWidth(Line), HAlign, false);
    C.TextRect(R, Saturate(X), Saturate(AlignedY(R, TH, VAlign, I, N)), Line);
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
  C.Font().SetColor(ReadableTextColor(C.Font().Color(), FHeaderColor, !FEnabled));
  if (Event) {
    bool Handled = false;
    Event(this, &C, R, S, Handled);
    if (Handled) return;
  }
  C.Rectangle(R);
  C.Brush().SetStyle(bsClear);
  const TWide L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  DrawBlockText(S, SaturatedRect(L + 2, T + 2, Rt - 3, B - 3), haCenter, vaCenter);

  // A light inner edge at left and top; raised blocks add a dark one at right and bottom.
  C.Pen().SetColor(FHeaderLightColor);
  C.MoveTo(Saturate(L + 1), Saturate(B - 2));
  C.LineTo(Saturate(L + 1), Saturate(T + 1));
  C.LineTo(Saturate(Rt - 1), Saturate(T + 1));
  if (!FFlat) {
    C.Pen().SetColor(FHeaderDarkColor);
    C.MoveTo(Saturate(Rt - 2), Saturate(T + 1));
    C.LineTo(Saturate(Rt - 2), Saturate(B - 2));
    C.LineTo(R.Left, Saturate(B - 2));
  }
}

void TvxSmartGrid::DrawGutter() {
  if (FGutterKind == gkNone) return;
  const TWide H = RowStep();
  const TWide DY = TWide(FHeaderHeight) - FScrollY;
  const TRect G = Rect(0, FCellArea.Top, FCellArea.Right, FCellArea.Bottom);
  int FirstRow, LastRow;
  VisibleRows(G, DY, FirstRow, LastRow);
  for (int I = FirstRow; I <= LastRow; ++I) {
    const TWide Top = TWide(I) * H + DY;
    const TRect R = SaturatedRect(-1, Top - 1, FGutterWidth, Top + H);
    if (!Overlaps(R, G)) continue;
    std::string Text;
    if (FGutterKind == gkNumber) Text = std::to_string(TWide(I) + 1);
    if (FGutterKind == gkString && I < FGutterStrings->Count()) Text = FGutterStrings->Get(I);
    DrawHeaderBlock(R, Text, *FGutterFont, OnDrawGutter);
    if (FGutterKind == gkPointer && I == FCurRow) DrawPointer(R);
  }
}

// A right-pointing triangle, dark on its left and upper edges, light below.
void TvxSmartGrid::DrawPointer(const TRect& R) {
  TCanvas& C = Canvas();
  const TWide H = RowStep();
  const TWide X0 = (TWide(FGutterWidth) - 8) / 2;
  const TWide D = (H - 8) / 2;
  const TWide YC = R.Top + H / 2;
  C.Pen().SetColor(FHeaderDarkColor);
  C.MoveTo(Saturate(X0), Saturate(R.Bottom - D));
  C.LineTo(Saturate(X0), Saturate(R.Top + D));
  C.LineTo(Saturate(X0 + 8), Saturate(YC));
  C.Pen().SetColor(FHeaderLightColor);
  C.LineTo(Saturate(X0), Saturate(R.Bottom - D));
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
  const TWide BT = TWide(FFooterTop) + RowStep() + 1;
  int First, End;
  ColumnsReaching(FPositions, ColCount(), TWide(FGutterPixels) - FScrollX, 0, Client.Right, First, End);
  // Hidden columns are not skipped: their blocks are one pixel wide.
  for (int I = First; I < End; ++I) {
    const TRect R = FooterCellRect(I);
    if (Overlaps(R, Client)) DrawHeaderBlock(R, FColumns->Items(I)->Footer(), *FFooterFont, OnDrawFooter);
  }
  DrawHeaderBlock(SaturatedRect(-1, FFooterTop, FGutterPixels, BT), std::string(), *FFooterFont, OnDrawFooter);
  DrawHeaderBlock(SaturatedRect(-1, BT - 1, std::min(FUsedWidth, ClientWidth()), ClientHeight()), std::string(),
                  *FFooterFont, OnDrawFooter);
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
  if (TWide(FMaxScrollY) - FScrollY < H) {
    // Scrolled to the end: below the last whole row slot.
    const TWide Y = ((TWide(CH) - FHeaderHeight) / H) * H + FHeaderHeight;
    C.FillRect(0, Saturate(Y), CW, CH);
  }
}

void TvxSmartGrid::DrawSelectionFrame() {
  if (FCurCol == -1 || FCurRow == -1) return;
  TCanvas& C = Canvas();
  const TRect F = RangeClientRect(FSelection);
  const TColor Ink = Focused() ? FrameInk() : UnfocusedFrameInk(FGridColor);

  C.Pen().SetColor(Ink);
  C.Pen().SetWidth(3);
  C.Brush().SetStyle(bsClear);
  C.Rectangle(F);

  C.Pen().SetWidth(1);
  C.Brush().SetColor(Ink);
  C.Pen().SetColor(HandleOutline());
  const TWide L = F.Left, T = F.Top, R = F.Right, B = F.Bottom;
  switch (FHandleCorner) {
    case 0: FHandleRect = SaturatedRect(R - 3, B - 3, R + 3, B + 3); break;
    case 1: FHandleRect = SaturatedRect(R - 3, T + 2, R + 3, T + 8); break;
    case 2: FHandleRect = SaturatedRect(L + 2, B - 3, L + 8, B + 3); break;
    default: break;
  }
  C.Rectangle(FHandleRect);
  FHandleCorner = 0;

  if (FFillSource.Left != -1) {
    C.Pen().SetColor(FrameInk());
    C.Pen().SetWidth(1);
    C.Pen().SetStyle(psDot);
    C.Brush().SetStyle(bsClear);
    C.Rectangle(RangeClientRect(FFillSource));
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
  }
}

// ---------------------------------------------------------------------------
// Immediate redraw of one cell's text area, outside the paint cycle. It never
// draws outside the cell area (a row half under the header, a column half
// under the gutter). A cell written while a paint runs (by an owner-draw
// handler) is repainted after it instead.

TPoint TvxSmartGrid::RedrawCell(int Col, int Row) {
  const TRect R = CellClientRect(Col, Row);
  if (!Overlaps(R, FCellArea)) return Point(-1, -1);
  if (FPainting) {
    InvalidateRect(R, false);
    return Point(-1, -1);
  }
  TCanvas& C = Canvas();
  TClipGuard Guard{C};
  C.SetClipRegion(TRegion(FCellArea));
  const TvxSmartColumn* Column = FColumns->Items(Col);
  C.Brush().SetColor(CellColor(Col, Row));
  C.Font().Assign(&Column->Font());
  C.Font().SetColor(ReadableTextColor(C.Font().Color(), C.Brush().Color(), false));
  if (OnDrawCell) {
    bool Handled = false;
    OnDrawCell(this, &C, Col, Row, R, Handled);
    if (Handled) return Point(-1, -1);
  }
  C.Brush().SetStyle(bsSolid);
  const TRect T = CellTextArea(R);
  C.FillRect(T);
  C.Brush().SetStyle(bsClear);
  return DrawCellText(CellText(Col, Row), T, Column->HorzAlign(), Column->VertAlign(), FEditing);
}
