// Typing into the current cell with real key events: TypedText and the cell
// write, Backspace, the read-only rules, the character filter, the change
// events, the caret after the text, whole UTF-8 characters, and what focus
// changes do to the caret and the cell area.
#include "InputTestSupport.h"

namespace {

int TextWidthIn(const TFont& Font, const std::string& S) {
  TCanvas Measure;
  Measure.Font().Assign(&Font);
  return Measure.TextWidth(S);
}

class TypingTest : public InputTest {
protected:
  // Where the caret stands after the left-aligned text S of cell (C, R): just
  // after the text, one pixel above the text area, at most at its right edge.
  TPoint CaretAfter(int C, int R, const std::string& S) const {
    const TRect Cell = Grid->ContentToClient(Grid->CellRect(C, R));
    const TRect Text = Rect(Cell.Left + 4, Cell.Top + 2, Cell.Right - 4, Cell.Bottom - 2);
    return Point(std::min(Text.Left + TextWidthIn(Col(C)->Font(), S) + 1, Text.Right), Text.Top - 1);
  }

  void ExpectCaretShownAt(TPoint P) const {
    const TCaretState& Caret = CaretState();
    EXPECT_EQ(Caret.Owner, Grid);
    EXPECT_TRUE(Caret.Shown());
    EXPECT_TRUE(CaretShown);
    EXPECT_EQ(Point(Caret.X, Caret.Y), P);
    EXPECT_EQ(Caret.Width, 1);
    EXPECT_EQ(Caret.Height, Grid->DefRowHeight() - 2);
  }
};

TEST_F(TypingTest, TypedLettersReplaceTheCellAndBackspaceTakesTheLastOff) {
  MakeFocusedGrid(3);
  Grid->SetCells(1, 2, "a much longer text");
  ClickCell(1, 2);
  ASSERT_EQ(Grid->CurCol(), 1);
  ASSERT_EQ(Grid->CurRow(), 2);

  Type("xy");
  EXPECT_EQ(Grid->Cells(1, 2), "xy");
  EXPECT_EQ(Grid->TypedText(), "xy");
  ExpectCaretShownAt(CaretAfter(1, 2, "xy"));

  Key(Qt::Key_Backspace);
  EXPECT_EQ(Grid->Cells(1, 2), "x");
  EXPECT_EQ(Grid->TypedText(), "x");
  ExpectCaretShownAt(CaretAfter(1, 2, "x"));

  // Moving on empties the typed text: the next cell is replaced afresh.
  Grid->SetCells(1, 3, "old");
  Key(Qt::Key_Down);
  EXPECT_EQ(Grid->TypedText(), "");
  Type("z");
  EXPECT_EQ(Grid->Cells(1, 3), "z");
  EXPECT_EQ(Grid->Cells(1, 2), "x");
}

TEST_F(TypingTest, BackspaceAsTheFirstKeyClearsTheCell) {
  MakeFocusedGrid(2);
  Grid->SetCells(0, 0, "text");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Grid->Cells(0, 0), "");
  EXPECT_EQ(Grid->TypedText(), "");
  ExpectCaretShownAt(CaretAfter(0, 0, ""));
  Key(Qt::Key_Backspace);  // nothing left to take off
  EXPECT_EQ(Grid->Cells(0, 0), "");
}

// A typed character reaches the grid as its UTF-8 bytes, whole, and
// Backspace takes off one whole character, never a part of one.
TEST_F(TypingTest, CharactersOutsideAsciiAreTypedAndRemovedWhole) {
  MakeFocusedGrid(2);
  std::vector<std::string> Filtered;
  Grid->OnFilterChar = [&](TObject*, int, int, TUTF8Char Chr, bool&) { Filtered.push_back(Chr); };

  Type("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, e acute, euro sign, a face outside the BMP
  EXPECT_EQ(Filtered, (std::vector<std::string>{"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}));
  EXPECT_EQ(Grid->Cells(0, 0), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

  const char* const After[] = {"a\xC3\xA9\xE2\x82\xAC", "a\xC3\xA9", "a", ""};
  for (const char* Expected : After) {
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Grid->Cells(0, 0), Expected);
    EXPECT_EQ(Grid->TypedText(), Expected);
  }
}

TEST_F(TypingTest, ControlCharactersAreNotTyped) {
  MakeFocusedGrid(2);
  Grid->SetCells(0, 0, "keep");
  int Filtered = 0;
  Grid->OnFilterChar = [&](TObject*, int, int, TUTF8Char, bool&) { ++Filtered; };
  Key(Qt::Key_A, Qt::ControlModifier);  // code 1
  Key(Qt::Key_Escape);                  // code 27
  Type("\t");
  EXPECT_EQ(Grid->Cells(0, 0), "keep");
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_EQ(Filtered, 0);
  EXPECT_FALSE(CaretState().Shown());
}

TEST_F(TypingTest, ReadOnlyGridIgnoresTypingAndReadOnlyColumnKeepsItsText) {
  MakeFocusedGrid(2);
  Grid->SetCells(0, 0, "grid");
  Grid->SetReadOnly(true);
  Type("x");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Grid->Cells(0, 0), "grid");
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_FALSE(CaretState().Shown());

  // A read-only column refuses the write, but the typed text grows and the
  // caret goes after the unchanged text.
  Grid->SetReadOnly(false);
  Col(0)->SetReadOnly(true);
  int Events = 0;
  Grid->OnCellChanging = [&](TObject*, int, int, bool&) { ++Events; };
  Type("xy");
  EXPECT_EQ(Grid->Cells(0, 0), "grid");
  EXPECT_EQ(Grid->TypedText(), "xy");
  EXPECT_EQ(Events, 0);
  ExpectCaretShownAt(CaretAfter(0, 0, "grid"));
}

TEST_F(TypingTest, DisabledGridOrGridWithoutCellsIgnoresCharacters) {
  MakeFocusedGrid(2);
  Grid->SetCells(0, 0, "same");
  Grid->SetEnabled(false);
  Type("x");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Grid->Cells(0, 0), "same");
  EXPECT_EQ(Grid->TypedText(), "");

  Grid->SetEnabled(true);
  Grid->SetRowCount(0);
  TCaughtExceptions Errors;
  Type("x");
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_TRUE(Errors.Messages.empty());
}

// With every column hidden, End leaves the grid without a current column:
// typing then has no cell to go to and does nothing.
// A handler may take the current cell away while a key is typed: the
// keystroke ends there, and nothing reaches a cell that is gone.
TEST_F(TypingTest, HandlerThatRemovesTheCellEndsTheKeystroke) {
  MakeFocusedGrid(3);
  ClickCell(1, 2);
  TCaughtExceptions Errors;
  Grid->OnFilterChar = [&](TObject*, int, int, TUTF8Char, bool&) { Grid->SetColCount(0); };
  Type("x");
  EXPECT_TRUE(Errors.Messages.empty());
  EXPECT_EQ(Grid->ColCount(), 0);
  EXPECT_EQ(Grid->TypedText(), "");

  Grid->OnFilterChar = nullptr;
  Grid->SetColCount(3);
  ClickCell(1, 2);
  Grid->OnCellChange = [&](TObject*, int, int, std::string&) { Grid->Columns().Delete(1); };
  Type("y");
  EXPECT_TRUE(Errors.Messages.empty());
  EXPECT_EQ(Grid->ColCount(), 2);
  EXPECT_EQ(Lines(1), std::vector<std::string>{});
}

TEST_F(TypingTest, RefusedCharacterIsIgnoredEntirely) {
  MakeFocusedGrid(3);
  ClickCell(2, 1);
  Type("ab");
  const TCaretState Before = CaretState();
  std::vector<TObject*> Senders;
  std::vector<TPoint> Cells;
  Grid->OnFilterChar = [&](TObject* Sender, int C, int R, TUTF8Char Chr, bool& Allowed) {
    Senders.push_back(Sender);
    Cells.push_back(Point(C, R));
    Allowed = Chr != "x";
  };
  int Writes = 0;
  Grid->OnCellChanging = [&](TObject*, int, int, bool&) { ++Writes; };

  Type("x");
  EXPECT_EQ(Grid->Cells(2, 1), "ab");
  EXPECT_EQ(Grid->TypedText(), "ab");
  EXPECT_EQ(Writes, 0);
  EXPECT_EQ(CaretState().X, Before.X);
  EXPECT_TRUE(CaretState().Shown());  // not even hidden for a moment's redraw

  Type("c");
  EXPECT_EQ(Grid->Cells(2, 1), "abc");
  EXPECT_EQ(Senders, (std::vector<TObject*>{Grid, Grid}));
  EXPECT_EQ(Cells, (std::vector<TPoint>{Point(2, 1), Point(2, 1)}));

  // Backspace is no character to filter in the grid.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Senders.size(), 2u);
  EXPECT_EQ(Grid->Cells(2, 1), "ab");
}

TEST_F(TypingTest, VetoedWriteKeepsTheCellAndOffersTheLongerTextNext) {
  MakeFocusedGrid(2);
  Grid->SetCells(0, 1, "kept");
  ClickCell(0, 1);
  std::vector<std::string> Offered;
  bool Veto = true;
  Grid->OnCellChanging = [&](TObject*, int C, int R, bool& CanChange) {
    CanChange = !Veto;
    Offered.push_back(Grid->ReadCell(C, R));
  };
  std::vector<std::string> Stored;
  Grid->OnCellChange = [&](TObject*, int, int, std::string& S) { Stored.push_back(S); };

  Type("a");
  EXPECT_EQ(Grid->Cells(0, 1), "kept");
  EXPECT_EQ(Grid->TypedText(), "a");
  EXPECT_TRUE(Stored.empty());
  ExpectCaretShownAt(CaretAfter(0, 1, "kept"));

  Veto = false;
  Type("b");
  EXPECT_EQ(Grid->Cells(0, 1), "ab");
  EXPECT_EQ(Stored, std::vector<std::string>{"ab"});
  EXPECT_EQ(Offered.size(), 2u);
}

TEST_F(TypingTest, CellChangeHandlerDecidesTheStoredText) {
  MakeFocusedGrid(2);
  Grid->OnCellChange = [](TObject*, int, int, std::string& S) { S = "[" + S + "]"; };
  Type("q");
  EXPECT_EQ(Grid->Cells(0, 0), "[q]");
  EXPECT_EQ(Grid->TypedText(), "q");
  ExpectCaretShownAt(CaretAfter(0, 0, "[q]"));
}

TEST_F(TypingTest, CaretStopsAtTheRightEdgeOfTheTextArea) {
  MakeFocusedGrid(2);
  Col(0)->SetWidth(30);
  Type("wwwwwwwwww");
  const TRect Cell = Grid->ContentToClient(Grid->CellRect(0, 0));
  ExpectCaretShownAt(Point(Cell.Right - 4, Cell.Top + 1));
}

// A cell drawn by the application has no text position: the caret goes to
// (-1, -1).
TEST_F(TypingTest, OwnerDrawnCellPutsTheCaretNowhere) {
  MakeFocusedGrid(2);
  Grid->OnDrawCell = [](TObject*, TCanvas*, int, int, TRect, bool& Handled) { Handled = true; };
  Type("a");
  EXPECT_EQ(Grid->Cells(0, 0), "a");
  EXPECT_EQ(CaretState().X, -1);
  EXPECT_EQ(CaretState().Y, -1);
}

TEST_F(TypingTest, TypingBringsTheCurrentCellIntoView) {
  MakeFocusedGrid(2, 40, 200, 120);
  Key(Qt::Key_PageDown);
  ASSERT_GT(Grid->ScrollY(), 0);
  QTest::keyClick(Client(), Qt::Key_Up);
  Grid->SetScrollY(0);  // scroll the current cell out of sight with the bar
  ASSERT_EQ(Grid->ScrollY(), 0);
  Type("v");
  EXPECT_EQ(Grid->Cells(0, 38), "v");
  EXPECT_GT(Grid->ScrollY(), 0);
  ExpectCaretShownAt(CaretAfter(0, 38, "v"));
}

// Typing and vertical moves in a column wider than the cell area keep the
// view where it is: no key makes it jump back and forth.
TEST_F(TypingTest, TypingInAColumnWiderThanTheCellAreaKeepsTheView) {
  MakeFocusedGrid(3, 20, 200, 150);
  Col(1)->SetWidth(300);
  ClickCell(0, 1);
  Key(Qt::Key_Right);  // into the wide column
  ASSERT_EQ(Grid->CurCol(), 1);
  const int X = Grid->ScrollX();
  for (const char* Text : {"a", "b", "c", "d"}) {
    Type(Text);
    EXPECT_EQ(Grid->ScrollX(), X) << Text;
  }
  for (Qt::Key K : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
    Key(K);
    EXPECT_EQ(Grid->ScrollX(), X);
  }
  for (int Start = 0; Start <= Grid->MaxScrollX(); Start += 7) {
    Grid->SetScrollX(Start);
    Grid->ScrollIntoView(1, Grid->CurRow());
    const int Once = Grid->ScrollX();
    Grid->ScrollIntoView(1, Grid->CurRow());
    EXPECT_EQ(Grid->ScrollX(), Once) << "from " << Start;
  }
}

// A wheel step leaves the top row half under the header; typing into it
// scrolls it wholly below the header first, and nothing is drawn over the
// header: not the text, not the caret.
TEST_F(TypingTest, TypingIntoARowHalfUnderTheHeaderBringsItWhollyIntoView) {
  MakeFocusedGrid(2, 40, 200, 150);
  Grid->SetGutterKind(gkNumber);
  ClickCell(0, 2);
  for (int I = 0; I < 7; ++I) Key(Qt::Key_Down);
  ASSERT_EQ(Grid->CurRow(), 9);
  Grid->WMMouseWheel(Grid->ScrollY() - (9 * 18 + 9), TShiftState(), Point(0, 0));  // row 9 half under the header
  ASSERT_EQ(Grid->ScrollY(), 9 * 18 + 9);
  Flush();
  const QImage Header = Client()->grab().toImage().copy(0, 0, 200, 18);
  Type("a long enough text");
  EXPECT_EQ(Grid->ScrollY(), 9 * 18);
  EXPECT_GE(Grid->CellClientRect(0, 9).Top + 1, Grid->HeaderHeight());
  EXPECT_GE(CaretState().Y, Grid->HeaderHeight());
  Flush();
  EXPECT_EQ(Client()->grab().toImage().copy(0, 0, 200, 18), Header);
}

TEST_F(TypingTest, TypingIntoAColumnHalfUnderTheGutterBringsItRightOfTheGutter) {
  MakeFocusedGrid(4, 5, 200, 150);
  ClickCell(1, 1);
  Grid->SetScrollX(100);  // column 1 starts 20 pixels left of the cell area
  Type("x");
  EXPECT_EQ(Grid->ScrollX(), 80);
  EXPECT_GE(Grid->CellClientRect(1, 1).Left + 1, Grid->GutterPixels());
}

TEST_F(TypingTest, CaretBelongsToTheFocusedGridOnly) {
  MakeFocusedGrid(2);
  EXPECT_EQ(CaretState().Owner, Grid);
  EXPECT_FALSE(CaretState().Shown());  // a new caret starts hidden
  EXPECT_EQ(CaretState().Height, Grid->DefRowHeight() - 2);
  Type("a");
  ASSERT_TRUE(CaretState().Shown());

  OtherControl()->SetFocus();
  Flush();
  EXPECT_NE(CaretState().Owner, Grid);
  EXPECT_FALSE(CaretShown);

  // Typing never reaches an unfocused grid, and focus brings a hidden caret.
  Focus();
  EXPECT_EQ(CaretState().Owner, Grid);
  EXPECT_FALSE(CaretState().Shown());
  EXPECT_FALSE(CaretShown);
  Grid->SetDefRowHeight(24);
  OtherControl()->SetFocus();
  Focus();
  EXPECT_EQ(CaretState().Height, 22);
}

// Focus gained and lost repaint the cell area, so that the selection frame
// changes colour; while the editor is open losing the focus repaints nothing.
TEST_F(TypingTest, FocusChangesRepaintTheCellArea) {
  MakeFocusedGrid(2);
  const TRect Cells = Rect(Grid->GutterPixels() - 2, Grid->HeaderHeight() - 2, Grid->ClientWidth(), Grid->ClientHeight());
  auto Pending = [&] { return Grid->InvalidRegion(); };
  auto Covered = [&] { return TRegion::Difference(TRegion(Cells), Pending()).IsEmpty(); };

  OtherControl()->SetFocus();
  EXPECT_TRUE(Covered()) << "focus lost";
  Flush();
  Grid->SetFocus();
  EXPECT_TRUE(Covered()) << "focus gained";
  Flush();

  ClickCell(0, 0);  // the current cell: opens the editor
  ASSERT_TRUE(Grid->Editing());
  Flush();
  QTest::mouseClick(Grid->Inplace().Widget(), Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_TRUE(Grid->Inplace().Focused());
  EXPECT_TRUE(Pending().IsEmpty());
  EXPECT_TRUE(Grid->Inplace().Visible());
}

}  // namespace
