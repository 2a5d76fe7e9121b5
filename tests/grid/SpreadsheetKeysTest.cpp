// The keys the key tables leave free, through real key events: F2 opens the
// editor ready for typing, Ctrl+A selects everything, Shift+Home and
// Shift+End extend along the row, Ctrl with an arrow jumps over blocks of
// filled cells (with Shift it extends there). SpreadsheetKeys turns them
// off (its description: GridPropertiesTest).
#include <QClipboard>
#include <QGuiApplication>

#include "InputTestSupport.h"

namespace {

class SpreadsheetKeysTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(5, 12, 460, 300);
    Grid->OnColRowChanged = [this](TObject*, int C, int R) { Moves.push_back(Point(C, R)); };
  }

  // Makes (C, R) current by the keyboard, from the top-left cell.
  void GoTo(int C, int R) {
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int I = 0; I < 20 && Grid->CurCol() < C; ++I) Key(Qt::Key_Right);
    for (int I = 0; I < 20 && Grid->CurRow() < R; ++I) Key(Qt::Key_Down);
    ASSERT_EQ(Current(), Point(C, R));
    Moves.clear();
  }
  TPoint Current() const { return Point(Grid->CurCol(), Grid->CurRow()); }
  TPoint SelEnd() const { return Point(Grid->SelEndCol(), Grid->SelEndRow()); }
  QWidget* EditorWidget() const { return Grid->Inplace().Widget(); }

  std::vector<TPoint> Moves;
};

// Column 0 down: a run of three, a gap, a single cell, a gap, a run of two,
// an empty last row. Row 0 across: two filled, a hidden column with text, an
// empty one, a filled one. Row 3 is empty.
class BlockJumpTest : public SpreadsheetKeysTest {
protected:
  void SetUp() override {
    SpreadsheetKeysTest::SetUp();
    for (int R : {0, 1, 2, 5, 9, 10}) Grid->SetCells(0, R, "v" + std::to_string(R));
    Grid->SetCells(1, 0, "b");
    Grid->SetCells(2, 0, "hidden");
    Grid->SetCells(4, 0, "d");
    Col(2)->SetVisible(false);
  }
};

TEST_F(BlockJumpTest, CtrlArrowsJumpToTheEdgesOfFilledBlocks) {
  struct TCase {
    const char* Name;
    TPoint From;
    Qt::Key Key;
    TPoint To;
  } Cases[] = {
      {"down a run to its last cell", {0, 0}, Qt::Key_Down, {0, 2}},
      {"down from a run's end to the next filled cell", {0, 2}, Qt::Key_Down, {0, 5}},
      {"down from an empty cell to the next filled one", {0, 3}, Qt::Key_Down, {0, 5}},
      {"down from a single cell over the gap", {0, 5}, Qt::Key_Down, {0, 9}},
      {"down a run of two", {0, 9}, Qt::Key_Down, {0, 10}},
      {"down with nothing filled below: the last row", {0, 10}, Qt::Key_Down, {0, 11}},
      {"down on the last row stays", {0, 11}, Qt::Key_Down, {0, 11}},
      {"up a run to its first cell", {0, 10}, Qt::Key_Up, {0, 9}},
      {"up over a gap", {0, 9}, Qt::Key_Up, {0, 5}},
      {"up from an empty cell", {0, 4}, Qt::Key_Up, {0, 2}},
      {"up on the first row stays", {0, 0}, Qt::Key_Up, {0, 0}},
      {"up in an empty column: the first row", {3, 7}, Qt::Key_Up, {3, 0}},
      {"right along a run, stopping before the empty column", {0, 0}, Qt::Key_Right, {1, 0}},
      {"right from a run's end, over the hidden column", {1, 0}, Qt::Key_Right, {4, 0}},
      {"right on the last column stays", {4, 0}, Qt::Key_Right, {4, 0}},
      {"left over an empty column to a filled one", {4, 0}, Qt::Key_Left, {1, 0}},
      {"left along a run", {1, 0}, Qt::Key_Left, {0, 0}},
      {"right in an empty row: the last visible column", {0, 3}, Qt::Key_Right, {4, 3}},
      {"left in an empty row: the first column", {3, 3}, Qt::Key_Left, {0, 3}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    GoTo(C.From.X, C.From.Y);
    Key(C.Key, Qt::ControlModifier);
    EXPECT_EQ(Current(), C.To);
    EXPECT_EQ(Grid->Selection(), Rect(C.To.X, C.To.Y, C.To.X, C.To.Y));
    EXPECT_EQ(Moves, std::vector<TPoint>{C.To}) << "a move of the current cell, notified once";
  }
}

// With Shift the selection's moving end jumps and the current cell stays
// the anchor; Ctrl+Shift+Home keeps the Ctrl table's meaning.
TEST_F(BlockJumpTest, CtrlShiftArrowsExtendToTheEdges) {
  GoTo(0, 0);
  Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 2));
  Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 5));
  Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);  // row 5 holds nothing to the right
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 4, 5));
  EXPECT_EQ(SelEnd(), Point(4, 5));
  Key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);  // column 4: "d" at row 0
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 4, 0));
  EXPECT_EQ(Current(), Point(0, 0));
  EXPECT_TRUE(Moves.empty()) << "the current cell did not move";

  GoTo(3, 4);
  Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Current(), Point(0, 0));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));
}

// Millions of rows that were never written are stepped over, not visited.
TEST_F(SpreadsheetKeysTest, CtrlDownAndUpCrossMillionsOfEmptyRows) {
  Grid->SetRowCount(5000000);
  Grid->SetCells(0, 4000000, "far");
  Grid->SetCells(0, 4000001, "");  // stored, yet empty
  GoTo(0, 0);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Current(), Point(0, 4000000));
  EXPECT_EQ(Grid->ScrollY(), Grid->MaxScrollY() - 999999 * Grid->DefRowHeight()) << "scrolled into view";
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Current(), Point(0, 4999999));
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Current(), Point(0, 4000000));
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(Current(), Point(0, 0));
}

TEST_F(SpreadsheetKeysTest, CtrlASelectsEveryCellAsTheCornerDoes) {
  GoTo(2, 3);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Current(), Point(0, 0));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 4, 11));
  EXPECT_EQ(SelEnd(), Point(4, 11));
  EXPECT_EQ(Moves, std::vector<TPoint>{Point(0, 0)});
}

// Along the moving end's row, to the first or last visible column.
TEST_F(SpreadsheetKeysTest, ShiftHomeAndEndExtendAlongTheRow) {
  Col(0)->SetVisible(false);
  Col(4)->SetVisible(false);
  GoTo(2, 3);
  Key(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(2, 3, 3, 3));
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Selection(), Rect(1, 3, 2, 4));
  EXPECT_EQ(SelEnd(), Point(1, 4));
  EXPECT_EQ(Current(), Point(2, 3));
  EXPECT_TRUE(Moves.empty());
}

// F2 opens the editor over the current cell, as a click on it does, and
// the editor takes the keys at once with the caret after the text.
TEST_F(SpreadsheetKeysTest, F2OpensTheEditorReadyToTypeAtTheEnd) {
  Grid->SetCells(1, 1, "z\xC3\xA9\xF0\x9F\x98\x80");
  GoTo(1, 1);
  Key(Qt::Key_F2);
  ASSERT_TRUE(Grid->Editing());
  EXPECT_TRUE(Grid->Inplace().Focused());
  EXPECT_EQ(Grid->Inplace().SelStart(), 3) << "after the three characters";
  TypeOn(EditorWidget(), "!");
  EXPECT_EQ(Grid->ReadCell(1, 1), "z\xC3\xA9\xF0\x9F\x98\x80!");
  KeyOn(EditorWidget(), Qt::Key_Return);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_TRUE(Grid->Focused());
  EXPECT_EQ(Current(), Point(1, 1));

  // Typing in the grid after F2 and Enter types over the cell again.
  Type("new");
  EXPECT_EQ(Grid->ReadCell(1, 1), "new");
}

TEST_F(SpreadsheetKeysTest, F2OpensNothingWhereAClickOpensNothing) {
  Col(1)->SetReadOnly(true);
  GoTo(1, 1);
  Key(Qt::Key_F2);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_TRUE(Grid->Focused());
  Col(1)->SetReadOnly(false);
  Grid->SetReadOnly(true);
  Key(Qt::Key_F2);
  EXPECT_FALSE(Grid->Editing());
  Grid->SetReadOnly(false);
  Key(Qt::Key_F2, Qt::ShiftModifier);  // Shift+F2 is none of the keys
  EXPECT_FALSE(Grid->Editing());
}

// The desktop's other clipboard keys do what Ctrl+C, Ctrl+V and Ctrl+X do,
// under the same rules: a read-only grid copies but neither pastes nor cuts,
// and with the free keys off none of them acts.
TEST_F(SpreadsheetKeysTest, InsertAndDeleteWithCtrlOrShiftAreCopyPasteAndCut) {
  QClipboard* Board = QGuiApplication::clipboard();
  Grid->SetCells(0, 0, "a");
  Grid->SetCells(1, 0, "b");
  GoTo(0, 0);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(Board->text(), "a\tb\r\n");
  GoTo(2, 3);
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Cells(2, 3), "a");
  EXPECT_EQ(Grid->Cells(3, 3), "b");
  GoTo(2, 3);
  Key(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Cells(2, 3), "");
  EXPECT_EQ(Board->text(), "a\r\n");
  EXPECT_TRUE(Moves.empty()) << "none of them moves the current cell";

  Key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);  // not a clipboard key
  EXPECT_EQ(Board->text(), "a\r\n");

  Grid->SetReadOnly(true);
  Board->setText("x");
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Cells(2, 3), "");
  Grid->SetCells(2, 3, "kept");
  Key(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Grid->Cells(2, 3), "kept");
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(Board->text(), "kept\r\n");

  Grid->SetReadOnly(false);
  Grid->SetSpreadsheetKeys(false);
  Board->setText("x");
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  Key(Qt::Key_Delete, Qt::ShiftModifier);
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(Grid->Cells(2, 3), "kept");
  EXPECT_EQ(Board->text(), "x");
  EXPECT_EQ(Grid->RowCount(), 12) << "Shift+Insert is not Insert";
}

// What the grid says it answers is what it acts on: every key of the tables
// and the free keys, with each modifier, on and off.
TEST_F(SpreadsheetKeysTest, AnswersKeyNamesTheKeysThatAct) {
  EXPECT_TRUE(Grid->AnswersKey(VK_INSERT, {ssCtrl}));
  EXPECT_FALSE(Grid->AnswersKey(VK_INSERT, {ssCtrl, ssShift}));
  EXPECT_TRUE(Grid->AnswersKey(VK_DELETE, {ssShift}));
  EXPECT_TRUE(Grid->AnswersKey(VK_HOME, {ssShift}));
  EXPECT_TRUE(Grid->AnswersKey('Z', {ssCtrl, ssShift}));
  EXPECT_FALSE(Grid->AnswersKey(VK_F2, {ssShift}));
  EXPECT_FALSE(Grid->AnswersKey('B', {ssCtrl}));
  EXPECT_FALSE(Grid->AnswersKey(VK_ESCAPE, {}));
  Grid->SetSpreadsheetKeys(false);
  for (auto [K, S] : {std::pair<Word, TShiftState>{VK_INSERT, {ssCtrl}}, {VK_INSERT, {ssShift}}, {VK_DELETE, {ssShift}},
                      {VK_HOME, {ssShift}}, {'A', {ssCtrl}}, {VK_LEFT, {ssCtrl}}, {VK_F2, {}}})
    EXPECT_FALSE(Grid->AnswersKey(K, S)) << K;
  for (auto [K, S] : {std::pair<Word, TShiftState>{VK_DELETE, {}}, {VK_DELETE, {ssCtrl}}, {'C', {ssCtrl}},
                      {VK_LEFT, {ssShift}}, {VK_NEXT, {}}, {VK_RETURN, {ssShift}}, {VK_DOWN, {ssAlt}}})
    EXPECT_TRUE(Grid->AnswersKey(K, S)) << K;
  Grid->SetEnabled(false);
  EXPECT_FALSE(Grid->AnswersKey(VK_DOWN, {}));
}

// Every key with every modifier, the free keys on and off, in a state where
// each key of the tables has something to do: a key acts exactly when
// AnswersKey names it, so a host that keeps the named keys from its
// shortcuts neither takes a key from the grid nor keeps one it ignores.
TEST_F(SpreadsheetKeysTest, EveryKeyActsExactlyWhenAnswered) {
  struct TState {
    TPoint Current, End;
    TRect Selection;
    int Rows;
    bool Editing, CanUndo, CanRedo;
    std::string Cells, Clipboard;
    bool operator==(const TState&) const = default;
  };
  auto State = [&] {
    std::string Cells;
    for (int R = 0; R < Grid->RowCount(); ++R)
      for (int C = 0; C < Grid->ColCount(); ++C) Cells += Grid->ReadCell(C, R) + '|';
    return TState{Current(),       SelEnd(), Grid->Selection(),    Grid->RowCount(), Grid->Editing(), Grid->CanUndo(),
                  Grid->CanRedo(), Cells,    Clipboard()->AsText()};
  };
  // Blocks of filled cells to jump over, an action to undo and one to redo,
  // a range selected from (2, 5), text on the clipboard.
  auto Prepare = [&] {
    Grid->HideCaretAndEditor();
    Focus();
    Grid->SetRowCount(12);
    for (int R = 0; R < 12; ++R)
      for (int C = 0; C < 5; ++C) Grid->SetCells(C, R, (C + R) % 3 ? "t" : "");
    Grid->SetCurrentCell(0, 1);
    Type("q");
    Grid->SetCurrentCell(1, 1);
    Type("r");
    Grid->Undo();
    Grid->SelectRange(2, 5, 3, 7);
    Clipboard()->SetAsText("clip\tboard");
  };
  const Word Keys[] = {VK_RETURN, VK_PRIOR,  VK_NEXT, VK_END, VK_HOME,   VK_LEFT,   VK_UP,  VK_RIGHT, VK_DOWN,
                       VK_INSERT, VK_DELETE, VK_F2,   VK_F1,  VK_F1 + 2, VK_ESCAPE, VK_TAB, VK_BACK,  VK_SPACE,
                       'A',       'B',       'C',     'V',    'X',       'Y',       'Z'};
  const TShiftState Shifts[] = {{}, {ssShift}, {ssCtrl}, {ssCtrl, ssShift}, {ssAlt}, {ssAlt, ssShift}, {ssCtrl, ssAlt}};
  for (const bool Free : {true, false}) {
    Grid->SetSpreadsheetKeys(Free);
    for (const Word K : Keys)
      for (const TShiftState S : Shifts) {
        Prepare();
        const bool Answered = Grid->AnswersKey(K, S);
        const TState Before = State();
        Word Pressed = K;
        Grid->KeyDown(Pressed, S);
        EXPECT_EQ(!(State() == Before), Answered)
            << "key " << K << (S.Contains(ssShift) ? " Shift" : "") << (S.Contains(ssCtrl) ? " Ctrl" : "")
            << (S.Contains(ssAlt) ? " Alt" : "") << (Free ? "" : ", free keys off");
      }
  }
}

// Turned off, none of the keys acts, and each still reaches OnKeyDown.
TEST_F(SpreadsheetKeysTest, TurnedOffTheFreeKeysDoNothing) {
  Grid->SetCells(0, 0, "a");
  Grid->SetCells(0, 1, "b");
  Grid->SetSpreadsheetKeys(false);
  int KeyDowns = 0;
  Grid->OnKeyDown = [&](TObject*, Word& K, TShiftState) {
    if (K != VK_SHIFT && K != VK_CONTROL) ++KeyDowns;
  };
  GoTo(1, 1);
  const std::pair<Qt::Key, Qt::KeyboardModifiers> Keys[] = {
      {Qt::Key_F2, Qt::NoModifier},         {Qt::Key_A, Qt::ControlModifier},
      {Qt::Key_Home, Qt::ShiftModifier},    {Qt::Key_End, Qt::ShiftModifier},
      {Qt::Key_Left, Qt::ControlModifier},  {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier},
      {Qt::Key_Down, Qt::ControlModifier},  {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
  };
  KeyDowns = 0;
  for (auto [K, M] : Keys) Key(K, M);
  EXPECT_EQ(KeyDowns, int(std::size(Keys)));
  EXPECT_EQ(Current(), Point(1, 1));
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 1, 1));
  EXPECT_FALSE(Grid->Editing());
  EXPECT_TRUE(Moves.empty());
}

}  // namespace
