// Scrolling: the one funnel of the scroll positions (ScrollTo), and who goes
// through it: the scroll messages, the wheel, the program, bringing a cell
// into view, the layout pass; and size changes. A scroll changes the
// position, sets the bar and moves the pixels already drawn with the
// content (MoveView); only what comes into view, and what a position draws
// differently, is painted again.
#include <algorithm>
#include <climits>

#include "IntRange.h"
#include "SmartGridPrivate.h"

namespace {

// A position moved by a step, limited to 0 .. Max; computed wide, as a step
// follows the row height, which may be any value.
int Limited(TWide Value, int Max) { return int(std::clamp<TWide>(Value, 0, Max)); }

}  // namespace

// ---------------------------------------------------------------------------
// The one funnel of the scroll positions

// Where a position asked for lands: within 0 .. the limit, and on a whole
// row where the rule keeps vertical positions there.
int TvxSmartGridPrivate::ScrollPosition(int Bar, TWide Value, TScrollRule Rule) const {
  if (Bar == SB_HORZ) return Limited(Value, FLayout.MaxScrollX);
  const int Y = Limited(Value, FLayout.MaxScrollY);
  const bool WholeRows = Rule == TScrollRule::Bar || Rule == TScrollRule::Program;
  return WholeRows ? Y / RowStep() * RowStep() : Y;
}

// Stores the positions asked for on the axes To names, then does what the
// rule has follow: the bars told, and the view moved (the pixels already
// drawn move with it) or repainted.
void TvxSmartGridPrivate::ScrollTo(const TScrollTarget& To, TScrollRule Rule) {
  const int OldX = FLayout.ScrollX, OldY = FLayout.ScrollY;
  if (To.Horz) FLayout.ScrollX = ScrollPosition(SB_HORZ, To.X, Rule);
  if (To.Vert) FLayout.ScrollY = ScrollPosition(SB_VERT, To.Y, Rule);
  const bool Moved = FLayout.ScrollX != OldX || FLayout.ScrollY != OldY;
  auto TellBars = [&] {
    if (To.Horz) Q.UpdateScrollBar(SB_HORZ, 0, FLayout.ScrollX, SIF_POS);
    if (To.Vert) Q.UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
  };
  switch (Rule) {
    case TScrollRule::Layout:
    case TScrollRule::Home: return;
    case TScrollRule::Bar:
    case TScrollRule::Wheel:
      if (!Moved) return;
      TellBars();
      MoveView(OldX, OldY);
      return;
    case TScrollRule::Program:
      TellBars();
      if (Moved)
        MoveView(OldX, OldY);
      else if (To.Horz)
        Q.InvalidateFromX(FLayout.GutterPixels);
      else
        Q.InvalidateFromY(FLayout.HeaderHeight);
      return;
    case TScrollRule::IntoView:
      TellBars();
      Q.Invalidate();
      PlaceEditor();
      return;
  }
}

// ---------------------------------------------------------------------------
// Who scrolls

// The two bars' messages, one rule: a line or a page either way, or the
// thumb's position; every other code changes nothing. Every message hides
// the caret and the editor, also one that changes nothing.
void TvxSmartGridPrivate::ScrollByBar(int Bar, int Code, int Pos) {
  Q.HideCaretAndEditor();
  TWide P = Bar == SB_HORZ ? FLayout.ScrollX : FLayout.ScrollY;
  switch (Code) {
    case SB_LINEUP: P -= FLineStep; break;  // SB_LINELEFT
    case SB_LINEDOWN: P += FLineStep; break;
    case SB_PAGEUP: P -= FPageStep; break;
    case SB_PAGEDOWN: P += FPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: P = Pos; break;
    default: break;  // SB_TOP, SB_BOTTOM (SB_LEFT, SB_RIGHT), SB_ENDSCROLL and anything else
  }
  ScrollTo({Bar == SB_HORZ, Bar == SB_VERT, P, P}, TScrollRule::Bar);
}

void TvxSmartGrid::WMHScroll(int Code, int Pos) { D->ScrollByBar(SB_HORZ, Code, Pos); }
void TvxSmartGrid::WMVScroll(int Code, int Pos) { D->ScrollByBar(SB_VERT, Code, Pos); }

// The wheel's delta is taken as pixels.
void TvxSmartGrid::WMMouseWheel(int Delta, TShiftState, TPoint) {
  D->ScrollTo({false, true, 0, TWide(D->FLayout.ScrollY) - Delta}, TScrollRule::Wheel);
}

// Sideways by the same rule, positive to the right. Like the horizontal
// bar, it closes the editor and hides the caret, which would otherwise stay
// over a cell that moved away.
void TvxSmartGrid::WMMouseHWheel(int Delta, TShiftState, TPoint) {
  HideCaretAndEditor();
  D->ScrollTo({true, false, TWide(D->FLayout.ScrollX) + Delta, 0}, TScrollRule::Wheel);
}

void TvxSmartGrid::WMSize() {
  TCustomPanel::WMSize();
  UpdateLayout();
  if (D->ColCount() > 0) ScrollIntoView(CurCol(), CurRow());
  // Widths, maxima and positions may all have changed, and only the newly
  // exposed area would be repainted otherwise.
  Invalidate();
}

// A value other than the position always updates the bar and repaints the
// band, also one that limits to the present position.
void TvxSmartGrid::SetScrollX(int Value) {
  if (Value != D->FLayout.ScrollX) D->ScrollTo({true, false, Value, 0}, TScrollRule::Program);
}

void TvxSmartGrid::SetScrollY(int Value) {
  if (Value != D->FLayout.ScrollY) D->ScrollTo({false, true, 0, Value}, TScrollRule::Program);
}

void TvxSmartGrid::ScrollIntoView(int Col, int Row) {
  if (Col == -1 || Row == -1) return;
  TScrollTarget T = D->Geometry().IntoView(Col, Row, D->FColumns->Items(Col)->Width(), ClientWidth(), ClientHeight());
  // A cell beyond what the positions reach (rows of a grid taller than the
  // int range) asks for a position the view already has: nothing moves.
  if (T.Horz && D->ScrollPosition(SB_HORZ, T.X, TScrollRule::Program) == D->FLayout.ScrollX) T.Horz = false;
  if (T.Vert && D->ScrollPosition(SB_VERT, T.Y, TScrollRule::Program) == D->FLayout.ScrollY) T.Vert = false;
  // Both at once are one repaint of everything. For a cell of the grid the
  // computed positions lie within the ranges already; a row beyond the last
  // or above the first would not, and is limited like a single move.
  if (T.Horz || T.Vert) D->ScrollTo(T, T.Horz && T.Vert ? TScrollRule::IntoView : TScrollRule::Program);
}

// The view moved from (OldX, OldY) to the current position. Everything that
// moves with the rows (gutter, cells, the frame) lies in the band between
// the frozen rows (or the header) and the footer, everything that moves with
// the columns (header, cells, footer) right of the frozen columns (or the
// gutter) and above the footer's filler: those pixels move, and the window
// asks for a paint of what comes into view. The frozen parts stay. Painted
// again as well are what the position draws rather than the content (the
// fill below the last whole row slot at the vertical end, the far side of a
// frame across a frozen edge) and a fill handle last drawn at another
// corner, which the next paint puts back at the bottom-right. (The areas
// past the last row and column exist only where that axis cannot scroll.)
void TvxSmartGridPrivate::MoveView(int OldX, int OldY) {
  const int CW = Q.ClientWidth();
  const int CH = Q.ClientHeight();
  const TGridGeometry G = Geometry();
  const TWide DX = TWide(OldX) - FLayout.ScrollX;
  const TWide DY = TWide(OldY) - FLayout.ScrollY;
  // Without a header or a gutter the corner blocks, which stay where they
  // are, draw their inner edges on the first pixel row or column: that line
  // is painted again instead of moved.
  if (DY != 0) {
    const int Edge = G.FrozenEdgeY();
    const int Top = std::max(Edge, 1);
    Q.ScrollWindow(0, Saturate(DY), Rect(0, Top, CW, FLayout.CellArea.Bottom));
    if (Top > Edge) Q.InvalidateRect(Rect(0, 0, CW, Top), false);
    if (!FShowFooter) InvalidateEndFill(OldY, CW, CH);
  }
  if (DX != 0) {
    const int Edge = G.FrozenEdgeX();
    const int Left = std::max(Edge, 1);
    // The footer's filler below it stays where it is.
    const int Bottom = FShowFooter ? Saturate(std::min<TWide>(CH, TWide(FLayout.FooterTop) + RowStep())) : CH;
    Q.ScrollWindow(Saturate(DX), 0, Rect(Left, 0, CW, Bottom));
    if (Left > Edge) Q.InvalidateRect(Rect(0, 0, Left, Bottom), false);
  }
  if (FNav.ShownCorner() != HandleCorner::BottomRight) {
    Q.InvalidateRect(InflatedRect(G.FillHandleRect(FNav.Selection(), FNav.ShownCorner()), 1), false);
    Q.InvalidateRect(InflatedRect(G.FillHandleRect(FNav.Selection(), HandleCorner::BottomRight), 1), false);
  }
  InvalidateFramesAcrossFrozenEdges(OldX, OldY);
  PlaceEditor();
}

// A frame across a frozen edge stays with the frozen part on one side and
// goes with the content on the other, and where its far side meets the edge
// it stays there: that side, with the handle on it, is painted again where
// it was, where the move carried it, and where it is now.
void TvxSmartGridPrivate::InvalidateFramesAcrossFrozenEdges(int OldX, int OldY) {
  if (FLayout.FrozenCols <= 0 && FLayout.FrozenRows <= 0) return;
  TGridLayout Before = FLayout;
  Before.ScrollX = OldX;
  Before.ScrollY = OldY;
  const TGridGeometry Old = GeometryOf(Before), New = Geometry();
  const TWide DX = TWide(OldX) - FLayout.ScrollX, DY = TWide(OldY) - FLayout.ScrollY;
  auto Repaint = [&](const TRect& Was, const TRect& Is, TWide MovedX, TWide MovedY) {
    Q.InvalidateRect(Was, false);
    Q.InvalidateRect(OffsetRect(Was, MovedX, MovedY), false);
    Q.InvalidateRect(Is, false);
  };
  for (const TRect& Range : {FNav.Selection(), FNav.FillSource()}) {
    if (Range == NoRange) continue;
    if (DX != 0 && New.ColumnPart(Range.Left) != New.ColumnPart(Range.Right))
      Repaint(Old.FrameRightSide(Range), New.FrameRightSide(Range), DX, 0);
    if (DY != 0 && New.RowPart(Range.Top) != New.RowPart(Range.Bottom))
      Repaint(Old.FrameBottomSide(Range), New.FrameBottomSide(Range), 0, DY);
  }
}

// The fill below the last whole row slot belongs to the position: where the
// old one moved to, and where the new one goes, is painted again.
void TvxSmartGridPrivate::InvalidateEndFill(int OldY, int CW, int CH) {
  const int Top = Geometry().LastWholeSlotBottom(CH);
  if (AtVerticalEnd(OldY)) {
    const TWide Moved = TWide(Top) + OldY - FLayout.ScrollY;
    Q.InvalidateRect(SaturatedRect(0, Moved, CW, Moved + CH - Top), false);
  }
  if (AtVerticalEnd(FLayout.ScrollY)) Q.InvalidateRect(Rect(0, Top, CW, CH), false);
}

// Less than a row short of the last position: the paint then leaves the
// slot below the last whole row empty.
bool TvxSmartGridPrivate::AtVerticalEnd(int ScrollY) const { return TWide(FLayout.MaxScrollY) - ScrollY < RowStep(); }
