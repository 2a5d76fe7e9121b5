// Painting: every pixel of the client area on each full paint (cells, the
// selection frame with its fill handle, the areas outside the cells, gutter,
// header and footer), the owner-draw events, and the immediate redraw of one
// cell's text area outside the paint cycle. Every rectangle comes from the
// geometry; painting only draws.
//
// Only the rows, columns and blocks that reach what the paint must cover are
// drawn (the whole client area when everything was invalidated, the strip
// that came into view after a scroll): the pixels are those of walking every
// cell and block, and the owner-draw events are raised for what is drawn.
#include <algorithm>

#include "IntRange.h"
#include "Palette.h"
#include "ScopedChange.h"
#include "SmartGridPrivate.h"

namespace {

constexpr TColor Black = 0x000000;

// Whether a block drawn in R can change a pixel of Dirty: its inner edges
// lie up to two pixels past a rectangle narrower or lower than three, or
// one the wrong way round.
bool BlockReaches(const TRect& R, const TRect& Dirty) { return Overlaps(InflatedRect(Normalized(R), 2), Dirty); }

}  // namespace

// ---------------------------------------------------------------------------
// The paint routine

void TvxSmartGrid::Paint() {
  if (D->FUpdating || !HandleAllocated()) return;
  TScopedChange<bool> Painting(D->FPainting, true);
  TCanvas& C = Canvas();
  const int CW = ClientWidth();
  const int CH = ClientHeight();

  // Without a visible column the layout has no bands and keeps stale
  // areas: the grid is then drawn as one without columns.
  if (D->FirstVisibleCol() < 0) {
    C.Brush().SetColor(D->FColor);
    C.FillRect(0, 0, CW, CH);
    return;
  }

  const TGridGeometry G = D->Geometry();
  const TRect Dirty = Intersection(C.ClipRect(), Rect(0, 0, CW, CH));
  if (D->RowCount() <= 0) {
    D->FillOutside(G);
  } else {
    // The clip goes when the paint ends, also when an owner-draw handler throws.
    TAtScopeEnd Unclip([&C] { C.RemoveClip(); });
    const TRect V =
        Rect(D->FLayout.GutterPixels, D->FLayout.HeaderHeight, CW, D->FShowFooter ? D->FLayout.FooterTop : CH);
    // An owner-draw handler that changes the columns ends the paint: the
    // change has asked for a paint of everything again.
    if (!D->PaintPanes(G, V, Dirty)) return;
    C.RemoveClip();
    D->FillOutside(G);
    C.SetClipRegion(TRegion(V));
    D->DrawFrozenEdges(G);
    // The frame covers its whole ring where its cells show, over whatever
    // the cells, the fills and the edges drew there.
    if (D->ShowsSelectionFrame()) {
      D->DrawSelectionFrame(G, V);
      D->FNav.FrameShown();
    }
  }
  // Unclipped and in this order: the header covers gutter blocks reaching
  // into it, the footer covers rows and gutter blocks, the corners cover
  // blocks scrolled under the gutter.
  D->DrawGutter(G, Dirty);
  D->DrawHeader(G, Dirty);
  if (D->FShowFooter) D->DrawFooter(G, Dirty);
  D->DrawPreEdit();
}

// The cells pane by pane, each pane clipped to itself: a cell scrolled under
// a frozen part draws nothing over it. V is the cell area the client has
// now. False when a handler changed the columns while they were drawn.
bool TvxSmartGridPrivate::PaintPanes(const TGridGeometry& G, const TRect& V, const TRect& Dirty) {
  TCanvas& C = Q.Canvas();
  for (const TPart Rows : {TPart::Scrolling, TPart::Frozen})
    for (const TPart Cols : {TPart::Scrolling, TPart::Frozen}) {
      const TRect Pane = Intersection(G.PaneRect(Cols, Rows), V);
      if (Pane.IsEmpty()) continue;
      C.SetClipRegion(TRegion(Pane));
      if (!PaintCells(G, Intersection(Pane, Dirty), Cols, Rows)) return false;
    }
  return true;
}

// The cells of one pane that reach Area, a part of it. False when a handler
// changed the columns while they were drawn.
bool TvxSmartGridPrivate::PaintCells(const TGridGeometry& G, const TRect& Area, TPart Cols, TPart Rows) {
  if (Area.Left >= Area.Right || Area.Top >= Area.Bottom) return true;
  int FirstRow, LastRow;
  G.VisibleRows(Area, FirstRow, LastRow, Rows);
  if (FirstRow > LastRow) return true;
  FCells->Prefetch(FirstRow, LastRow);
  int FirstCol, EndCol;
  G.ColumnsReaching(Area.Left, Area.Right, FirstCol, EndCol, Cols);
  for (int Col = FirstCol; Col < EndCol; ++Col) {
    if (!FColumns->Items(Col)->Visible()) continue;
    for (int Row = FirstRow; Row <= LastRow; ++Row)
      if (!DrawCell(G, Col, Row, Area)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Cells

// A column's colour, alternating on odd rows only where it is the grid's,
// and the selection colour on selected cells other than the current one.
TColor TvxSmartGrid::CellColor(int Col, int Row) const {
  TColor C = D->FColumns->Items(Col)->Color();
  if (Row % 2 != 0 && C == D->FColor) C = ShownAlternateColor(D->FAlternateColor);
  if (D->ActsEnabled() && InRange(D->FNav.Selection(), Col, Row) && !D->FNav.IsCurrentCell(Col, Row))
    C = ShownSelectionColor(D->FSelectionColor);
  return C;
}

// The canvas as a cell is drawn, by a full paint and by RedrawCell alike:
// the column's font (dimmed while the grid is disabled), the cell's colour.
void TvxSmartGridPrivate::PrepareCellCanvas(int Col, int Row) {
  TCanvas& C = Q.Canvas();
  const bool Dimmed = !ActsEnabled();
  C.Font().Assign(&FColumns->Items(Col)->Font());
  if (Dimmed) C.Font().SetColor(FGridColor);
  C.Brush().SetColor(Q.CellColor(Col, Row));
  C.Font().SetColor(ReadableTextColor(C.Font().Color(), C.Brush().Color(), Dimmed));
}

// False when an owner-draw handler changed the columns.
bool TvxSmartGridPrivate::DrawCell(const TGridGeometry& G, int Col, int Row, const TRect& Area) {
  const TRect R = G.CellClientRect(Col, Row);
  // Drawn as a paint of the whole cell area draws it (a column of negative
  // width has its edges the other way round, and Overlaps then asks for the
  // area to hold all of it), where its outline, the normalised rectangle,
  // reaches the part painted.
  if (!Overlaps(R, FLayout.CellArea) || !Overlaps(Normalized(R), Area)) return true;
  TCanvas& C = Q.Canvas();
  const TvxSmartColumn* Column = FColumns->Items(Col);
  PrepareCellCanvas(Col, Row);
  C.Pen().SetColor(FGridColor);

  if (Q.OnDrawCell) {
    const unsigned Columns = FColumnSetChanges;
    bool Handled = false;
    Raise(Q.OnDrawCell, &C, Col, Row, R, Handled);
    if (!ColumnsSame(Columns)) return false;
    if (Handled) return true;
  }
  C.Brush().SetStyle(bsSolid);
  if (FShowGrid)
    C.Rectangle(R);
  else
    C.FillRect(R);
  C.Brush().SetStyle(bsClear);
  DrawCellText(FCells->Text(Col, Row), TGridGeometry::CellTextArea(R), Column->HorzAlign(), Column->VertAlign(), false);
  return true;
}

// One line of text aligned in R; the result is the caret's place after it.
TPoint TvxSmartGridPrivate::DrawCellText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign,
                                         bool KeepEndVisible) {
  TCanvas& C = Q.Canvas();
  const TWide TW = C.TextWidth(S);
  const TWide X = AlignedTextX(R, TW, HAlign, KeepEndVisible);
  const TWide Y = AlignedTextY(R, C.TextHeight("gM"), VAlign);
  C.TextRect(R, Saturate(X), Saturate(Y), S);
  return Point(Saturate(std::min<TWide>(X + TW + 1, R.Right)), Saturate(TWide(R.Top) - 1));
}

std::vector<std::string> TvxSmartGridPrivate::BlockLines(const std::string& S) {
  std::string Text = S;
  std::replace(Text.begin(), Text.end(), ';', '\r');
  return SplitLines(Text);
}

// Header, gutter and footer texts may hold several lines separated by ";".
void TvxSmartGridPrivate::DrawBlockText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign) {
  if (S.find(';') == std::string::npos) {
    DrawCellText(S, R, HAlign, VAlign, false);
    return;
  }
  const std::vector<std::string> Lines = BlockLines(S);
  TCanvas& C = Q.Canvas();
  const int N = int(Lines.size());
  const TWide TH = C.TextHeight("gM");
  for (int I = 0; I < N; ++I) {
    const std::string& Line = Lines[std::size_t(I)];
    const TWide X = AlignedTextX(R, C.TextWidth(Line), HAlign);
    C.TextRect(R, Saturate(X), Saturate(AlignedTextY(R, TH, VAlign, I, N)), Line);
  }
}

// ---------------------------------------------------------------------------
// Header, gutter and footer blocks

void TvxSmartGridPrivate::DrawHeaderBlock(const TRect& R, const std::string& S, const TFont& AFont,
                                          const TOnDrawHeaderEvent& Event, const TSortMark* Mark) {
  TCanvas& C = Q.Canvas();
  C.Pen().SetColor(FFlat ? FHeaderDarkColor : Black);
  C.Brush().SetColor(FHeaderColor);
  C.Font().Assign(&AFont);
  const bool Dimmed = !ActsEnabled();
  if (Dimmed) C.Font().SetColor(FHeaderDarkColor);
  C.Font().SetColor(ReadableTextColor(C.Font().Color(), FHeaderColor, Dimmed));
  if (Event) {
    bool Handled = false;
    Event(&Q, &C, R, S, Handled);
    if (Handled) return;
  }
  C.Rectangle(R);
  C.Brush().SetStyle(bsClear);
  const TWide L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  const TWide Room = Mark ? SortMarkRoom(R, *Mark) : 0;
  DrawBlockText(S, SaturatedRect(L + 2, T + 2, Rt - 3 - Room, B - 3), haCenter, vaCenter);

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
  if (Room > 0) DrawSortMark(R, *Mark);
}

// A sort mark: a triangle 7 pixels wide and 4 high, pointing up for
// ascending and down for descending, its right end 7 pixels inside the
// block's right edge and centred on the block's height; among several keys
// the key's number stands left of it. Drawn in the block's text colour, only
// where the block is wide enough to hold it beside 4 pixels of text.
namespace {
constexpr int MarkWidth = 7;
constexpr int MarkHeight = 4;
constexpr int MarkInset = 6;   // from the block's right edge to the triangle's right end
constexpr int MarkGap = 2;     // between the text and the triangle, and the number and the triangle
constexpr int LeastTextRoom = 4;
}  // namespace

// The pixels the mark takes from the text's room at the right: 0 when it
// does not fit.
int TvxSmartGridPrivate::SortMarkRoom(const TRect& R, const TSortMark& Mark) const {
  int Room = MarkInset + MarkWidth + MarkGap - 3;
  if (Mark.Number > 0) Room += Q.Canvas().TextWidth(std::to_string(Mark.Number)) + MarkGap;
  return TWide(R.Right) - R.Left - 5 - Room >= LeastTextRoom ? Room : 0;
}

void TvxSmartGridPrivate::DrawSortMark(const TRect& R, const TSortMark& Mark) {
  TCanvas& C = Q.Canvas();
  const TWide Left = TWide(R.Right) - MarkInset - MarkWidth;
  const TWide Top = (TWide(R.Top) + R.Bottom) / 2 - MarkHeight / 2;
  C.Pen().SetColor(C.Font().Color());
  for (int I = 0; I < MarkHeight; ++I) {
    const TWide Y = Top + (Mark.Ascending ? I : MarkHeight - 1 - I);
    C.MoveTo(Saturate(Left + MarkWidth / 2 - I), Saturate(Y));
    C.LineTo(Saturate(Left + MarkWidth / 2 + I + 1), Saturate(Y));
  }
  if (Mark.Number == 0) return;
  const std::string Number = std::to_string(Mark.Number);
  const TWide X = Left - MarkGap - C.TextWidth(Number);
  const TWide Y = (TWide(R.Top) + R.Bottom - C.TextHeight("gM")) / 2;
  C.TextRect(SaturatedRect(X, TWide(R.Top) + 1, Left, TWide(R.Bottom) - 1), Saturate(X), Saturate(Y), Number);
}

// Where rows are frozen each part's blocks are clipped to their band (a block
// drawn past its rectangle would stay behind as the other part scrolls), the
// scrolling rows' first: the frozen rows' cover those scrolled under them.
void TvxSmartGridPrivate::DrawGutter(const TGridGeometry& G, const TRect& Dirty) {
  if (FGutterKind == gkNone) return;
  TCanvas& C = Q.Canvas();
  TAtScopeEnd Unclip([&C] { C.RemoveClip(); });
  for (const TPart Part : {TPart::Scrolling, TPart::Frozen}) {
    const TRect Band = G.GutterBand(Part);
    if (FLayout.FrozenRows > 0) C.SetClipRegion(TRegion(Band));
    const TRect Near = Intersection(Band, InflatedRect(Dirty, 2));
    if (Near.Left >= Near.Right || Near.Top >= Near.Bottom) continue;
    int FirstRow, LastRow;
    G.VisibleRows(Near, FirstRow, LastRow, Part);
    for (int I = FirstRow; I <= LastRow; ++I) {
      const TRect R = G.GutterBlockRect(I);
      if (!Overlaps(R, Band) || !BlockReaches(R, Dirty)) continue;
      std::string Text;
      if (FGutterKind == gkNumber) Text = std::to_string(TWide(I) + 1);
      if (FGutterKind == gkString && I < FGutterStrings->Count()) Text = FGutterStrings->Get(I);
      DrawHeaderBlock(R, Text, *FGutterFont, Q.OnDrawGutter);
      if (FGutterKind == gkPointer && I == FNav.CurRow()) DrawPointer(R);
    }
  }
}

// A right-pointing triangle, dark on its left and upper edges, light below.
void TvxSmartGridPrivate::DrawPointer(const TRect& R) {
  TCanvas& C = Q.Canvas();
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

// The blocks that show are taken first: a handler may change the titles,
// and the blocks with them, while they are drawn. A block across the frozen
// edge is two blocks, each with the block's text in its own part, and each
// part is clipped to its band; the scrolling parts go first, so that the
// frozen ones cover what lies scrolled under them.
void TvxSmartGridPrivate::DrawHeader(const TGridGeometry& G, const TRect& Dirty) {
  const TRect Client = Q.ClientRect();
  const TRect ScrollingBand = G.ColumnsBand(TPart::Scrolling, Client);
  const TRect FrozenBand = G.ColumnsBand(TPart::Frozen, Client);
  const std::vector<TSortMarkOf> Marks = SortMarks();
  struct TShownBlock {
    TRect R;
    std::string Str;
    std::optional<TSortMark> Mark;
  };
  std::vector<TShownBlock> Shown, Frozen;
  for (const THeaderInfo* B : Q.HeaderInfos()) {
    const auto Marked = std::find_if(Marks.begin(), Marks.end(), [B](const TSortMarkOf& M) { return M.Block == B; });
    const std::optional<TSortMark> Mark = Marked != Marks.end() ? std::optional(Marked->Mark) : std::nullopt;
    if (const std::optional<TRect> R = G.HeaderBlockPart(B->Rc, TPart::Scrolling);
        R && Overlaps(*R, ScrollingBand) && BlockReaches(*R, Dirty))
      Shown.push_back({*R, B->Str, Mark});
    if (const std::optional<TRect> R = G.HeaderBlockPart(B->Rc, TPart::Frozen);
        R && Overlaps(*R, FrozenBand) && BlockReaches(*R, Dirty))
      Frozen.push_back({*R, B->Str, Mark});
  }
  {
    TCanvas& C = Q.Canvas();
    TAtScopeEnd Unclip([&C] { C.RemoveClip(); });
    for (const auto& [Blocks, Band] : {std::pair{&Shown, ScrollingBand}, {&Frozen, FrozenBand}}) {
      if (FLayout.FrozenCols > 0) C.SetClipRegion(TRegion(Band));
      for (const TShownBlock& S : *Blocks)
        DrawHeaderBlock(S.R, S.Str, *FHeaderFont, Q.OnDrawHeader, S.Mark ? &*S.Mark : nullptr);
    }
  }
  DrawBlockIn(Dirty, G.HeaderCornerRect(), *FHeaderFont, Q.OnDrawHeader);
}

// The scrolling columns' blocks first, each part clipped, as in the header.
void TvxSmartGridPrivate::DrawFooter(const TGridGeometry& G, const TRect& Dirty) {
  const TRect Client = Q.ClientRect();
  const TRect Near = InflatedRect(Dirty, 2);
  // Hidden columns are not skipped: their blocks are one pixel wide. A
  // handler that changes the columns ends the walk.
  const unsigned Columns = FColumnSetChanges;
  TCanvas& C = Q.Canvas();
  TAtScopeEnd Unclip([&C] { C.RemoveClip(); });
  for (const TPart Part : {TPart::Scrolling, TPart::Frozen}) {
    const TRect Band = G.ColumnsBand(Part, Client);
    if (FLayout.FrozenCols > 0) C.SetClipRegion(TRegion(Band));
    int First, End;
    G.ColumnsReaching(Near.Left, Near.Right, First, End, Part);
    for (int I = First; I < End && ColumnsSame(Columns); ++I) {
      const TRect R = G.FooterCellRect(I);
      if (Overlaps(R, Band) && BlockReaches(R, Dirty))
        DrawHeaderBlock(R, FColumns->Items(I)->Footer(), *FFooterFont, Q.OnDrawFooter);
    }
  }
  C.RemoveClip();
  DrawBlockIn(Dirty, G.FooterCornerRect(), *FFooterFont, Q.OnDrawFooter);
  DrawBlockIn(Dirty, G.FooterFillerRect(Q.ClientWidth(), Q.ClientHeight()), *FFooterFont, Q.OnDrawFooter);
}

// An empty block (a corner, the filler): drawn, and its owner-draw event
// raised, by every paint of the whole client area, also where it lies
// outside it; by a paint of a part only where it reaches it.
void TvxSmartGridPrivate::DrawBlockIn(const TRect& Dirty, const TRect& R, const TFont& AFont,
                                      const TOnDrawHeaderEvent& Event) {
  if (Dirty == Q.ClientRect() || BlockReaches(R, Dirty)) DrawHeaderBlock(R, std::string(), AFont, Event);
}

void TvxSmartGridPrivate::FillOutside(const TGridGeometry& G) {
  TCanvas& C = Q.Canvas();
  const int CW = Q.ClientWidth();
  const int CH = Q.ClientHeight();
  C.Brush().SetColor(FColor);
  if (CW > FLayout.UsedWidth) C.FillRect(FLayout.UsedWidth, 0, CW, CH);  // right of the last column
  if (FShowFooter) return;
  if (CH > FLayout.UsedHeight) C.FillRect(0, FLayout.UsedHeight, CW, CH);  // below the last row
  if (AtVerticalEnd(FLayout.ScrollY)) C.FillRect(0, G.LastWholeSlotBottom(CH), CW, CH);
}

// Whether the grid shows the selection frame with its fill handle: while it
// is enabled and has a current cell among rows and visible columns.
bool TvxSmartGridPrivate::ShowsSelectionFrame() const {
  return ActsEnabled() && FirstVisibleCol() >= 0 && RowCount() > 0 && FNav.CurCol() != -1 && FNav.CurRow() != -1;
}

// The part of the handle that shows: none of it under a frozen part its
// selection does not reach.
TRect TvxSmartGrid::HandleRect() const {
  if (!D->FNav.AnyFrameShown() || !D->ShowsSelectionFrame()) return NoRange;
  const TGridGeometry G = D->Geometry();
  return G.CutAtFrozenEdges(G.FillHandleRect(D->FNav.Selection(), D->FNav.ShownCorner()), D->FNav.Selection());
}

// A 1-pixel line over the grid line at each frozen edge.
void TvxSmartGridPrivate::DrawFrozenEdges(const TGridGeometry& G) {
  TCanvas& C = Q.Canvas();
  C.Brush().SetColor(FHeaderDarkColor);
  for (const TRect& Divider : {G.ColumnsDivider(), G.RowsDivider()})
    if (!Divider.IsEmpty()) C.FillRect(Divider);
}

// The 3-pixel frame on exactly the selection ring, the fill handle at the
// corner the navigation state names, and the dotted frame of a fill source,
// each where the cells of its range show within V, the cell area.
void TvxSmartGridPrivate::DrawSelectionFrame(const TGridGeometry& G, const TRect& V) {
  TCanvas& C = Q.Canvas();
  const TRect F = G.RangeClientRect(FNav.Selection());
  const TColor Ink = Q.Focused() ? FrameInk() : UnfocusedFrameInk(FGridColor);

  C.SetClipRegion(TRegion(Intersection(V, G.RangeArea(FNav.Selection()))));
  C.Pen().SetColor(Ink);
  C.Pen().SetWidth(3);
  C.Brush().SetStyle(bsClear);
  C.Rectangle(F);

  C.Pen().SetWidth(1);
  C.Brush().SetColor(Ink);
  C.Pen().SetColor(HandleOutline());
  C.Rectangle(G.FillHandleRect(FNav.Selection(), FNav.HandleCorner()));

  if (FNav.FillSource() != NoRange) {
    C.SetClipRegion(TRegion(Intersection(V, G.RangeArea(FNav.FillSource()))));
    C.Pen().SetColor(FrameInk());
    C.Pen().SetWidth(1);
    C.Pen().SetStyle(psDot);
    C.Brush().SetStyle(bsClear);
    C.Rectangle(G.RangeClientRect(FNav.FillSource()));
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
  if (Col != -1 && Row != -1 && D->RowOutsideView(Row)) {
    D->FColumns->Items(Col);  // a column that does not exist still raises
    return Point(-1, -1);
  }
  const TRect R = CellClientRect(Col, Row);
  const TRect Pane = D->Geometry().PaneOf(Col, Row);
  if (!Overlaps(R, Pane)) return Point(-1, -1);
  if (D->FPainting) {
    InvalidateRect(R, false);
    return Point(-1, -1);
  }
  TSystemColorsOf Colors(this);  // drawn now, perhaps for the program: in the colours a paint uses
  TCanvas& C = Canvas();
  TAtScopeEnd Unclip([&C] { C.RemoveClip(); });
  C.SetClipRegion(TRegion(Pane));
  const TvxSmartColumn* Column = D->FColumns->Items(Col);
  D->PrepareCellCanvas(Col, Row);
  if (OnDrawCell) {
    const unsigned Columns = D->FColumnSetChanges;
    bool Handled = false;
    D->Raise(OnDrawCell, &C, Col, Row, R, Handled);
    if (Handled || !D->ColumnsSame(Columns)) return Point(-1, -1);
  }
  C.Brush().SetStyle(bsSolid);
  const TRect T = TGridGeometry::CellTextArea(R);
  C.FillRect(T);
  C.Brush().SetStyle(bsClear);
  const TPoint After =
      D->DrawCellText(D->FCells->Text(Col, Row), T, Column->HorzAlign(), Column->VertAlign(), Editing());
  // A column of negative width overlaps its neighbours and draws over them
  // in the paint's order, which only the paint repeats.
  if (!D->FPositions.Monotonic()) InvalidateRect(R, false);
  return After;
}

// ---------------------------------------------------------------------------
// What the model's changes repaint

void TvxSmartGridPrivate::ColumnChanged(int Index) { InvalidateColumn(Index); }

// ---------------------------------------------------------------------------
// Repaint requests of strips

void TvxSmartGrid::InvalidateCells() {
  const TGridLayout& L = D->FLayout;
  InvalidateRect(Rect(L.GutterPixels - 2, L.HeaderHeight - 2, ClientWidth(), ClientHeight()), false);
}

void TvxSmartGrid::InvalidateHeader() { InvalidateRect(Rect(0, 0, ClientWidth(), D->FLayout.HeaderHeight), false); }

void TvxSmartGrid::InvalidateGutter() {
  InvalidateRect(Rect(0, D->FLayout.HeaderHeight, D->FLayout.GutterPixels, ClientHeight()), false);
}

void TvxSmartGrid::InvalidateFromX(int Left) { InvalidateRect(Rect(Left, 0, ClientWidth(), ClientHeight()), false); }
void TvxSmartGrid::InvalidateFromY(int Top) { InvalidateRect(Rect(0, Top, ClientWidth(), ClientHeight()), false); }

// The strip of one column, 3 pixels wider on each side, header and footer included.
void TvxSmartGridPrivate::InvalidateColumn(int Index) {
  const TWide Left = Geometry().ClientX(Index, Q.ColumnLeft(Index));
  const TWide Right = Left + FColumns->Items(Index)->Width();
  Q.InvalidateRect(SaturatedRect(Left - 3, 0, Right + 3, Q.ClientHeight()), false);
}
