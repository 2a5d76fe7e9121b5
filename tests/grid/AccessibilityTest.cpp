// The grid through Qt's accessibility, as a screen reader asks it: the
// interface of the real client widget (role, counts, cell texts, headers,
// the selection, the editor), and the events that real keys and typing send.
#include <QAccessible>
#include <QLineEdit>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <sstream>

#include "InputTestSupport.h"

namespace {

// Builds a small focused grid, asks Qt for the accessible interface of its client widget and
// checks what that reports, at rest and after keys, clicks, a paste and count changes. Tests about
// events call Listen(true) before they act; Qt then hands its updates to Record, which copies them
// through the shared pointer Seen into the fixture's Events, where Of picks out one type.
// Accessible calls take the row first and skip hidden columns, while grid calls take the column
// first and count them. With grid column 1 hidden, accessible columns 0, 1, 2 are grid columns 0,
// 2, 3.
struct TSeenEvent {
  QAccessible::Event Type = QAccessible::InvalidEvent;
  // Stays -2 when the event's interface is null or not a cell, so it cannot pass for a real index.
  int Row = -2, Column = -2;  // the cell's, for events on a cell
  QString Value;
  QAccessibleTableModelChangeEvent::ModelChangeType Change = QAccessibleTableModelChangeEvent::ModelReset;
  int FirstRow = -1, LastRow = -1, FirstColumn = -1, LastColumn = -1;
};

std::vector<TSeenEvent>* Seen = nullptr;
// Run for each event after it is recorded, as a screen reader in the
// program's own process may act on what it hears.
std::function<void(QAccessibleEvent*)> OnHeard;

void Record(QAccessibleEvent* E) {
  if (!Seen) return;
  TSeenEvent S;
  S.Type = E->type();
  if (QAccessibleInterface* I = E->accessibleInterface(); I && I->tableCellInterface()) {
    S.Row = I->tableCellInterface()->rowIndex();
    S.Column = I->tableCellInterface()->columnIndex();
  }
  if (E->type() == QAccessible::ValueChanged) S.Value = static_cast<QAccessibleValueChangeEvent*>(E)->value().toString();
  if (E->type() == QAccessible::TableModelChanged) {
    auto* M = static_cast<QAccessibleTableModelChangeEvent*>(E);
    S.Change = M->modelChangeType();
    S.FirstRow = M->firstRow();
    S.LastRow = M->lastRow();
    S.FirstColumn = M->firstColumn();
    S.LastColumn = M->lastColumn();
  }
  Seen->push_back(S);
  if (OnHeard) OnHeard(E);
}

// The cells a change covers: first and last row, first and last column.
std::vector<int> Covered(const TSeenEvent& E) { return {E.FirstRow, E.LastRow, E.FirstColumn, E.LastColumn}; }

// What assistive technology hears as a column's header, read from the
// grid's blocks in the plainest way: every block over the column, top line
// first, its ";" lines as words.
std::string HeardHeader(const TvxSmartGrid& Grid, int Col) {
  std::vector<const THeaderInfo*> Over;
  for (const THeaderInfo* B : Grid.HeaderInfos())
    if (B->Rc.Left <= Col && Col <= B->Rc.Right) Over.push_back(B);
  std::stable_sort(Over.begin(), Over.end(),
                   [](const THeaderInfo* A, const THeaderInfo* B) { return A->Rc.Top < B->Rc.Top; });
  std::string Text;
  for (const THeaderInfo* B : Over) {
    std::stringstream Lines(B->Str);
    for (std::string Line; std::getline(Lines, Line, ';');)
      if (!Line.empty()) Text += (Text.empty() ? "" : " ") + Line;
  }
  return Text;
}

// The grid's visible columns, in order: the accessible table's columns.
std::vector<int> VisibleColumns(const TvxSmartGrid& Grid) {
  std::vector<int> Out;
  for (int C = 0; C < Grid.ColCount(); ++C)
    if (Grid.Columns()[C]->Visible()) Out.push_back(C);
  return Out;
}

class AccessibilityTest : public InputTest {
protected:
  // Four columns, the second hidden, under a two-line header; numbered rows.
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(4, 5, 400, 200);
    Grid->SetHeaderLine(2);
    Col(0)->SetTitle("Group|A");
    Col(1)->SetTitle("Hidden");
    Col(1)->SetVisible(false);
    Col(2)->SetTitle("Group|B");
    Col(3)->SetTitle("Total;sum");
    Grid->SetGutterKind(gkNumber);
    for (int C = 0; C < 4; ++C)
      for (int R = 0; R < 5; ++R) Grid->SetCells(C, R, std::string(1, char('a' + C)) + std::to_string(R));
    Grid->SetHint("Orders");
    Flush();
    Table = QAccessible::queryAccessibleInterface(Client());
    ASSERT_NE(Table, nullptr);
  }
  void TearDown() override {
    OnHeard = nullptr;
    Listen(false);
    InputTest::TearDown();
  }

  // Assistive technology listening: Qt sends its events, here to a recorder.
  void Listen(bool On) {
    QPlatformAccessibility* Platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(Platform, nullptr);
    if (On) {
      // Handler and recorder are in place before accessibility is switched on, so events sent by
      // the switch itself are caught too.
      Saved = QAccessible::installUpdateHandler(&Record);
      Seen = &Events;
      Platform->setActive(true);
      ASSERT_TRUE(QAccessible::isActive());
    } else if (Seen) {
      // Reached only while recording, so TearDown may call this after a test that never listened,
      // without installing an unset handler.
      Platform->setActive(false);
      QAccessible::installUpdateHandler(Saved);
      Seen = nullptr;
    }
  }
  std::vector<TSeenEvent> Of(QAccessible::Event Type) const {
    std::vector<TSeenEvent> Out;
    for (const TSeenEvent& E : Events)
      if (E.Type == Type) Out.push_back(E);
    return Out;
  }

  QAccessibleTableInterface* T() const { return Table->tableInterface(); }
  // A missing interface reads "(none)", which keeps it apart from an existing cell whose text is
  // empty.
  static QString Name(QAccessibleInterface* I) { return I ? I->text(QAccessible::Name) : QString("(none)"); }

  QAccessibleInterface* Table = nullptr;
  std::vector<TSeenEvent> Events;
  QAccessible::UpdateHandler Saved = nullptr;
};

TEST_F(AccessibilityTest, TheGridIsATableOfItsVisibleColumnsWithTheirTextsAndHeaders) {
  EXPECT_EQ(Table->role(), QAccessible::Table);
  EXPECT_EQ(Table->text(QAccessible::Name), "Orders");
  ASSERT_NE(T(), nullptr);
  EXPECT_EQ(T()->rowCount(), 5);
  EXPECT_EQ(T()->columnCount(), 3);  // the hidden column is left out

  QAccessibleInterface* Cell = T()->cellAt(3, 1);
  ASSERT_NE(Cell, nullptr);
  EXPECT_EQ(Cell->role(), QAccessible::Cell);
  EXPECT_EQ(Name(Cell), "c3");  // the grid's third column
  EXPECT_EQ(Name(T()->cellAt(0, 2)), "d0");
  ASSERT_NE(Cell->tableCellInterface(), nullptr);
  EXPECT_EQ(Cell->tableCellInterface()->rowIndex(), 3);
  EXPECT_EQ(Cell->tableCellInterface()->columnIndex(), 1);
  // Compares pointers: asking again must give the same interface object, not an equal one.
  EXPECT_EQ(Cell->tableCellInterface()->table(), Table);
  EXPECT_EQ(Cell->parent(), Table);

  // Headers: the blocks over the column, top line first; the gutter's numbers.
  EXPECT_EQ(T()->columnDescription(0), "Group A");
  EXPECT_EQ(T()->columnDescription(1), "Group B");
  EXPECT_EQ(T()->columnDescription(2), "Total sum");
  const QList<QAccessibleInterface*> ColumnHeaders = Cell->tableCellInterface()->columnHeaderCells();
  // Both header lines over the column come back as one header cell.
  ASSERT_EQ(ColumnHeaders.size(), 1);
  EXPECT_EQ(ColumnHeaders[0]->role(), QAccessible::ColumnHeader);
  EXPECT_EQ(Name(ColumnHeaders[0]), "Group B");
  const QList<QAccessibleInterface*> RowHeaders = Cell->tableCellInterface()->rowHeaderCells();
  ASSERT_EQ(RowHeaders.size(), 1);
  // Gutter numbers start at 1, so row index 3 shows 4.
  EXPECT_EQ(Name(RowHeaders[0]), "4");

  // Children: the column headers, then the cells row by row, each found again.
  EXPECT_EQ(Table->childCount(), 3 + 5 * 3);
  EXPECT_EQ(Name(Table->child(2)), "Total sum");
  // Three headers, three full rows of three cells, then column 1: 3 + 9 + 1 = 13.
  EXPECT_EQ(Table->indexOfChild(Cell), 3 + 3 * 3 + 1);
  EXPECT_EQ(Table->child(3 + 3 * 3 + 1), Cell);
  const QRect Where = Cell->rect();
  const TRect Expected = Grid->ContentToClient(Grid->CellRect(2, 3));
  // Accessible rectangles are in screen coordinates, so the grid's client position is mapped
  // first; childAt below takes screen coordinates as well.
  EXPECT_EQ(Where.topLeft(), Client()->mapToGlobal(QPoint(Expected.Left, Expected.Top)));
  EXPECT_EQ(Table->childAt(Where.center().x(), Where.center().y()), Cell);
}

TEST_F(AccessibilityTest, TheCurrentCellIsTheFocusedChildAndArrowKeysSendFocus) {
  Listen(true);
  EXPECT_EQ(Table->focusChild(), T()->cellAt(0, 0));
  EXPECT_TRUE(T()->cellAt(0, 0)->state().focused);
  Key(Qt::Key_Right);  // over the hidden column to the grid's third
  Key(Qt::Key_Down);
  const std::vector<TSeenEvent> Focus = Of(QAccessible::Focus);
  // Exactly one focus event for each key.
  ASSERT_EQ(Focus.size(), 2u);
  EXPECT_EQ(std::pair(Focus[0].Row, Focus[0].Column), std::pair(0, 1));
  EXPECT_EQ(std::pair(Focus[1].Row, Focus[1].Column), std::pair(1, 1));
  EXPECT_EQ(Table->focusChild(), T()->cellAt(1, 1));
  EXPECT_FALSE(T()->cellAt(0, 0)->state().focused);
}

// A cell is editable where a user's edit could be stored: not on a disabled
// or read-only grid, nor in a read-only column.
TEST_F(AccessibilityTest, CellsAreEditableWhereTheUsersEditsAreStored) {
  auto Editable = [&](int Row, int Column) { return T()->cellAt(Row, Column)->state().editable; };
  EXPECT_TRUE(Editable(0, 0));
  EXPECT_TRUE(Editable(4, 2));
  Col(2)->SetReadOnly(true);  // the accessible table's second column
  EXPECT_TRUE(Editable(0, 0));
  EXPECT_FALSE(Editable(0, 1));
  EXPECT_TRUE(Editable(0, 2));
  Col(2)->SetReadOnly(false);
  Grid->SetReadOnly(true);
  EXPECT_FALSE(Editable(0, 0));
  Grid->SetReadOnly(false);
  Grid->SetEnabled(false);
  EXPECT_FALSE(Editable(0, 0));
  Grid->SetEnabled(true);
  EXPECT_TRUE(Editable(3, 1));
}

TEST_F(AccessibilityTest, ATypedCharacterTellsTheCellsNewValue) {
  Listen(true);
  Type("x");
  Flush();
  const std::vector<TSeenEvent> Values = Of(QAccessible::ValueChanged);
  ASSERT_EQ(Values.size(), 1u);
  EXPECT_EQ(std::pair(Values[0].Row, Values[0].Column), std::pair(0, 0));
  EXPECT_EQ(Values[0].Value, "x");
  const std::vector<TSeenEvent> Data = Of(QAccessible::TableModelChanged);
  // A single edited cell sends both its new value and a data change; the paste test expects only
  // the latter.
  ASSERT_EQ(Data.size(), 1u);
  EXPECT_EQ(Data[0].Change, QAccessibleTableModelChangeEvent::DataChanged);
}

TEST_F(AccessibilityTest, APasteIsOneChangeOfTheCellsItCovers) {
  Listen(true);
  Clipboard()->SetAsText("p\tq\r\nr\ts\r\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  Flush();
  EXPECT_TRUE(Of(QAccessible::ValueChanged).empty());
  const std::vector<TSeenEvent> Data = Of(QAccessible::TableModelChanged);
  ASSERT_EQ(Data.size(), 1u);
  EXPECT_EQ(Data[0].Change, QAccessibleTableModelChangeEvent::DataChanged);
  // Two grid columns from the first: the second is hidden, so accessible 0 .. 1.
  EXPECT_EQ((std::vector<int>{Data[0].FirstRow, Data[0].LastRow, Data[0].FirstColumn, Data[0].LastColumn}),
            (std::vector<int>{0, 1, 0, 1}));
  // The same cell both ways: accessible row 1, column 0 is grid column 0, row 1.
  EXPECT_EQ(Name(T()->cellAt(1, 0)), Grid->Cells(0, 1).c_str());
}

TEST_F(AccessibilityTest, TheSelectionIsTheSelectedCells) {
  Listen(true);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_FALSE(Of(QAccessible::SelectionWithin).empty());
  // Two rows by two visible columns; the hidden column between them is not counted.
  EXPECT_EQ(T()->selectedCellCount(), 4);
  const QList<QAccessibleInterface*> Cells = T()->selectedCells();
  ASSERT_EQ(Cells.size(), 4);
  // Cells are listed row by row, so the last of the four is row 1, column 1.
  EXPECT_EQ(Name(Cells[3]), "c1");
  EXPECT_TRUE(T()->cellAt(1, 1)->state().selected);
  EXPECT_FALSE(T()->cellAt(2, 1)->state().selected);
  // Only two of the row's three visible columns are selected so far.
  EXPECT_FALSE(T()->isRowSelected(0));
  Key(Qt::Key_Right, Qt::ShiftModifier);  // now all three columns of rows 0 and 1
  EXPECT_TRUE(T()->isRowSelected(1));
  EXPECT_EQ(T()->selectedRows(), (QList<int>{0, 1}));
  // Each column has just two of its five rows selected, so none counts as whole.
  EXPECT_EQ(T()->selectedColumnCount(), 0);
}

TEST_F(AccessibilityTest, TheOpenEditorIsAnEditableTextChild) {
  ClickCell(2, 1);
  // The first click makes the cell current, the second opens its editor.
  ClickCell(2, 1);
  ASSERT_TRUE(Grid->Inplace().Visible());
  ASSERT_EQ(Table->childCount(), 3 + 5 * 3 + 1);
  // The editor comes after all headers and cells, at index 18, so their indexes do not shift when
  // it opens.
  QAccessibleInterface* Editor = Table->child(Table->childCount() - 1);
  ASSERT_NE(Editor, nullptr);
  EXPECT_EQ(Editor->role(), QAccessible::EditableText);
  EXPECT_EQ(Editor->text(QAccessible::Value), "c1");
  EXPECT_EQ(Editor->parent(), Table);
  EXPECT_EQ(Table->indexOfChild(Editor), Table->childCount() - 1);
  auto* Line = qobject_cast<QLineEdit*>(Grid->Inplace().Widget());
  // A real click puts the focus into the line, which is checked before focusChild is expected to
  // name the editor.
  QTest::mouseClick(Line, Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_TRUE(Grid->Inplace().Focused());
  EXPECT_EQ(Table->focusChild(), Editor);
}

TEST_F(AccessibilityTest, NewRowsAndColumnsAreToldAndCounted) {
  Listen(true);
  // Fetched before the change so that a cell interface already exists when the rows are reset; it
  // is not used afterwards.
  QAccessibleInterface* Old = T()->cellAt(4, 2);
  ASSERT_NE(Old, nullptr);
  Grid->SetRowCount(7);
  ASSERT_FALSE(Of(QAccessible::TableModelChanged).empty());
  EXPECT_EQ(Of(QAccessible::TableModelChanged).front().Change, QAccessibleTableModelChangeEvent::ModelReset);
  EXPECT_EQ(T()->rowCount(), 7);
  // An empty name, not "(none)": the new row has a cell, just without text.
  EXPECT_EQ(Name(T()->cellAt(6, 0)), "");
  Col(1)->SetVisible(true);
  EXPECT_EQ(T()->columnCount(), 4);
  // Accessible column 1 now means grid column 1; while that was hidden, it meant grid column 2.
  EXPECT_EQ(Name(T()->cellAt(0, 1)), "b0");
  EXPECT_EQ(T()->cellAt(0, 4), nullptr);
}

// After each change of the columns, the whole table as a screen reader reads
// it: the count, every header and the cells of the first and last rows of
// each visible column, in order, and nothing past the last.
TEST_F(AccessibilityTest, TheTableFollowsColumnsAddedRemovedMovedAndHiddenBetweenQuestions) {
  auto Texts = [this](int C) {
    Col(C)->SetTitle("Group|T" + std::to_string(C));
    for (int R = 0; R < 5; ++R) Grid->SetCells(C, R, "new" + std::to_string(C) + "." + std::to_string(R));
  };
  const struct {
    const char* Name;
    std::function<void()> Change;
  } Steps[] = {
      {"as made", [] {}},
      {"the first column hidden", [this] { Col(0)->SetVisible(false); }},
      {"the last column hidden too", [this] { Col(3)->SetVisible(false); }},
      {"every column hidden", [this] { Col(2)->SetVisible(false); }},
      {"every column shown", [this] { for (int C = 0; C < 4; ++C) Col(C)->SetVisible(true); }},
      {"the middle column hidden", [this] { Col(2)->SetVisible(false); }},
      {"the last column moved to the front", [this] { Col(3)->SetIndex(0); }},
      {"a hidden column moved to the end",
       [this] {
         Col(0)->SetVisible(false);
         Col(0)->SetIndex(3);
       }},
      {"two columns added", [&] { Grid->SetColCount(6); Texts(4); Texts(5); }},
      {"a column removed through the collection", [this] { Grid->Columns().Delete(1); }},
      {"a hidden column added through the collection", [this] { Grid->Columns().Add()->SetVisible(false); }},
      {"the last columns removed", [this] { Grid->SetColCount(2); }},
      {"every column removed", [this] { Grid->SetColCount(0); }},
      {"columns again", [&] { Grid->SetColCount(3); Texts(0); Col(1)->SetVisible(false); Texts(2); }},
  };
  for (const auto& Step : Steps) {
    Step.Change();
    const std::vector<int> Visible = VisibleColumns(*Grid);
    ASSERT_EQ(T()->columnCount(), int(Visible.size())) << Step.Name;
    for (int K = 0; K < int(Visible.size()); ++K) {
      const int C = Visible[std::size_t(K)];
      EXPECT_EQ(T()->columnDescription(K).toStdString(), HeardHeader(*Grid, C)) << Step.Name << ", column " << K;
      for (int R : {0, Grid->RowCount() - 1})
        EXPECT_EQ(Name(T()->cellAt(R, K)).toStdString(), Grid->Cells(C, R)) << Step.Name << ", cell " << K << "," << R;
    }
    EXPECT_EQ(T()->cellAt(0, int(Visible.size())), nullptr) << Step.Name;
    EXPECT_EQ(T()->columnDescription(int(Visible.size())), "") << Step.Name;
    // The current cell is the focused child while its column shows.
    const auto Current = std::find(Visible.begin(), Visible.end(), Grid->CurCol());
    if (Current == Visible.end() || Grid->CurRow() < 0)
      EXPECT_EQ(Table->focusChild(), nullptr) << Step.Name;
    else
      EXPECT_EQ(Table->focusChild(), T()->cellAt(Grid->CurRow(), int(Current - Visible.begin()))) << Step.Name;
  }
}

// Headers of three lines over many columns, hidden ones among them, each
// compared with every block over its column.
TEST_F(AccessibilityTest, EachColumnsHeaderIsEveryBlockOverItTopLineFirst) {
  Grid->SetHeaderLine(3);
  Grid->SetColCount(12);
  const char* Titles[] = {"Year|Q1|Jan", "Year|Q1|Feb", "Year|Q1|Mar", "Year|Q2|Apr", "Year|Q2|May", "~",
                          "Year|Q2|Jun", "P|Q",         "Q|Q",         "R|Q",         "Sum;all",     "Sum;all"};
  for (int C = 0; C < 12; ++C) {
    Col(C)->SetVisible(std::string(Titles[C]) != "~");
    Col(C)->SetTitle(Titles[C]);
  }
  const std::vector<int> Visible = VisibleColumns(*Grid);
  ASSERT_EQ(T()->columnCount(), 11);
  for (int K = 0; K < int(Visible.size()); ++K)
    EXPECT_EQ(T()->columnDescription(K).toStdString(), HeardHeader(*Grid, Visible[std::size_t(K)])) << "column " << K;
  EXPECT_EQ(T()->columnDescription(0).toStdString(), "Year Q1 Jan");
  EXPECT_EQ(T()->columnDescription(5).toStdString(), "Year Q2 Jun");  // the grid's seventh, past the hidden one
  EXPECT_EQ(T()->columnDescription(10).toStdString(), "Sum all");

  // A title changed is heard at once, before any paint.
  Col(0)->SetTitle("Year|Q1|January");
  EXPECT_EQ(T()->columnDescription(0).toStdString(), "Year Q1 January");
}

// The selection as the table counts it: its visible columns only.
TEST_F(AccessibilityTest, TheSelectionSpansOnlyItsVisibleColumns) {
  const struct {
    const char* Name;
    TRect Range;  // grid columns and rows: Left, Top, Right, Bottom
    int Cells;
    QList<int> Rows, Columns;
  } Cases[] = {
      {"over the hidden column", Rect(0, 0, 2, 1), 4, {}, {}},
      {"the hidden column alone", Rect(1, 2, 1, 3), 0, {}, {}},
      {"from the hidden column", Rect(1, 0, 3, 0), 2, {}, {}},
      {"to the hidden column", Rect(0, 4, 1, 4), 1, {}, {}},
      {"whole rows", Rect(0, 2, 3, 3), 6, {2, 3}, {}},
      {"whole columns", Rect(2, 0, 3, 4), 10, {}, {1, 2}},
      {"everything", Rect(0, 0, 3, 4), 15, {0, 1, 2, 3, 4}, {0, 1, 2}},
  };
  for (const auto& C : Cases) {
    Grid->SelectRange(C.Range.Left, C.Range.Top, C.Range.Right, C.Range.Bottom);
    EXPECT_EQ(T()->selectedCellCount(), C.Cells) << C.Name;
    EXPECT_EQ(T()->selectedCells().size(), C.Cells) << C.Name;
    EXPECT_EQ(T()->selectedRows(), C.Rows) << C.Name;
    EXPECT_EQ(T()->selectedRowCount(), C.Rows.size()) << C.Name;
    EXPECT_EQ(T()->selectedColumns(), C.Columns) << C.Name;
    EXPECT_EQ(T()->selectedColumnCount(), C.Columns.size()) << C.Name;
    // Each cell is selected exactly when its grid column and row are in the range.
    const std::vector<int> Visible = VisibleColumns(*Grid);
    for (int K = 0; K < int(Visible.size()); ++K)
      for (int R = 0; R < 5; ++R) {
        const int GridCol = Visible[std::size_t(K)];
        const bool In = GridCol >= C.Range.Left && GridCol <= C.Range.Right && R >= C.Range.Top && R <= C.Range.Bottom;
        EXPECT_EQ(T()->cellAt(R, K)->state().selected, In) << C.Name << ", cell " << K << "," << R;
      }
  }
  // The current cell in the hidden column is no cell of the table.
  Grid->SetCurrentCell(1, 2);
  EXPECT_EQ(Table->focusChild(), nullptr);
  EXPECT_EQ(T()->selectedCellCount(), 0);
}

// The program's writes of one event are one change of the visible cells
// they cover, told once the event is over; a hidden column's are not told.
TEST_F(AccessibilityTest, ProgramWritesAreOneChangeOfTheVisibleCellsTheyCover) {
  Listen(true);
  Grid->SetCells(3, 2, "x");
  Grid->SetCells(1, 0, "hidden");
  Grid->SetCells(0, 4, "y");
  Grid->SetCells(2, 3, "z");
  EXPECT_TRUE(Of(QAccessible::TableModelChanged).empty());  // not before the event is over
  Flush();
  std::vector<TSeenEvent> Data = Of(QAccessible::TableModelChanged);
  ASSERT_EQ(Data.size(), 1u);
  EXPECT_EQ(Data[0].Change, QAccessibleTableModelChangeEvent::DataChanged);
  EXPECT_EQ(Covered(Data[0]), (std::vector<int>{2, 4, 0, 2}));
  EXPECT_TRUE(Of(QAccessible::ValueChanged).empty());

  // One cell: its new value too. A hidden column's write alone: nothing.
  Events.clear();
  Grid->SetCells(2, 1, "one");
  Flush();
  Grid->SetCells(1, 1, "unseen");
  Flush();
  Data = Of(QAccessible::TableModelChanged);
  ASSERT_EQ(Data.size(), 1u);
  EXPECT_EQ(Covered(Data[0]), (std::vector<int>{1, 1, 1, 1}));
  const std::vector<TSeenEvent> Values = Of(QAccessible::ValueChanged);
  ASSERT_EQ(Values.size(), 1u);
  EXPECT_EQ(std::pair(Values[0].Row, Values[0].Column), std::pair(1, 1));
  EXPECT_EQ(Values[0].Value, "one");

  // A change of the columns before the event is over: the table is asked
  // again, and what was written before it is not told in old numbers; what
  // is written after it is.
  Events.clear();
  Grid->SetCells(3, 0, "before");
  Col(0)->SetVisible(false);
  Flush();
  Data = Of(QAccessible::TableModelChanged);
  ASSERT_FALSE(Data.empty());
  for (const TSeenEvent& E : Data) EXPECT_EQ(E.Change, QAccessibleTableModelChangeEvent::ModelReset);
  Events.clear();
  Grid->SetCells(3, 1, "after");
  Flush();
  Data = Of(QAccessible::TableModelChanged);
  ASSERT_EQ(Data.size(), 1u);
  EXPECT_EQ(Covered(Data[0]), (std::vector<int>{1, 1, 1, 1}));
}

// A listener in the program's process that writes into the grid while a
// change is told, or frees it.
TEST_F(AccessibilityTest, AListenerMayWriteOrFreeTheGridWhileAChangeIsTold) {
  Listen(true);
  int Writes = 0;
  OnHeard = [&](QAccessibleEvent* E) {
    if (E->type() == QAccessible::TableModelChanged && Writes++ == 0) Grid->SetCells(0, 3, "answer");
  };
  Grid->SetCells(2, 0, "question");
  Flush();
  const std::vector<TSeenEvent> Data = Of(QAccessible::TableModelChanged);
  ASSERT_EQ(Data.size(), 2u);
  EXPECT_EQ(std::pair(Data[1].FirstRow, Data[1].FirstColumn), std::pair(3, 0));
  EXPECT_EQ(Writes, 2);

  // Freed by the listener as it hears of one cell, before its value is told.
  Events.clear();
  OnHeard = [&](QAccessibleEvent* E) {
    if (E->type() != QAccessible::TableModelChanged || !Form) return;
    Form.reset();
    Grid = nullptr;
  };
  Grid->SetCells(2, 2, "farewell");
  Flush();
  EXPECT_EQ(Of(QAccessible::TableModelChanged).size(), 1u);
  EXPECT_TRUE(Of(QAccessible::ValueChanged).empty());
}

TEST_F(AccessibilityTest, AGridFreedWithAChangeNotYetToldTellsNothing) {
  Listen(true);
  Grid->SetCells(2, 1, "last words");
  Form.reset();
  Grid = nullptr;
  Flush();
  EXPECT_TRUE(Of(QAccessible::TableModelChanged).empty());
}

}  // namespace
