// The mouse. Moving without the left button sets the cursor from the zone
// under the pointer (MouseMode); a press acts by the cursor and begins the
// drag mode it names (TDragMode), the drag with the left button and the
// release act by that mode, so a drag keeps the mode it began in. What each
// does is a command of navigation, editing, the bulk edits or the layout;
// this file only picks it.
#include <algorithm>

#include "SmartGrid.h"

namespace {

// The drag each cursor begins.
TDragMode DragModeOf(TCursor Cursor) {
  switch (Cursor) {
    case MouseMode::Border: return TDragMode::Resizing;
    case MouseMode::FillHandle: return TDragMode::Filling;
    case MouseMode::Rows: return TDragMode::Rows;
    case MouseMode::Columns: return TDragMode::Columns;
    case MouseMode::Cells: return TDragMode::Selecting;
    default: return TDragMode::None;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Button down

void TvxSmartGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FRetired) return;
  if (!ActsEnabled()) {
    TCustomPanel::MouseDown(Button, Shift, X, Y);
    return;
  }
  // Selecting needs cells, and a press that comes at a point no longer over
  // a row or column (the mode is the last move's) selects nothing.
  const bool HasCells = ColCount() > 0 && RowCount() > 0;
  const TGridGeometry G = Geometry();
  const TCursor Mode = Cursor();
  if (Mode == MouseMode::Border || Mode == MouseMode::FillHandle) HideCaretAndEditor();
  BeginDrag(DragModeOf(Mode));
  switch (Mode) {
    case MouseMode::All:
      if (HasCells) MoveCurrentCell(0, 0, TSelect::Everything);
      break;
    case MouseMode::Rows:
      if (const int Row = G.RowAtY(Y); HasCells && Row != -1) {
        MoveCurrentCell(0, Row, TSelect::Row);
        Raise(OnGutterClick, CurRow(), Button, Shift);
        Tell([&](TGridListener& L) { L.GutterClicked(CurRow(), Button, Shift); });
      }
      break;
    case MouseMode::Columns:
      if (const int Col = G.ColumnAtX(X); HasCells && Col != -1) {
        MoveCurrentCell(Col, 0, TSelect::Column);
        Raise(OnHeaderClick, CurCol(), Button, Shift);
        Tell([&](TGridListener& L) { L.HeaderClicked(CurCol(), Button, Shift); });
      }
      break;
    case MouseMode::Cells:
      if (HasCells) {
        // A press on the current cell opens the editor (a range stays
        // selected); a press on another cell makes it current alone.
        FNav.EndTyping();
        const TPoint P = G.CellAtPos(X, Y);
        if (FNav.IsCurrentCell(P.X, P.Y)) {
          OpenEditorOnCurrentCell();
          NotifyColRowChanged();
        } else {
          MoveCurrentCell(P.X, P.Y, TSelect::Cell);
        }
      }
      break;
    default: break;
  }
  SetMouseCapture(true);
  if (CanFocus()) SetFocus();
  TCustomPanel::MouseDown(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------
// Move

void TvxSmartGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (FRetired) return;
  if (!ActsEnabled()) {
    // A disabled grid drags nothing: a drag under way ends here.
    if (FNav.DragMode() != TDragMode::None && FNav.EndDrag()) InvalidateCells();
    SetCursor(MouseMode::None);
  } else if (!Shift.Contains(ssLeft)) {
    SetCursorFromZone(X, Y);
  } else if (ColCount() > 0 && RowCount() > 0) {
    FNav.DragWithoutPress(DragModeOf(Cursor()));
    const TGridGeometry G = Geometry();
    switch (FNav.DragMode()) {
      case TDragMode::Selecting: {
        const TPoint P = G.CellAtPos(X, Y);
        ExtendTo(P.X, P.Y, TExtend::FromCurrentCell);
        break;
      }
      case TDragMode::Filling: {
        const TPoint P = G.CellAtPos(X, Y);
        ExtendTo(P.X, P.Y, TExtend::FromFillSource);
        break;
      }
      case TDragMode::Rows:
        // Only when the pointer reaches another row.
        if (const int Row = G.RowAtY(Y); Row != -1 && Row != FNav.DragIndex())
          ExtendTo(FNav.CurCol(), Row, TExtend::Rows);
        break;
      case TDragMode::Columns:
        if (const int Col = G.ColumnAtX(X); Col != -1 && Col != FNav.DragIndex())
          ExtendTo(Col, FNav.CurRow(), TExtend::Columns);
        break;
      case TDragMode::Resizing: ResizeColumnTo(X); break;
      case TDragMode::None: break;
    }
  }
  TCustomPanel::MouseMove(Shift, X, Y);
}

// Hovering picks the cursor by the zone under the pointer; over a column's
// border it remembers the column.
void TvxSmartGrid::SetCursorFromZone(int X, int Y) {
  const THit Hit = Geometry().HitZone(X, Y, HandleRect(), !FAutoColWidth);
  if (Hit.BorderColumn >= 0) FNav.PointAtBorder(Hit.BorderColumn);
  SetCursor(ModeOfZone(Hit.Zone));
}

// ---------------------------------------------------------------------------
// Button up

// Runs whether or not the grid is enabled: a fill drag under way fills.
void TvxSmartGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FRetired) return;
  if (FNav.DragMode() == TDragMode::Filling) {
    if (FReadOnly) {
      FNav.EndFill();  // the enlarged selection stays, nothing is written
      InvalidateCells();
    } else {
      FillFromSource();
    }
  }
  SetCursorFromZone(X, Y);
  SetMouseCapture(false);
  if (FNav.EndDrag()) InvalidateCells();
  TCustomPanel::MouseUp(Button, Shift, X, Y);
}

// A press begins a drag in Mode; a fill drag it ends takes the frame of its
// source with it.
void TvxSmartGrid::BeginDrag(TDragMode Mode) {
  const int Left = Mode == TDragMode::Resizing ? ColumnLeft(FNav.ResizeCol()) : -1;
  if (FNav.BeginDrag(Mode, Left)) InvalidateCells();
}

// A grid deleted inside the press or release raises no click after it.
void TvxSmartGrid::Click() {
  if (!FRetired) TCustomPanel::Click();
}

void TvxSmartGrid::DblClick() {
  if (!FRetired) TCustomPanel::DblClick();
}
