// Scrolling: the scroll messages, the wheel, size changes and bringing a cell
// into view. A scroll never moves pixels on the screen; it changes the
// position, sets the bar and requests a repaint of the band that moved.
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
    InvalidateFromX(FLayout.GutterPixels);
  else
    InvalidateFromY(FLayout.HeaderHeight);
}

void TvxSmartGrid::WMHScroll(int Code, int Pos) { ScrollByBar(SB_HORZ, Code, Pos); }
void TvxSmartGrid::WMVScroll(int Code, int Pos) { ScrollByBar(SB_VERT, Code, Pos); }

// The wheel's delta is taken as pixels and not snapped to rows.
void TvxSmartGrid::WMMouseWheel(int Delta, TShiftState, TPoint) {
  const int Old = FLayout.ScrollY;
  FLayout.ScrollY = Limited(TWide(FLayout.ScrollY) - Delta, FLayout.MaxScrollY);
  if (FLayout.ScrollY != Old) {
    UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
    Invalidate();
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
    InvalidateFromX(FLayout.GutterPixels);
  }
}

void TvxSmartGrid::WMSize() {
  TCustomPanel::WMSize();
  UpdateLayout();
  if (ColCount() > 0) ScrollIntoView(FCurCol, FCurRow);
  // Widths, maxima and positions may all have changed, and only the newly
  // exposed area would be repainted otherwise.
  Invalidate();
}

void TvxSmartGrid::SetScrollX(int Value) {
  if (Value == FLayout.ScrollX) return;
  FLayout.ScrollX = std::clamp(Value, 0, FLayout.MaxScrollX);
  UpdateScrollBar(SB_HORZ, 0, FLayout.ScrollX, SIF_POS);
  InvalidateFromX(FLayout.GutterPixels);
}

void TvxSmartGrid::SetScrollY(int Value) {
  if (Value == FLayout.ScrollY) return;
  FLayout.ScrollY = (std::clamp(Value, 0, FLayout.MaxScrollY) / RowStep()) * RowStep();
  UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
  InvalidateFromY(FLayout.HeaderHeight);
}

void TvxSmartGrid::ScrollIntoView(int Col, int Row) {
  if (Col == -1 || Row == -1) return;
  const TScrollTarget T =
      Geometry().IntoView(Col, Row, FColumns->Items(Col)->Width(), ClientWidth(), ClientHeight());
  if (T.Horz && T.Vert) {
    // Both at once and one repaint of everything. For a cell of the grid the
    // computed positions lie within the ranges already; a row beyond the
    // last or above the first would not, and is limited like a single move.
    FLayout.ScrollX = Limited(T.X, FLayout.MaxScrollX);
    FLayout.ScrollY = Limited(T.Y, FLayout.MaxScrollY);
    UpdateScrollBar(SB_HORZ, 0, FLayout.ScrollX, SIF_POS);
    UpdateScrollBar(SB_VERT, 0, FLayout.ScrollY, SIF_POS);
    Invalidate();
  } else if (T.Vert) {
    SetScrollY(Saturate(T.Y));
  } else if (T.Horz) {
    SetScrollX(Saturate(T.X));
  }
}
