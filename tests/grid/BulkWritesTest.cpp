// A program's bulk writes (SetCellBlock, SetColumnCells): the cells, the
// padding of the columns' lists and the undo history's marks as SetCells of
// each cell leaves them, the bounds tested once before anything is written,
// one repaint, and handlers of the lists that change the grid meanwhile.
#include <climits>
#include <random>

#include "InputTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using Block = std::vector<Strings>;

class BulkWritesTest : public InputTest {
protected:
  // A second grid beside the first, written cell by cell with SetCells.
  TvxSmartGrid* MakeTwin(int Cols, int Rows) {
    auto* Twin = new TvxSmartGrid(Form.get());
    Twin->SetParent(Form.get());
    Twin->SetBounds(320, 0, 300, 200);
    Twin->SetColCount(Cols);
    Twin->SetRowCount(Rows);
    return Twin;
  }

  static void SetEach(TvxSmartGrid* G, int Col, int Row, const Block& Rows) {
    for (std::size_t I = 0; I < Rows.size(); ++I)
      for (std::size_t J = 0; J < Rows[I].size(); ++J) G->SetCells(Col + int(J), Row + int(I), Rows[I][J]);
  }

  static Strings ListOf(const TvxSmartGrid* G, int C) {
    Strings Out;
    const TStrings& S = G->Columns()[C]->Strings();
    for (int I = 0; I < S.Count(); ++I) Out.push_back(S[I]);
    return Out;
  }
};

// Random blocks (ragged rows, empty texts, rows far past the lists' ends)
// into random grids leave every column's list as SetCells of each cell does,
// with AutoColWidth's measured widths too.
TEST_F(BulkWritesTest, ABlockLeavesTheListsThatSetCellsOfEachCellLeaves) {
  std::mt19937 Random(2027);
  MakeGrid(6);
  for (int Round = 0; Round < 60; ++Round) {
    SCOPED_TRACE(testing::Message() << "round " << Round);
    const int Rows = 1 + int(Random() % 3000);
    Grid->SetColCount(0);
    Grid->SetColCount(6);
    Grid->SetRowCount(Rows);
    Grid->SetAutoColWidth(Round % 3 == 0);
    TvxSmartGrid* Twin = MakeTwin(6, Rows);
    Twin->SetAutoColWidth(Round % 3 == 0);
    for (int Write = 0; Write < 8; ++Write) {
      const int Col = int(Random() % 6), Row = int(Random() % unsigned(Rows));
      const int Height = 1 + int(Random() % unsigned(std::min(Rows - Row, 1500)));
      const int Width = 1 + int(Random() % unsigned(6 - Col));
      Block B(std::size_t(Height), Strings{});
      for (Strings& Line : B) {
        Line.resize(Random() % 4 == 0 ? Random() % unsigned(Width + 1) : std::size_t(Width));
        for (std::string& T : Line) T = Random() % 3 == 0 ? "" : "t" + std::to_string(Random() % 50) + "x";
      }
      if (Write % 2 && Width == 1) {
        Strings Column;
        for (const Strings& Line : B) Column.push_back(Line.empty() ? "" : Line[0]);
        Grid->SetColumnCells(Col, Row, Column);
        for (std::size_t I = 0; I < Column.size(); ++I) Twin->SetCells(Col, Row + int(I), Column[I]);
      } else {
        Grid->SetCellBlock(Col, Row, B);
        SetEach(Twin, Col, Row, B);
      }
      for (int C = 0; C < 6; ++C) {
        ASSERT_EQ(ListOf(Grid, C), ListOf(Twin, C)) << "column " << C << ", write " << Write;
        if (Grid->AutoColWidth()) {
          ASSERT_EQ(Grid->MeasureColumnWidth(C), Twin->MeasureColumnWidth(C)) << C;
        }
      }
    }
    delete Twin;
  }
}

// The block is tested before any cell is written: a block that does not lie
// wholly inside the grid raises the cell error and writes nothing, whatever
// its corner (the int range's ends too); nothing to write, or no cells to
// write into, is no error.
TEST_F(BulkWritesTest, ABlockOutsideTheGridRaisesBeforeAnyWrite) {
  MakeGrid(3);
  Grid->SetRowCount(5);
  struct TCase {
    int Col, Row, Width, Height;
  } Cases[] = {{-1, 0, 1, 1},      {0, -1, 1, 1},      {INT_MIN, 0, 1, 1}, {0, INT_MIN, 1, 1},
               {INT_MAX, 0, 1, 1}, {0, INT_MAX, 1, 1}, {2, 0, 2, 1},       {0, 4, 1, 2},
               {1, 1, 3, 1},       {0, 0, 4, 5},       {0, 0, 3, 6},       {INT_MAX, INT_MAX, 2, 2}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "(" << C.Col << ", " << C.Row << ") " << C.Width << " x " << C.Height);
    const Block B(std::size_t(C.Height), Strings(std::size_t(C.Width), "a"));
    try {
      Grid->SetCellBlock(C.Col, C.Row, B);
      ADD_FAILURE() << "no error";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Cell Index out of bound.");
    }
    if (C.Width == 1) {
      EXPECT_THROW(Grid->SetColumnCells(C.Col, C.Row, Strings(std::size_t(C.Height), "a")), Exception);
    }
    for (int Col = 0; Col < 3; ++Col) EXPECT_EQ(Lines(Col), Strings{}) << "column " << Col;
  }
  // Nothing to write: no test, no change, anywhere.
  EXPECT_NO_THROW(Grid->SetCellBlock(INT_MIN, INT_MAX, Block{}));
  EXPECT_NO_THROW(Grid->SetCellBlock(-5, 0, Block{Strings{}, Strings{}}));
  EXPECT_NO_THROW(Grid->SetColumnCells(INT_MAX, -1, Strings{}));
  // Rows past the short ones' ends count for the test: the block is as wide as its widest row.
  EXPECT_THROW(Grid->SetCellBlock(2, 0, Block{Strings{"a"}, Strings{"b", "c"}}), Exception);
  for (int Col = 0; Col < 3; ++Col) EXPECT_EQ(Lines(Col), Strings{}) << "column " << Col;
  // A grid without rows or columns takes nothing, as SetCells.
  Grid->SetRowCount(0);
  EXPECT_NO_THROW(Grid->SetCellBlock(0, 0, Block{Strings{"a"}}));
  Grid->SetRowCount(INT_MIN);
  EXPECT_NO_THROW(Grid->SetColumnCells(5, 5, Strings{"a"}));
  Grid->SetColCount(0);
  Grid->SetRowCount(5);
  EXPECT_NO_THROW(Grid->SetCellBlock(0, 0, Block{Strings{"a"}}));
}

// A short row leaves the cells past its end as they were, and a column no
// row reaches keeps its list as it was: no padding where nothing is written.
TEST_F(BulkWritesTest, ARaggedBlockLeavesTheCellsPastEachRowsEnd) {
  MakeGrid(3);
  Grid->SetRowCount(5);
  for (int C = 0; C < 3; ++C)
    for (int R = 0; R < 2; ++R) Grid->SetCells(C, R, "old");
  Grid->SetCellBlock(0, 0, Block{Strings{"a", "b", "c"}, Strings{"d"}, Strings{}, Strings{"e", ""}});
  EXPECT_EQ(Lines(0), (Strings{"a", "d", "", "e"}));
  EXPECT_EQ(Lines(1), (Strings{"b", "old", "", ""})) << "row 1 is too short to reach it; row 3 writes an empty text";
  EXPECT_EQ(Lines(2), (Strings{"c", "old"})) << "only row 0 reaches it";
}

// The cells a block writes are the program's for the undo history, as
// SetCells leaves them: an undo of the typing before leaves the block's text.
// Inside nothing undoable the history stays empty.
TEST_F(BulkWritesTest, TheHistoryMarksTheBlocksCellsAsTheProgramsWrites) {
  MakeFocusedGrid(3, 5);
  Grid->SetCellBlock(0, 0, Block{Strings{"p", "q"}});
  EXPECT_FALSE(Grid->CanUndo());
  Type("typed");
  Key(Qt::Key_Right);
  Type("more");
  Key(Qt::Key_Down);
  ASSERT_EQ(Grid->Cells(0, 0), "typed");
  Grid->SetCellBlock(0, 0, Block{Strings{"block", "cells"}});
  Grid->SetColumnCells(2, 0, Strings{"column"});
  ASSERT_TRUE(Grid->CanUndo());
  Grid->Undo();
  Grid->Undo();
  EXPECT_EQ(Grid->Cells(0, 0), "block");
  EXPECT_EQ(Grid->Cells(1, 0), "cells");
  EXPECT_EQ(Grid->Cells(2, 0), "column");
  // A cell the block did not change is no write of the program's, as with
  // SetCells: the undo puts back what it held.
  Grid->SetCurrentCell(0, 1);
  Type("x");
  Key(Qt::Key_Down);
  Grid->SetCellBlock(0, 1, Block{Strings{"x"}});
  Grid->Undo();
  EXPECT_EQ(Grid->Cells(0, 1), "");
}

// One repaint for the whole block, at the end: no cell is drawn while the
// block is written, and the next paint shows every cell.
TEST_F(BulkWritesTest, TheBlockIsRepaintedOnceAfterItsWrites) {
  MakeGrid(3);
  Grid->SetRowCount(100);
  Flush();
  int Drawn = 0;
  Grid->OnDrawCell = [&Drawn](TObject*, TCanvas*, int, int, TRect, bool&) { ++Drawn; };
  const int Paints = Grid->Paints;
  Block B(100, Strings{"a", "b", "c"});
  Grid->SetCellBlock(0, 0, B);
  Grid->SetColumnCells(1, 0, Strings(100, "z"));
  EXPECT_EQ(Drawn, 0) << "drawn while written";
  Flush();
  EXPECT_EQ(Grid->Paints, Paints + 1);
  EXPECT_GT(Drawn, 0);
  Grid->OnDrawCell = nullptr;
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A handler of a column's lines hears one change for the column's writes;
// one that takes columns and rows away ends the block at the first column
// that no longer fits, and the cells written so far stay.
TEST_F(BulkWritesTest, AHandlerOfTheListsHearsOneChangeAColumnAndMayShrinkTheGrid) {
  MakeGrid(4);
  Grid->SetRowCount(50);
  int Changes = 0;
  Col(0)->Strings().OnChange = [&Changes](TObject*) { ++Changes; };
  Grid->SetCellBlock(0, 0, Block(50, Strings{"a", "b", "c", "d"}));
  EXPECT_EQ(Changes, 1);
  Col(1)->Strings().OnChange = [this](TObject*) { Grid->SetColCount(2); };
  EXPECT_NO_THROW(Grid->SetCellBlock(0, 0, Block(50, Strings{"e", "f", "g", "h"})));
  ASSERT_EQ(Grid->ColCount(), 2);
  EXPECT_EQ(Grid->Cells(0, 49), "e");
  EXPECT_EQ(Grid->Cells(1, 49), "f");
  Col(1)->Strings().OnChange = [this](TObject*) { Grid->SetRowCount(10); };
  EXPECT_NO_THROW(Grid->SetCellBlock(0, 0, Block(50, Strings{"i", "j"})));
  EXPECT_EQ(Grid->Cells(1, 9), "j");
  EXPECT_EQ(Grid->RowCount(), 10);
}

}  // namespace
