// The mouse. Moving without the left button sets the cursor from the zone
// under the pointer (MouseMode); a press acts by the cursor and begins the
// drag mode it names (TDragMode), the drag with the left button and the
// release act by that mode, so a drag keeps the mode it began in. What each
// does is a command of navigation, editing, the bulk edits or the layout;
// this file only picks it.
#include <algorithm>

#include "SmartGridPrivate.h"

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
  if (D->FRetired) return;
  if (!D->ActsEnabled()) {
    TCustomPanel::MouseDown(Button, Shift, X, Y);
    return;
  }
  // Selecting needs cells, and a press that comes at a point no longer over
  // a row or column (the mode is the last move's) selects nothing.
  const bool HasCells = D->ColCount() > 0 && D->RowCount() > 0;
  const TGridGeometry G = D->Geometry();
  const TCursor Mode = Cursor();
  D->FSortPressColumnID = -1;
  if (Mode == MouseMode::Border || Mode == MouseMode::FillHandle) HideCaretAndEditor();
  D->BeginDrag(DragModeOf(Mode));
  switch (Mode) {
    case MouseMode::All:
      if (HasCells) D->MoveCurrentCell(0, 0, TSelect::Everything);
      break;
    case MouseMode::Rows:
      if (const int Row = G.RowAtY(Y); HasCells && Row != -1) {
        D->MoveCurrentCell(0, Row, TSelect::Row);
        D->Raise(OnGutterClick, CurRow(), Button, Shift);
        D->Tell([&](TGridListener& L) { L.GutterClicked(CurRow(), Button, Shift); });
      }
      break;
    case MouseMode::Columns:
      if (const int Col = G.ColumnAtX(X); HasCells && Col != -1) {
        D->PressHeaderForSort(Button, X, Y);
        D->MoveCurrentCell(Col, 0, TSelect::Column);
        D->Raise(OnHeaderClick, CurCol(), Button, Shift);
        D->Tell([&](TGridListener& L) { L.HeaderClicked(CurCol(), Button, Shift); });
      }
      break;
    case MouseMode::Cells:
      if (HasCells) {
        // A press on the current cell opens the editor (a range stays
        // selected); a press on another cell makes it current alone.
        D->FNav.EndTyping();
        const TPoint P = G.CellAtPos(X, Y);
        if (D->FNav.IsCurrentCell(P.X, P.Y)) {
          D->OpenEditorOnCurrentCell();
          NotifyColRowChanged();
        } else {
          D->MoveCurrentCell(P.X, P.Y, TSelect::Cell);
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
  if (D->FRetired) return;
  if (!D->ActsEnabled()) {
    // A disabled grid drags nothing: a drag under way ends here.
    if (D->FNav.DragMode() != TDragMode::None && D->FNav.EndDrag()) InvalidateCells();
    SetCursor(MouseMode::None);
  } else if (!Shift.Contains(ssLeft)) {
    D->SetCursorFromZone(X, Y);
  } else if (D->ColCount() > 0 && D->RowCount() > 0) {
    D->FNav.DragWithoutPress(DragModeOf(Cursor()));
    const TGridGeometry G = D->Geometry();
    switch (D->FNav.DragMode()) {
      case TDragMode::Selecting: {
        const TPoint P = G.DragCellAt(X, Y, Point(D->FNav.SelEndCol(), D->FNav.SelEndRow()));
        D->ExtendTo(P.X, P.Y, TExtend::FromCurrentCell);
        break;
      }
      case TDragMode::Filling: {
        const TPoint P = G.DragCellAt(X, Y, Point(D->FNav.SelEndCol(), D->FNav.SelEndRow()));
        D->ExtendTo(P.X, P.Y, TExtend::FromFillSource);
        break;
      }
      case TDragMode::Rows:
        // Only when the pointer reaches another row.
        if (const int Row = G.RowAtY(Y); Row != -1 && Row != D->FNav.DragIndex())
          D->ExtendTo(D->FNav.CurCol(), Row, TExtend::Rows);
        break;
      case TDragMode::Columns:
        if (const int Col = G.ColumnAtX(X); Col != -1 && Col != D->FNav.DragIndex())
          D->ExtendTo(Col, D->FNav.CurRow(), TExtend::Columns);
        break;
      case TDragMode::Resizing: D->ResizeColumnTo(X); break;
      case TDragMode::None: break;
    }
  }
  TCustomPanel::MouseMove(Shift, X, Y);
}

// Hovering picks the cursor by the zone under the pointer; over a column's
// border it remembers the column.
void TvxSmartGridPrivate::SetCursorFromZone(int X, int Y) {
  const THit Hit = Geometry().HitZone(X, Y, Q.HandleRect(), !FAutoColWidth);
  if (Hit.BorderColumn >= 0) FNav.PointAtBorder(Hit.BorderColumn);
  Q.SetCursor(ModeOfZone(Hit.Zone));
}

// ---------------------------------------------------------------------------
// Button up

// Runs whether or not the grid is enabled: a fill drag under way fills.
void TvxSmartGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (D->FRetired) return;
  const bool HeaderDrag = D->FNav.DragMode() == TDragMode::Columns;
  if (D->FNav.DragMode() == TDragMode::Filling) {
    if (D->FReadOnly) {
      D->FNav.EndFill();  // the enlarged selection stays, nothing is written
      InvalidateCells();
    } else {
      D->FillFromSource();
    }
  }
  D->SetCursorFromZone(X, Y);
  SetMouseCapture(false);
  if (D->FNav.EndDrag()) InvalidateCells();
  // A header click sorts once the drag is over, before OnMouseUp.
  if (HeaderDrag) D->ReleaseHeaderForSort(Shift, X, Y);
  if (D->FRetired) return;
  TCustomPanel::MouseUp(Button, Shift, X, Y);
}

// A press begins a drag in Mode; a fill drag it ends takes the frame of its
// source with it.
void TvxSmartGridPrivate::BeginDrag(TDragMode Mode) {
  const int Left = Mode == TDragMode::Resizing ? Q.ColumnLeft(FNav.ResizeCol()) : -1;
  if (FNav.BeginDrag(Mode, Left)) Q.InvalidateCells();
}

// A grid deleted inside the press or release raises no click after it.
void TvxSmartGrid::Click() {
  if (!D->FRetired) TCustomPanel::Click();
}

void TvxSmartGrid::DblClick() {
  if (!D->FRetired) TCustomPanel::DblClick();
}
