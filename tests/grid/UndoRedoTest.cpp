// Undo and redo through real key events: each kind of user action taken
// back by Ctrl+Z and done again by Ctrl+Y and Ctrl+Shift+Z, back to the
// exact cells, rows, current cell and selection; the history's limit; undo
// and redo as user writes (ReadOnly, vetoes, the change event, the row
// events); what program changes do to the history; handlers that fail or
// change the grid half-way; the largest grids.
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "CaughtExceptions.h"
#include "GridInvariants.h"
#include "InputTestSupport.h"

namespace {

// Everything an undo must bring back.
struct TSnapshot {
  int Rows = 0;
  std::vector<std::vector<std::string>> Cells;  // [row][column]
  TPoint Current, SelEnd;
  TRect Selection;
  bool operator==(const TSnapshot&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TSnapshot& S) {
  Out << S.Rows << " rows, current (" << S.Current.X << ", " << S.Current.Y << "), selection " << ToString(S.Selection)
      << ", moving end (" << S.SelEnd.X << ", " << S.SelEnd.Y << "), cells:";
  for (const auto& Row : S.Cells) {
    Out << "\n ";
    for (const std::string& C : Row) Out << " [" << C << "]";
  }
  return Out;
}

// Four columns and six rows, partly filled; the current cell is (1, 1).
class UndoRedoTest : public InputTest {
public:
  using GridTest::Grid;
  using InputTest::Key;
  using InputTest::Type;
  using InputTest::KeyOn;
  using InputTest::TypeOn;

  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(4, 6, 400, 200);
    for (int R = 0; R < 5; ++R)
      for (int C = 0; C < 4; ++C)
        if ((R + C) % 3 != 0) Grid->SetCells(C, R, "r" + std::to_string(R) + "c" + std::to_string(C));
    GoTo(1, 1);
  }

  // Makes (C, R) current by the keyboard, from the top-left cell.
  void GoTo(int C, int R) {
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int I = 0; I < C; ++I) Key(Qt::Key_Right);
    for (int I = 0; I < R; ++I) Key(Qt::Key_Down);
  }

  TSnapshot Snap() const {
    TSnapshot S;
    S.Rows = Grid->RowCount();
    for (int R = 0; R < S.Rows; ++R) {
      S.Cells.emplace_back();
      for (int C = 0; C < Grid->ColCount(); ++C) S.Cells.back().push_back(Grid->Cells(C, R));
    }
    S.Current = Point(Grid->CurCol(), Grid->CurRow());
    S.SelEnd = Point(Grid->SelEndCol(), Grid->SelEndRow());
    S.Selection = Grid->Selection();
    return S;
  }
  // The cells and rows only.
  static TSnapshot Contents(TSnapshot S) {
    S.Current = S.SelEnd = {};
    S.Selection = {};
    return S;
  }

  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }
  void RedoShift() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

  QWidget* EditorWidget() const { return Grid->Inplace().Widget(); }

  // A fill drag from the selection's handle to the centre of cell (C, R).
  void FillTo(int C, int R) {
    Flush();  // the paint places the handle
    const TRect H = Grid->HandleRect();
    Drag(QPoint((H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2), {CellPoint(C, R)});
  }
  bool InView(int C, int R) const {
    const TRect Rc = Grid->CellClientRect(C, R);
    return Rc.Top >= Grid->HeaderHeight() && Rc.Bottom <= Client()->height() && Rc.Left >= 0 &&
           Rc.Right <= Client()->width();
  }
};

struct TActionCase {
  const char* Name;
  std::function<void(UndoRedoTest&)> Prepare;  // not part of the action: a setting, a move, a selection
  std::function<void(UndoRedoTest&)> Act;      // the one action
};
void PrintTo(const TActionCase& C, std::ostream* Out) { *Out << C.Name; }

class UndoRedoActions : public UndoRedoTest, public ::testing::WithParamInterface<TActionCase> {};

// One Ctrl+Z takes the whole action back, to the cells, rows, current cell
// and selection it began with; a redo does it again and leaves the current
// cell and selection where the action began; the two alternate as often as
// pressed, and an undo with nothing left changes nothing.
TEST_P(UndoRedoActions, UndoneAndRedoneToTheExactState) {
  GetParam().Prepare(*this);
  const TSnapshot Before = Snap();
  GetParam().Act(*this);
  const TSnapshot After = Snap();
  ASSERT_NE(Contents(After), Contents(Before)) << "the action changed nothing";
  ASSERT_TRUE(Grid->CanUndo());

  // Where the action began, inside the grid as the redo leaves it.
  TSnapshot Redone = After;
  auto Row = [&](int R) { return std::min(R, After.Rows - 1); };
  Redone.Current = Point(Before.Current.X, Row(Before.Current.Y));
  Redone.SelEnd = Point(Before.SelEnd.X, Row(Before.SelEnd.Y));
  const TRect& S = Before.Selection;
  Redone.Selection = Rect(S.Left, Row(S.Top), S.Right, Row(S.Bottom));
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Undo();
    EXPECT_EQ(Snap(), Before);
    EXPECT_TRUE(GridInvariantsHold(*Grid));
    Round == 0 ? Redo() : RedoShift();
    EXPECT_EQ(Snap(), Redone);
    EXPECT_TRUE(GridInvariantsHold(*Grid));
  }
  Undo();
  EXPECT_FALSE(Grid->CanUndo()) << "one action, one undo";
  Undo();
  EXPECT_EQ(Snap(), Before);
}

auto Nothing = [](UndoRedoTest&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoRedoActions,
    ::testing::Values(
        TActionCase{"TypingIntoOneCell", Nothing,
                    [](UndoRedoTest& T) {
                      T.Type("ab\xC3\xA9");
                      T.Key(Qt::Key_Backspace);
                      T.Type("z");
                    }},
        TActionCase{"EditorSession",
                    [](UndoRedoTest& T) { T.Key(Qt::Key_F2); },
                    [](UndoRedoTest& T) {
                      T.TypeOn(T.EditorWidget(), "xy");
                      T.KeyOn(T.EditorWidget(), Qt::Key_Backspace);
                      T.TypeOn(T.EditorWidget(), "w");
                      T.KeyOn(T.EditorWidget(), Qt::Key_Return);
                    }},
        TActionCase{"DeleteOverARange",
                    [](UndoRedoTest& T) {
                      T.Key(Qt::Key_Right, Qt::ShiftModifier);
                      T.Key(Qt::Key_Down, Qt::ShiftModifier);
                      T.Key(Qt::Key_Down, Qt::ShiftModifier);
                    },
                    [](UndoRedoTest& T) { T.Key(Qt::Key_Delete); }},
        TActionCase{"Cut",
                    [](UndoRedoTest& T) {
                      T.Key(Qt::Key_Right, Qt::ShiftModifier);
                      T.Key(Qt::Key_Down, Qt::ShiftModifier);
                    },
                    [](UndoRedoTest& T) { T.Key(Qt::Key_X, Qt::ControlModifier); }},
        TActionCase{"PasteOfABlockOverARange",
                    [](UndoRedoTest& T) {
                      Clipboard()->SetAsText("p\t\"q\tQ\"\r\n\ts\r\n");
                      T.Key(Qt::Key_Down, Qt::ShiftModifier);
                      T.Key(Qt::Key_Down, Qt::ShiftModifier);
                      T.Key(Qt::Key_Down, Qt::ShiftModifier);
                    },
                    [](UndoRedoTest& T) { T.Key(Qt::Key_V, Qt::ControlModifier); }},
        TActionCase{"FillDrag", Nothing, [](UndoRedoTest& T) { T.FillTo(3, 4); }},
        TActionCase{"InsertKey", Nothing, [](UndoRedoTest& T) { T.Key(Qt::Key_Insert); }},
        TActionCase{"CtrlDeleteOfAFilledRow", Nothing,
                    [](UndoRedoTest& T) { T.Key(Qt::Key_Delete, Qt::ControlModifier); }},
        TActionCase{"DownAppendsARow",
                    [](UndoRedoTest& T) {
                      T.Grid->SetAutoAddRow(true);
                      T.GoTo(2, 5);
                    },
                    [](UndoRedoTest& T) { T.Key(Qt::Key_Down); }},
        TActionCase{"UpRemovesTheEmptyLastRow",
                    [](UndoRedoTest& T) {
                      T.Grid->SetAutoAddRow(true);
                      T.GoTo(2, 5);
                    },
                    [](UndoRedoTest& T) { T.Key(Qt::Key_Up); }},
        TActionCase{"EnterWithItsFillDown",
                    [](UndoRedoTest& T) {
                      T.Grid->SetAutoFillDown(true);
                      T.Grid->SetCells(1, 1, "v*");
                    },
                    [](UndoRedoTest& T) { T.Key(Qt::Key_Return); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Each action is a step of its own: typing ends when the current cell moves
// (and typing into the same cell again later is another action); a new
// action forgets what could be redone.
TEST_F(UndoRedoTest, ActionsAreUndoneOneByOneInReverse) {
  const TSnapshot Start = Snap();
  Type("a");
  Key(Qt::Key_Right);
  Type("b");
  Key(Qt::Key_Left);
  const TSnapshot TwoTyped = Snap();
  Type("c");
  Undo();
  EXPECT_EQ(Contents(Snap()), Contents(TwoTyped));
  Undo();
  EXPECT_EQ(Grid->Cells(1, 1), "a");
  EXPECT_EQ(Grid->Cells(2, 1), "");
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(2, 1)) << "where the typing into (2, 1) began";
  Undo();
  EXPECT_EQ(Snap(), Start);

  Redo();
  EXPECT_EQ(Grid->Cells(1, 1), "a");
  Key(Qt::Key_Delete);  // a new action: the redo side is gone
  EXPECT_FALSE(Grid->CanRedo());
  Redo();
  EXPECT_EQ(Grid->Cells(1, 1), "");
  EXPECT_EQ(Grid->Cells(2, 1), "");
}

// Undo brings the action's cells into view and repaints them.
TEST_F(UndoRedoTest, UndoScrollsTheActionIntoView) {
  Grid->SetRowCount(1000);
  Key(Qt::Key_End, Qt::ControlModifier);
  Type("far");
  Key(Qt::Key_Home, Qt::ControlModifier);
  ASSERT_FALSE(InView(3, 999));
  Flush();
  Undo();
  EXPECT_EQ(Grid->Cells(3, 999), "");
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(3, 999));
  EXPECT_TRUE(InView(3, 999));
}

// UndoLimit keeps that many actions; lowering it forgets the oldest; 0
// keeps none and Ctrl+Z does nothing.
TEST_F(UndoRedoTest, TheLimitKeepsTheLatestActions) {
  Grid->SetUndoLimit(2);
  for (const char* T : {"1", "2", "3"}) {
    Type(T);
    Key(Qt::Key_Down);
  }
  for (int I = 0; I < 3; ++I) Undo();
  EXPECT_EQ(Grid->Cells(1, 1), "1") << "the oldest is no longer undoable";
  EXPECT_EQ(Grid->Cells(1, 2), "");
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");
  Redo();
  Redo();
  EXPECT_EQ(Grid->Cells(1, 3), "3");
  Grid->SetUndoLimit(1);
  Undo();
  Undo();
  EXPECT_EQ(Grid->Cells(1, 2), "2") << "lowering the limit forgot the older one";
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");

  Grid->SetUndoLimit(0);
  EXPECT_FALSE(Grid->CanRedo());
  Type("x");
  EXPECT_FALSE(Grid->CanUndo());
  Undo();
  EXPECT_EQ(Grid->Cells(1, 3), "x");
  Grid->SetUndoLimit(-5);
  EXPECT_EQ(Grid->UndoLimit(), 0);
  Type("y");
  EXPECT_FALSE(Grid->CanUndo());
}

// Undo and redo write as the user writes: ReadOnly refuses them (the
// history waits), a read-only column keeps its text, OnCellChanging vetoes
// a cell, and OnCellChange sees, and may change, each text put back.
TEST_F(UndoRedoTest, UndoWritesThroughTheUserPath) {
  Clipboard()->SetAsText("p\tq\r\n");
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_V, Qt::ControlModifier);  // (1..2, 1..2)
  ASSERT_EQ(Grid->Cells(2, 2), "q");

  Grid->SetReadOnly(true);
  Undo();
  EXPECT_EQ(Grid->Cells(1, 1), "p");
  EXPECT_FALSE(Grid->CanUndo());
  Grid->SetReadOnly(false);
  ASSERT_TRUE(Grid->CanUndo());

  Col(2)->SetReadOnly(true);
  std::vector<std::tuple<int, int, std::string>> Changes;
  Grid->OnCellChanging = [](TObject*, int C, int R, bool& CanChange) { CanChange = !(C == 1 && R == 2); };
  Grid->OnCellChange = [&](TObject*, int C, int R, std::string& Text) {
    Changes.emplace_back(C, R, Text);
    if (Text == "r1c1") Text = "R1C1";
  };
  Undo();
  EXPECT_EQ(Grid->Cells(1, 1), "R1C1") << "as OnCellChange made it";
  EXPECT_EQ(Grid->Cells(1, 2), "p") << "vetoed";
  EXPECT_EQ(Grid->Cells(2, 1), "q") << "a read-only column";
  EXPECT_EQ(Grid->Cells(2, 2), "q");
  EXPECT_EQ(Changes, (std::vector<std::tuple<int, int, std::string>>{{1, 1, "r1c1"}}));

  Changes.clear();
  Grid->OnCellChanging = nullptr;
  Redo();  // only what the undo changed is done again
  EXPECT_EQ(Grid->Cells(1, 1), "p");
  EXPECT_EQ(Changes, (std::vector<std::tuple<int, int, std::string>>{{1, 1, "p"}}));
}

// Rows put back or taken away by an undo or redo raise the row events.
TEST_F(UndoRedoTest, RowsPutBackOrTakenAwayRaiseTheRowEvents) {
  std::vector<std::string> Events;
  Grid->OnInsertRow = [&](TObject*, int R) { Events.push_back("insert " + std::to_string(R)); };
  Grid->OnDeleteRow = [&](TObject*, int R) { Events.push_back("delete " + std::to_string(R)); };
  Key(Qt::Key_Delete, Qt::ControlModifier);
  Key(Qt::Key_Insert);
  Grid->SetAutoAddRow(true);
  GoTo(0, 5);
  Key(Qt::Key_Down);
  ASSERT_EQ(Grid->RowCount(), 7);
  Events.clear();
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(Events, (std::vector<std::string>{"delete 6", "delete 1", "insert 1"}));
  Events.clear();
  Redo();
  Redo();
  Redo();
  EXPECT_EQ(Events, (std::vector<std::string>{"delete 1", "insert 1", "insert 6"}));
}

// The row commands at the first, a middle, the last and the only row, in a
// grid with a hidden and a read-only column and texts kept past the rows:
// one Ctrl+Z puts every string list back as it was (the texts past the rows
// at their places too), one Ctrl+Y makes it as the command left it, and each
// raises the row event that mirrors the command's.
struct TRowCommandCase {
  const char* Name;
  int Rows;           // of the grid
  int Row;            // the current row
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Event;  // the command's row event; the undo raises the other kind at the same row
  int EventRow;
};
void PrintTo(const TRowCommandCase& C, std::ostream* Out) { *Out << C.Name; }

class RowCommandUndo : public UndoRedoTest, public ::testing::WithParamInterface<TRowCommandCase> {
public:
  // Every column's lines without the empty ones at their end (a list may
  // grow by padding, which shows nothing), and the row count.
  std::vector<std::vector<std::string>> Store() const {
    std::vector<std::vector<std::string>> S{{std::to_string(Grid->RowCount())}};
    for (int C = 0; C < Grid->ColCount(); ++C) {
      S.push_back(Lines(C));
      while (!S.back().empty() && S.back().back().empty()) S.back().pop_back();
    }
    return S;
  }
};

TEST_P(RowCommandUndo, UndoneAndRedoneWithEveryText) {
  const TRowCommandCase& Case = GetParam();
  Grid->SetRowCount(Case.Rows);
  Grid->SetAutoAddRow(true);
  Col(1)->SetVisible(false);
  Col(2)->SetReadOnly(true);
  for (int C = 0; C < 4; ++C) {
    Col(C)->Strings().Clear();
    for (int R = 0; R < Case.Rows; ++R) Grid->SetCells(C, R, "r" + std::to_string(R) + "c" + std::to_string(C));
  }
  Col(3)->Strings().Add("kept past the rows");
  if (Case.Key == Qt::Key_Up)
    for (int C = 0; C < 4; ++C) Grid->SetCells(C, Case.Rows - 1, "");  // Up removes only an empty last row
  GoTo(0, Case.Row);
  std::vector<std::string> Events;
  Grid->OnInsertRow = [&](TObject*, int R) { Events.push_back("insert " + std::to_string(R)); };
  Grid->OnDeleteRow = [&](TObject*, int R) { Events.push_back("delete " + std::to_string(R)); };
  const std::string Done = std::string(Case.Event) + " " + std::to_string(Case.EventRow);
  const std::string Undone = std::string(Case.Event == std::string("insert") ? "delete" : "insert") + " " +
                             std::to_string(Case.EventRow);

  const auto Before = Store();
  Key(Case.Key, Case.Modifiers);
  const auto After = Store();
  ASSERT_NE(After, Before) << "the command changed nothing";
  ASSERT_EQ(Events, std::vector<std::string>{Done});
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE(Round);
    Events.clear();
    Undo();
    EXPECT_EQ(Store(), Before);
    Redo();
    EXPECT_EQ(Store(), After);
    EXPECT_EQ(Events, (std::vector<std::string>{Undone, Done}));
    EXPECT_TRUE(GridInvariantsHold(*Grid));
  }
  Undo();
  EXPECT_FALSE(Grid->CanUndo()) << "one command, one undo";
  EXPECT_EQ(Store(), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowCommandUndo,
    ::testing::Values(TRowCommandCase{"InsertAtTheFirstRow", 4, 0, Qt::Key_Insert, Qt::NoModifier, "insert", 0},
                      TRowCommandCase{"InsertAtAMiddleRow", 4, 2, Qt::Key_Insert, Qt::NoModifier, "insert", 2},
                      TRowCommandCase{"InsertAtTheLastRow", 4, 3, Qt::Key_Insert, Qt::NoModifier, "insert", 3},
                      TRowCommandCase{"InsertAtTheOnlyRow", 1, 0, Qt::Key_Insert, Qt::NoModifier, "insert", 0},
                      TRowCommandCase{"CtrlDeleteOfTheFirstRow", 4, 0, Qt::Key_Delete, Qt::ControlModifier,
                                      "delete", 0},
                      TRowCommandCase{"CtrlDeleteOfAMiddleRow", 4, 2, Qt::Key_Delete, Qt::ControlModifier, "delete", 2},
                      TRowCommandCase{"CtrlDeleteOfTheLastRow", 4, 3, Qt::Key_Delete, Qt::ControlModifier, "delete", 3},
                      TRowCommandCase{"CtrlDeleteOfTheLastOfTwoRows", 2, 1, Qt::Key_Delete, Qt::ControlModifier,
                                      "delete", 1},
                      TRowCommandCase{"DownAppendsAfterTheLastRow", 4, 3, Qt::Key_Down, Qt::NoModifier, "insert", 4},
                      TRowCommandCase{"DownAppendsAfterTheOnlyRow", 1, 0, Qt::Key_Down, Qt::NoModifier, "insert", 1},
                      TRowCommandCase{"UpRemovesTheEmptyLastRow", 4, 3, Qt::Key_Up, Qt::NoModifier, "delete", 3},
                      TRowCommandCase{"UpRemovesTheSecondOfTwoRows", 2, 1, Qt::Key_Up, Qt::NoModifier, "delete", 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The issue's own runs: the last row of a small grid deleted and brought
// back, and a middle row then the last one, both brought back in turn.
TEST_F(UndoRedoTest, DeletedLastRowsComeBackInTurn) {
  Grid->SetColCount(3);
  Grid->SetRowCount(2);
  for (int C = 0; C < 3; ++C)
    for (int R = 0; R < 2; ++R) Grid->SetCells(C, R, "t" + std::to_string(C) + std::to_string(R));
  const TSnapshot Start = Snap();
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Grid->RowCount(), 1);
  Undo();
  EXPECT_EQ(Contents(Snap()), Contents(Start));
  Redo();
  EXPECT_EQ(Grid->RowCount(), 1);
  Undo();
  EXPECT_EQ(Contents(Snap()), Contents(Start));

  Grid->SetRowCount(4);
  for (int C = 0; C < 3; ++C)
    for (int R = 0; R < 4; ++R) Grid->SetCells(C, R, "u" + std::to_string(C) + std::to_string(R));
  const TSnapshot Four = Snap();
  GoTo(0, 1);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  const TSnapshot Three = Snap();
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Grid->RowCount(), 2);
  Undo();
  EXPECT_EQ(Contents(Snap()), Contents(Three));
  Undo();
  EXPECT_EQ(Contents(Snap()), Contents(Four));
}

// A row Down appends is empty, and the texts kept past the rows stay past
// them through every append, removal and their undos: the program's larger
// RowCount shows them again where they were.
TEST_F(UndoRedoTest, AppendedRowsAreEmptyAndTheTextsPastTheRowsStayPast) {
  Grid->SetRowCount(3);  // rows 3 to 5 keep their texts past the rows
  Grid->SetAutoAddRow(true);
  const std::vector<std::string> Kept = Lines(1);
  GoTo(1, 2);
  Key(Qt::Key_Down);
  ASSERT_EQ(Grid->RowCount(), 4);
  EXPECT_EQ(Grid->Cells(1, 3), "") << "r3c1 stays past the rows";
  EXPECT_EQ(Grid->Cells(2, 3), "");
  Key(Qt::Key_Up);  // the new row is empty: Up removes it
  ASSERT_EQ(Grid->RowCount(), 3);
  GoTo(1, 0);
  Key(Qt::Key_Insert);
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Down);
  Grid->SetCells(0, 4, "program");
  for (int I = 0; I < 4; ++I) Undo();
  EXPECT_EQ(Grid->RowCount(), 3);
  std::vector<std::string> Now = Lines(1);
  while (Now.size() > Kept.size() && Now.back().empty()) Now.pop_back();  // padding shows nothing
  EXPECT_EQ(Now, Kept);
  EXPECT_EQ(Grid->Cells(0, 2), "r2c0");
  Grid->SetRowCount(6);
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");
  EXPECT_EQ(Grid->Cells(0, 4), "r4c0");
}

// A cell the program wrote keeps the program's text through the undo of a
// row's deletion and every undo before it: the mark comes back with the row,
// also after rows inserted above it moved it.
TEST_F(UndoRedoTest, AProgramsWriteComesBackWithItsRow) {
  GoTo(0, 0);
  Type("typed");
  Grid->SetCells(0, 0, "P2");
  Key(Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Grid->Cells(0, 0), "r1c0");
  Undo();
  EXPECT_EQ(Grid->Cells(0, 0), "P2");
  Undo();
  EXPECT_EQ(Grid->Cells(0, 0), "P2") << "the typing is undone, the program's text stays";
  Redo();
  Redo();
  EXPECT_EQ(Grid->Cells(0, 0), "r1c0");
  Undo();
  Undo();
  EXPECT_EQ(Grid->Cells(0, 0), "P2");

  GoTo(1, 2);
  Type("typed");
  Grid->SetCells(1, 2, "program");
  GoTo(1, 0);
  Key(Qt::Key_Insert);  // row 2 moves to 3
  GoTo(1, 3);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  Undo();
  Undo();
  EXPECT_EQ(Grid->Cells(1, 2), "program");
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");
  Undo();
  EXPECT_EQ(Grid->Cells(1, 2), "program");
  Redo();
  Redo();
  Redo();
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");
  Undo();
  Undo();
  Undo();
  EXPECT_EQ(Grid->Cells(1, 2), "program");
}

// Program changes of the grid's shape forget the history; program writes of
// cells keep it, and a cell the program wrote after an action keeps the
// program's text when that action is undone or redone.
TEST_F(UndoRedoTest, ProgramShapeChangesForgetTheHistory) {
  const std::vector<std::pair<const char*, std::function<void(TvxSmartGrid*)>>> Changes = {
      {"RowCount", [](TvxSmartGrid* G) { G->SetRowCount(7); }},
      {"InsertRow", [](TvxSmartGrid* G) { G->InsertRow(0); }},
      {"DeleteRow", [](TvxSmartGrid* G) { G->DeleteRow(5); }},
      {"ColCount", [](TvxSmartGrid* G) { G->SetColCount(5); }},
      {"Columns.Add", [](TvxSmartGrid* G) { G->Columns().Add(); }},
      {"Columns.Delete", [](TvxSmartGrid* G) { G->Columns().Delete(3); }},
  };
  for (const auto& [Name, Change] : Changes) {
    SCOPED_TRACE(Name);
    GoTo(1, 1);
    Type(Name);  // a text the cells do not hold yet
    Key(Qt::Key_Right);
    Type(Name);
    Undo();
    ASSERT_TRUE(Grid->CanUndo() && Grid->CanRedo());
    Change(Grid);
    EXPECT_FALSE(Grid->CanUndo());
    EXPECT_FALSE(Grid->CanRedo());
  }
}

TEST_F(UndoRedoTest, ProgramWritesKeepTheHistoryAndTheirTexts) {
  GoTo(1, 0);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Delete);  // r0c1 and r1c1
  Grid->SetCells(1, 0, "program");
  Grid->SetCells(3, 5, "elsewhere");
  Undo();
  EXPECT_EQ(Grid->Cells(1, 0), "program") << "the program's text outranks the history's";
  EXPECT_EQ(Grid->Cells(1, 1), "r1c1");
  EXPECT_EQ(Grid->Cells(3, 5), "elsewhere");
  Redo();
  EXPECT_EQ(Grid->Cells(1, 0), "program");
  EXPECT_EQ(Grid->Cells(1, 1), "");
  Undo();
  Grid->SetCells(1, 1, "by code");
  Redo();
  EXPECT_EQ(Grid->Cells(1, 1), "by code") << "a redo does not write over the program either";
  EXPECT_EQ(Grid->Cells(1, 0), "program");
}

// The cells the program wrote move with the rows the user inserts and
// deletes, the undo's and redo's too.
TEST_F(UndoRedoTest, ProgramWrittenCellsMoveWithTheUsersRows) {
  GoTo(1, 3);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Delete);  // r3c1 and r4c1
  GoTo(0, 0);
  Key(Qt::Key_Insert);  // rows 3 and 4 are now 4 and 5
  Grid->SetCells(1, 5, "program");
  Undo();  // the Insert
  Undo();  // the Delete
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");
  EXPECT_EQ(Grid->Cells(1, 4), "program");
  Redo();
  Redo();
  EXPECT_EQ(Grid->Cells(1, 4), "");
  EXPECT_EQ(Grid->Cells(1, 5), "program");
}

// A column the program moves takes the history of its cells with it, and
// the record of what the program wrote into it too.
TEST_F(UndoRedoTest, AColumnMovedByCodeTakesItsHistoryWithIt) {
  GoTo(0, 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Delete);  // r1c0 and r1c1
  Grid->SetCells(0, 1, "program");
  Col(0)->SetIndex(3);
  Undo();
  EXPECT_EQ(Grid->Cells(0, 1), "r1c1");
  EXPECT_EQ(Grid->Cells(1, 1), "");
  EXPECT_EQ(Grid->Cells(2, 1), "r1c3");
  EXPECT_EQ(Grid->Cells(3, 1), "program");
  Col(3)->SetIndex(1);
  Redo();
  EXPECT_EQ(Grid->Cells(0, 1), "");
  EXPECT_EQ(Grid->Cells(1, 1), "program");
  EXPECT_EQ(Grid->Cells(3, 1), "r1c3");
}

// The cells edited behind the grid's back (a column's Strings written or
// assigned by code) cannot be told apart: the history is forgotten.
TEST_F(UndoRedoTest, CellsEditedBehindTheGridsBackForgetTheHistory) {
  const std::vector<std::pair<const char*, std::function<void()>>> Edits = {
      {"Strings.Put", [this] { Col(1)->Strings().Put(1, "direct"); }},
      {"SetStrings", [this] {
         TStringList L;
         L.SetText("a\nb");
         Col(3)->SetStrings(&L);
       }},
  };
  for (const auto& [Name, Edit] : Edits) {
    SCOPED_TRACE(Name);
    GoTo(1, 1);
    Type(Name);
    Key(Qt::Key_Right);
    Type(Name);
    Undo();
    ASSERT_TRUE(Grid->CanUndo() && Grid->CanRedo());
    Edit();
    EXPECT_FALSE(Grid->CanUndo());
    EXPECT_FALSE(Grid->CanRedo());
    const TSnapshot Edited = Snap();
    Undo();
    Redo();
    EXPECT_EQ(Snap(), Edited);
  }
  // An edit inside a handler, during the user's action, forgets it too.
  Grid->OnCellChange = [this](TObject*, int, int, std::string&) { Col(0)->Strings().Put(0, "in the handler"); };
  Type("x");
  EXPECT_FALSE(Grid->CanUndo());
}

// Every edit behind the grid's back counts, a second one of a column the
// grid has not written since too, and one a program's OnChange of the
// strings makes while the grid writes them.
TEST_F(UndoRedoTest, EveryEditBehindTheGridsBackForgetsTheHistory) {
  Grid->SetColCount(2);
  Grid->SetRowCount(3);
  Col(1)->Strings().Add("S1");
  GoTo(0, 1);
  Type("a");
  ASSERT_TRUE(Grid->CanUndo());
  Col(1)->Strings().Add("S2");
  EXPECT_FALSE(Grid->CanUndo());
  Undo();
  EXPECT_EQ(Grid->Cells(0, 1), "a");

  int Edits = 0;
  Col(1)->Strings().OnChange = [&](TObject* Sender) {
    if (++Edits == 1) static_cast<TStrings*>(Sender)->Put(2, "by OnChange");
  };
  GoTo(0, 2);
  Type("b");
  ASSERT_TRUE(Grid->CanUndo());
  GoTo(1, 0);
  Type("c");  // the grid's write, then the handler's
  EXPECT_EQ(Grid->Cells(1, 2), "by OnChange");
  EXPECT_FALSE(Grid->CanUndo());
  Type("d");  // the handler's own OnChange stays the program's: the grid hears of changes beside it
  EXPECT_TRUE(Grid->CanUndo());
  Col(1)->Strings().Put(2, "again");
  EXPECT_FALSE(Grid->CanUndo());

  // An OnChange that fails as the grid's insert ends a column's update
  // reaches the application like any handler's failure.
  Col(1)->Strings().OnChange = [](TObject*) { throw Exception("OnChange failed"); };
  TCaughtExceptions Errors;
  Key(Qt::Key_Insert);
  EXPECT_EQ(Errors.Messages, std::vector<std::string>{"OnChange failed"});
  EXPECT_EQ(Col(1)->Strings().UpdateCount(), 0);
}

// A handler that fails or changes the grid's shape in the middle of an undo
// stops it there: no crash, the grid whole, the history forgotten (what is
// left of it no longer fits), the cells written so far kept.
TEST_F(UndoRedoTest, HandlersThatFailOrChangeTheGridStopTheUndo) {
  const std::vector<std::pair<const char*, std::function<void()>>> Handlers = {
      {"throws", [] { throw Exception("refused"); }},
      {"drops rows", [this] { Grid->SetRowCount(2); }},
      {"clears the columns", [this] { Grid->Columns().Clear(); }},
      {"undoes again", [this] { Grid->Undo(); }},
  };
  for (const auto& [Name, Handler] : Handlers) {
    SCOPED_TRACE(Name);
    Grid->OnCellChange = nullptr;
    Grid->SetColCount(4);
    Grid->SetRowCount(6);
    for (int R = 0; R < 6; ++R) Grid->SetCells(0, R, "v" + std::to_string(R));
    GoTo(0, 0);
    Type("first");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    int Calls = 0;
    Grid->OnCellChange = [&, H = Handler](TObject*, int, int, std::string&) {
      if (++Calls == 3) H();
    };
    TCaughtExceptions Errors;
    Undo();
    EXPECT_TRUE(GridInvariantsHold(*Grid));
    EXPECT_FALSE(Grid->Updating());
    if (std::string(Name) != "undoes again") {
      EXPECT_FALSE(Grid->CanUndo());
      EXPECT_FALSE(Grid->CanRedo());
    }
    Undo();
    Redo();
    EXPECT_TRUE(GridInvariantsHold(*Grid));
  }
}

// The largest grid: an undo of typing in the row at INT_MAX - 1 and of its
// deletion; an Insert into a full grid is no action.
TEST_F(UndoRedoTest, TheLastRowOfTheLargestGrid) {
  Grid->SetRowCount(INT_MAX);
  Key(Qt::Key_End, Qt::ControlModifier);
  Type("last");
  Key(Qt::Key_Up);
  Type("before");
  Key(Qt::Key_Insert);  // full: nothing
  EXPECT_EQ(Grid->RowCount(), INT_MAX);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid->Cells(3, INT_MAX - 2), "last");
  Undo();
  EXPECT_EQ(Grid->RowCount(), INT_MAX);
  EXPECT_EQ(Grid->Cells(3, INT_MAX - 2), "before");
  EXPECT_EQ(Grid->Cells(3, INT_MAX - 1), "last");
  Undo();
  Undo();
  EXPECT_EQ(Grid->Cells(3, INT_MAX - 1), "");
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(3, INT_MAX - 1));
  Redo();
  Redo();
  Redo();
  EXPECT_EQ(Grid->RowCount(), INT_MAX - 1);
  EXPECT_EQ(Grid->Cells(3, INT_MAX - 2), "last");
  EXPECT_TRUE(GridInvariantsHold(*Grid));
}

// The history holds the texts an action replaced, not the cells it visited.
TEST_F(UndoRedoTest, AnUndoableDeleteOfAMillionCellsHoldsOnlyTheirTexts) {
  Grid->SetRowCount(250000);
  Grid->SetCells(2, 200000, std::string(1000, 'x'));
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_LT(Grid->UndoHistory().Bytes(), 4000u);
  Undo();
  EXPECT_EQ(Grid->Cells(2, 200000), std::string(1000, 'x'));
  EXPECT_EQ(Grid->Cells(0, 1), "r1c0");
}

}  // namespace
