// The grid on a program's data source (CellSource.h): the store swapped for
// one over the source and back, and what the grid does about the changes the
// source tells it of. The rules, in README's "Cells from where the data
// lives": a cell changed elsewhere is a program's write of it (its undo
// leaves the other's text; a range past the history's program-write limit
// forgets the history instead); rows inserted, removed, moved or rearranged
// elsewhere forget the history, as a program's change of the row count does,
// and the current cell, the selection and an open editor follow their rows
// (an editor whose row went closes); a reset is a program's change of the
// row count.
#include <algorithm>
#include <climits>

#include "Accessibility.h"
#include "IntRange.h"
#include "SmartGridPrivate.h"

TCellSource *TvxSmartGrid::Source() const { return D->FSource ? &D->FSource->Source() : nullptr; }

void TvxSmartGrid::SetSource(TCellSource *Value) {
  if (Value != Source()) D->ShowSource(Value);
}

// The new store is made before anything changes, so a source another grid
// shows raises with the grid as it was. The old one goes without a word to
// the grid (a source being destroyed is not asked anything more).
void TvxSmartGridPrivate::ShowSource(TCellSource *Value) {
  std::unique_ptr<TCellStore> Next;
  TSourceCellStore *Over = nullptr;
  if (Value) {
    auto Store = std::make_unique<TSourceCellStore>(*FColumns, *this, *Value);
    Over = Store.get();
    Next = std::move(Store);
  } else {
    Next = std::make_unique<TColumnCellStore>(*FColumns, *this, 0);
  }
  Q.HideCaretAndEditor();
  FNav.EndTyping();
  if (FNav.DragMode() != TDragMode::None) {
    FNav.EndDrag();
    Q.SetMouseCapture(false);
  }
  ClearOwnTexts();
  std::unique_ptr<TCellStore> Old = std::exchange(FCells, std::move(Next));
  if (FSource && FSource->Busy()) {
    // A handler inside one of the store's calls: the call returns into it.
    FSource->Detach();
    FLetGoStores.push_back(std::move(Old));
  }
  FSource = Over;
  if (FSource) FSource->MatchColumns();
  FUndo.Clear();
  FNav.ClampInto({});  // no current cell: the clamp below puts it on the first
  ScrollTo({true, true, 0, 0}, TScrollRule::Home);
  StoreReset();
}

// The columns' lists hold the grid's own texts only: a source's never go there.
void TvxSmartGridPrivate::ClearOwnTexts() {
  for (int C = 0; C < ColCount(); ++C) FColumns->Items(C)->Strings().Clear();
}

// ---------------------------------------------------------------------------
// Texts

void TvxSmartGridPrivate::CellsChangedElsewhere(int FirstCol, int FirstRow, int LastCol, int LastRow) {
  if (FUndo.CanUndo() || FUndo.CanRedo()) {
    const TWide Cells = (TWide(LastCol) - FirstCol + 1) * (TWide(LastRow) - FirstRow + 1);
    if (Cells > TWide(FUndo.ProgramWritesLimit())) {
      FUndo.Clear();
    } else {
      for (int C = FirstCol; C <= LastCol; ++C)
        for (int R = FirstRow; R <= LastRow; ++R) FUndo.ProgramWrote(FColumns->Items(C)->ID(), R);
    }
  }
  CellsToRepaint(FirstCol, FirstRow, LastCol, LastRow);
}

// A bulk edit under way repaints all its cells at its end. Automatic widths
// measure the rows in view again.
void TvxSmartGridPrivate::CellsToRepaint(int FirstCol, int FirstRow, int LastCol, int LastRow) {
  if (FAutoColWidth && !FUpdating) Q.UpdateLayout();
  if (!FUpdating) InvalidateRange(FirstCol, FirstRow, LastCol, LastRow);
  if (AccessibilityListening()) {
    AnnounceCellChanged(FirstCol, FirstRow);
    AnnounceCellChanged(LastCol,
                        LastRow);  // the changes' range spans both corners
  }
}

// The range's cells on the screen, cut to the cell area (rows far beyond
// the view cost nothing).
void TvxSmartGridPrivate::InvalidateRange(int FirstCol, int FirstRow, int LastCol, int LastRow) {
  const TGridGeometry G = Geometry();
  const TRect Shown = Intersection(G.RangeClientRect(Rect(FirstCol, FirstRow, LastCol, LastRow)), FLayout.CellArea);
  if (!Shown.IsEmpty()) Q.InvalidateRect(Shown, false);
}

// ---------------------------------------------------------------------------
// Rows

// NewRowOf(old row): where the row stands now, -1 when it is gone; a gone
// row's current cell or selection end goes to GoneTo (INT_MAX: stays where
// it was), kept inside the grid.
template <class F>
void TvxSmartGridPrivate::FollowRowsElsewhere(F &&NewRowOf, int GoneTo) {
  FUndo.Clear();
  if (FInplace->Editing()) {
    const int EditRow = NewRowOf(FInplace->EditRow());
    if (EditRow < 0)
      Q.HideCaretAndEditor();
    else
      FInplace->FollowRow(EditRow);
  }
  const bool Moved = FNav.FollowRows(
      [&](int R) {
        const int Now = NewRowOf(R);
        return Now >= 0 ? Now : std::min(R, GoneTo);
      },
      Shape());
  if (Moved && !FInplace->Editing()) Q.HideCaretAndEditor();  // the typing caret stood on the old cell
  AccessibleTableReset(&Q);
  Q.UpdateLayout();
  Q.Invalidate();
  Q.NotifyColRowChanged();
}

void TvxSmartGridPrivate::RowsInsertedElsewhere(int Row, int Count) {
  FollowRowsElsewhere([&](int R) { return R >= Row ? Saturate(TWide(R) + Count) : R; }, INT_MAX);
}

void TvxSmartGridPrivate::RowsRemovedElsewhere(int Row, int Count) {
  const TWide End = TWide(Row) + Count;
  FollowRowsElsewhere(
      [&](int R) {
        if (R < Row) return R;
        return R >= End ? int(R - Count) : -1;
      },
      Row);
}

// As Qt counts a move: the rows from Row on stand before the row that stood at
// To.
void TvxSmartGridPrivate::RowsMovedElsewhere(int Row, int Count, int To) {
  const TWide End = TWide(Row) + Count;
  FollowRowsElsewhere(
      [&](int R) -> int {
        if (R >= Row && R < End) return To > Row ? int(R - Row + To - Count) : int(R - Row + To);
        if (To > Row && R >= End && R < To) return int(R - Count);
        if (To < Row && R >= To && R < Row) return int(R + Count);
        return R;
      },
      INT_MAX);
}

// The rows a rearrangement must say the new places of: the current cell's,
// the moving end's, the selection's ends and the editor's.
std::vector<int> TvxSmartGridPrivate::RowsToFollow() {
  std::vector<int> Rows = {FNav.CurRow(), FNav.SelEndRow(), FNav.Selection().Top, FNav.Selection().Bottom};
  if (FInplace->Editing()) Rows.push_back(FInplace->EditRow());
  return Rows;
}

void TvxSmartGridPrivate::RowsRearranged(const std::vector<int> &Followed, const std::vector<int> &NewRows) {
  FollowRowsElsewhere(
      [&](int R) {
        const auto At = std::find(Followed.begin(), Followed.end(), R);
        return At == Followed.end() ? R : NewRows[std::size_t(At - Followed.begin())];
      },
      INT_MAX);
}

// Anything may have changed, the editor's row and the typed-into cell too.
void TvxSmartGridPrivate::StoreReset() {
  Q.HideCaretAndEditor();
  FNav.EndTyping();
  HeaderTitlesChanged();
  RowCountChanged();
}

// ---------------------------------------------------------------------------
// Errors and the end

void TvxSmartGridPrivate::SourceError(int Col, int Row, const std::string &Message) {
  Raise(Q.OnSourceError, Col, Row, Message);
  Tell([&](TGridListener &L) { L.SourceError(Col, Row, Message); });
}

void TvxSmartGridPrivate::SourceGone() { ShowSource(nullptr); }
