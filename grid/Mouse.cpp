// Mouse interaction. The grid's cursor is also its mode: moving without the
// left button sets it from the zone under the pointer, and a press, a drag
// and the release act by the cursor set at that moment, so a drag keeps the
// mode it began in.
#include <algorithm>

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

// ---------------------------------------------------------------------------
// Zones

int TvxSmartGrid::HitZone(int X, int Y) {
  const TWide CX = ContentX(X);
  const TWide CY = ContentY(Y);

  // A column's right border within a pixel either side, in any band; the
  // first border in index order wins. A hidden column has no border of its
  // own: the edge it would share is its visible neighbour's, and a drag of a
  // column nobody sees would change nothing on the screen.
  bool OnBorder = false;
  bool BorderResizes = false;
  if (!FAutoColWidth && ColCount() > 0) {
    auto Matches = [&](int I) {
      const TWide E = ColumnLeft(I);
      return E - 2 < CX && CX < E + 2;
    };
    auto HasBorder = [&](int I) { return FColumns->Items(I - 1)->Visible(); };
    int Found = -1;
    if (FPositions.Monotonic()) {
      // The left edges never fall, so the borders near CX are the ones from
      // the first edge at or after CX - 1 on.
      for (int I = std::max(1, FirstColumnFrom(CX - 1, ColCount() + 1));
           I <= ColCount() && Matches(I); ++I)
        if (HasBorder(I)) {
          Found = I;
          break;
        }
    } else {
      for (int I = 1; I <= ColCount() && Found < 0; ++I)
        if (HasBorder(I) && Matches(I)) Found = I;
    }
    if (Found > 0) {
      FResizeCol = Found - 1;
      OnBorder = true;
      BorderResizes = FColumns->Items(FResizeCol)->CanResize();
    }
  }

  if (FHandleRect.Contains(Point(X, Y))) return 6;
  if (OnBorder && BorderResizes) return 5;
  if (X < FGutterPixels && Y < FHeaderHeight) return 1;
  if (X < FGutterPixels && Y > FHeaderHeight && CY < ContentHeight()) return 2;
  if (Y < FHeaderHeight && X > FGutterPixels && CX < FColumnsWidth) return 3;
  if (X > FGutterPixels && Y > FHeaderHeight && CX < FColumnsWidth && CY < ContentHeight()) return 4;
  return 0;
}

namespace {

// Selecting needs cells: with no columns or no rows a press selects nothing.
bool HasCells(const TvxSmartGrid& G) { return G.ColCount() > 0 && G.RowCount() > 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Button down

void TvxSmartGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!FEnabled) {
    TCustomPanel::MouseDown(Button, Shift, X, Y);
    return;
  }
  switch (Cursor()) {
    case crHSplit:
      HideCaretAndEditor();
      FResizeColLeft = ColumnLeft(FResizeCol);
      break;
    case 102:
      HideCaretAndEditor();
      FFillSource = FSelection;
      break;
    case 105: SelectAll(); break;
    case 103: SelectRowAt(Y, Button, Shift); break;
    case 104: SelectColumnAt(X, Button, Shift); break;
    case 101: PressCell(X, Y); break;
    default: break;
  }
  SetMouseCapture(true);
  if (CanFocus()) SetFocus();
  TCustomPanel::MouseDown(Button, Shift, X, Y);
}

void TvxSmartGrid::SelectAll() {
  if (!HasCells(*this)) return;
  FCurRow = 0;
  FCurCol = 0;
  FTypedText.clear();
  ScrollIntoView(0, 0);
  FSelEndCol = ColCount() - 1;
  FSelEndRow = FRowCount - 1;
  ChangeSelection(Rect(0, 0, ColCount() - 1, FRowCount - 1), false);
  NotifyColRowChanged();
}

// The press may come at a point that is no longer over a row (the mode is
// the cursor of the last move): then no row is selected.
void TvxSmartGrid::SelectRowAt(int Y, TMouseButton Button, TShiftState Shift) {
  const int Row = RowAtY(Y);
  if (!HasCells(*this) || Row == -1) return;
  FCurRow = Row;
  FCurCol = 0;
  FDragIndex = FCurRow;
  FTypedText.clear();
  ScrollIntoView(FCurCol, FCurRow);
  FSelEndCol = ColCount() - 1;
  FSelEndRow = FCurRow;
  FHandleCorner = 2;
  ChangeSelection(Rect(0, FCurRow, ColCount() - 1, FCurRow), true);
  NotifyColRowChanged();
  if (OnGutterClick) OnGutterClick(this, FCurRow, Button, Shift);
}

void TvxSmartGrid::SelectColumnAt(int X, TMouseButton Button, TShiftState Shift) {
  const int Col = ColumnAtX(X);
  if (!HasCells(*this) || Col == -1) return;
  FCurCol = Col;
  FCurRow = 0;
  FDragIndex = FCurCol;
  FTypedText.clear();
  ScrollIntoView(FCurCol, FCurRow);
  FSelEndCol = FCurCol;
  FSelEndRow = FRowCount - 1;
  FHandleCorner = 1;
  ChangeSelection(Rect(FCurCol, 0, FCurCol, FRowCount - 1), true);
  NotifyColRowChanged();
  if (OnHeaderClick) OnHeaderClick(this, FCurCol, Button, Shift);
}

// A press on the current cell opens the editor (the range stays selected);
// a press on another cell makes it current and selects it alone.
void TvxSmartGrid::PressCell(int X, int Y) {
  if (!HasCells(*this)) return;
  FTypedText.clear();
  const TPoint P = CellAtPos(X, Y);
  if (P.X == FCurCol && P.Y == FCurRow) {
    ScrollIntoView(FCurCol, FCurRow);
    if (!FReadOnly && !FColumns->Items(FCurCol)->ReadOnly()) {
      FEditing = true;
      FEditColumnID = FColumns->Items(FCurCol)->ID();
      FInplace->ShowEditor(FCurCol, FCurRow);
    }
  } else {
    ScrollIntoView(P.X, P.Y);
    FCurCol = P.X;
    FCurRow = P.Y;
    FSelEndCol = P.X;
    FSelEndRow = P.Y;
    ChangeSelection(Rect(P.X, P.Y, P.X, P.Y), false);
  }
  NotifyColRowChanged();
}

// ---------------------------------------------------------------------------
// Move

void TvxSmartGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (!FEnabled) {
    SetCursor(crDefault);
  } else if (!Shift.Contains(ssLeft)) {
    SetCursor(ZoneCursors[HitZone(X, Y)]);
  } else if (HasCells(*this)) {
    switch (Cursor()) {
      case 101: DragCells(X, Y); break;
      case 102: DragFill(X, Y); break;
      case 103: DragRows(Y); break;
      case 104: DragColumns(X); break;
      case crHSplit: DragBorder(X); break;
      default: break;
    }
  }
  TCustomPanel::MouseMove(Shift, X, Y);
}

// The current cell stays the anchor; dragging past an edge scrolls one step
// per mouse move.
void TvxSmartGrid::DragCells(int X, int Y) {
  const TPoint P = CellAtPos(X, Y);
  ChangeSelection(Rect(std::min(P.X, FCurCol), std::min(P.Y, FCurRow), std::max(FCurCol, P.X), std::max(FCurRow, P.Y)),
                  false);
  FSelEndCol = P.X;
  FSelEndRow = P.Y;
  ScrollIntoView(FSelEndCol, FSelEndRow);
}

// The selection grows from the source block and always contains it.
void TvxSmartGrid::DragFill(int X, int Y) {
  if (FFillSource.Left == -1) return;  // no fill drag began here
  const TPoint P = CellAtPos(X, Y);
  const TRect& S = FFillSource;
  ChangeSelection(Rect(std::min(P.X, S.Left), std::min(P.Y, S.Top), std::max(S.Right, P.X), std::max(S.Bottom, P.Y)),
                  false);
  FSelEndCol = P.X;
  FSelEndRow = P.Y;
  ScrollIntoView(FSelEndCol, FSelEndRow);
}

void TvxSmartGrid::DragRows(int Y) {
  const int Row = RowAtY(Y);
  if (Row == -1 || Row == FDragIndex) return;
  FDragIndex = Row;
  FSelEndRow = Row;
  FHandleCorner = 2;
  ChangeSelection(Rect(0, std::min(Row, FCurRow), ColCount() - 1, std::max(FCurRow, Row)), true);
}

void TvxSmartGrid::DragColumns(int X) {
  const int Col = ColumnAtX(X);
  if (Col == -1 || Col == FDragIndex) return;
  FDragIndex = Col;
  FSelEndCol = Col;
  FHandleCorner = 1;
  ChangeSelection(Rect(std::min(Col, FCurCol), 0, std::max(FCurCol, Col), FRowCount - 1), true);
}

// Resizes ResizeCol, never below 5 pixels. Under FitToWidth the total stays
// fixed: the next visible column gives or takes the difference, and the last
// visible column, which has no such neighbour, is not resized at all.
void TvxSmartGrid::DragBorder(int X) {
  if (FResizeCol < 0 || FResizeCol >= ColCount()) return;
  const int W = Saturate(std::max<TWide>(5, TWide(FScrollX) + X - FResizeColLeft - FGutterPixels));
  TvxSmartColumn* Column = FColumns->Items(FResizeCol);
  if (!FFitToWidth) {
    Column->SetWidthDirect(W);
  } else {
    const int NextIndex = NextVisibleCol(FResizeCol);
    if (NextIndex == FResizeCol || !Column->Visible()) return;
    TvxSmartColumn* Next = FColumns->Items(NextIndex);
    const TWide Shared = TWide(ClientWidth()) - FGutterPixels -
                         (TWide(VisibleColumnsWidth()) - Column->Width() - Next->Width());
    if (Shared > 10) {
      Column->SetWidthDirect(W);
      Next->SetWidthDirect(Saturate(Shared - W));
      if (Next->Width() < 5) {
        Column->SetWidthDirect(Saturate(Shared - 5));
        Next->SetWidthDirect(5);
      }
    }
  }
  UpdateLayout();
  InvalidateFromX(FGutterPixels);
}

// ---------------------------------------------------------------------------
// Button up

void TvxSmartGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Cursor() == 102 && FFillSource.Left != -1) {
    if (FReadOnly) {
      FFillSource = Rect(-1, -1, -1, -1);  // the enlarged selection stays, nothing is written
      InvalidateCells();
    } else {
      FillFromSource();
    }
  }
  SetCursor(ZoneCursors[HitZone(X, Y)]);
  SetMouseCapture(false);
  FDragIndex = -1;
  TCustomPanel::MouseUp(Button, Shift, X, Y);
}

namespace {

// Index into a period of Length starting at Base, for a position that may lie
// before Base: the block repeats in both directions, aligned on itself.
int Periodic(int Position, int Base, int Length) {
  TWide Offset = (TWide(Position) - Base) % Length;
  if (Offset < 0) Offset += Length;
  return Saturate(TWide(Base) + Offset);
}

}  // namespace

// Repeats the source block across the whole selection. Positions count the
// visible columns only, the period every column of the source block; a
// source position that falls outside the visible columns is left unwritten,
// and so is a cell that a handler took away meanwhile. However the writes
// end (an event handler may throw), the drag is over and the cells are
// repainted once.
void TvxSmartGrid::FillFromSource() {
  struct TFillEnd {
    TvxSmartGrid& G;
    ~TFillEnd() {
      G.FFillSource = Rect(-1, -1, -1, -1);
      G.InvalidateCells();
    }
  } End{*this};
  TScopedChange<bool> Bulk(FUpdating, true);
  const TRect Target = FSelection;
  const TRect Source = FFillSource;
  std::vector<int> Cols;
  for (int C = std::max(0, Target.Left); C <= Target.Right && C < ColCount(); ++C)
    if (FColumns->Items(C)->Visible()) Cols.push_back(C);
  const auto SourceAt = std::find(Cols.begin(), Cols.end(), Source.Left);
  const int K = SourceAt == Cols.end() ? 0 : int(SourceAt - Cols.begin());
  const int W = Saturate(std::max<TWide>(1, TWide(Source.Right) - Source.Left + 1));
  const int H = Saturate(std::max<TWide>(1, TWide(Source.Bottom) - Source.Top + 1));
  const int Top = std::max(0, Target.Top);
  const int Bottom = std::min(Target.Bottom, FRowCount - 1);
  for (int P = 0; P < int(Cols.size()); ++P) {
    const int S = Periodic(P, K, W);
    if (S >= int(Cols.size())) continue;
    for (int R = Top; R <= Bottom; ++R) {
      const int T = Periodic(R, Source.Top, H);
      const int From = Cols[std::size_t(S)], To = Cols[std::size_t(P)];
      if (CellExists(From, T) && CellExists(To, R)) WriteCell(To, R, ReadCell(From, T), true);
    }
  }
  FTypedText.clear();
}
