// The grid showing a data source, through real key and mouse events: the
// switch to a source and back, the user's writes through the source's
// acceptance, batches, undo and redo, the row commands, and the changes the
// source tells of that the grid did not ask for.
#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPaintEvent>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GridInvariants.h"
#include "InputTestSupport.h"
#include "RandomSupport.h"
#include "TableSource.h"

namespace {

// The region each paint of a widget repaints.
class TPaintRegions : public QObject {
public:
  explicit TPaintRegions(QWidget *W) { W->installEventFilter(this); }
  QRegion Painted;
  bool eventFilter(QObject *, QEvent *E) override {
    if (E->type() == QEvent::Paint) Painted += static_cast<QPaintEvent *>(E)->region();
    return false;
  }
};

class GridOnSourceTest : public InputTest {
protected:
  // A shown, focused grid of 3 columns over a source of Cols x Rows.
  TTableSource &Show(int Cols = 3, int Rows = 6) {
    MakeFocusedGrid(3, 5, 400, 220);
    Source = std::make_unique<TTableSource>(Cols, Rows);
    Grid->SetSource(Source.get());
    Flush();
    return *Source;
  }
  void TearDown() override {
    if (Grid) Grid->SetSource(nullptr);
    InputTest::TearDown();
  }
  std::vector<std::string> Errors;
  void HearErrors() {
    Grid->OnSourceError = [this](TObject *, int Col, int Row, const std::string &Message) {
      Errors.push_back(std::to_string(Col) + "," + std::to_string(Row) + " " + Message);
    };
  }
  std::unique_ptr<TTableSource> Source;
};

TEST_F(GridOnSourceTest, TheGridShowsTheSourceAndDropsItsOwnCells) {
  MakeFocusedGrid(2, 4);
  Grid->SetCells(1, 1, "own");
  Grid->SetCurrentCell(1, 3);
  Type("x");
  Source = std::make_unique<TTableSource>(4, 9);
  Source->Titles = {"A", "B"};
  Grid->SetSource(Source.get());
  EXPECT_EQ(Grid->Source(), Source.get());
  EXPECT_EQ(Grid->ColCount(), 4);
  EXPECT_EQ(Grid->RowCount(), 9);
  EXPECT_EQ(Col(0)->Title(), "A");
  EXPECT_EQ(Grid->Cells(1, 1), "r1c1");
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(0, 0));
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_FALSE(Grid->CanUndo()) << "the history held the grid's own cells";
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());

  // A source shows in one grid at a time: the other grid stays as it was.
  auto *Other = new TvxSmartGrid(Form.get());
  Other->SetColCount(2);
  EXPECT_THROW(Other->SetSource(Source.get()), Exception);
  EXPECT_EQ(Other->Source(), nullptr);
  EXPECT_EQ(Other->ColCount(), 2);

  Grid->SetSource(nullptr);
  EXPECT_EQ(Grid->Source(), nullptr);
  EXPECT_EQ(Grid->RowCount(), 0);
  EXPECT_EQ(Grid->ColCount(), 4) << "the columns keep their settings";
  Grid->SetRowCount(3);
  EXPECT_EQ(Grid->Cells(1, 1), "") << "no text of the source, nor of the grid's old cells, came back";
  EXPECT_EQ(Source->Listener(), nullptr);
}

TEST_F(GridOnSourceTest, TheUsersRulesRunBeforeTheSourceAccepts) {
  TTableSource &S = Show();
  S.ReadOnlyCols = {2};
  HearErrors();
  std::vector<std::string> Asked;
  Grid->OnCellChanging = [&](TObject *, int C, int R, bool &CanChange) {
    Asked.push_back(std::to_string(C) + "," + std::to_string(R));
    CanChange = R != 1;
  };
  Type("a");  // (0, 0)
  EXPECT_EQ(S.At(0, 0), "a");
  Key(Qt::Key_Down);
  Type("b");  // vetoed by the handler: the source is not asked
  EXPECT_EQ(S.At(0, 1), "r1c0");
  Grid->SetCurrentCell(2, 2);
  const int Writes = S.Writes;
  Type("c");  // the source's read-only column: nobody is asked
  EXPECT_EQ(S.Writes, Writes);
  EXPECT_EQ(Asked, (std::vector<std::string>{"0,0", "0,1"}));
  EXPECT_TRUE(Errors.empty());

  // The source refuses: the cell shows what the source has, and the program
  // hears why.
  Grid->SetCurrentCell(1, 3);
  Grid->OnCellChange = [](TObject *, int, int, std::string &Text) { Text = "refused"; };
  Type("d");
  EXPECT_EQ(S.At(1, 3), "r3c1");
  EXPECT_EQ(Grid->Cells(1, 3), "r3c1");
  EXPECT_EQ(Errors, (std::vector<std::string>{"1,3 The source refused \"refused\"."}));
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A cell the source cannot write is what a read-only column is to the user:
// a screen reader hears it is not editable, F2 opens no editor on it, and
// text being composed does not show in it.
TEST_F(GridOnSourceTest, ACellTheSourceCannotWriteTakesNoEdit) {
  TTableSource &S = Show();
  S.ReadOnlyCols = {1};
  QAccessibleTableInterface *Table = QAccessible::queryAccessibleInterface(Client())->tableInterface();
  ASSERT_NE(Table, nullptr);
  auto Composing = [&](int Col) {
    Grid->SetCurrentCell(Col, 2);
    QInputMethodEvent E("ka", {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1, QVariant())});
    QApplication::sendEvent(Client(), &E);
    const std::string Shown = Grid->PreEdit();
    QInputMethodEvent End;
    QApplication::sendEvent(Client(), &End);
    return Shown;
  };
  auto EditorOpens = [&](int Col) {
    Grid->SetCurrentCell(Col, 2);
    Key(Qt::Key_F2);
    const bool Opened = Grid->Editing();
    Grid->HideCaretAndEditor();
    Focus();
    return Opened;
  };
  for (int Col = 0; Col < 3; ++Col) {
    SCOPED_TRACE(Col);
    const bool Writable = Col != 1;
    EXPECT_EQ(Table->cellAt(2, Col)->state().editable, Writable);
    EXPECT_EQ(Composing(Col), Writable ? "ka" : "");
    EXPECT_EQ(EditorOpens(Col), Writable);
  }
}

TEST_F(GridOnSourceTest, ABulkEditIsOneBatchAndUndoTakesItBackThroughTheSource) {
  TTableSource &S = Show(3, 6);
  QApplication::clipboard()->setText("p\tq\nr\ts\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(S.Batches, 1);
  EXPECT_EQ(S.RowAt(1), (TTableSource::TRow{"r", "s", "r1c2"}));
  Grid->SelectRange(0, 3, 1, 4);
  Key(Qt::Key_Delete);
  EXPECT_EQ(S.Batches, 2);
  EXPECT_EQ(S.RowAt(4), (TTableSource::TRow{"", "", "r4c2"}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(S.RowAt(4), (TTableSource::TRow{"r4c0", "r4c1", "r4c2"}));
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(S.RowAt(0), (TTableSource::TRow{"r0c0", "r0c1", "r0c2"}));
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(S.RowAt(0), (TTableSource::TRow{"p", "q", "r0c2"}));
  EXPECT_EQ(S.Batches, 5) << "each undo and redo is a batch of its own";
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A source with transactions takes the whole paste back when one cell fails:
// the grid shows the cells as the source has them again and forgets the
// history, whose steps the source no longer holds.
TEST_F(GridOnSourceTest, ABatchTheSourceTakesBackLeavesItsCellsAndNoHistory) {
  TTableSource &S = Show(3, 6);
  S.Transactions = true;
  HearErrors();
  Type("t");
  QApplication::clipboard()->setText("x\trefused\ty\n");
  Key(Qt::Key_Down);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(S.RowAt(1), (TTableSource::TRow{"r1c0", "r1c1", "r1c2"}));
  EXPECT_FALSE(Grid->CanUndo());
  EXPECT_EQ(Errors.size(), 2u) << "the refused cell, then the batch taken back";
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

TEST_F(GridOnSourceTest, RowCommandsInsertAndRemoveWhereTheSourceAllows) {
  TTableSource &S = Show(3, 4);
  Grid->SetCurrentCell(0, 1);
  Key(Qt::Key_Insert);
  ASSERT_EQ(S.RowCount(), 5);
  EXPECT_EQ(S.RowAt(1), (TTableSource::TRow{"", "", ""}));
  Key(Qt::Key_Down);
  Key(Qt::Key_Delete, Qt::ControlModifier);  // row 2: "r1..."
  ASSERT_EQ(S.RowCount(), 4);
  EXPECT_EQ(S.At(0, 2), "r2c0");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(S.RowCount(), 5);
  EXPECT_EQ(S.At(0, 2), "r1c0") << "the removed row came back through the source";
  EXPECT_EQ(S.Restores, 1);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(S.Column(0), (std::vector<std::string>{"r0c0", "r1c0", "r2c0", "r3c0"}));

  S.RowEdits = TTableSource::TRowEdits::None;
  Key(Qt::Key_Insert);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(S.RowCount(), 4);
  EXPECT_EQ(Grid->RowCount(), 4);
}

// One cell changed elsewhere repaints that cell alone, and counts as a
// program's write: an undo leaves the other's text.
TEST_F(GridOnSourceTest, ACellChangedElsewhereRepaintsItselfAndKeepsItsText) {
  TTableSource &S = Show(3, 6);
  Type("mine");
  Key(Qt::Key_Return);
  TPaintRegions Regions(Client());
  Flush();
  Regions.Painted = {};
  S.SetElsewhere(0, 0, "theirs");
  Flush();
  EXPECT_EQ(Regions.Painted.boundingRect(), QtRect(Intersection(Grid->CellClientRect(0, 0), Grid->CellArea())));
  EXPECT_EQ(Grid->Cells(0, 0), "theirs");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(S.At(0, 0), "theirs");
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

TEST_F(GridOnSourceTest, TheCurrentCellAndTheSelectionFollowRowsChangedElsewhere) {
  TTableSource &S = Show(3, 8);
  Grid->SelectRange(1, 3, 2, 4);
  S.InsertElsewhere(0, 2);
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 5));
  EXPECT_EQ(Grid->Selection(), Rect(1, 5, 2, 6));
  S.RemoveElsewhere(1, 1);
  EXPECT_EQ(Grid->Selection(), Rect(1, 4, 2, 5));
  S.MoveElsewhere(4, 2, 0);  // the selected rows go to the top
  EXPECT_EQ(Grid->Selection(), Rect(1, 0, 2, 1));
  EXPECT_EQ(Grid->Cells(1, 0), "r3c1");
  S.RearrangeElsewhere(0, [](const TTableSource::TRow &) { return true; });  // descending by column 0
  EXPECT_EQ(Grid->Cells(Grid->CurCol(), Grid->CurRow()), "r3c1");
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

TEST_F(GridOnSourceTest, AnEditorFollowsItsRowAndClosesWhenTheRowGoes) {
  TTableSource &S = Show(3, 8);
  Grid->SetCurrentCell(0, 3);
  Key(Qt::Key_F2);
  ASSERT_TRUE(Grid->Editing());
  S.InsertElsewhere(0, 1);
  ASSERT_TRUE(Grid->Editing());
  EXPECT_EQ(Grid->Inplace().EditRow(), 4);
  TypeOn(Grid->Inplace().ClientWidget(), "!");
  EXPECT_EQ(S.At(0, 4), "r3c0!") << "the edit went on in its own row";
  S.RemoveElsewhere(4, 1);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_EQ(S.At(0, 4), "r4c0");
}

TEST_F(GridOnSourceTest, ASourceThatGoesLeavesTheGridItsOwnEmptyCells) {
  Show(3, 6);
  Key(Qt::Key_F2);
  Source.reset();
  EXPECT_EQ(Grid->Source(), nullptr);
  EXPECT_EQ(Grid->RowCount(), 0);
  EXPECT_FALSE(Grid->Editing());
  Grid->SetRowCount(2);
  Type("own");
  EXPECT_EQ(Grid->Cells(0, 0), "own");
}

TEST_F(GridOnSourceTest, AResetReadsEverythingAfreshAsARowCountChange) {
  TTableSource &S = Show(3, 6);
  Type("a");
  Grid->SetCurrentCell(2, 5);
  S.ResetElsewhere(2, 3);
  EXPECT_EQ(Grid->ColCount(), 2);
  EXPECT_EQ(Grid->RowCount(), 3);
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 2));
  EXPECT_FALSE(Grid->CanUndo());
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
}

// A copy of many rows asks the source for them band by band, in order,
// never for the whole range at once.
TEST_F(GridOnSourceTest, ACopyReadsTheSourceInBands) {
  TTableSource &S = Show(2, 1000);
  Grid->SelectRange(0, 0, 1, 999);
  Flush();
  S.Prefetches.clear();
  Key(Qt::Key_C, Qt::ControlModifier);
  int Next = 0;
  for (auto [First, Last] : S.Prefetches) {
    EXPECT_EQ(First, Next);
    EXPECT_LE(Last - First + 1, 256);
    Next = Last + 1;
  }
  EXPECT_EQ(Next, 1000);
  const QStringList Lines = QApplication::clipboard()->text().split("\r\n");
  ASSERT_EQ(Lines.size(), 1001);
  EXPECT_EQ(Lines[999], "r999c0\tr999c1");
}

// Automatic widths measure the rows the source hands over for the view, not
// the rows far below it, which it was never asked for.
TEST_F(GridOnSourceTest, AutomaticWidthsMeasureTheRowsInView) {
  MakeFocusedGrid(2, 5, 400, 220);
  Source = std::make_unique<TTableSource>(3, 300);
  Source->SetElsewhere(1, 2, std::string(30, 'W'));
  Source->SetElsewhere(2, 250, std::string(30, 'W'));
  Grid->SetAutoColWidth(true);
  Grid->SetSource(Source.get());
  Flush();
  const int Wide = Grid->MeasureColumnWidth(1);
  EXPECT_GT(Wide, Grid->MeasureColumnWidth(0) * 2);
  EXPECT_EQ(Col(1)->Width(), Wide);
  EXPECT_LT(Grid->MeasureColumnWidth(2), Wide) << "row 250 lies far below the view";
  Source->SetElsewhere(0, 1, std::string(40, 'W'));  // a change in view measures again
  EXPECT_GT(Col(0)->Width(), Wide);
}

// A handler that lets go of the source, or frees it, while the grid's call
// into it runs: the call ends without touching it, the rest of the paste
// goes nowhere, and the grid shows its own (empty) cells.
TEST_F(GridOnSourceTest, AHandlerThatDropsTheSourceMidPasteLeavesTheGridWhole) {
  for (const bool Frees : {false, true}) {
    TTableSource &S = Show(3, 6);
    S.Transactions = true;
    Grid->OnSourceError = [&](TObject *, int, int, const std::string &) {
      Grid->SetSource(nullptr);
      if (Frees) Source.reset();
    };
    QApplication::clipboard()->setText("x\trefused\ty\nz\tw\tv\n");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Grid->Source(), nullptr) << Frees;
    EXPECT_EQ(Grid->RowCount(), 0);
    if (!Frees) {
      EXPECT_EQ(S.Listener(), nullptr);
      EXPECT_EQ(S.At(2, 0), "r0c2") << "nothing written once the grid let go";
    }
    EXPECT_FALSE(Grid->CanUndo());
    Grid->OnSourceError = nullptr;
    Grid->SetRowCount(2);
    Type("own");
    EXPECT_EQ(Grid->Cells(0, 0), "own");
    Grid->SetSource(nullptr);
  }
}

// Long runs of user actions mixed with changes made elsewhere: after every
// step the grid shows the source's shape and texts and keeps its invariants.
TEST_F(GridOnSourceTest, RandomUserActionsAndChangesElsewhereKeepTheGridOnTheSource) {
  for (unsigned Seed : SeedsToRun("SMARTGRID_SOURCE_SEEDS", "1-40")) {
    TRandom Rnd(Seed);
    TTableSource &S = Show(3, 12);
    S.EchoesOwnChanges = Rnd.Chance(50);
    S.Transactions = Rnd.Chance(50);
    S.RowEdits = Rnd.Chance(20) ? TTableSource::TRowEdits::AppendOnly : TTableSource::TRowEdits::Anywhere;
    S.GivesRecords = Rnd.Chance(70);
    for (int Step = 0; Step < 200; ++Step) {
      const int Rows = S.RowCount();
      const int Op = Rnd.Below(16);
      switch (Op) {
        case 0: Type(Rnd.Chance(20) ? "refused" : "t"); break;
        case 1: Key(Rnd.Of({Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})); break;
        case 2: Key(Qt::Key_Delete); break;
        case 3: Key(Qt::Key_Insert); break;
        case 4: Key(Qt::Key_Delete, Qt::ControlModifier); break;
        case 5: Key(Qt::Key_Z, Qt::ControlModifier); break;
        case 6: Key(Qt::Key_Y, Qt::ControlModifier); break;
        case 7:
          QApplication::clipboard()->setText(Rnd.Chance(30) ? "a\trefused\nb\tc\n" : "p\tq\nr\ts\n");
          Key(Qt::Key_V, Qt::ControlModifier);
          break;
        case 8:
          if (Rows > 0) Grid->SelectRange(Rnd.Below(3), Rnd.Below(Rows), Rnd.Below(3), Rnd.Below(Rows));
          break;
        case 9: Key(Qt::Key_F2); break;
        case 10:
          if (Rows > 0) S.SetElsewhere(Rnd.Below(3), Rnd.Below(Rows), "e" + std::to_string(Step));
          break;
        case 11: S.InsertElsewhere(Rnd.Below(Rows + 1), Rnd.Between(1, 3)); break;
        case 12:
          if (Rows > 1) {
            const int Row = Rnd.Below(Rows);
            S.RemoveElsewhere(Row, Rnd.Between(1, std::min(3, Rows - Row)));
          }
          break;
        case 13:
          if (Rows > 2) {
            const int Row = Rnd.Below(Rows - 1), Count = Rnd.Between(1, Rows - Row - 1);
            S.MoveElsewhere(Row, Count, Rnd.Chance(50) ? Rnd.Below(Row + 1) : Rnd.Between(Row + Count, Rows));
          }
          break;
        case 14: S.RearrangeElsewhere(Rnd.Below(3), [&](const TTableSource::TRow &) { return Rnd.Chance(85); }); break;
        default: S.ResetElsewhere(3, Rnd.Between(0, 10)); break;
      }
      ASSERT_EQ(Grid->RowCount(), S.RowCount()) << "seed " << Seed << " step " << Step << " op " << Op;
      ASSERT_TRUE(GridInvariantsHold(*Grid)) << "seed " << Seed << " step " << Step << " op " << Op;
      for (int R = 0; R < S.RowCount(); ++R)
        for (int C = 0; C < 3; ++C)
          ASSERT_EQ(Grid->Cells(C, R), S.At(C, R)) << "seed " << Seed << " step " << Step << " op " << Op;
    }
    Grid->SetSource(nullptr);
  }
}

// A source of the int range's rows: the keys reach its end, a write there
// goes through, and a Delete of the whole table writes nothing rather than
// two billion cells one by one; nor does a copy read them.
TEST_F(GridOnSourceTest, ASourceOfIntMaxRowsWorksAtItsEndAndRefusesWholeTableWrites) {
  struct THuge final : TCellSource {
    int RowCount() const override { return INT_MAX; }
    int ColumnCount() const override { return 2; }
    const std::string& Text(int Col, int Row) override {
      ++Reads;
      auto Written = Cells.find({Col, Row});
      FText = Written != Cells.end() ? Written->second : std::to_string(Row);
      return FText;
    }
    bool CanWrite(int, int) const override { return true; }
    TSourceResult Write(int Col, int Row, const std::string& Text) override {
      ++Writes;
      Cells[{Col, Row}] = Text;
      return TSourceResult::Done();
    }
    std::map<std::pair<int, int>, std::string> Cells;
    std::string FText;
    int Writes = 0;
    long long Reads = 0;
  } Huge;
  MakeFocusedGrid(2, 5, 400, 220);
  Grid->SetSpreadsheetKeys(true);
  Grid->SetSource(&Huge);
  EXPECT_EQ(Grid->RowCount(), INT_MAX);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Grid->CurRow(), INT_MAX - 1);
  Type("z");
  EXPECT_EQ(Huge.Cells[std::pair(Grid->CurCol(), INT_MAX - 1)], "z");
  Key(Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(Grid->Selection(), Rect(0, 0, 1, INT_MAX - 1));
  const int Writes = Huge.Writes;
  const long long Reads = Huge.Reads;
  Key(Qt::Key_Delete);
  Key(Qt::Key_C, Qt::ControlModifier);  // too large for the clipboard
  EXPECT_EQ(Huge.Writes, Writes);
  EXPECT_LT(Huge.Reads - Reads, 1000);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows());
  Grid->SetSource(nullptr);
}

}  // namespace

// A source that cannot sort its rows: the program's sort and a header click
// give nothing, and neither the rows nor the history nor the marks change.
TEST_F(GridOnSourceTest, ASourceThatCannotSortKeepsItsRowsAndTheHistory) {
  Show(3, 6);
  Grid->SetSortOnHeaderClick(true);
  Grid->SetCurrentCell(1, 2);
  Type("x");
  Key(Qt::Key_Return);
  ASSERT_TRUE(Grid->CanUndo());
  bool Asked = false;
  Grid->OnSortRows = [&](TObject *, const std::vector<TSortColumn> &, std::vector<int> &, bool &) { Asked = true; };
  EXPECT_FALSE(Grid->SortRows(0, false));
  EXPECT_FALSE(Grid->SortRows({{0, false}, {1, true}}));
  EXPECT_FALSE(Grid->SortRows(INT_MAX));
  const TRect R = Grid->CellClientRect(0, 0);
  Click(QPoint((R.Left + R.Right) / 2, Grid->DefRowHeight() / 2));
  EXPECT_FALSE(Asked) << "nothing to veto: the source cannot sort";
  EXPECT_EQ(Grid->Cells(0, 0), "r0c0");
  EXPECT_EQ(Grid->Cells(0, 5), "r5c0");
  EXPECT_TRUE(Grid->SortColumns().empty());
  EXPECT_TRUE(Grid->CanUndo());
}
