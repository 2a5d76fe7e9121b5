// The mouse. The grid's cursor is also its mode (MouseMode): moving without
// the left button sets it from the zone under the pointer, and a press, a
// drag and the release act by the mode set at that moment, so a drag keeps
// the mode it began in. What each mode does is a command of navigation,
// editing, the bulk edits or the layout; this file only picks it.
#include <algorithm>

#include "SmartGrid.h"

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
  const bool HasCells = ColCount() > 0 && FRowCount > 0;
  const TGridGeometry G = Geometry();
  switch (Cursor()) {
    case MouseMode::Border:
      HideCaretAndEditor();
      BeginColumnResize();
      break;
    case MouseMode::FillHandle:
      HideCaretAndEditor();
      FFillSource = FSelection;
      FFillStart = Place();  // what an undo of the fill puts back
      break;
    case MouseMode::All:
      if (HasCells) MoveCurrentCell(0, 0, TSelect::Everything);
      break;
    case MouseMode::Rows:
      if (const int Row = G.RowAtY(Y); HasCells && Row != -1) {
        MoveCurrentCell(0, Row, TSelect::Row);
        Raise(OnGutterClick, FCurRow, Button, Shift);
        Tell([&](TGridListener& L) { L.GutterClicked(FCurRow, Button, Shift); });
      }
      break;
    case MouseMode::Columns:
      if (const int Col = G.ColumnAtX(X); HasCells && Col != -1) {
        MoveCurrentCell(Col, 0, TSelect::Column);
        Raise(OnHeaderClick, FCurCol, Button, Shift);
        Tell([&](TGridListener& L) { L.HeaderClicked(FCurCol, Button, Shift); });
      }
      break;
    case MouseMode::Cells:
      if (HasCells) {
        // A press on the current cell opens the editor (a range stays
        // selected); a press on another cell makes it current alone.
        FTypedText.clear();
        const TPoint P = G.CellAtPos(X, Y);
        if (P.X == FCurCol && P.Y == FCurRow) {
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
    SetCursor(MouseMode::None);
  } else if (!Shift.Contains(ssLeft)) {
    // Hovering picks the mode; over a column's border it remembers the column.
    const THit Hit = Geometry().HitZone(X, Y, FHandleRect, !FAutoColWidth);
    if (Hit.BorderColumn >= 0) FResizeCol = Hit.BorderColumn;
    SetCursor(ModeOfZone(Hit.Zone));
  } else if (ColCount() > 0 && FRowCount > 0) {
    const TGridGeometry G = Geometry();
    switch (Cursor()) {
      case MouseMode::Cells: {
        const TPoint P = G.CellAtPos(X, Y);
        ExtendTo(P.X, P.Y, TExtend::FromCurrentCell);
        break;
      }
      case MouseMode::FillHandle:
        if (FFillSource.Left != -1) {  // a fill drag began here
          const TPoint P = G.CellAtPos(X, Y);
          ExtendTo(P.X, P.Y, TExtend::FromFillSource);
        }
        break;
      case MouseMode::Rows:
        // Only when the pointer reaches another row.
        if (const int Row = G.RowAtY(Y); Row != -1 && Row != FDragIndex) ExtendTo(FCurCol, Row, TExtend::Rows);
        break;
      case MouseMode::Columns:
        if (const int Col = G.ColumnAtX(X); Col != -1 && Col != FDragIndex) ExtendTo(Col, FCurRow, TExtend::Columns);
        break;
      case MouseMode::Border: ResizeColumnTo(X); break;
      default: break;
    }
  }
  TCustomPanel::MouseMove(Shift, X, Y);
}

// ---------------------------------------------------------------------------
// Button up

void TvxSmartGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FRetired) return;
  if (Cursor() == MouseMode::FillHandle && FFillSource.Left != -1) {
    if (FReadOnly) {
      FFillSource = NoRange;  // the enlarged selection stays, nothing is written
      InvalidateCells();
    } else {
      FillFromSource();
    }
  }
  const THit Hit = Geometry().HitZone(X, Y, FHandleRect, !FAutoColWidth);
  if (Hit.BorderColumn >= 0) FResizeCol = Hit.BorderColumn;
  SetCursor(ModeOfZone(Hit.Zone));
  SetMouseCapture(false);
  FDragIndex = -1;
  TCustomPanel::MouseUp(Button, Shift, X, Y);
}

// A grid deleted inside the press or release raises no click after it.
void TvxSmartGrid::Click() {
  if (!FRetired) TCustomPanel::Click();
}

void TvxSmartGrid::DblClick() {
  if (!FRetired) TCustomPanel::DblClick();
}
