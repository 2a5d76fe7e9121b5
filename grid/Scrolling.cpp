// Scrolling: the scroll messages, the wheel, size changes and bringing a cell
// into view. A scroll never moves pixels on the screen; it changes the
// position, sets the bar and requests a repaint of the band that moved.
#include <algorithm>

#include "SmartGrid.h"

void TvxSmartGrid::WMHScroll(int Code, int Pos) {
  HideCaretAndEditor();
  const int Old = FScrollX;
  int X = FScrollX;
  switch (Code) {
    case SB_LINELEFT: X -= FLineStep; break;
    case SB_LINERIGHT: X += FLineStep; break;
    case SB_PAGELEFT: X -= FPageStep; break;
    case SB_PAGERIGHT: X += FPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: X = Pos; break;
    default: break;  // SB_LEFT, SB_RIGHT, SB_ENDSCROLL and anything else
  }
  FScrollX = std::clamp(X, 0, FMaxScrollX);
  if (FScrollX != Old) {
    UpdateScrollBar(SB_HORZ, 0, FScrollX, SIF_POS);
    InvalidateFromX(FGutterPixels);
  }
}

void TvxSmartGrid::WMVScroll(int Code, int Pos) {
  HideCaretAndEditor();
  const int Old = FScrollY;
  int Y = FScrollY;
  switch (Code) {
    case SB_LINEUP: Y -= FLineStep; break;
    case SB_LINEDOWN: Y += FLineStep; break;
    case SB_PAGEUP: Y -= FPageStep; break;
    case SB_PAGEDOWN: Y += FPageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Y = Pos; break;
    default: break;  // SB_TOP, SB_BOTTOM, SB_ENDSCROLL and anything else
  }
  Y = std::clamp(Y, 0, FMaxScrollY);
  FScrollY = (Y / RowStep()) * RowStep();  // vertical positions stand on whole rows
  if (FScrollY != Old) {
    UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
    InvalidateFromY(FHeaderHeight);
  }
}

// The wheel's delta is taken as pixels and not snapped to rows.
void TvxSmartGrid::WMMouseWheel(int Delta, TShiftState, TPoint) {
  const int Old = FScrollY;
  FScrollY = int(std::clamp<long long>(static_cast<long long>(FScrollY) - Delta, 0, FMaxScrollY));
  if (FScrollY != Old) {
    UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
    Invalidate();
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

void TvxSmartGrid::ScrollIntoView(int Col, int Row) {
  if (Col == -1 || Row == -1) return;
  const int CW = ClientWidth();
  const int CH = ClientHeight();
  if (CW > FUsedWidth && CH > FUsedHeight) return;  // everything fits

  const int H = RowStep();
  const int First = FScrollY / H;
  const int Vis = (CH - FHeaderHeight) / H - 1 - (FShowFooter ? 1 : 0);
  const int Last = First + Vis;
  const bool NeedV = Row < First || Row > Last;
  int NewY = FScrollY;
  if (Row < First) NewY = RowTop(Row);
  if (Row > Last) NewY = RowTop(Row - Vis);

  // Computed once, from the position before the call.
  const int L = ColumnLeft(Col) - FScrollX + FGutterPixels;
  const int R = L + FColumns->Items(Col)->Width();
  const bool NeedH = L < FGutterPixels || R > CW;
  int NewX = FScrollX;
  if (L < FGutterPixels) NewX = std::max(0, L - FGutterPixels + FScrollX);
  if (R > CW) NewX = std::min(NewX + R - CW + 1, FMaxScrollX);

  if (NeedV && NeedH) {
    // Both at once, stored as computed, and one repaint of everything.
    FScrollX = NewX;
    FScrollY = NewY;
    UpdateScrollBar(SB_HORZ, 0, FScrollX, SIF_POS);
    UpdateScrollBar(SB_VERT, 0, FScrollY, SIF_POS);
    Invalidate();
  } else if (NeedV) {
    SetScrollY(NewY);
  } else if (NeedH) {
    SetScrollX(NewX);
  }
}

void TvxSmartGrid::InvalidateFromX(int Left) { InvalidateRect(Rect(Left, 0, ClientWidth(), ClientHeight()), false); }

void TvxSmartGrid::InvalidateFromY(int Top) { InvalidateRect(Rect(0, Top, ClientWidth(), ClientHeight()), false); }
