// The grid's cells through its own operations: counts, reads and writes with
// the user-edit rules, rows inserted and deleted, what the counts do to the
// current cell, what a write redraws, and what a write leaves in the undo
// history when a handler throws while the written cell is drawn.
#include "InputTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(GridTest, NewGridHasNoColumnsAndRefusesCellAccessQuietlyOrLoudly) {
  EXPECT_EQ(Grid->ColCount(), 0);
  EXPECT_EQ(Grid->RowCount(), 5);
  try {
    Grid->Cells(0, 0);
    FAIL() << "Cells read on a grid without columns must raise";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Cell Index out of bound.");
  }
  EXPECT_NO_THROW(Grid->WriteCell(0, 0, "x", true));
  EXPECT_NO_THROW(Grid->SetCells(0, 0, "x"));
}

TEST_F(GridTest, WritingPadsTheColumnUpToTheRow) {
  MakeGrid(3);
  EXPECT_EQ(Grid->ReadCell(1, 4), "");
  Grid->SetCells(1, 4, "x");
  EXPECT_EQ(Lines(1), (Strings{"", "", "", "", "x"}));
  EXPECT_EQ(Grid->Cells(1, 4), "x");
  EXPECT_EQ(Lines(0), Strings{});
}

TEST_F(GridTest, RangeErrorsOnUpperBoundsAndListErrorsOnNegativeIndexes) {
  MakeGrid(3);
  struct TCase {
    int Col, Row;
    bool CellError;  // "Cell Index out of bound." rather than a list index error
  } Cases[] = {{3, 0, true}, {0, 5, true}, {7, 9, true}, {-1, 0, false}, {0, -1, false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "cell (" << C.Col << ", " << C.Row << ")");
    if (C.CellError) {
      EXPECT_THROW(Grid->Cells(C.Col, C.Row), Exception);
      EXPECT_THROW(Grid->SetCells(C.Col, C.Row, "a"), Exception);
      try {
        Grid->SetCells(C.Col, C.Row, "a");
      } catch (const EListError&) {
        ADD_FAILURE() << "expected the cell error, got a list error";
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Cell Index out of bound.");
      }
    } else {
      EXPECT_THROW(Grid->Cells(C.Col, C.Row), EListError);
      EXPECT_THROW(Grid->SetCells(C.Col, C.Row, "a"), EListError);
    }
  }
  // Nothing was stored by the failed writes.
  for (int C = 0; C < 3; ++C) EXPECT_EQ(Lines(C), Strings{}) << "column " << C;
  EXPECT_THROW(Grid->ReadCell(3, 0), EListError);  // no range test of its own
  EXPECT_EQ(Grid->ReadCell(0, 100), "");
}

// Records the events of a user edit.
struct TEditLog {
  std::vector<std::string> Events;
  bool Veto = false;
  std::string Replacement;
  void Attach(TvxSmartGrid* G) {
    G->OnCellChanging = [this](TObject* Sender, int Col, int Row, bool& CanChange) {
      Events.push_back("changing " + std::to_string(Col) + "," + std::to_string(Row) +
                       (Sender ? "" : " no sender") + (CanChange ? "" : " pre-vetoed"));
      if (Veto) CanChange = false;
    };
    G->OnCellChange = [this](TObject*, int Col, int Row, std::string& Str) {
      Events.push_back("change " + std::to_string(Col) + "," + std::to_string(Row) + " " + Str);
      if (!Replacement.empty()) Str = Replacement;
    };
  }
};

TEST_F(GridTest, UserWritesAskThenOfferTheTextThenStoreIt) {
  MakeGrid(3);
  TEditLog Log;
  Log.Attach(Grid);

  Grid->WriteCell(2, 1, "abc", true);
  EXPECT_EQ(Log.Events, (Strings{"changing 2,1", "change 2,1 abc"}));
  EXPECT_EQ(Grid->Cells(2, 1), "abc");

  Log.Events.clear();
  Grid->WriteCell(2, 1, "abc", true);  // the same text again: no events
  EXPECT_TRUE(Log.Events.empty());

  Log.Replacement = "ABC!";
  Grid->WriteCell(2, 1, "xyz", true);  // the handler's text is stored
  EXPECT_EQ(Grid->Cells(2, 1), "ABC!");

  Log.Events.clear();
  Log.Veto = true;
  Grid->WriteCell(2, 1, "vetoed", true);
  EXPECT_EQ(Log.Events, (Strings{"changing 2,1"}));  // OnCellChange is not asked
  EXPECT_EQ(Grid->Cells(2, 1), "ABC!");

  Log.Events.clear();
  Grid->SetCells(2, 1, "program");  // program writes raise no events
  EXPECT_TRUE(Log.Events.empty());
  EXPECT_EQ(Grid->Cells(2, 1), "program");
}

TEST_F(GridTest, ReadOnlyColumnsRefuseUserWritesOnly) {
  MakeGrid(3);
  TEditLog Log;
  Log.Attach(Grid);
  Col(1)->SetReadOnly(true);
  Grid->WriteCell(1, 3, "user", true);
  EXPECT_EQ(Grid->Cells(1, 3), "");
  EXPECT_TRUE(Log.Events.empty());
  EXPECT_EQ(Lines(1), Strings{});  // refused before the list grew

  Grid->SetCells(1, 3, "code");
  EXPECT_EQ(Grid->Cells(1, 3), "code");
  // The read-only test comes first, so a bad column fails in the lookup.
  EXPECT_THROW(Grid->WriteCell(9, 0, "x", true), EListError);
}

TEST_F(GridTest, VetoedWriteLeavesOnlyThePadding) {
  MakeGrid(2);
  Grid->OnCellChanging = [](TObject*, int, int, bool& CanChange) { CanChange = false; };
  Grid->WriteCell(0, 3, "no", true);
  EXPECT_EQ(Lines(0), (Strings{"", "", "", ""}));
}

TEST_F(GridTest, LoweringAndRaisingRowCountBringsOldTextsBack) {
  MakeGrid(2);
  Grid->SetRowCount(10);
  for (int R = 0; R < 10; ++R) Grid->SetCells(0, R, "r" + std::to_string(R));
  Grid->SetRowCount(5);
  EXPECT_THROW(Grid->Cells(0, 7), Exception);
  EXPECT_EQ(Lines(0).size(), 10u);  // the store keeps them
  Grid->SetRowCount(10);
  for (int R = 5; R < 10; ++R) EXPECT_EQ(Grid->Cells(0, R), "r" + std::to_string(R));
}

TEST_F(GridTest, ShrinkingColCountDiscardsCellsAndGrowingAddsFreshColumns) {
  MakeGrid(3);
  Grid->SetCells(1, 0, "b");
  Grid->SetCells(2, 0, "c");
  Grid->SetDefColWidth(55);
  Grid->SetColor(clYellow);
  Grid->Font().SetHeight(-17);
  Grid->SetColCount(1);
  Grid->SetColCount(3);
  for (int C = 1; C < 3; ++C) {
    SCOPED_TRACE(C);
    EXPECT_EQ(Grid->Cells(C, 0), "");
    EXPECT_EQ(Col(C)->Width(), 55);
    EXPECT_EQ(Col(C)->Color(), clYellow);
    EXPECT_EQ(Col(C)->Font().Height(), -17);
  }
}

TEST_F(GridTest, CountsKeepTheCurrentCellInsideOrClearIt) {
  MakeGrid(3);
  std::vector<std::pair<int, int>> Notices;
  Grid->OnColRowChanged = [&](TObject*, int C, int R) { Notices.emplace_back(C, R); };

  Grid->SetColCount(0);
  EXPECT_EQ(Grid->CurCol(), -1);
  EXPECT_EQ(Grid->CurRow(), -1);
  EXPECT_EQ(Grid->Selection(), Rect(-1, -1, -1, -1));
  Grid->SetColCount(4);
  EXPECT_EQ(Grid->CurCol(), 0);
  EXPECT_EQ(Grid->CurRow(), 0);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));

  Grid->SetRowCount(0);
  EXPECT_EQ(Grid->Selection(), Rect(-1, -1, -1, -1));
  Grid->SetRowCount(-3);  // stored as given, and counts as no rows
  EXPECT_EQ(Grid->RowCount(), -3);
  EXPECT_EQ(Grid->CurRow(), -1);
  Grid->SetRowCount(2);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));

  // Every count change notifies, even when the current cell stays where it was.
  Grid->SetColCount(6);
  Grid->SetRowCount(8);
  const std::vector<std::pair<int, int>> Expected = {{-1, -1}, {0, 0}, {-1, -1}, {-1, -1}, {0, 0}, {0, 0}, {0, 0}};
  EXPECT_EQ(Notices, Expected);

  Notices.clear();
  Grid->SetRowCount(8);  // unchanged: nothing at all
  Grid->SetColCount(6);
  EXPECT_TRUE(Notices.empty());
}

// Columns removed through the collection itself must not leave a current
// cell or selection behind that later paints and keys would reach.
TEST_F(GridTest, RemovingColumnsThroughTheCollectionKeepsTheCurrentCellInside) {
  MakeGrid(5);
  Grid->ChangeSelection(Rect(2, 1, 4, 3), false);
  TvxSmartColumns Fewer(Grid);
  Fewer.Add();
  Fewer.Add();
  Grid->SetColumns(&Fewer);
  EXPECT_EQ(Grid->ColCount(), 2);
  EXPECT_EQ(Grid->CurCol(), 0);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));
  Flush();  // paints without touching a missing column

  Grid->Columns().Clear();
  EXPECT_EQ(Grid->CurCol(), -1);
  EXPECT_EQ(Grid->Selection(), Rect(-1, -1, -1, -1));

  // A current cell that still exists is left alone.
  Grid->SetColCount(4);
  Grid->ChangeSelection(Rect(1, 1, 2, 2), false);
  Grid->Columns().Delete(3);
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 2, 2));
}

TEST_F(GridTest, InsertRowShiftsEveryColumnDownFromTheRow) {
  MakeGrid(3);
  for (int R = 0; R < 5; ++R) Grid->SetCells(0, R, std::string(1, char('a' + R)));
  Grid->SetCells(1, 1, "short");  // a list of two strings
  Grid->InsertRow(5);             // not an existing row: nothing
  EXPECT_EQ(Grid->RowCount(), 5);
  Grid->InsertRow(-1);
  EXPECT_EQ(Grid->RowCount(), 5);

  Grid->InsertRow(0);
  EXPECT_EQ(Grid->RowCount(), 6);
  EXPECT_EQ(Lines(0), (Strings{"", "a", "b", "c", "d", "e"}));
  EXPECT_EQ(Lines(1), (Strings{"", "", "short"}));
  EXPECT_EQ(Lines(2), (Strings{""}));

  Grid->InsertRow(4);  // beyond a short list: padded up to the row first
  EXPECT_EQ(Lines(2), (Strings{"", "", "", "", ""}));
  EXPECT_EQ(Lines(1), (Strings{"", "", "short", "", ""}));
  EXPECT_EQ(Grid->CurRow(), 0);  // the current cell does not move
}

TEST_F(GridTest, DeleteRowMovesLaterRowsUpAndKeepsListLengths) {
  MakeGrid(2);
  for (auto [R, S] : {std::pair{0, "a"}, {1, "b"}, {2, "c"}}) Grid->SetCells(0, R, S);
  Grid->SetCells(1, 1, "y");  // two strings
  Grid->DeleteRow(1);
  EXPECT_EQ(Lines(0), (Strings{"a", "c", ""}));
  EXPECT_EQ(Lines(1), (Strings{"", ""}));
  EXPECT_EQ(Grid->RowCount(), 4);

  Grid->DeleteRow(2);  // column 1 holds only two strings: untouched
  EXPECT_EQ(Lines(1), (Strings{"", ""}));
  Grid->DeleteRow(4);  // not an existing row
  EXPECT_EQ(Grid->RowCount(), 3);
}

TEST_F(GridTest, DeletingTheCurrentLastRowMovesTheCurrentRowUp) {
  MakeGrid(2);
  Grid->SetRowCount(2);
  Grid->DeleteRow(1);  // current row 0 is now the last row
  Grid->DeleteRow(0);
  EXPECT_EQ(Grid->RowCount(), 0);
  EXPECT_EQ(Grid->CurRow(), -1);
  EXPECT_EQ(Grid->CurCol(), -1);
}

TEST_F(GridTest, GutterStringsAreIndependentOfRowCommands) {
  MakeGrid(1);
  TStringList L;
  L.SetText("one\ntwo");
  Grid->SetGutterStrings(&L);
  Grid->InsertRow(0);
  Grid->DeleteRow(1);
  EXPECT_EQ(Grid->GutterStrings().Text(), "one\r\ntwo\r\n");
}

// A write draws its cell once, at once: a program's write of a cell in view,
// and each keystroke (its character, Backspace, a change handler's text),
// which draws the cell after the write, in view, with the caret after it.
TEST_F(InputTest, EachWriteDrawsItsCellOnce) {
  MakeFocusedGrid(3, 5000);
  ClickCell(1, 2);
  Flush();
  std::vector<TPoint> Drawn;
  Grid->OnDrawCell = [&](TObject*, TCanvas*, int C, int R, TRect, bool&) { Drawn.push_back(Point(C, R)); };
  auto DrawnBy = [&](auto&& Step) {
    Drawn.clear();
    Step();
    return Drawn;
  };
  const std::vector<TPoint> Typed = {Point(1, 2)};
  EXPECT_EQ(DrawnBy([&] { Type("a"); }), Typed);
  EXPECT_EQ(DrawnBy([&] { Type("b"); }), Typed);
  EXPECT_EQ(DrawnBy([&] { Key(Qt::Key_Backspace); }), Typed);
  Grid->OnCellChange = [](TObject*, int, int, std::string& S) { S += "!"; };
  EXPECT_EQ(DrawnBy([&] { Type("c"); }), Typed);
  EXPECT_EQ(Grid->Cells(1, 2), "ac!");
  Grid->OnCellChange = nullptr;
  EXPECT_EQ(DrawnBy([&] { Grid->SetCells(0, 0, "p"); }), std::vector<TPoint>{Point(0, 0)});
  EXPECT_EQ(DrawnBy([&] { Grid->SetCells(0, 0, "p"); }), std::vector<TPoint>{}) << "the same text is no write";
  EXPECT_EQ(DrawnBy([&] { Grid->SetCells(0, 4000, "far"); }), std::vector<TPoint>{}) << "a row out of view";
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// The undo history holds every write before the written cell is drawn, so a
// draw handler that throws loses no step: the user's write comes back out
// with Undo, and a program's write stays the program's.
TEST_F(InputTest, AHandlerThatThrowsWhileAWrittenCellIsDrawnLeavesTheHistoryWhole) {
  MakeFocusedGrid(2);
  Grid->SetCells(0, 1, "old");
  ClickCell(0, 1);
  bool Throw = false;
  Grid->OnDrawCell = [&](TObject*, TCanvas*, int C, int R, TRect, bool&) {
    if (Throw && C == 0 && R == 1) {
      Throw = false;
      throw Exception("drawing failed");
    }
  };
  Grid->OnCellAssignment = [](TObject*, int, int, std::string& S) { S = "assigned"; };
  {
    TCaughtExceptions Errors;
    Throw = true;
    Key(Qt::Key_Return);  // OnCellAssignment's text written as the user's
    EXPECT_EQ(Errors.Messages, std::vector<std::string>{"drawing failed"});
  }
  EXPECT_EQ(Grid->Cells(0, 1), "assigned");
  ASSERT_TRUE(Grid->CanUndo());
  Grid->Undo();
  EXPECT_EQ(Grid->Cells(0, 1), "old");
  Grid->Redo();
  EXPECT_EQ(Grid->Cells(0, 1), "assigned");

  // A program's write while there is something to undo: its mark is kept,
  // and the undo of the user's write leaves the program's text.
  Throw = true;
  EXPECT_THROW(Grid->SetCells(0, 1, "program"), Exception);
  EXPECT_EQ(Grid->Cells(0, 1), "program");
  Grid->Undo();
  EXPECT_EQ(Grid->Cells(0, 1), "program");
}

}  // namespace
