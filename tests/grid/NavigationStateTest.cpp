// The navigation state as a value, without a form or a window: its moves,
// extensions, clamps, row shifts, typing and drags, each checked for the
// state it leaves and for what it asks the grid to repaint and scroll.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GridTestSupport.h"  // how rectangles and points print
#include "NavigationState.h"
#include "RandomSupport.h"

inline std::ostream& operator<<(std::ostream& Out, const TSelectionChange& C) {
  return Out << "{Repaint " << C.Repaint << ", Dirty " << ToString(C.Dirty) << ", RepaintCells " << C.RepaintCells
             << ", Reveal " << C.Reveal << "}";
}

namespace {

constexpr TGridShape Shape4x6{4, 6};

// The state a test starts from: (1, 2) current, (2, 3) the moving end, the
// range between them selected, and "ab" typed.
TNavigationState RangeFrom12To23() {
  TNavigationState N;
  N.MoveTo(1, 2, TSelect::Given, Shape4x6, Rect(1, 2, 2, 3), Point(2, 3));
  N.Type("a");
  N.Type("b");
  return N;
}

TSelectionChange Repaints(const TRect& Dirty) { return {true, Dirty, false, true}; }

struct TState {
  TPoint Current;
  TPoint End;
  TRect Selection;
  unsigned char Corner;
  int DragIndex;
  friend bool operator==(const TState&, const TState&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TState& S) {
  return Out << "current " << S.Current << ", end " << S.End << ", selection " << ToString(S.Selection) << ", corner "
             << int(S.Corner) << ", drag index " << S.DragIndex;
}

TState StateOf(const TNavigationState& N) {
  return {Point(N.CurCol(), N.CurRow()), Point(N.SelEndCol(), N.SelEndRow()), N.Selection(), N.HandleCorner(),
          N.DragIndex()};
}

}  // namespace

TEST(NavigationState, StartsOnTheFirstCellWithNoHandleShownAndNoDrag) {
  const TNavigationState N;
  EXPECT_EQ(StateOf(N), (TState{Point(0, 0), Point(0, 0), Rect(0, 0, 0, 0), HandleCorner::BottomRight, 0}));
  EXPECT_EQ(N.FillSource(), NoRange);
  EXPECT_FALSE(N.AnyFrameShown());
  EXPECT_EQ(N.DragMode(), TDragMode::None);
  EXPECT_EQ(N.ResizeCol(), -1);
  EXPECT_EQ(N.ResizeColLeft(), -1);
  EXPECT_TRUE(N.TypedText().empty());
}

// Every kind of move from a selected range: where it leaves the current cell,
// the moving end and the selection, and what it repaints. The typed text
// ends with every move, also one that stays where it is.
TEST(NavigationState, MovesSelectByTheirKind) {
  struct {
    const char* Name;
    TPoint To;
    TSelect How;
    TState Expected;
    TSelectionChange Change;
  } Cases[] = {
      {"a cell", Point(3, 0), TSelect::Cell, {Point(3, 0), Point(3, 0), Rect(3, 0, 3, 0), 0, 0},
       Repaints(Rect(1, 0, 3, 3))},
      {"the current cell again collapses the range", Point(1, 2), TSelect::Cell,
       {Point(1, 2), Point(1, 2), Rect(1, 2, 1, 2), 0, 0}, Repaints(Rect(1, 2, 2, 3))},
      {"a row: the handle at the bottom-left", Point(0, 4), TSelect::Row,
       {Point(0, 4), Point(3, 4), Rect(0, 4, 3, 4), HandleCorner::BottomLeft, 4}, Repaints(Rect(0, 2, 3, 4))},
      {"a column: the handle at the top-right", Point(2, 0), TSelect::Column,
       {Point(2, 0), Point(2, 5), Rect(2, 0, 2, 5), HandleCorner::TopRight, 2}, Repaints(Rect(1, 0, 2, 5))},
      {"everything", Point(0, 0), TSelect::Everything, {Point(0, 0), Point(3, 5), Rect(0, 0, 3, 5), 0, 0},
       Repaints(Rect(0, 0, 3, 5))},
      {"within a kept range: every cell repaints", Point(2, 2), TSelect::KeepRange,
       {Point(2, 2), Point(2, 3), Rect(1, 2, 2, 3), 0, 0}, {false, NoRange, true, true}},
  };
  for (const auto& C : Cases) {
    TNavigationState N = RangeFrom12To23();
    EXPECT_EQ(N.MoveTo(C.To.X, C.To.Y, C.How, Shape4x6), C.Change) << C.Name;
    EXPECT_EQ(StateOf(N), C.Expected) << C.Name;
    EXPECT_TRUE(N.TypedText().empty()) << C.Name;
  }
}

// A move that changes neither the current cell nor the selection repaints
// nothing, except the whole-row and whole-column kinds, which always do (the
// handle moves to their corner); a current cell that moves inside an
// unchanged selection repaints too.
TEST(NavigationState, AMoveRepaintsWhenItChangesWhatShows) {
  TNavigationState N;
  N.MoveTo(0, 0, TSelect::Everything, Shape4x6);
  EXPECT_FALSE(N.MoveTo(0, 0, TSelect::Everything, Shape4x6).Repaint) << "everything again, from the same cell";
  EXPECT_EQ(N.MoveTo(2, 3, TSelect::Given, Shape4x6, Rect(0, 0, 3, 5), Point(3, 5)), Repaints(Rect(0, 0, 3, 5)))
      << "the current cell moved inside the same range";

  N.MoveTo(1, 1, TSelect::Cell, Shape4x6);
  EXPECT_FALSE(N.MoveTo(1, 1, TSelect::Cell, Shape4x6).Repaint);
  EXPECT_TRUE(N.MoveTo(1, 1, TSelect::Cell, Shape4x6).Reveal) << "the current cell is scrolled into view regardless";
  N.MoveTo(0, 1, TSelect::Row, Shape4x6);
  EXPECT_EQ(N.MoveTo(0, 1, TSelect::Row, Shape4x6), Repaints(Rect(0, 1, 3, 1)));
}

// The moving end extends the selection; the current cell stays its anchor.
TEST(NavigationState, ExtensionsGrowTheSelectionFromTheirAnchor) {
  struct {
    const char* Name;
    TPoint To;
    TExtend How;
    TState Expected;
    TSelectionChange Change;
  } Cases[] = {
      {"from the current cell, up and left", Point(0, 0), TExtend::FromCurrentCell,
       {Point(1, 2), Point(0, 0), Rect(0, 0, 1, 2), 0, 0}, Repaints(Rect(0, 0, 2, 3))},
      {"from the current cell to itself", Point(1, 2), TExtend::FromCurrentCell,
       {Point(1, 2), Point(1, 2), Rect(1, 2, 1, 2), 0, 0}, Repaints(Rect(1, 2, 2, 3))},
      {"rows, from the current row", Point(0, 5), TExtend::Rows,
       {Point(1, 2), Point(2, 5), Rect(0, 2, 3, 5), HandleCorner::BottomLeft, 5}, {true, Rect(0, 2, 3, 5), false, false}},
      {"rows, upwards", Point(0, 0), TExtend::Rows,
       {Point(1, 2), Point(2, 0), Rect(0, 0, 3, 2), HandleCorner::BottomLeft, 0}, {true, Rect(0, 0, 3, 3), false, false}},
      {"columns, leftwards", Point(0, 5), TExtend::Columns,
       {Point(1, 2), Point(0, 3), Rect(0, 0, 1, 5), HandleCorner::TopRight, 0}, {true, Rect(0, 0, 2, 5), false, false}},
  };
  for (const auto& C : Cases) {
    TNavigationState N = RangeFrom12To23();
    EXPECT_EQ(N.ExtendTo(C.To.X, C.To.Y, C.How, Shape4x6), C.Change) << C.Name;
    EXPECT_EQ(StateOf(N), C.Expected) << C.Name;
    EXPECT_EQ(N.TypedText(), "ab") << C.Name << ": extending keeps the typed text";
  }

  TNavigationState N = RangeFrom12To23();
  EXPECT_FALSE(N.ExtendTo(2, 3, TExtend::FromCurrentCell, Shape4x6).Repaint) << "the same range again";
  EXPECT_TRUE(N.ExtendTo(2, 3, TExtend::Rows, Shape4x6).Repaint) << "whole rows always repaint";
}

// A fill drag grows the selection from its source and never loses it; with
// no fill drag under way there is nothing to grow from.
TEST(NavigationState, AFillDragGrowsTheSelectionFromItsSource) {
  TNavigationState N = RangeFrom12To23();
  EXPECT_EQ(N.ExtendTo(3, 5, TExtend::FromFillSource, Shape4x6), TSelectionChange{});
  EXPECT_EQ(N.Selection(), Rect(1, 2, 2, 3));

  EXPECT_FALSE(N.BeginDrag(TDragMode::Filling));
  EXPECT_EQ(N.DragMode(), TDragMode::Filling);
  EXPECT_EQ(N.FillSource(), Rect(1, 2, 2, 3));
  EXPECT_EQ(N.FillStart().Selection, Rect(1, 2, 2, 3));
  EXPECT_EQ(Point(N.FillStart().EndCol, N.FillStart().EndRow), Point(2, 3));
  struct {
    TPoint To;
    TRect Selection;
  } Steps[] = {
      {Point(3, 5), Rect(1, 2, 3, 5)},  // down and right
      {Point(0, 0), Rect(0, 0, 2, 3)},  // up and left: the source stays inside
      {Point(2, 2), Rect(1, 2, 2, 3)},  // within the source: the source itself
  };
  for (const auto& S : Steps) {
    EXPECT_TRUE(N.ExtendTo(S.To.X, S.To.Y, TExtend::FromFillSource, Shape4x6).Reveal);
    EXPECT_EQ(N.Selection(), S.Selection) << S.To;
    EXPECT_EQ(Point(N.SelEndCol(), N.SelEndRow()), S.To);
    EXPECT_EQ(Point(N.CurCol(), N.CurRow()), Point(1, 2)) << "the current cell does not move";
  }
  N.EndFill();
  EXPECT_EQ(N.FillSource(), NoRange);
  EXPECT_EQ(N.DragMode(), TDragMode::None);
}

// A press begins the drag its cursor names. A fill source lives exactly as
// long as its drag: whatever ends the drag, or begins another, drops it and
// says so, since its dotted frame must then be repainted away.
TEST(NavigationState, DragsBeginAndEndWithTheirMode) {
  TNavigationState N = RangeFrom12To23();
  N.PointAtBorder(2);
  EXPECT_FALSE(N.BeginDrag(TDragMode::Resizing, 160));
  EXPECT_EQ(N.DragMode(), TDragMode::Resizing);
  EXPECT_EQ(N.ResizeCol(), 2);
  EXPECT_EQ(N.ResizeColLeft(), 160);
  EXPECT_FALSE(N.EndDrag());
  EXPECT_EQ(N.DragMode(), TDragMode::None);
  EXPECT_EQ(N.DragIndex(), -1);
  EXPECT_EQ(N.ResizeColLeft(), 160) << "kept for the getter, as the last drag left it";

  struct {
    const char* Name;
    bool (*End)(TNavigationState&);
  } Ends[] = {
      {"the release", [](TNavigationState& S) { return S.EndDrag(); }},
      {"a press that selects", [](TNavigationState& S) { return S.BeginDrag(TDragMode::Selecting); }},
      {"a press on a border", [](TNavigationState& S) { return S.BeginDrag(TDragMode::Resizing, 0); }},
      {"a press on the handle again", [](TNavigationState& S) { return S.BeginDrag(TDragMode::Filling); }},
  };
  for (const auto& E : Ends) {
    TNavigationState F = RangeFrom12To23();
    F.BeginDrag(TDragMode::Filling);
    F.ExtendTo(3, 5, TExtend::FromFillSource, Shape4x6);
    EXPECT_TRUE(E.End(F)) << E.Name;
    const bool Refilled = F.DragMode() == TDragMode::Filling;
    EXPECT_EQ(F.FillSource(), Refilled ? Rect(1, 2, 3, 5) : NoRange) << E.Name;
  }

  // No cells, no selection: nothing to fill from.
  TNavigationState Empty;
  Empty.ClampInto({0, 0});
  EXPECT_FALSE(Empty.BeginDrag(TDragMode::Filling));
  EXPECT_EQ(Empty.DragMode(), TDragMode::None);
  EXPECT_EQ(Empty.FillSource(), NoRange);
}

// The handle is drawn at the corner a whole-row or whole-column selection
// chose by the next frame only; the frames after it draw it at the
// bottom-right again.
TEST(NavigationState, TheHandlesCornerLastsOneFrame) {
  TNavigationState N;
  N.MoveTo(0, 3, TSelect::Row, Shape4x6);
  EXPECT_EQ(N.HandleCorner(), HandleCorner::BottomLeft);
  EXPECT_EQ(N.ShownCorner(), HandleCorner::BottomRight) << "nothing shown yet";
  N.FrameShown();
  EXPECT_TRUE(N.AnyFrameShown());
  EXPECT_EQ(N.ShownCorner(), HandleCorner::BottomLeft);
  EXPECT_EQ(N.HandleCorner(), HandleCorner::BottomRight);
  N.FrameShown();
  EXPECT_EQ(N.ShownCorner(), HandleCorner::BottomRight);

  N.ExtendTo(2, 0, TExtend::Columns, Shape4x6);
  N.MoveTo(1, 1, TSelect::Cell, Shape4x6);
  EXPECT_EQ(N.HandleCorner(), HandleCorner::TopRight) << "a move of a cell keeps the corner until a frame shows it";
}

// Program changes of the grid's shape: the current cell stays inside the
// grid (or becomes (-1, -1) without cells) and is the whole selection; when
// it had to move, the typed text ends.
TEST(NavigationState, ClampsKeepTheCurrentCellInsideTheGrid) {
  struct {
    const char* Name;
    TGridShape Shape;
    TPoint Current;
    bool Moved;
  } Cases[] = {
      {"the same shape", Shape4x6, Point(1, 2), false},
      {"fewer columns", {1, 6}, Point(0, 2), true},
      {"fewer rows", {4, 2}, Point(1, 1), true},
      {"no columns", {0, 6}, Point(-1, -1), true},
      {"no rows", {4, 0}, Point(-1, -1), true},
      {"the most negative row count", {4, INT_MIN}, Point(-1, -1), true},
      {"the int range's ends", {100000, INT_MAX}, Point(1, 2), false},
  };
  for (const auto& C : Cases) {
    TNavigationState N = RangeFrom12To23();
    EXPECT_EQ(N.ClampInto(C.Shape), C.Moved) << C.Name;
    EXPECT_EQ(StateOf(N), (TState{C.Current, C.Current, CellRange(C.Current.X, C.Current.Y), 0, 0})) << C.Name;
    EXPECT_EQ(N.TypedText(), C.Moved ? "" : "ab") << C.Name;
  }

  // Cells again after none: the first cell.
  TNavigationState N;
  N.ClampInto({0, 0});
  EXPECT_TRUE(N.ClampInto(Shape4x6));
  EXPECT_EQ(StateOf(N), (TState{Point(0, 0), Point(0, 0), Rect(0, 0, 0, 0), 0, 0}));
}

// Rows inserted or deleted at or above the current row put another row's
// cell under it; deleting the current last row moves the current row up.
TEST(NavigationState, RowsMovingUnderTheCurrentCellEndTheTyping) {
  struct {
    const char* Name;
    int FromRow;
    bool Deleted;
    int RowCount;
    bool Reached;
    int Row;
  } Cases[] = {
      {"inserted below", 3, false, 6, false, 2},
      {"inserted at the current row", 2, false, 6, true, 2},
      {"deleted above", 0, true, 6, true, 2},
      {"the current row deleted, not the last", 2, true, 6, true, 2},
      {"the current last row deleted", 2, true, 3, true, 1},
  };
  for (const auto& C : Cases) {
    TNavigationState N = RangeFrom12To23();
    EXPECT_EQ(N.RowsMoved(C.FromRow, C.Deleted, C.RowCount), C.Reached) << C.Name;
    EXPECT_EQ(N.CurRow(), C.Row) << C.Name;
    EXPECT_EQ(N.TypedText(), C.Reached ? "" : "ab") << C.Name;
  }

  TNavigationState Last;
  Last.MoveTo(0, INT_MAX - 1, TSelect::Cell, {1, INT_MAX});
  Last.StepOntoAppendedRow();
  EXPECT_EQ(Last.CurRow(), INT_MAX);
  Last.StepOntoAppendedRow();
  EXPECT_EQ(Last.CurRow(), INT_MAX) << "no step past the int range";
}

// Rows that move under the grid elsewhere take the current cell, the moving
// end and the selection with them; a selection that no longer holds both
// shrinks to the current cell.
TEST(NavigationState, RowsMovedElsewhereCarryTheCurrentCellAndTheSelection) {
  struct {
    const char* Name;
    int Shift;  // every row moves by this much, kept inside the grid
    int Only;   // -1: every row; else only this row moves (to Only + Shift)
    TGridShape Shape;
    TState After;
    bool Moved;
  } Cases[] = {
      {"two rows inserted above", 2, -1, {4, 8}, {Point(1, 4), Point(2, 5), Rect(1, 4, 2, 5), 0, 0}, true},
      {"rows past the end kept inside", 9, -1, {4, 6}, {Point(1, 5), Point(2, 5), Rect(1, 5, 2, 5), 0, 0}, true},
      {"the moving end's row moved down", 3, 3, {4, 8}, {Point(1, 2), Point(2, 6), Rect(1, 2, 2, 6), 0, 0}, false},
      {"the current row moved past the moving end", 5, 2, {4, 8}, {Point(1, 7), Point(1, 7), Rect(1, 7, 1, 7), 0, 0}, true},
      {"nothing moved", 0, -1, {4, 6}, {Point(1, 2), Point(2, 3), Rect(1, 2, 2, 3), 0, 0}, false},
      {"no rows left", 0, -1, {4, 0}, {Point(-1, -1), Point(-1, -1), Rect(-1, -1, -1, -1), 0, 0}, true},
  };
  for (const auto& C : Cases) {
    TNavigationState N = RangeFrom12To23();
    const bool Moved =
        N.FollowRows([&](int R) { return C.Only < 0 || R == C.Only ? R + C.Shift : R; }, C.Shape);
    EXPECT_EQ(Moved, C.Moved) << C.Name;
    TState S = StateOf(N);
    S.Corner = 0;
    S.DragIndex = 0;
    EXPECT_EQ(S, C.After) << C.Name;
    EXPECT_EQ(N.TypedText(), C.Moved ? "" : "ab") << C.Name;
  }
  TNavigationState Filling = RangeFrom12To23();
  Filling.BeginDrag(TDragMode::Filling);
  Filling.FollowRows([](int R) { return R; }, Shape4x6);
  EXPECT_EQ(Filling.FillSource(), NoRange);  // its block may be gone
}

TEST(NavigationState, BackspaceTakesOffOneWholeCharacter) {
  struct {
    std::vector<std::string> Typed;
    std::string Left;
  } Cases[] = {
      {{}, ""},
      {{"a"}, ""},
      {{"a", "b"}, "a"},
      {{"a", "\xC3\xBC"}, "a"},                       // ü, two bytes
      {{"\xE2\x82\xAC", "\xF0\x9F\x98\x80"}, "\xE2\x82\xAC"},  // €, then an emoji of four bytes
      {{"\x80\x80"}, ""},                             // continuation bytes alone go whole
  };
  for (const auto& C : Cases) {
    TNavigationState N;
    for (const std::string& T : C.Typed) N.Type(T);
    N.EraseLastCharacter();
    EXPECT_EQ(N.TypedText(), C.Left);
  }
}

// Long runs of the transitions the grid makes, each with arguments the grid
// would pass (cells of the shape, shapes changed by code and followed by a
// clamp), keep the state whole: the current cell and the moving end inside
// the selection, which lies within the grid, and a fill source exactly while
// a fill drag is under way.
TEST(NavigationState, RandomRunsKeepTheStateWhole) {
  for (unsigned Seed : SeedsToRun("NAVIGATION_SEEDS", "1-40")) {
    TRandom R(Seed);
    TNavigationState N;
    TGridShape Shape{R.Between(1, 6), R.Between(1, 8)};
    std::string Log;
    for (int Step = 0; Step < 300; ++Step) {
      const int C = R.Below(Shape.ColCount), Row = R.Below(Shape.RowCount);
      const bool HadCells = Shape.ColCount > 0 && Shape.RowCount > 0;
      const int Op = R.Below(9);
      if (!HadCells && Op <= 3) continue;  // the grid moves only among cells
      switch (Op) {
        case 0:
          N.MoveTo(C, Row, R.Of({TSelect::Cell, TSelect::Row, TSelect::Column, TSelect::Everything}), Shape);
          Log += "move ";
          break;
        case 1:
          if (InRange(N.Selection(), C, Row)) N.MoveTo(C, Row, TSelect::KeepRange, Shape);
          Log += "keep ";
          break;
        case 2: {
          const int EC = R.Below(Shape.ColCount), ER = R.Below(Shape.RowCount);
          N.MoveTo(C, Row, TSelect::Given, Shape, Span(C, Row, EC, ER), Point(EC, ER));
          Log += "given ";
          break;
        }
        case 3:
          N.ExtendTo(C, Row, R.Of({TExtend::FromCurrentCell, TExtend::FromFillSource, TExtend::Rows, TExtend::Columns}),
                     Shape);
          Log += "extend ";
          break;
        case 4:
          N.BeginDrag(R.Of({TDragMode::None, TDragMode::Selecting, TDragMode::Filling, TDragMode::Resizing}), 7);
          Log += "press ";
          break;
        case 5:
          R.Chance(50) ? void(N.EndDrag()) : N.EndFill();
          Log += "release ";
          break;
        case 6:
          Shape = {R.Between(0, 6), R.Between(-1, 8)};
          N.ClampInto(Shape);
          Log += "shape ";
          break;
        case 7:
          if (Shape.RowCount > 1 && Shape.ColCount > 0) {
            const bool Deleted = R.Chance(50);
            N.RowsMoved(Row, Deleted, Shape.RowCount);
            Shape.RowCount += Deleted ? -1 : 1;
            N.ClampInto(Shape);
            Log += "rows ";
          }
          break;
        case 8:
          N.FrameShown();
          Log += "frame ";
          break;
      }
      const TRect S = N.Selection();
      if (Shape.ColCount <= 0 || Shape.RowCount <= 0) {
        ASSERT_EQ(Point(N.CurCol(), N.CurRow()), Point(-1, -1)) << "seed " << Seed << ": " << Log;
        continue;
      }
      ASSERT_TRUE(InRange(S, N.CurCol(), N.CurRow())) << "seed " << Seed << ": " << Log;
      ASSERT_TRUE(S.Left >= 0 && S.Top >= 0 && S.Right < Shape.ColCount && S.Bottom < Shape.RowCount)
          << "seed " << Seed << ": " << Log;
      ASSERT_TRUE(InRange(S, N.SelEndCol(), N.SelEndRow())) << "seed " << Seed << ": " << Log;
      ASSERT_EQ(N.FillSource() != NoRange, N.DragMode() == TDragMode::Filling) << "seed " << Seed << ": " << Log;
    }
  }
}
