// Changes the program makes under the user's hands: lowering the counts,
// deleting rows and columns, handlers that change the grid while an edit or a
// bulk operation runs. After each, the user's next keys act on a grid whose
// navigation state is whole: the current cell both -1 or inside the grid,
// the moving end with it, the typed text belonging to the current cell.
#include <climits>
#include <functional>

#include "GridInvariants.h"
#include "InputTestSupport.h"

namespace {

class ProgramChangesTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(4, 6, 400, 200);
  }

  TPoint Current() const { return Point(Grid->CurCol(), Grid->CurRow()); }
  TPoint MovingEnd() const { return Point(Grid->SelEndCol(), Grid->SelEndRow()); }

  // Every cell's text, row by row, so that a test sees what changed anywhere.
  std::vector<std::string> AllCells() const {
    std::vector<std::string> Out;
    for (int C = 0; C < Grid->ColCount(); ++C)
      for (int R = 0; R < Grid->RowCount(); ++R) Out.push_back(Grid->ReadCell(C, R));
    return Out;
  }

  void Fill() {
    for (int C = 0; C < Grid->ColCount(); ++C)
      for (int R = 0; R < Grid->RowCount(); ++R) Grid->SetCells(C, R, std::to_string(C) + ":" + std::to_string(R));
  }
};

// The program changes that take the current cell (3, 5) or its moving end away.
struct TChange {
  const char* Name;
  std::function<void(TvxSmartGrid*)> Apply;
};

const TChange ShapeChanges[] = {
    {"lower RowCount", [](TvxSmartGrid* G) { G->SetRowCount(3); }},
    {"lower ColCount", [](TvxSmartGrid* G) { G->SetColCount(2); }},
    {"DeleteRow of the current last row", [](TvxSmartGrid* G) { G->DeleteRow(5); }},
    {"Columns.Delete of the current column", [](TvxSmartGrid* G) { G->Columns().Delete(3); }},
};

TEST_F(ProgramChangesTest, TheMovingEndFollowsTheClampedCurrentCell) {
  for (const TChange& Change : ShapeChanges) {
    SCOPED_TRACE(Change.Name);
    Grid->SetColCount(0);
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    Fill();
    ClickCell(2, 4);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(MovingEnd(), Point(3, 5));

    Change.Apply(Grid);
    EXPECT_EQ(MovingEnd(), Current());
    EXPECT_EQ(Grid->Selection(), Rect(Current().X, Current().Y, Current().X, Current().Y));

    // The next Shift+arrows build a range inside the grid; the commands on
    // it touch only cells that exist.
    TCaughtExceptions Errors;
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const TRect S = Grid->Selection();
    EXPECT_LE(S.Right, Grid->ColCount() - 1);
    EXPECT_LE(S.Bottom, Grid->RowCount() - 1);
    Key(Qt::Key_C, Qt::ControlModifier);
    const std::vector<std::string> Lines = SplitLines(Clipboard()->AsText());
    EXPECT_EQ(int(Lines.size()), S.Bottom - S.Top + 1);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
  }
}

TEST_F(ProgramChangesTest, TypedTextEndsWhenTheProgramMovesTheCurrentCell) {
  const TChange Changes[] = {
      {"lower RowCount", [](TvxSmartGrid* G) { G->SetRowCount(3); }},
      {"lower ColCount", [](TvxSmartGrid* G) { G->SetColCount(2); }},
      {"DeleteRow of the current last row", [](TvxSmartGrid* G) { G->DeleteRow(5); }},
      {"InsertRow above the current row", [](TvxSmartGrid* G) { G->InsertRow(0); }},
      {"DeleteRow above the current row", [](TvxSmartGrid* G) { G->DeleteRow(0); }},
      {"a column moved into the current column's place", [](TvxSmartGrid* G) { G->Columns()[0]->SetIndex(3); }},
      {"a column deleted left of the current one", [](TvxSmartGrid* G) { G->Columns().Delete(0); }},
  };
  for (const TChange& Change : Changes) {
    SCOPED_TRACE(Change.Name);
    Grid->SetColCount(0);
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    Fill();
    ClickCell(3, 5);
    Type("xy");
    ASSERT_EQ(Grid->TypedText(), "xy");

    Change.Apply(Grid);
    EXPECT_EQ(Grid->TypedText(), "");
    const std::vector<std::string> Before = AllCells();
    Type("z");
    // The next key starts a new text in whatever cell is current now, and
    // changes no other cell.
    EXPECT_EQ(Grid->Cells(Grid->CurCol(), Grid->CurRow()), "z");
    std::vector<std::string> After = AllCells();
    int Changed = 0;
    for (std::size_t I = 0; I < After.size(); ++I) Changed += After[I] != Before[I];
    EXPECT_EQ(Changed, 1);
  }
}

TEST_F(ProgramChangesTest, TypedTextStaysWhileItsCellStays) {
  ClickCell(1, 1);
  Type("xy");
  Grid->SetRowCount(20);       // more rows: the current cell is the same
  Grid->Columns().Add();       // a column added to the right
  Grid->DeleteRow(4);          // a row below it
  Grid->Columns()[0]->SetTitle("renamed");
  EXPECT_EQ(Grid->TypedText(), "xy");
  Type("z");
  EXPECT_EQ(Grid->Cells(1, 1), "xyz");
}

TEST_F(ProgramChangesTest, TheCurrentCellIsNeverHalfMinusOne) {
  TCaughtExceptions Errors;
  // ColCount 0 then 1: the current cell comes back whole, and no key builds a
  // range from a -1 end.
  Grid->SetColCount(0);
  EXPECT_EQ(Current(), Point(-1, -1));
  EXPECT_EQ(MovingEnd(), Point(-1, -1));
  Grid->SetColCount(1);
  EXPECT_EQ(Current(), Point(0, 0));
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));
  Key(Qt::Key_Delete);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);

  // Columns added through the collection to a grid that had none.
  Grid->Columns().Clear();
  EXPECT_EQ(Current(), Point(-1, -1));
  Grid->Columns().Add();
  Grid->Columns().Add();
  EXPECT_EQ(Current(), Point(0, 0));
  EXPECT_EQ(MovingEnd(), Point(0, 0));
  Key(Qt::Key_Left);
  EXPECT_EQ(Current(), Point(0, 0));
  Key(Qt::Key_Right);
  EXPECT_EQ(Current(), Point(1, 0));
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
}

// Handlers that take the edited cell away: the write that raised them goes on
// only if its cell still exists, and nothing reaches the application.
TEST_F(ProgramChangesTest, HandlersThatRemoveTheEditedColumn) {
  const struct {
    const char* Name;
    std::function<void()> Install;
    std::function<void()> Act;
  } Cases[] = {
      {"OnCellChange lowers ColCount while typing",
       [&] { Grid->OnCellChange = [&](TObject*, int, int, std::string&) { Grid->SetColCount(0); }; },
       [&] { Type("x"); }},
      {"OnCellChanging deletes the column while typing",
       [&] { Grid->OnCellChanging = [&](TObject*, int C, int, bool&) { Grid->Columns().Delete(C); }; },
       [&] { Type("x"); }},
      {"OnCellChange deletes the column during Delete over a range",
       [&] { Grid->OnCellChange = [&](TObject*, int C, int, std::string&) { Grid->Columns().Delete(C); }; },
       [&] {
         Key(Qt::Key_Right, Qt::ShiftModifier);
         Key(Qt::Key_Down, Qt::ShiftModifier);
         Key(Qt::Key_Delete);
       }},
      {"OnCellChange lowers RowCount during a paste",
       [&] { Grid->OnCellChange = [&](TObject*, int, int, std::string&) { Grid->SetRowCount(1); }; },
       [&] {
         Clipboard()->SetAsText("a\tb\r\nc\td\r\n");
         Key(Qt::Key_V, Qt::ControlModifier);
       }},
      {"OnCellAssignment lowers ColCount on Enter",
       [&] {
         Grid->SetAutoFillDown(true);
         Grid->OnCellAssignment = [&](TObject*, int, int, std::string& S) {
           S = "fill*";
           Grid->SetColCount(1);
         };
       },
       [&] { Key(Qt::Key_Return); }},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Grid->OnCellChange = nullptr;
    Grid->OnCellChanging = nullptr;
    Grid->OnCellAssignment = nullptr;
    Grid->SetColCount(0);
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    Fill();
    ClickCell(2, 2);
    Case.Install();
    TCaughtExceptions Errors;
    Case.Act();
    EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
    EXPECT_FALSE(Grid->Updating());
    const bool Inside = Grid->CurCol() >= 0 && Grid->CurCol() < Grid->ColCount() && Grid->CurRow() >= 0 &&
                        Grid->CurRow() < Grid->RowCount();
    EXPECT_TRUE(Inside || Current() == Point(-1, -1));
  }
}

// A bulk operation started by a handler of another one: when the inner one
// ends, the outer one is still a bulk operation (its writes do not repaint
// one by one), and only the outer one's end clears the flag.
TEST_F(ProgramChangesTest, NestedBulkOperationsRestoreTheUpdatingFlag) {
  Fill();
  ClickCell(0, 0);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Clipboard()->SetAsText("p");
  std::vector<bool> UpdatingAfterInner;
  bool Inner = false;
  Grid->OnCellChange = [&](TObject*, int, int, std::string&) {
    if (Inner) return;
    Inner = true;
    Grid->CopyToClipboard();
    Grid->PasteFromClipboard();
    UpdatingAfterInner.push_back(Grid->Updating());
    Inner = false;
  };
  const int PaintsBefore = Grid->Paints;
  Key(Qt::Key_Delete);
  ASSERT_FALSE(UpdatingAfterInner.empty());
  for (bool U : UpdatingAfterInner) EXPECT_TRUE(U);
  EXPECT_FALSE(Grid->Updating());
  Flush();
  EXPECT_GT(Grid->Paints, PaintsBefore);  // the outer end still repaints
}

}  // namespace

// --- The program's moves -------------------------------------------------------

class ProgramMovesTest : public ProgramChangesTest {
protected:
  void SetUp() override {
    ProgramChangesTest::SetUp();
    Grid->SetRowCount(1000);
    Grid->OnColRowChanged = [this](TObject*, int C, int R) { Moves.push_back(Point(C, R)); };
  }
  std::vector<TPoint> Moves;
};

// The move ends the typing and the editor, scrolls the cell into view,
// repaints and is notified once, as a key's move is.
TEST_F(ProgramMovesTest, SetCurrentCellMovesAsTheKeysDo) {
  Key(Qt::Key_Right);
  Type("ab");
  ASSERT_EQ(Grid->TypedText(), "ab");
  Moves.clear();
  Grid->SetCurrentCell(2, 700);
  EXPECT_EQ(Moves, (std::vector<TPoint>{{2, 700}}));
  EXPECT_EQ(Current(), Point(2, 700));
  EXPECT_EQ(MovingEnd(), Point(2, 700));
  EXPECT_EQ(Grid->Selection(), Rect(2, 700, 2, 700));
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_EQ(Grid->Cells(1, 0), "ab");
  const TRect Shown = Grid->CellClientRect(2, 700);
  EXPECT_TRUE(Grid->CellArea().Top <= Shown.Top && Shown.Bottom <= Grid->CellArea().Bottom) << ToString(Shown);
  EXPECT_TRUE(Overlaps(Grid->InvalidRegion().Bounds(), Shown));
  EXPECT_TRUE(GridInvariantsHold(*Grid));

  Key(Qt::Key_F2);
  ASSERT_TRUE(Grid->Editing());
  Grid->SetCurrentCell(2, 700);  // the same cell: the editor closes, the move is still told
  EXPECT_FALSE(Grid->Editing());
  EXPECT_EQ(Moves.size(), 2u);
  Key(Qt::Key_Down);
  EXPECT_EQ(Current(), Point(2, 701));
}

// A cell outside the grid changes nothing and raises nothing; a hidden
// column may be current, and the keys go on from it to the visible ones.
TEST_F(ProgramMovesTest, CellsOutsideTheGridAreNoPlaceToGo) {
  Grid->SetCurrentCell(1, 1);
  Moves.clear();
  const std::pair<int, int> Outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 1000}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
                                         {0, INT_MAX}, {INT_MAX, 0}, {INT_MIN, 5}};
  for (auto [C, R] : Outside) {
    Grid->SetCurrentCell(C, R);
    Grid->SelectRange(C, R, 2, 2);
    Grid->SelectRange(2, 2, C, R);
  }
  EXPECT_TRUE(Moves.empty());
  EXPECT_EQ(Current(), Point(1, 1));
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 1, 1));

  Col(2)->SetVisible(false);
  Grid->SetCurrentCell(2, 3);
  EXPECT_EQ(Current(), Point(2, 3));
  Key(Qt::Key_Right);
  EXPECT_EQ(Current(), Point(3, 3));
  Grid->SetCurrentCell(2, 3);
  Key(Qt::Key_Left);
  EXPECT_EQ(Current(), Point(1, 3));

  Grid->SetRowCount(0);  // no cells: no current cell to set
  Moves.clear();
  Grid->SetCurrentCell(0, 0);
  EXPECT_TRUE(Moves.empty());
  EXPECT_EQ(Current(), Point(-1, -1));
  EXPECT_TRUE(GridInvariantsHold(*Grid));
}

// The range is spanned by the current cell and the moving end, which the
// Shift keys then move on, as after a Shift+click.
TEST_F(ProgramMovesTest, SelectRangeSetsTheAnchorAndTheMovingEnd) {
  Grid->SelectRange(3, 900, 1, 898);
  EXPECT_EQ(Moves, (std::vector<TPoint>{{3, 900}}));
  EXPECT_EQ(Current(), Point(3, 900));
  EXPECT_EQ(MovingEnd(), Point(1, 898));
  EXPECT_EQ(Grid->Selection(), Rect(1, 898, 3, 900));
  EXPECT_TRUE(GridInvariantsHold(*Grid));
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(0, 898, 3, 900));
  Key(Qt::Key_Delete);
  Grid->SelectRange(0, 0, 3, 999);  // everything, from the top-left
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 3, 999));
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), Point(0, 1)) << "Enter walks the range";
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 3, 999));
}
