// Scrolling: the scroll messages, the wheel, size changes and bringing a cell
// into view. A scroll changes the position, sets the bar and moves the
// pixels already drawn with the content (MoveView); only what comes into
// view, and what a position draws differently, is painted again.
#include <algorithm>
#include <climits>

#include "IntRange.h"
#include "SmartGrid.h"

namespace {

// A position moved by a step, limited to 0 .. Max; computed wide, as a step
// follows the row height, which may be any value.
int Limited(TWide Value, int Max) { return int(std::clamp<TWide>(Value, 0, Max)); }

}  // namespace

// The two bars' messages, one rule: a line or a page either way, or the
// thumb's position; every other code changes nothing. Vertical positions
// stand on whole rows. Every message hides the caret and the editor, also
// one that changes nothing.
void TvxSmartGrid::ScrollByBar(int Bar, int Code, int Pos) {
  HideCaretAndEditor();
  int& Position = Bar == SB_HORZ ? FLayout.ScrollX : FLayout.ScrollY;
  const int Max = Bar == SB_HORZ ? FLayout.MaxScrollX : FLayout.MaxScrollY;
  const int Old = Position;
  TWide P = Position;
  switch (Code) {
    case SB_LINEUP: P -= FLineStep; break;  // SB_LINELEFT
    case SB_LINEDOWN: P += FLineStep; break;
    case SB_PAGEUP: P -= FPageStep; break;
    case SB_PAGEDOWN: P += FPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: P = Pos; break;
    default: break;  // SB_TOP, SB_BOTTOM (SB_LEFT, SB_RIGHT), SB_ENDSCROLL and anything else
  }
  Position = Limited(P, Max);
  if (Bar == SB_VERT) Position = (Position / RowStep()) * RowStep();
  if (Position == Old) return;
  UpdateScrollBar(Bar, 0, Position, SIF_POS);
  if (Bar == SB_HORZ)
    MoveView(Old, FLayout.ScrollY);
  else
    MoveView(FLayout.ScrollX, Old);
}

void TvxSmartGrid::WMHScroll(int Code, int Pos) { ScrollByBar(SB_HORZ, Code, Pos); }
void TvxSmartGrid::WMVScroll(int Code, int Pos) { ScrollByBar(SB_VERT, Code, Pos); }

// The wheel's delta is taken as pixels and not snapped to rows.
void TvxSmartGrid::WMMouseWheel(int Delta, TShiftState, TPoint) {
  const int Old = FLayout.ScrollY;
  FLayout.ScrollY = Limited(TWide(FLayout.ScrollY) - Delta, FLayout.MaxScrollY);
  if (FLayout.ScrollY != Old) {
    UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
    MoveView(FLayout.ScrollX, Old);
  }
}

// Sideways by the same rule, positive to the right. Like the horizontal
// bar, it closes the editor and hides the caret, which would otherwise stay
// over a cell that moved away.
void TvxSmartGrid::WMMouseHWheel(int Delta, TShiftState, TPoint) {
  HideCaretAndEditor();
  const int Old = FLayout.ScrollX;
  FLayout.ScrollX = Limited(TWide(FLayout.ScrollX) + Delta, FLayout.MaxScrollX);
  if (FLayout.ScrollX != Old) {
    UpdateScrollBar(SB_HORZ, 0, FLayout.ScrollX, SIF_POS);
    MoveView(Old, FLayout.ScrollY);
  }
}

void TvxSmartGrid::WMSize() {
  TCustomPanel::WMSize();
  UpdateLayout();
  if (ColCount() > 0) ScrollIntoView(CurCol(), CurRow());
  // Widths, maxima and positions may all have changed, and only the newly
  // exposed area would be repainted otherwise.
  Invalidate();
}

// A value other than the position always updates the bar and repaints the
// band, also one that limits to the present position.
void TvxSmartGrid::SetScrollX(int Value) {
  if (Value == FLayout.ScrollX) return;
  const int Old = FLayout.ScrollX;
  FLayout.ScrollX = std::clamp(Value, 0, FLayout.MaxScrollX);
  UpdateScrollBar(SB_HORZ, 0, FLayout.ScrollX, SIF_POS);
  if (FLayout.ScrollX == Old)
    InvalidateFromX(FLayout.GutterPixels);
  else
    MoveView(Old, FLayout.ScrollY);
}

void TvxSmartGrid::SetScrollY(int Value) {
  if (Value == FLayout.ScrollY) return;
  const int Old = FLayout.ScrollY;
  FLayout.ScrollY = (std::clamp(Value, 0, FLayout.MaxScrollY) / RowStep()) * RowStep();
  UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
  if (FLayout.ScrollY == Old)
    InvalidateFromY(FLayout.HeaderHeight);
  else
    MoveView(FLayout.ScrollX, Old);
}

void TvxSmartGrid::ScrollIntoView(int Col, int Row) {
  if (Col == -1 || Row == -1) return;
  TScrollTarget T = Geometry().IntoView(Col, Row, FColumns->Items(Col)->Width(), ClientWidth(), ClientHeight());
  // A cell beyond what the positions reach (rows of a grid taller than the
  // int range) asks for a position the view already has: nothing moves.
  if (T.Horz && Limited(T.X, FLayout.MaxScrollX) == FLayout.ScrollX) T.Horz = false;
  if (T.Vert && Limited(T.Y, FLayout.MaxScrollY) / RowStep() * RowStep() == FLayout.ScrollY) T.Vert = false;
  if (T.Horz && T.Vert) {
    // Both at once and one repaint of everything. For a cell of the grid the
    // computed positions lie within the ranges already; a row beyond the
    // last or above the first would not, and is limited like a single move.
    FLayout.ScrollX = Limited(T.X, FLayout.MaxScrollX);
    FLayout.ScrollY = Limited(T.Y, FLayout.MaxScrollY);
    UpdateScrollBar(SB_HORZ, 0, FLayout.ScrollX, SIF_POS);
    UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
    Invalidate();
    PlaceEditor();
  } else if (T.Vert) {
    SetScrollY(Saturate(T.Y));
  } else if (T.Horz) {
    SetScrollX(Saturate(T.X));
  }
}

// The view moved from (OldX, OldY) to the current position. Everything that
// moves with the rows (gutter, cells, the frame) lies in the band between
// header and footer, everything that moves with the columns (header, cells,
// footer) right of the gutter and above the footer's filler: those pixels
// move, and the window asks for a paint of what comes into view. Painted
// again as well are what the position draws rather than the content (the
// fill below the last whole row slot at the vertical end) and a fill handle
// last drawn at another corner, which the next paint puts back at the
// bottom-right. (The areas past the last row and column exist only where
// that axis cannot scroll.)
void TvxSmartGrid::MoveView(int OldX, int OldY) {
  const int CW = ClientWidth();
  const int CH = ClientHeight();
  const TWide DX = TWide(OldX) - FLayout.ScrollX;
  const TWide DY = TWide(OldY) - FLayout.ScrollY;
  // Without a header or a gutter the corner blocks, which stay where they
  // are, draw their inner edges on the first pixel row or column: that line
  // is painted again instead of moved.
  if (DY != 0) {
    const int Top = std::max(FLayout.HeaderHeight, 1);
    ScrollWindow(0, Saturate(DY), Rect(0, Top, CW, FLayout.CellArea.Bottom));
    if (Top > FLayout.HeaderHeight) InvalidateRect(Rect(0, 0, CW, Top), false);
    if (!FShowFooter) InvalidateEndFill(OldY, CW, CH);
  }
  if (DX != 0) {
    const int Left = std::max(FLayout.GutterPixels, 1);
    // The footer's filler below it stays where it is.
    const int Bottom = FShowFooter ? Saturate(std::min<TWide>(CH, TWide(FLayout.FooterTop) + RowStep())) : CH;
    ScrollWindow(Saturate(DX), 0, Rect(Left, 0, CW, Bottom));
    if (Left > FLayout.GutterPixels) InvalidateRect(Rect(0, 0, Left, Bottom), false);
  }
  if (FNav.ShownCorner() != HandleCorner::BottomRight) {
    const TGridGeometry G = Geometry();
    InvalidateRect(InflatedRect(G.FillHandleRect(FNav.Selection(), FNav.ShownCorner()), 1), false);
    InvalidateRect(InflatedRect(G.FillHandleRect(FNav.Selection(), HandleCorner::BottomRight), 1), false);
  }
  PlaceEditor();
}

// The fill below the last whole row slot belongs to the position: where the
// old one moved to, and where the new one goes, is painted again.
void TvxSmartGrid::InvalidateEndFill(int OldY, int CW, int CH) {
  const int Top = Geometry().LastWholeSlotBottom(CH);
  if (AtVerticalEnd(OldY)) {
    const TWide Moved = TWide(Top) + OldY - FLayout.ScrollY;
    InvalidateRect(SaturatedRect(0, Moved, CW, Moved + CH - Top), false);
  }
  if (AtVerticalEnd(FLayout.ScrollY)) InvalidateRect(Rect(0, Top, CW, CH), false);
}

// Less than a row short of the last position: the paint then leaves the
// slot below the last whole row empty.
bool TvxSmartGrid::AtVerticalEnd(int ScrollY) const { return TWide(FLayout.MaxScrollY) - ScrollY < RowStep(); }
