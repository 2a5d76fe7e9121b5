// The navigation state as a value: the current cell, the selection and its
// moving end, the corner the fill handle is drawn at, the fill source (and
// where its drag began, for undo), the text typed into the current cell, the
// column border under the pointer, and what the mouse is dragging.
//
// Its transitions change the value alone and say what the grid must do about
// it (which cells to repaint, whether to scroll); the grid's funnel
// (Navigation.cpp) applies them and runs the side effects in their order. No
// other code writes the fields.
#pragma once

#include <string>

#include "GridTypes.h"
#include "UndoHistory.h"  // TUndoPlace

// What the mouse is doing from a press until the release: the press begins
// the mode its cursor names, so a drag keeps the mode it began in.
enum class TDragMode {
  None,       // nothing: a press in no zone, on the corner, or the drag is over
  Selecting,  // a range from the current cell over the cells
  Rows,       // whole rows down the gutter
  Columns,    // whole columns along the header
  Resizing,   // a column by its right border
  Filling,    // the selection grown from the fill source by its handle
};

// How a move of the current cell selects.
enum class TSelect {
  Cell,        // the current cell alone
  Row,         // its whole row, the handle at the bottom-left
  Column,      // its whole column, the handle at the top-right
  Everything,  // every cell
  KeepRange,   // the selected range stays (Enter walking through it)
  Given,       // a given range and moving end (undo and redo put back an action's)
  FollowRows,  // a given range and moving end where their rows went (a sort): the view stays
};

// How the moving end of the selection extends it.
enum class TExtend {
  FromCurrentCell,  // Shift with the arrows, a drag over the cells
  FromFillSource,   // a drag of the fill handle
  Rows,             // a drag down the gutter
  Columns,          // a drag along the header
};

// The grid's counts, as the transitions that select whole rows, columns or
// everything need them. A count of 0 or below means no such cells.
struct TGridShape {
  int ColCount = 0;
  int RowCount = 0;
};

// What a transition asks of the grid.
struct TSelectionChange {
  bool Repaint = false;       // repaint Dirty: the selection changed, or must show again
  TRect Dirty = NoRange;      // the cells of the old and the new selection together
  bool RepaintCells = false;  // repaint every cell instead (a move inside a kept range)
  bool Reveal = false;        // scroll the cell the move or extension went to into view

  friend bool operator==(const TSelectionChange&, const TSelectionChange&) = default;
};

class TNavigationState {
public:
  // --- The current cell, the selection and its moving end ----------------------
  int CurCol() const { return FCurCol; }
  int CurRow() const { return FCurRow; }
  int SelEndCol() const { return FSelEndCol; }
  int SelEndRow() const { return FSelEndRow; }
  const TRect& Selection() const { return FSelection; }
  bool IsCurrentCell(int Col, int Row) const { return Col == FCurCol && Row == FCurRow; }
  // Where an action starts and where its undo goes back to.
  TUndoPlace Place() const { return {FCurCol, FCurRow, FSelEndCol, FSelEndRow, FSelection}; }

  // (Col, Row) becomes the current cell, selected as How says; the typed
  // text ends, and so does a fill drag under way. Range and End are the
  // selection and its moving end for TSelect::Given.
  TSelectionChange MoveTo(int Col, int Row, TSelect How, TGridShape Shape, const TRect& Range = {}, TPoint End = {});
  // The moving end goes to (Col, Row); the current cell stays the anchor.
  // From the fill source only while a fill drag holds one.
  TSelectionChange ExtendTo(int Col, int Row, TExtend How, TGridShape Shape);
  // Range becomes the selection, the current cell and the moving end stay;
  // with Force it repaints even when it is the same.
  TSelectionChange Select(const TRect& Range, bool Force);
  // The current cell brought inside Shape ((-1, -1) when it has no cells) and
  // made the whole selection, its moving end too; a fill drag under way ends,
  // as its source may be gone. True when the current cell moved: the typed
  // text has ended.
  bool ClampInto(TGridShape Shape);
  // Rows from FromRow were inserted or (Deleted) removed while the grid had
  // RowCount rows. True when that reaches the current cell, which then
  // stands on another row's cell: the typed text has ended, and deleting
  // the current last row moved the current row up with it.
  bool RowsMoved(int FromRow, bool Deleted, int RowCount);
  // The current row steps onto the row about to be appended below it, ahead
  // of the count that then takes it in; the typed text ends.
  void StepOntoAppendedRow();
  // Rows moved under the grid by someone else (a data source's rows
  // inserted, removed, moved or sorted), now Shape: the current cell, the
  // moving end and the selection go with their rows, NewRowOf(old row)
  // saying where each row stands now (kept inside the grid). The selection
  // keeps the rows its ends went to while they still hold the current cell
  // and the moving end; otherwise it shrinks to the current cell. The typed
  // text ends when the current cell changed place; a fill drag ends, as its
  // block may be gone. True when the current cell changed place.
  template <class F>
  bool FollowRows(F&& NewRowOf, TGridShape Shape);

  // --- The fill handle -----------------------------------------------------------
  // The corner the next frame draws the handle at (HandleCorner::...).
  unsigned char HandleCorner() const { return FHandleCorner; }
  // The corner the frame on the screen shows the handle at, and whether any
  // frame was shown yet.
  unsigned char ShownCorner() const { return FShownCorner; }
  bool AnyFrameShown() const { return FAnyFrameShown; }
  // A paint drew the frame with its handle at HandleCorner; the frames after
  // it show the handle at the bottom-right again.
  void FrameShown();

  // --- Typing into the current cell ------------------------------------------------
  const std::string& TypedText() const { return FTypedText; }
  void Type(const TUTF8Char& Character) { FTypedText += Character; }
  // Backspace takes off one whole character, never part of one.
  void EraseLastCharacter();
  void EndTyping() { FTypedText.clear(); }

  // --- The mouse -----------------------------------------------------------------
  TDragMode DragMode() const { return FDragMode; }
  // The column whose right border the pointer was last over (-1: none yet),
  // and the left edge it had when its drag began.
  int ResizeCol() const { return FResizeCol; }
  int ResizeColLeft() const { return FResizeColLeft; }
  // The row or column a Rows or Columns drag last reached; -1 after a release.
  int DragIndex() const { return FDragIndex; }
  // The source block of a fill drag, while one is under way (NoRange
  // otherwise), and where the drag began, for its undo.
  const TRect& FillSource() const { return FFillSource; }
  const TUndoPlace& FillStart() const { return FFillStart; }

  void PointAtBorder(int Col) { FResizeCol = Col; }
  // A press begins a drag in Mode: Resizing drags ResizeCol's border, which
  // then had its left edge at ResizeColumnLeft; Filling drags the fill
  // handle of the selection (no drag without one) and keeps the place it
  // began at. True when that ended an earlier fill drag, whose source's
  // frame must go.
  bool BeginDrag(TDragMode Mode, int ResizeColumnLeft = -1);
  // A move with the left button held that no press began (the press went to
  // another control, or a program calls the handler) drags in the mode the
  // cursor names, as the press would have begun it; only a press takes a
  // fill source, so without one there is nothing to fill from.
  void DragWithoutPress(TDragMode Mode);
  // The fill drag is over, filled or not; the mode ends with it.
  void EndFill();
  // The button is released (or the drag cut off); true as for BeginDrag.
  bool EndDrag();

private:
  bool DropFillSource();
  bool FollowedRows(int Cur, int End, int Top, int Bottom, TGridShape Shape);

  int FCurCol = 0;
  int FCurRow = 0;
  int FSelEndCol = 0;
  int FSelEndRow = 0;
  TRect FSelection{0, 0, 0, 0};
  unsigned char FHandleCorner = HandleCorner::BottomRight;
  unsigned char FShownCorner = HandleCorner::BottomRight;
  bool FAnyFrameShown = false;
  std::string FTypedText;
  TDragMode FDragMode = TDragMode::None;
  int FResizeCol = -1;
  int FResizeColLeft = -1;
  int FDragIndex = 0;
  TRect FFillSource = NoRange;
  TUndoPlace FFillStart;
};

template <class F>
bool TNavigationState::FollowRows(F&& NewRowOf, TGridShape Shape) {
  auto Row = [&](int R) { return R < 0 ? R : NewRowOf(R); };
  return FollowedRows(Row(FCurRow), Row(FSelEndRow), Row(FSelection.Top), Row(FSelection.Bottom), Shape);
}
