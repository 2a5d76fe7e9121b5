// The limits the README's "Limits" section gives: the largest counts and
// sizes the grid takes, and what its degenerate values do.
#include <climits>
#include <string>

#include "CaughtExceptions.h"
#include "InputTestSupport.h"
#include "PixelTestSupport.h"

namespace {

class LimitsTest : public InputTest {};

TEST_F(LimitsTest, ColumnCountsAreCutToAHundredThousandAndNegativeCountsToNone) {
  MakeFocusedGrid(2);
  Grid->SetColCount(INT_MAX);
  EXPECT_EQ(Grid->ColCount(), 100000);
  Grid->SetColCount(100001);
  EXPECT_EQ(Grid->ColCount(), 100000);
  Grid->SetColCount(-5);
  EXPECT_EQ(Grid->ColCount(), 0);
  EXPECT_EQ(Grid->CurCol(), -1);
  EXPECT_EQ(Grid->CurRow(), -1);
  Grid->SetColCount(2);
  Grid->SetRowCount(-5);
  EXPECT_EQ(Grid->RowCount(), -5);  // stored as given, counted as no rows
  EXPECT_EQ(Grid->RowsHeight(), 0);
  EXPECT_EQ(Grid->CurRow(), -1);
}

TEST_F(LimitsTest, HeaderLinesAreLaidOutBetweenNoneAnd1024) {
  MakeGrid(2, 300, 200);
  const struct {
    int Lines;
    int Height;
  } Cases[] = {{-1, 0}, {INT_MIN, 0}, {0, 0}, {3, 3 * 18}, {1024, 1024 * 18}, {1025, 1024 * 18}, {INT_MAX, 1024 * 18}};
  for (const auto& C : Cases) {
    Grid->SetHeaderLine(C.Lines);
    EXPECT_EQ(Grid->HeaderLine(), C.Lines);
    EXPECT_EQ(Grid->HeaderHeight(), C.Height) << "HeaderLine " << C.Lines;
  }
}

// A negative width is kept; the column takes no room of its own and the
// columns after it start where it starts, less its width.
TEST_F(LimitsTest, NegativeWidthsAreKeptAndCountedAsTheyAre) {
  MakeGrid(3, 300, 200);
  Col(1)->SetWidth(-30);
  EXPECT_EQ(Col(1)->Width(), -30);
  EXPECT_EQ(Grid->ColumnLeft(1), 80);
  EXPECT_EQ(Grid->ColumnLeft(2), 50);
  EXPECT_EQ(Grid->ColumnsWidth(), 130);
  Client()->grab();
}

// A control far larger than any screen draws what a window can show of it,
// its top-left part, as a control of a usual size draws it.
TEST_F(LimitsTest, AControlFarLargerThanAnyScreenPaintsItsVisiblePart) {
  struct TCase {
    const char* Name;
    int Width, Height;
  };
  for (const TCase& C : {TCase{"Wide", 2000000000, 200}, TCase{"Tall", 600, 2000000000},
                         TCase{"Both", 2000000000, 2000000000}}) {
    SCOPED_TRACE(C.Name);
    MakeGrid(3, 600, 200);
    Grid->SetRowCount(3);
    Grid->SetCells(0, 0, "first");
    Grid->SetCells(2, 2, "last");
    Flush();
    const QRect Part(0, 0, 400, 150);
    const QImage Want = Client()->grab(Part).toImage();
    Grid->SetBounds(0, 0, C.Width, C.Height);
    Flush();
    EXPECT_TRUE(SameArea(Client()->grab(Part).toImage(), Want, Rect(0, 0, 400, 150)));
    Grid->SetCells(1, 1, "typed");  // and it repaints what changes
    Grid->SetCells(1, 1, "");
    Flush();
    EXPECT_TRUE(SameArea(Client()->grab(Part).toImage(), Want, Rect(0, 0, 400, 150)));
  }
}

// A cell holds any length of text: it is drawn clipped to its cell, copied
// whole, and typed over like any other.
TEST_F(LimitsTest, AMillionCharacterCellIsDrawnCopiedWholeAndTypedOver) {
  MakeFocusedGrid(2);
  const std::string Long(1000000, 'w');
  Grid->SetCells(0, 0, Long);
  TCaughtExceptions Errors;
  Client()->grab();
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->AsText(), Long + "\r\n");
  Type("z");
  EXPECT_EQ(Grid->Cells(0, 0), "z");
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
}

// A clipboard text of any size is pasted as far as the grid reaches; what
// falls outside it is dropped, not stored.
// A selection of a grid of billions of rows: its text would be gigabytes,
// so it is neither copied nor cut, and nothing changes. A tall selection
// below that copies its empty rows without reading them, as the same text.
TEST_F(LimitsTest, ASelectionTooLargeForTheClipboardIsNotCopiedOrCut) {
  MakeFocusedGrid(2, 5);
  Grid->SetRowCount(2000000000);
  Grid->SetCells(1, 1999999999, "last");
  Clipboard()->SetAsText("before");
  TCaughtExceptions Errors;
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->AsText(), "before");
  EXPECT_EQ(Grid->Cells(1, 1999999999), "last");
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();

  Grid->SetRowCount(3000000);
  Grid->SetCells(0, 1, "a\tb");
  Grid->SetCells(1, 2999999, "end");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  std::string Expected = "\t\r\n\"a\tb\"\t\r\n";
  for (int R = 2; R < 2999999; ++R) Expected += "\t\r\n";
  Expected += "\tend\r\n";
  EXPECT_TRUE(Clipboard()->AsText() == Expected);
  EXPECT_EQ(Grid->Cells(0, 1), "");
  EXPECT_EQ(Grid->Cells(1, 2999999), "");
  EXPECT_EQ(Col(0)->Strings().Count(), 3000000);  // padded as the writes of every cell pad
}

// Repeating a pasted block over a range, or filling down, in a grid of
// billions of rows would write more texts than memory holds: the paste writes
// its block once from the current cell, the fill writes nothing.
TEST_F(LimitsTest, PastesAndFillsTooLargeForMemoryAreKeptToWhatFits) {
  MakeFocusedGrid(2, 5);
  Grid->SetRowCount(2000000000);
  Grid->SetAutoFillDown(true);
  TCaughtExceptions Errors;
  Clipboard()->SetAsText("p\tq\r\n");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Grid->Cells(0, 0), "p");
  EXPECT_EQ(Grid->Cells(1, 0), "q");
  EXPECT_EQ(Grid->Cells(0, 1), "");
  EXPECT_LE(Col(0)->Strings().Count(), 1);

  Key(Qt::Key_Down);
  Type("x*");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid->Cells(0, 1), "x*");
  EXPECT_EQ(Grid->Cells(0, 2), "");
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();

  // Within the limit both work as ever.
  Grid->SetRowCount(1000);
  Grid->SetCells(0, 1, "");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Grid->Cells(0, 999), "p");
  EXPECT_EQ(Grid->Cells(1, 999), "q");
}

// The grid's history keeps the grid's ceilings: the program's writes outside
// the user's actions forget it once there are more than UndoProgramWrites.
TEST_F(LimitsTest, TheUndoHistoryKeepsTheGridsCeilings) {
  MakeFocusedGrid(2, 40000);
  EXPECT_EQ(Grid->UndoHistory().MemoryLimit(), GridLimits::UndoMemory);
  EXPECT_EQ(Grid->UndoHistory().ProgramWritesLimit(), GridLimits::UndoProgramWrites);
  Type("a");
  ASSERT_TRUE(Grid->CanUndo());
  const int Writes = int(GridLimits::UndoProgramWrites);
  for (int I = 0; I < Writes; ++I) Grid->SetCells(1 - I % 2, 1 + I / 2, "p");
  EXPECT_TRUE(Grid->CanUndo());
  Grid->SetCells(1, 39999, "one more");
  EXPECT_FALSE(Grid->CanUndo());
}

// Measuring a column's texts passes over its padding: a grid of billions of
// rows with one text at the end measures that text.
TEST_F(LimitsTest, AutomaticWidthsOfATallGridMeasureOnlyItsTexts) {
  MakeFocusedGrid(1, 5);
  Grid->SetAutoColWidth(true);
  Grid->SetRowCount(INT_MAX);
  Grid->SetCells(0, 5, "short");
  Grid->UpdateLayout();
  const int Short = Col(0)->Width();
  Grid->SetCells(0, INT_MAX - 1, "a much longer text than that");
  Grid->SetDefRowHeight(19);  // a new measure of the column from its texts
  Grid->UpdateLayout();
  EXPECT_GT(Col(0)->Width(), Short);
}

TEST_F(LimitsTest, AHugeClipboardIsPastedAsFarAsTheGridReaches) {
  MakeFocusedGrid(3, 5);
  std::string Tall;
  for (int I = 0; I < 1000000; ++I) Tall += std::to_string(I) + "\r\n";
  const std::string Wide = "a" + std::string(1000000, '\t') + "z";
  TCaughtExceptions Errors;
  for (const std::string& Text : {Tall, Wide}) {
    Clipboard()->SetAsText(Text);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  EXPECT_EQ(Grid->Cells(0, 0), "a");
  EXPECT_EQ(Grid->Cells(1, 0), "");
  EXPECT_EQ(Grid->Cells(0, 4), "4");
  for (int C = 0; C < 3; ++C) EXPECT_LE(Col(C)->Strings().Count(), 5);
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
}

}  // namespace
