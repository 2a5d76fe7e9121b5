// Scrolling: the scroll messages, the wheel, size changes and bringing a cell
// into view. A scroll never moves pixels on the screen; it changes the
// position, sets the bar and requests a repaint of the band that moved.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "IntRange.h"
#include "SmartGrid.h"

namespace {

// A position moved by a step, limited to 0 .. Max; computed wide, as a step
// follows the row height, which may be any value.
int Limited(TWide Value, int Max) { return int(std::clamp<TWide>(Value, 0, Max)); }

}  // namespace

void TvxSmartGrid::WMHScroll(int Code, int Pos) {
  HideCaretAndEditor();
  const int Old = FScrollX;
  TWide X = FScrollX;
  switch (Code) {
    case SB_LINELEFT: X -= FLineStep; break;
    case SB_LINERIGHT: X += FLineStep; break;
    case SB_PAGELEFT: X -= FPageStep; break;
    case SB_PAGERIGHT: X += FPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: X = Pos; break;
    default: break;  // SB_LEFT, SB_RIGHT, SB_ENDSCROLL and anything else
  }
  FScrollX = Limited(X, FMaxScrollX);
  if (FScrollX != Old) {
    UpdateScrollBar(SB_HORZ, 0, FScrollX, SIF_POS);
    InvalidateFromX(FGutterPixels);
  }
}

void TvxSmartGrid::WMVScroll(int Code, int Pos) {
  HideCaretAndEditor();
  const int Old = FScrollY;
  TWide Y = FScrollY;
  switch (Code) {
    case SB_LINEUP: Y -= FLineStep; break;
    case SB_LINEDOWN: Y += FLineStep; break;
    case SB_PAGEUP: Y -= FPageStep; break;
    case SB_PAGEDOWN: Y += FPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Y = Pos; break;
    default: break;  // SB_TOP, SB_BOTTOM, SB_ENDSCROLL and anything else
  }
  FScrollY = (Limited(Y, FMaxScrollY) / RowStep()) * RowStep();  // vertical positions stand on whole rows
  if (FScrollY != Old) {
    UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
    InvalidateFromY(FHeaderHeight);
  }
}

// The wheel's delta is taken as pixels and not snapped to rows.
void TvxSmartGrid::WMMouseWheel(int Delta, TShiftState, TPoint) {
  const int Old = FScrollY;
  FScrollY = Limited(TWide(FScrollY) - Delta, FMaxScrollY);
  if (FScrollY != Old) {
    UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
    Invalidate();
  }
}

// Sideways by the same rule, positive to the right. Like the horizontal
// bar, it closes the editor and hides the caret, which would otherwise stay
// over a cell that moved away.
void TvxSmartGrid::WMMouseHWheel(int Delta, TShiftState, TPoint) {
  HideCaretAndEditor();
  const int Old = FScrollX;
  FScrollX = Limited(std::int64_t(FScrollX) + Delta, FMaxScrollX);
  if (FScrollX != Old) {
    UpdateScrollBar(SB_HORZ, 0, FScrollX, SIF_POS);
    InvalidateFromX(FGutterPixels);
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
  if (Value == FScrollX) return;
  FScrollX = std::clamp(Value, 0, FMaxScrollX);
  UpdateScrollBar(SB_HORZ, 0, FScrollX, SIF_POS);
  InvalidateFromX(FGutterPixels);
}

void TvxSmartGrid::SetScrollY(int Value) {
  if (Value == FScrollY) return;
  FScrollY = (std::clamp(Value, 0, FMaxScrollY) / RowStep()) * RowStep();
  UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
  InvalidateFromY(FHeaderHeight);
}

// A cell is in view when it lies wholly below the header (and above the
// footer) and right of the gutter. A column wider than the cell area can
// never lie wholly inside it: it is in view while it fills the area, so that
// bringing it into view again moves nothing.
void TvxSmartGrid::ScrollIntoView(int Col, int Row) {
  if (Col == -1 || Row == -1) return;
  const TWide CW = ClientWidth();
  const TWide CH = ClientHeight();
  if (CW > FUsedWidth && CH > FUsedHeight) return;  // everything fits

  // Rows: the first row wholly below the header (after a wheel step the top
  // row may be half under it), and the last that fits below the first whole
  // row slot. A cell area lower than a row still holds its top row.
  const TWide H = RowStep();
  const TWide First = (TWide(FScrollY) + H - 1) / H;
  const TWide Vis = std::max<TWide>(0, (CH - FHeaderHeight) / H - 1 - (FShowFooter ? 1 : 0));
  const TWide Last = FScrollY / H + Vis;
  const bool NeedV = Row < First || Row > Last;
  TWide NewY = FScrollY;
  if (Row < First) NewY = TWide(Row) * H;
  if (Row > Last) NewY = (TWide(Row) - Vis) * H;

  // Columns, computed once from the position before the call.
  const TWide Width = FColumns->Items(Col)->Width();
  const TWide L = TWide(ColumnLeft(Col)) - FScrollX + FGutterPixels;
  const TWide R = L + Width;
  const bool FillsArea = Width > CW - FGutterPixels && L <= FGutterPixels && R >= CW - 1;
  const bool NeedH = !FillsArea && (L < FGutterPixels || R > CW);
  TWide NewX = FScrollX;
  if (NeedH && L < FGutterPixels) NewX = std::max<TWide>(0, L - FGutterPixels + FScrollX);
  if (NeedH && R > CW) NewX = std::min<TWide>(NewX + R - CW + 1, FMaxScrollX);

  if (NeedV && NeedH) {
    // Both at once and one repaint of everything. For a cell of the grid the
    // computed positions lie within the ranges already; a row beyond the
    // last or above the first would not, and is limited like a single move.
    FScrollX = Limited(NewX, FMaxScrollX);
    FScrollY = Limited(NewY, FMaxScrollY);
    UpdateScrollBar(SB_HORZ, 0, FScrollX, SIF_POS);
    UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
    Invalidate();
  } else if (NeedV) {
    SetScrollY(Saturate(NewY));
  } else if (NeedH) {
    SetScrollX(Saturate(NewX));
  }
}

void TvxSmartGrid::InvalidateFromX(int Left) { InvalidateRect(Rect(Left, 0, ClientWidth(), ClientHeight()), false); }

void TvxSmartGrid::InvalidateFromY(int Top) { InvalidateRect(Rect(0, Top, ClientWidth(), ClientHeight()), false); }
