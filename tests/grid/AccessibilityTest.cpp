// The grid through Qt's accessibility, as a screen reader asks it: the
// interface of the real client widget (role, counts, cell texts, headers,
// the selection, the editor), and the events that real keys and typing send.
#include <QAccessible>
#include <QLineEdit>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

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

// The update handler is a plain function pointer and cannot capture the fixture, hence this
// global. Null means nobody records, which also tells Listen(false) that there is nothing to undo.
std::vector<TSeenEvent>* Seen = nullptr;

// Copies plain values out at once, because the event belongs to its sender and need not outlive
// the call.
void Record(QAccessibleEvent* E) {
  if (!Seen) return;
  TSeenEvent S;
  S.Type = E->type();
  if (QAccessibleInterface* I = E->accessibleInterface(); I && I->tableCellInterface()) {
    S.Row = I->tableCellInterface()->rowIndex();
    S.Column = I->tableCellInterface()->columnIndex();
  }
  // The event type decides which subclass is behind the pointer, so this cast must stay behind the
  // check.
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
}

class AccessibilityTest : public InputTest {
protected:
  // Four columns, the second hidden, under a two-line header; numbered rows.
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(4, 5, 400, 200);
    Grid->SetHeaderLine(2);
    // A bar splits a title over header lines; the accessible text joins the parts with a space,
    // giving "Group A".
    Col(0)->SetTitle("Group|A");
    Col(1)->SetTitle("Hidden");
    Col(1)->SetVisible(false);
    Col(2)->SetTitle("Group|B");
    Col(3)->SetTitle("Total;sum");
    Grid->SetGutterKind(gkNumber);
    // The letter gives the grid column and the digit the row, so "c3" can only come from column 2,
    // row 3.
    for (int C = 0; C < 4; ++C)
      for (int R = 0; R < 5; ++R) Grid->SetCells(C, R, std::string(1, char('a' + C)) + std::to_string(R));
    Grid->SetHint("Orders");
    Flush();
    // Qt's accessibility cache owns the interface, so the fixture keeps a bare pointer and does
    // not delete it.
    Table = QAccessible::queryAccessibleInterface(Client());
    ASSERT_NE(Table, nullptr);
  }
  void TearDown() override {
    // Comes before the base teardown, so that no late event is written to Events, which dies with
    // the fixture.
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

}  // namespace
