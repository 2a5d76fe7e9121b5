// Sorting the rows: SortRows and its orders, what moves with the rows (every
// column, the gutter's strings, the current cell and the selection, the
// program's write marks), undo and redo through the keys, OnSortRows vetoing,
// ordering and changing the grid, the header click through real mouse events
// (Shift+click, drags, border drags, blocks over several columns), the sort
// marks' pixels, and the stored description.
#include <QLocale>

#include <climits>
#include <stdexcept>

#include "InputTestSupport.h"
#include "PixelTestSupport.h"
#include "Streaming.h"
#include "UndoHistory.h"

namespace {

using Texts = std::vector<std::string>;

class SortingTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    InputTest::TearDown();
    QLocale::setDefault(FLocale);
  }

  // A fresh grid of Cols columns titled A, B, ..., each filled from the top
  // with the texts given.
  void MakeTable(const std::vector<Texts>& Columns, int Rows) {
    delete Grid;
    Grid = new TCountingGrid(Form.get());
    Grid->SetParent(Form.get());
    MakeFocusedGrid(int(Columns.size()), Rows, 400, 300);
    for (std::size_t C = 0; C < Columns.size(); ++C) Col(int(C))->SetTitle(std::string(1, char('A' + C)));
    for (std::size_t C = 0; C < Columns.size(); ++C)
      for (std::size_t R = 0; R < Columns[C].size(); ++R) Grid->SetCells(int(C), int(R), Columns[C][R]);
  }
  // The column's texts over the rows.
  Texts Column(int C) const {
    Texts Out;
    for (int R = 0; R < Grid->RowCount(); ++R) Out.push_back(Grid->ReadCell(C, R));
    return Out;
  }
  Texts Gutter() const {
    Texts Out;
    for (int I = 0; I < Grid->GutterStrings().Count(); ++I) Out.push_back(Grid->GutterStrings()[I]);
    return Out;
  }

  // Header points of the grid as laid out now: the middle of a column's
  // header line Line, and a column's right border.
  QPoint HeaderPoint(int C, int Line = 0) const {
    const TRect R = Grid->CellClientRect(C, 0);
    return QPoint((R.Left + R.Right) / 2, Line * Grid->DefRowHeight() + Grid->DefRowHeight() / 2);
  }
  QPoint BorderPoint(int C) const { return QPoint(Grid->CellClientRect(C, 0).Right - 1, Grid->DefRowHeight() / 2); }
  void ShiftClick(QPoint P) {
    Hover(P);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::ShiftModifier, P);
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::ShiftModifier, P);
  }
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }

  QLocale FLocale;
};

// ---------------------------------------------------------------------------
// The order

TEST_F(SortingTest, SortRowsOrdersAsUsersReadTheTexts) {
  struct TCase {
    const char* Name;
    const char* Locale;
    Texts Cells, Ascending, Descending;
  };
  const TCase Cases[] = {
      {"numbers by value before texts, empty last", "en_US",
       {"10", "", "pear", "-3", "2", "Apple", "1,000", "0.5"},
       {"-3", "0.5", "2", "10", "1,000", "Apple", "pear", ""},
       {"pear", "Apple", "1,000", "10", "2", "0.5", "-3", ""}},
      {"equal values and equal texts keep their order", "en_US",
       {"5.0", "b", "5", "+5", "B2", "b"},
       {"5.0", "5", "+5", "b", "b", "B2"},
       {"B2", "b", "b", "5.0", "5", "+5"}},
      {"the locale's decimal comma and grouping", "de_DE",
       {"1.000", "1,5", "2", "Äpfel", "Zebra", "apfel"},
       {"1,5", "2", "1.000", "apfel", "Äpfel", "Zebra"},
       {"Zebra", "Äpfel", "apfel", "1.000", "2", "1,5"}},
      {"all empty", "en_US", {"", "", ""}, {"", "", ""}, {"", "", ""}},
  };
  for (const TCase& C : Cases) {
    QLocale::setDefault(QLocale(QString::fromLatin1(C.Locale)));
    for (const bool Ascending : {true, false}) {
      MakeTable({C.Cells, {}}, int(C.Cells.size()));
      for (std::size_t R = 0; R < C.Cells.size(); ++R) Grid->SetCells(1, int(R), std::to_string(R));
      EXPECT_TRUE(Grid->SortRows(0, Ascending)) << C.Name;
      EXPECT_EQ(Column(0), Ascending ? C.Ascending : C.Descending) << C.Name << (Ascending ? ", up" : ", down");
      // The other column went with its rows: row R holds the text row Order[R] held.
      for (int R = 0; R < Grid->RowCount(); ++R)
        EXPECT_EQ(Grid->ReadCell(0, R), C.Cells[std::stoul(Grid->ReadCell(1, R))]) << C.Name << ", row " << R;
    }
  }
}

TEST_F(SortingTest, FurtherKeysOrderTheTiesInTheirOwnDirection) {
  MakeTable({{"b", "a", "b", "a", "b"}, {"1", "2", "3", "4", "5"}, {"x", "y", "y", "x", "x"}}, 5);
  EXPECT_TRUE(Grid->SortRows({{0, true}, {2, false}}));
  EXPECT_EQ(Column(1), (Texts{"2", "4", "3", "1", "5"}));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{0, true}, {2, false}}));
  // A column named twice counts once, at its first place.
  EXPECT_TRUE(Grid->SortRows({{2, true}, {0, true}, {2, false}}));
  EXPECT_EQ(Column(1), (Texts{"4", "1", "5", "2", "3"}));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{2, true}, {0, true}}));
}

// Hidden and read-only columns move like the others, the gutter's strings
// with them; the lists grow only as far as a moved text needs, and texts kept
// past the rows stay there.
TEST_F(SortingTest, EveryColumnAndTheGutterMoveWithTheirRows) {
  MakeTable({{"3", "1", "2"}, {"c", "a", "b"}, {"", "", "x"}}, 3);
  Col(1)->SetVisible(false);
  Col(2)->SetReadOnly(true);
  Grid->SetReadOnly(true);
  Col(1)->Strings().Add("kept past the rows");
  Grid->SetGutterKind(gkString);
  TStringList G;
  G.SetText("three\none");
  Grid->SetGutterStrings(&G);
  ASSERT_TRUE(Grid->SortRows(0));
  EXPECT_EQ(Column(0), (Texts{"1", "2", "3"}));
  EXPECT_EQ(Lines(1), (Texts{"a", "b", "c", "kept past the rows"}));
  EXPECT_EQ(Lines(2), (Texts{"", "x", ""}));
  EXPECT_EQ(Gutter(), (Texts{"one", "", "three"}));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// Rows below the last that holds anything stay where they are: the cost is
// what the grid holds, even with every row an int can count.
TEST_F(SortingTest, DegenerateCallsGiveDefinedResults) {
  MakeTable({{"b", "a"}, {"1", "2"}}, 2);
  const Texts Before = Column(0);
  for (const int Col : {-1, 2, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(Grid->SortRows(Col)) << Col;
    EXPECT_FALSE(Grid->SortRows({{0, true}, {Col, true}})) << Col;
  }
  EXPECT_FALSE(Grid->SortRows(std::vector<TSortColumn>{}));
  EXPECT_EQ(Column(0), Before);
  EXPECT_FALSE(Grid->CanUndo());

  for (const int Rows : {0, -5, 1}) {
    Grid->SetRowCount(Rows);
    EXPECT_TRUE(Grid->SortRows(0, false)) << Rows;
    EXPECT_FALSE(Grid->CanUndo()) << Rows << ": nothing moved";
  }
  EXPECT_EQ(Grid->ReadCell(0, 0), "b");

  Grid->SetRowCount(INT_MAX);
  Grid->SetCells(0, 5, "0");
  Grid->SetCurrentCell(0, INT_MAX - 1);
  ASSERT_TRUE(Grid->SortRows(0));
  EXPECT_EQ(Grid->ReadCell(0, 0), "0");
  EXPECT_EQ(Grid->ReadCell(0, 1), "a");
  EXPECT_EQ(Grid->ReadCell(0, 2), "b");
  EXPECT_EQ(Grid->CurRow(), INT_MAX - 1);
  // A text far down would make every row above it move: past the limit the
  // grid does not sort.
  Grid->SetCells(1, INT_MAX - 1, "last");
  EXPECT_FALSE(Grid->SortRows(0, false));
  EXPECT_EQ(Grid->ReadCell(0, 0), "0");
  EXPECT_EQ(Grid->ReadCell(1, INT_MAX - 1), "last");
}

// ---------------------------------------------------------------------------
// The current cell and the selection

TEST_F(SortingTest, TheCurrentCellAndTheSelectionFollowTheirRows) {
  // Rows 0..5 hold 5 4 3 2 1 0: ascending reverses them, row R going to 5 - R,
  // except the tie of rows 4 and 5 (both "0"), which keeps its order.
  // Ascending puts row 4 first, then 5, 3, 2, 1, 0: row R goes to
  // Positions[R].
  struct TCase {
    const char* Name;
    TPoint Cur, End;
    TPoint WantCur, WantEnd;
    TRect WantRange;
  };
  const TCase Cases[] = {
      {"a cell", Point(1, 1), Point(1, 1), Point(1, 4), Point(1, 4), Rect(1, 4, 1, 4)},
      {"a row", Point(0, 2), Point(2, 2), Point(0, 3), Point(2, 3), Rect(0, 3, 2, 3)},
      {"rows that stay together", Point(0, 0), Point(1, 1), Point(0, 5), Point(1, 4), Rect(0, 4, 1, 5)},
      {"tied rows that stay together", Point(0, 5), Point(0, 4), Point(0, 1), Point(0, 0), Rect(0, 0, 0, 1)},
      {"rows the sort scatters", Point(1, 2), Point(1, 4), Point(1, 3), Point(1, 3), Rect(1, 3, 1, 3)},
      {"a whole column", Point(1, 0), Point(1, 5), Point(1, 5), Point(1, 1), Rect(1, 0, 1, 5)},
  };
  for (const TCase& C : Cases) {
    MakeTable({{"5", "4", "3", "2", "0", "0"}, {}, {}}, 6);
    Grid->SelectRange(C.Cur.X, C.Cur.Y, C.End.X, C.End.Y);
    int Moves = 0;
    Grid->OnColRowChanged = [&](TObject*, int, int) { ++Moves; };
    const int ScrollY = Grid->ScrollY();
    ASSERT_TRUE(Grid->SortRows(0));
    EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), C.WantCur) << C.Name;
    EXPECT_EQ(Point(Grid->SelEndCol(), Grid->SelEndRow()), C.WantEnd) << C.Name;
    EXPECT_EQ(Grid->Selection(), C.WantRange) << C.Name;
    EXPECT_EQ(Moves, 1) << C.Name;
    EXPECT_EQ(Grid->ScrollY(), ScrollY) << C.Name << ": the view stays";
    Grid->OnColRowChanged = nullptr;
  }
}

TEST_F(SortingTest, AnOpenEditorStoresItsTextFirst) {
  MakeTable({{"b", "c", "a"}}, 3);
  ClickCell(0, 1);
  Key(Qt::Key_F2);
  ASSERT_TRUE(Grid->Editing());
  Grid->Inplace().SetText("z");
  ASSERT_TRUE(Grid->SortRows(0));
  EXPECT_FALSE(Grid->Editing());
  EXPECT_EQ(Column(0), (Texts{"a", "b", "z"}));
  EXPECT_EQ(Grid->CurRow(), 2);
}

// ---------------------------------------------------------------------------
// Undo and redo

TEST_F(SortingTest, UndoPutsTheOrderBackAndRedoSortsAgain) {
  MakeTable({{"b", "c", "a"}, {"1", "2", "3"}}, 3);
  Grid->SetSortOnHeaderClick(true);
  Grid->SetGutterKind(gkString);
  TStringList G;
  G.SetText("B\nC\nA");
  Grid->SetGutterStrings(&G);
  ClickCell(1, 1);
  Type("x");  // an action before the sort
  Key(Qt::Key_Return);
  ClickCell(1, 0);
  Click(HeaderPoint(0));
  ASSERT_EQ(Column(0), (Texts{"a", "b", "c"}));
  EXPECT_EQ(Gutter(), (Texts{"A", "B", "C"}));
  Grid->SetCells(1, 2, "program");  // the program writes the sorted row of "c"
  const TRect Sorted = Grid->Selection();
  const int SortedRow = Grid->CurRow();
  ASSERT_EQ(SortedRow, 1);  // row 0 ("b") went to row 1

  Undo();
  EXPECT_EQ(Column(0), (Texts{"b", "c", "a"}));
  EXPECT_EQ(Column(1), (Texts{"1", "program", "3"}));
  EXPECT_EQ(Gutter(), (Texts{"B", "C", "A"}));
  EXPECT_EQ(Grid->CurRow(), 0);  // where the header click had put it
  EXPECT_EQ(Grid->CurCol(), 0);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 2));
  EXPECT_TRUE(Grid->SortColumns().empty());

  Redo();
  EXPECT_EQ(Column(0), (Texts{"a", "b", "c"}));
  EXPECT_EQ(Gutter(), (Texts{"A", "B", "C"}));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{0, true}}));
  EXPECT_EQ(Grid->CurRow(), SortedRow);
  EXPECT_EQ(Grid->Selection(), Sorted);

  // Back past the sort to the typing: the program's text, which moved with
  // its row, stays.
  Undo();
  Undo();
  EXPECT_EQ(Column(1), (Texts{"1", "program", "3"}));
  EXPECT_FALSE(Grid->CanUndo());
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// ---------------------------------------------------------------------------
// OnSortRows

TEST_F(SortingTest, OnSortRowsVetoesOrGivesTheOrder) {
  MakeTable({{"a", "b", "c", "d"}}, 4);
  std::vector<TSortColumn> Told;
  std::vector<int> Given;
  bool Allow = false;
  Grid->OnSortRows = [&](TObject*, const std::vector<TSortColumn>& Keys, std::vector<int>& Order, bool& Allowed) {
    Told = Keys;
    Order = Given;
    Allowed = Allow;
  };
  EXPECT_FALSE(Grid->SortRows(0, false));
  EXPECT_EQ(Told, (std::vector<TSortColumn>{{0, false}}));
  EXPECT_EQ(Column(0), (Texts{"a", "b", "c", "d"}));
  EXPECT_FALSE(Grid->CanUndo());

  Allow = true;
  const std::vector<std::vector<int>> Refused = {{0, 0, 1, 2}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}, {-1, 0}, {INT_MAX, 0}};
  for (const std::vector<int>& Order : Refused) {
    Given = Order;
    EXPECT_FALSE(Grid->SortRows(0));
    EXPECT_EQ(Column(0), (Texts{"a", "b", "c", "d"}));
  }
  EXPECT_TRUE(Grid->SortColumns().empty());

  Given = {3, 0, 2, 1};
  EXPECT_TRUE(Grid->SortRows(0));
  EXPECT_EQ(Column(0), (Texts{"d", "a", "c", "b"}));
  Given = {1, 0};  // the first rows alone
  EXPECT_TRUE(Grid->SortRows(0));
  EXPECT_EQ(Column(0), (Texts{"a", "d", "c", "b"}));
  Given.clear();  // the grid's own order
  EXPECT_TRUE(Grid->SortRows(0, false));
  EXPECT_EQ(Column(0), (Texts{"d", "c", "b", "a"}));
}

TEST_F(SortingTest, AHandlerThatThrowsOrChangesTheGrid) {
  MakeTable({{"b", "c", "a"}, {"2", "3", "1"}}, 3);
  Grid->OnSortRows = [](TObject*, const std::vector<TSortColumn>&, std::vector<int>&, bool&) {
    throw std::runtime_error("no");
  };
  EXPECT_THROW(Grid->SortRows(0), std::runtime_error);
  EXPECT_EQ(Column(0), (Texts{"b", "c", "a"}));

  // Rows taken away: the rest sort; an order the handler gave for the rows
  // that were there no longer fits.
  Grid->OnSortRows = [this](TObject*, const std::vector<TSortColumn>&, std::vector<int>&, bool&) {
    Grid->SetRowCount(2);
  };
  EXPECT_TRUE(Grid->SortRows(0));
  EXPECT_EQ(Column(0), (Texts{"b", "c"}));
  Grid->SetRowCount(3);
  Grid->OnSortRows = [this](TObject*, const std::vector<TSortColumn>&, std::vector<int>& Order, bool&) {
    Order = {2, 1, 0};
    Grid->SetRowCount(2);
  };
  EXPECT_FALSE(Grid->SortRows(1));
  Grid->SetRowCount(3);

  // The key's column deleted, or moved: a column that went ends the sort, a
  // moved one is sorted by where it stands.
  Grid->OnSortRows = [this](TObject*, const std::vector<TSortColumn>&, std::vector<int>&, bool&) {
    Grid->Columns().Delete(0);
  };
  EXPECT_FALSE(Grid->SortRows(0));
  EXPECT_EQ(Grid->ColCount(), 1);
  Grid->SetColCount(2);
  Grid->OnSortRows = [this](TObject*, const std::vector<TSortColumn>&, std::vector<int>&, bool&) {
    Grid->Columns()[1]->SetIndex(0);
  };
  EXPECT_TRUE(Grid->SortRows(0, false));
  EXPECT_EQ(Column(1), (Texts{"3", "2", "1"}));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{1, false}}));
}

// ---------------------------------------------------------------------------
// The header click

TEST_F(SortingTest, AHeaderClickSortsUpThenDownAndShiftAddsAKey) {
  MakeTable({{"b", "a", "b", "a"}, {"1", "2", "3", "4"}}, 4);
  Grid->SetSortOnHeaderClick(true);
  std::vector<int> Clicked;
  Grid->OnHeaderClick = [&](TObject*, int Col, TMouseButton, TShiftState) { Clicked.push_back(Col); };

  Click(HeaderPoint(0));
  EXPECT_EQ(Column(1), (Texts{"2", "4", "1", "3"}));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 3));  // the click still selects the column
  Click(HeaderPoint(0));
  EXPECT_EQ(Column(1), (Texts{"1", "3", "2", "4"}));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{0, false}}));

  ShiftClick(HeaderPoint(1));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{0, false}, {1, true}}));
  EXPECT_EQ(Column(1), (Texts{"1", "3", "2", "4"}));
  ShiftClick(HeaderPoint(1));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{0, false}, {1, false}}));
  EXPECT_EQ(Column(1), (Texts{"3", "1", "4", "2"}));
  // A plain click on another column starts over with that column alone.
  Click(HeaderPoint(1));
  EXPECT_EQ(Grid->SortColumns(), (std::vector<TSortColumn>{{1, true}}));
  EXPECT_EQ(Column(1), (Texts{"1", "2", "3", "4"}));
  EXPECT_EQ(Clicked, (std::vector<int>{0, 0, 1, 1, 1}));

  Undo();
  EXPECT_EQ(Column(1), (Texts{"3", "1", "4", "2"}));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// Each case presses and releases in the header; only a click on the block
// of one column sorts, with the left button, while SortOnHeaderClick is on.
TEST_F(SortingTest, OnlyAClickOnAColumnsOwnBlockSorts) {
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    bool Sorts;
  };
  const TCase Cases[] = {
      {"a click on the lower line", [this] { Click(HeaderPoint(0, 1)); }, true},
      {"a click on a block over two columns", [this] { Click(HeaderPoint(0, 0)); }, false},
      {"a click on a column's block over both lines", [this] { Click(HeaderPoint(2, 0)); }, true},
      {"a drag along the header",
       [this] { Drag(HeaderPoint(0, 1), {HeaderPoint(1, 1), HeaderPoint(2, 1)}); }, false},
      {"a drag away and back", [this] { Drag(HeaderPoint(0, 1), {HeaderPoint(1, 1), HeaderPoint(0, 1)}); },
       true},
      {"a border drag", [this] { Drag(BorderPoint(0), {BorderPoint(0) + QPoint(20, 0)}); }, false},
      {"a right click", [this] { Click(HeaderPoint(0, 1), Qt::RightButton); }, false},
      {"a click with sorting off",
       [this] {
         Grid->SetSortOnHeaderClick(false);
         Click(HeaderPoint(0, 1));
       },
       false},
  };
  for (const TCase& C : Cases) {
    MakeTable({{"b", "a"}, {"y", "x"}, {"2", "1"}}, 2);
    Grid->SetHeaderLine(2);
    Col(0)->SetTitle("Group|A");
    Col(1)->SetTitle("Group|B");
    Col(2)->SetTitle("C");
    Grid->SetSortOnHeaderClick(true);
    Flush();
    C.Act();
    EXPECT_EQ(Grid->ReadCell(0, 0) == "a", C.Sorts) << C.Name;
    EXPECT_EQ(Grid->CanUndo(), C.Sorts) << C.Name;
  }
}

// ---------------------------------------------------------------------------
// The sort marks

// The ink of the mark in the block of column C, row by row from its top: the
// number of pixels in each of its 4 rows that differ from the header colour
// within its 7 columns.
std::vector<int> MarkRows(const QImage& Img, const TRect& Block) {
  const int Left = Block.Right - 6 - 7;
  const int Top = (Block.Top + Block.Bottom) / 2 - 2;
  std::vector<int> Rows;
  for (int Y = Top - 1; Y <= Top + 4; ++Y) {
    int Ink = 0;
    for (int X = Left - 1; X <= Left + 7; ++X) Ink += PixelAt(Img, X, Y) != PixelAt(Img, Block.Left + 3, Y);
    Rows.push_back(Ink);
  }
  return Rows;
}

TEST_F(SortingTest, TheHeaderMarksEachKeyWhereTheClickSortsIt) {
  MakeTable({{"b", "a"}, {"y", "x"}}, 2);
  Grid->SetGutterKind(gkNone);
  Flush();
  const QImage Plain = Grid->ClientWidget()->grab().toImage();
  auto BlockOf = [&](int C) { return Grid->HeaderBlockRect(*Grid->HeaderInfos()[C]); };

  Grid->SortRows(0);  // sorted by the program without header sorting: no mark
  Grid->SortRows(0, false);
  Flush();
  EXPECT_EQ(MarkRows(Grid->ClientWidget()->grab().toImage(), BlockOf(0)), MarkRows(Plain, BlockOf(0)));

  Grid->SetSortOnHeaderClick(true);
  Click(HeaderPoint(0));
  Flush();
  QImage Img = Grid->ClientWidget()->grab().toImage();
  EXPECT_EQ(MarkRows(Img, BlockOf(0)), (std::vector<int>{0, 1, 3, 5, 7, 0})) << "up";
  EXPECT_EQ(MarkRows(Img, BlockOf(1)), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  Click(HeaderPoint(0));
  Flush();
  Img = Grid->ClientWidget()->grab().toImage();
  EXPECT_EQ(MarkRows(Img, BlockOf(0)), (std::vector<int>{0, 7, 5, 3, 1, 0})) << "down";

  // Two keys: both marked, each numbered left of its triangle.
  ShiftClick(HeaderPoint(1));
  Flush();
  Img = Grid->ClientWidget()->grab().toImage();
  EXPECT_EQ(MarkRows(Img, BlockOf(1)), (std::vector<int>{0, 1, 3, 5, 7, 0}));
  const TRect B = BlockOf(0);
  const TRect NumberArea = Rect(B.Right - 30, B.Top + 2, B.Right - 15, B.Bottom - 2);
  const int Pixels = (NumberArea.Right - NumberArea.Left) * (NumberArea.Bottom - NumberArea.Top);
  EXPECT_GT(Pixels - CountColor(Img, NumberArea, Grid->HeaderColor()), 0);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());

  // Off again: the header is as it was before any sort.
  Grid->SetSortOnHeaderClick(false);
  Flush();
  Img = Grid->ClientWidget()->grab().toImage();
  EXPECT_EQ(Img.copy(0, 0, Img.width(), Grid->HeaderHeight()), Plain.copy(0, 0, Plain.width(), Grid->HeaderHeight()));
}

// ---------------------------------------------------------------------------
// The stored description

TEST_F(SortingTest, SortOnHeaderClickIsStoredOnlyWhenOn) {
  TForm Form(nullptr);
  Form.SetName("Form9");
  auto* G = new TvxSmartGrid(&Form);
  G->SetName("Grid1");
  G->SetParent(&Form);
  EXPECT_EQ(WriteComponent(&Form).find("SortOnHeaderClick"), std::string::npos);
  G->SetSortOnHeaderClick(true);
  const std::string Text = WriteComponent(&Form);
  EXPECT_NE(Text.find("SortOnHeaderClick = True"), std::string::npos) << Text;
  TForm Read(nullptr);
  ReadComponent(Text, &Read);
  EXPECT_EQ(WriteComponent(&Read), Text);
  EXPECT_TRUE(dynamic_cast<TvxSmartGrid*>(Read.FindComponent("Grid1"))->SortOnHeaderClick());
}

}  // namespace
