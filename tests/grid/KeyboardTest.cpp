// The keyboard on the real widget: the three key tables and their modifier
// rules, hidden columns, automatic rows, Enter with its assignment event and
// fills, walking a range, row commands and their event order, clearing, and
// the tab-separated clipboard, large texts and failing handlers included.
#include <QClipboard>
#include <QGuiApplication>

#include "InputTestSupport.h"

namespace {

// Four columns of 80 and six rows in a 400 x 200 client area: everything fits.
class KeyboardTest : public InputTest {
protected:
  // The base set-up runs first and the grid is made before the handlers, since each handler is
  // assigned through Grid. All three write to the same Log, so a test can check the order of moves
  // against inserted and deleted rows.
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(4, 6, 400, 200);
    Grid->OnColRowChanged = [this](TObject*, int C, int R) { Log.push_back("moved " + Cell(C, R)); };
    Grid->OnInsertRow = [this](TObject*, int R) { Log.push_back("inserted " + std::to_string(R)); };
    Grid->OnDeleteRow = [this](TObject*, int R) { Log.push_back("deleted " + std::to_string(R)); };
  }

  // Column first, then row: Cell(1, 2) gives "1,2". The handlers and the expected lists both use
  // this form.
  static std::string Cell(int C, int R) { return std::to_string(C) + "," + std::to_string(R); }

  // Makes (C, R) current with the keyboard, from the top-left corner.
  void GoTo(int C, int R) {
    // Ctrl+Home gives a known start, so one loop to the right and one down are enough. It also
    // collapses a range left by an earlier step.
    Key(Qt::Key_Home, Qt::ControlModifier);
    // The limit of 50 ends the loop when the key no longer moves the cell, for instance when C is
    // hidden or past the last column. The check below then fails instead of the test hanging.
    for (int I = 0; I < 50 && Grid->CurCol() < C; ++I) Key(Qt::Key_Right);
    for (int I = 0; I < 50 && Grid->CurRow() < R; ++I) Key(Qt::Key_Down);
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on from the wrong
    // cell, with Log not cleared.
    ASSERT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(C, R));
    Log.clear();
  }
  // The range from the current cell to (C, R), by Shift and the arrows.
  void ExtendTo(int C, int R) {
    // The current cell stays and only the range's end moves, from wherever it is now, so a second
    // call reshapes the range. A hidden C is not reached: with column 1 hidden, ExtendTo(1, 0)
    // from column 0 goes right to 2, then left to 0. Nothing here checks the arrival, so pass
    // visible columns.
    for (int I = 0; I < 50 && Grid->SelEndCol() < C; ++I) Key(Qt::Key_Right, Qt::ShiftModifier);
    for (int I = 0; I < 50 && Grid->SelEndCol() > C; ++I) Key(Qt::Key_Left, Qt::ShiftModifier);
    for (int I = 0; I < 50 && Grid->SelEndRow() < R; ++I) Key(Qt::Key_Down, Qt::ShiftModifier);
    for (int I = 0; I < 50 && Grid->SelEndRow() > R; ++I) Key(Qt::Key_Up, Qt::ShiftModifier);
    Log.clear();
  }

  TPoint Current() const { return Point(Grid->CurCol(), Grid->CurRow()); }

  // Rows R0..R1 of column C.
  std::vector<std::string> Down(int C, int R0, int R1) const {
    std::vector<std::string> Out;
    // Both ends are included: Down(2, 0, 5) gives six texts. R1 below R0 gives an empty list.
    for (int R = R0; R <= R1; ++R) Out.push_back(Grid->ReadCell(C, R));
    return Out;
  }
  // Columns C0..C1 of row R.
  std::vector<std::string> Across(int R, int C0, int C1) const {
    std::vector<std::string> Out;
    for (int C = C0; C <= C1; ++C) Out.push_back(Grid->ReadCell(C, R));
    return Out;
  }

  // The outer index is the row and the inner one the column, the reverse of the order SetCells
  // takes. Cells beyond a short row keep their text, so {{"r0"}, {"r1"}} writes column 0 only.
  void Fill(const std::vector<std::vector<std::string>>& Rows) {
    for (std::size_t R = 0; R < Rows.size(); ++R)
      for (std::size_t C = 0; C < Rows[R].size(); ++C) Grid->SetCells(int(C), int(R), Rows[R][C]);
  }

  // The clipboard belongs to the whole application: a text stays there for later pastes, and for
  // later tests in the same process, until something replaces it.
  static void SetClipboard(const std::string& Text) { Clipboard()->SetAsText(Text); }
  static std::string ClipboardText() { return Clipboard()->AsText(); }
  // Copy, Cut and Paste go through the keys, so these tests cover the shortcuts along with the
  // commands behind them.
  void Copy() { Key(Qt::Key_C, Qt::ControlModifier); }
  void Cut() { Key(Qt::Key_X, Qt::ControlModifier); }
  void Paste() { Key(Qt::Key_V, Qt::ControlModifier); }

  // True only when the whole rectangle is waiting for repaint: what remains after taking away the
  // invalid region must be empty, so a partly invalid area gives false. Ask before pending paints
  // are processed, as painting empties the region.
  bool CellsRepaintPending() const {
    const TRect Cells = Rect(Grid->GutterPixels() - 2, Grid->HeaderHeight() - 2, Grid->ClientWidth(), Grid->ClientHeight());
    return TRegion::Difference(TRegion(Cells), Grid->InvalidRegion()).IsEmpty();
  }

  // Events in the order they arrived. GoTo and ExtendTo empty it at their end, so what a test
  // finds comes from the keys after them.
  std::vector<std::string> Log;
};

TEST_F(KeyboardTest, KeyTablesByModifier) {
  struct TCase {
    const char* Name;
    TPoint Start;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    TPoint Cur;
    // Left, top, right, bottom in cells, with both ends included: {1, 2, 1, 3} is column 1, rows 2
    // and 3.
    TRect Selection;
    // Whether exactly one "moved" is logged. It is true even where the cell has nowhere to go, as
    // for Down at the last row, and false when only the range changes.
    bool Notifies;
    bool Free = false;  // a key the tables leave free: SpreadsheetKeys gives it a meaning (SpreadsheetKeysTest)
  } Cases[] = {
      {"Down", {1, 2}, Qt::Key_Down, Qt::NoModifier, {1, 3}, {1, 3, 1, 3}, true},
      {"Up", {1, 2}, Qt::Key_Up, Qt::NoModifier, {1, 1}, {1, 1, 1, 1}, true},
      {"Left", {1, 2}, Qt::Key_Left, Qt::NoModifier, {0, 2}, {0, 2, 0, 2}, true},
      {"Right", {1, 2}, Qt::Key_Right, Qt::NoModifier, {2, 2}, {2, 2, 2, 2}, true},
      {"Home", {2, 3}, Qt::Key_Home, Qt::NoModifier, {0, 3}, {0, 3, 0, 3}, true},
      {"End", {1, 3}, Qt::Key_End, Qt::NoModifier, {3, 3}, {3, 3, 3, 3}, true},
      {"Page Up", {2, 4}, Qt::Key_PageUp, Qt::NoModifier, {2, 0}, {2, 0, 2, 0}, true},
      {"Page Down", {2, 1}, Qt::Key_PageDown, Qt::NoModifier, {2, 5}, {2, 5, 2, 5}, true},
      {"Down at the last row", {1, 5}, Qt::Key_Down, Qt::NoModifier, {1, 5}, {1, 5, 1, 5}, true},
      {"Right at the last column", {3, 1}, Qt::Key_Right, Qt::NoModifier, {3, 1}, {3, 1, 3, 1}, true},
      {"Left at the first column", {0, 1}, Qt::Key_Left, Qt::NoModifier, {0, 1}, {0, 1, 0, 1}, true},
      {"Alt+Down acts as Down", {1, 2}, Qt::Key_Down, Qt::AltModifier, {1, 3}, {1, 3, 1, 3}, true},
      {"Shift+Down", {1, 2}, Qt::Key_Down, Qt::ShiftModifier, {1, 2}, {1, 2, 1, 3}, false},
      {"Shift+Up", {1, 2}, Qt::Key_Up, Qt::ShiftModifier, {1, 2}, {1, 1, 1, 2}, false},
      {"Shift+Left", {1, 2}, Qt::Key_Left, Qt::ShiftModifier, {1, 2}, {0, 2, 1, 2}, false},
      {"Shift+Right", {1, 2}, Qt::Key_Right, Qt::ShiftModifier, {1, 2}, {1, 2, 2, 2}, false},
      {"Shift+Up at row 0", {1, 0}, Qt::Key_Up, Qt::ShiftModifier, {1, 0}, {1, 0, 1, 0}, false},
      {"Shift+Home is not in the table", {2, 2}, Qt::Key_Home, Qt::ShiftModifier, {2, 2}, {2, 2, 2, 2}, false, true},
      {"Ctrl+Home", {2, 3}, Qt::Key_Home, Qt::ControlModifier, {0, 0}, {0, 0, 0, 0}, true},
      {"Ctrl+End", {1, 1}, Qt::Key_End, Qt::ControlModifier, {3, 5}, {3, 5, 3, 5}, true},
      {"Ctrl+Shift+Home uses the Ctrl table", {2, 3}, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier,
       {0, 0}, {0, 0, 0, 0}, true},
      {"Ctrl+Shift+Down is nothing", {1, 2}, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, {1, 2},
       {1, 2, 1, 2}, false, true},
      {"Ctrl+Down is nothing", {1, 2}, Qt::Key_Down, Qt::ControlModifier, {1, 2}, {1, 2, 1, 2}, false, true},
      {"F2 is nothing", {1, 2}, Qt::Key_F2, Qt::NoModifier, {1, 2}, {1, 2, 1, 2}, false, true},
      {"Ctrl+A is nothing", {1, 2}, Qt::Key_A, Qt::ControlModifier, {1, 2}, {1, 2, 1, 2}, false, true},
  };
  std::vector<Word> KeyDowns;
  Grid->OnKeyDown = [&](TObject*, Word& K, TShiftState) {
    // Shift, Ctrl and Alt are left out, so a combination such as Shift+Down counts as one key.
    if (K != VK_SHIFT && K != VK_CONTROL && K != VK_MENU) KeyDowns.push_back(K);
  };
  // The tables alone, and with the free keys answered too: the tables' keys
  // mean the same either way.
  for (bool Free : {false, true}) {
    for (const TCase& C : Cases) {
      // The expectation that nothing happens holds for these keys only while SpreadsheetKeys is
      // off, so the second pass skips them.
      if (C.Free && Free) continue;
      SCOPED_TRACE(std::string(C.Name) + (Free ? ", SpreadsheetKeys on" : ""));
      Grid->SetSpreadsheetKeys(Free);
      GoTo(C.Start.X, C.Start.Y);
      // Gives the move a typed text to forget. Typing may reach OnKeyDown as well, so the list is
      // cleared after it and before the key under test.
      Type("t");
      KeyDowns.clear();
      Key(C.Key, C.Mods);
      EXPECT_EQ(Current(), C.Cur);
      EXPECT_EQ(Grid->Selection(), C.Selection);
      EXPECT_EQ(KeyDowns.size(), 1u) << "every key reaches OnKeyDown";
      EXPECT_EQ(Log, C.Notifies ? std::vector<std::string>{"moved " + Cell(C.Cur.X, C.Cur.Y)} : std::vector<std::string>{});
      if (C.Notifies) {
        EXPECT_EQ(Grid->TypedText(), "") << "a move forgets the typed text";
      }
    }
  }
}

TEST_F(KeyboardTest, PageKeysJumpToTheFirstAndLastRowAndScroll) {
  // Forty rows do not fit into the 200 pixel client, so there is a distance to scroll; with six
  // rows both scroll checks would compare 0 with 0.
  Grid->SetRowCount(40);
  GoTo(1, 3);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Current(), Point(1, 39));
  EXPECT_EQ(Grid->ScrollY(), Grid->MaxScrollY());
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Current(), Point(1, 0));
  EXPECT_EQ(Grid->ScrollY(), 0);
}

TEST_F(KeyboardTest, UpOnTheFirstRowStillCollapsesTheRangeAndNotifies) {
  GoTo(1, 0);
  ExtendTo(2, 2);
  ASSERT_EQ(Grid->Selection(), Rect(1, 0, 2, 2));
  Key(Qt::Key_Up);
  EXPECT_EQ(Current(), Point(1, 0));
  EXPECT_EQ(Grid->Selection(), Rect(1, 0, 1, 0));
  // Selection is the ordered rectangle, while SelEnd is the corner that Shift and the arrows move.
  // Had it stayed at (2, 2), the next Shift+arrow would extend from there.
  EXPECT_EQ(Point(Grid->SelEndCol(), Grid->SelEndRow()), Point(1, 0));
  EXPECT_EQ(Log, std::vector<std::string>{"moved 1,0"});
}

TEST_F(KeyboardTest, MovesSkipHiddenColumns) {
  // The fifth column lets both edges be hidden: of 0 to 4 only 1 and 3 remain visible, so Home
  // means 1 and End means 3.
  Grid->SetColCount(5);
  Col(0)->SetVisible(false);
  Col(2)->SetVisible(false);
  Col(4)->SetVisible(false);
  // Each step starts where the one before it ended, so the order matters. The first Shift+Right
  // takes the range end from 1 to 3, the second finds only hidden column 4 beyond it and stays,
  // and Shift+Left returns to 1.
  struct TStep {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int CurCol, SelEndCol;
  } Steps[] = {
      {Qt::Key_Home, Qt::ControlModifier, 1, 1}, {Qt::Key_Right, Qt::NoModifier, 3, 3},
      {Qt::Key_Right, Qt::NoModifier, 3, 3},     {Qt::Key_Left, Qt::NoModifier, 1, 1},
      {Qt::Key_Left, Qt::NoModifier, 1, 1},      {Qt::Key_End, Qt::NoModifier, 3, 3},
      {Qt::Key_Home, Qt::NoModifier, 1, 1},      {Qt::Key_Right, Qt::ShiftModifier, 1, 3},
      {Qt::Key_Right, Qt::ShiftModifier, 1, 3},  {Qt::Key_Left, Qt::ShiftModifier, 1, 1},
      {Qt::Key_End, Qt::ControlModifier, 3, 3},
  };
  for (const TStep& S : Steps) {
    Key(S.Key, S.Mods);
    EXPECT_EQ(Grid->CurCol(), S.CurCol);
    EXPECT_EQ(Grid->SelEndCol(), S.SelEndCol);
  }
  // The last step was Ctrl+End, which also goes to the last of the six rows.
  EXPECT_EQ(Grid->CurRow(), 5);

  // With no visible column at all there is nowhere to go sideways: the
  // current cell stays where it is, never half -1, and no range reaches -1.
  Col(1)->SetVisible(false);
  // Hides the column the current cell is on, so the loop below expects column 3 to stay current
  // although it is hidden.
  Col(3)->SetVisible(false);
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
  } Keys[] = {{Qt::Key_Home, Qt::NoModifier},    {Qt::Key_End, Qt::NoModifier},  {Qt::Key_Left, Qt::NoModifier},
              {Qt::Key_Right, Qt::NoModifier},   {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier},
              {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier}};
  for (const auto& K : Keys) {
    Key(K.Key, K.Mods);
    EXPECT_EQ(Grid->CurCol(), 3);
    EXPECT_EQ(Grid->SelEndCol(), 3);
    EXPECT_EQ(Grid->Selection().Left, 3);
    EXPECT_EQ(Grid->Selection().Right, 3);
  }
}

TEST_F(KeyboardTest, AutoAddRowAppendsAndRemovesEmptyLastRows) {
  Grid->SetAutoAddRow(true);
  Grid->SetRowCount(3);
  Col(3)->SetVisible(false);
  // Row 1 looks empty on the screen, yet this text keeps it from being removed further down.
  Grid->SetCells(3, 1, "hidden text");  // hidden columns count for emptiness
  GoTo(0, 2);
  Key(Qt::Key_Down);
  EXPECT_EQ(Grid->RowCount(), 4);
  EXPECT_EQ(Current(), Point(0, 3));
  // The move is reported both before and after the row event, each time with the final position:
  // row 3 is already named before "inserted 3".
  EXPECT_EQ(Log, (std::vector<std::string>{"moved 0,3", "inserted 3", "moved 0,3"}));
  // The last row is still empty at this point; that does not stop Down from adding another, so the
  // count goes from 4 to 5.
  Key(Qt::Key_Down);
  EXPECT_EQ(Grid->RowCount(), 5);
  Log.clear();

  // Up leaves row 4, which is last and empty, so that row goes. Row 3 is now last and stays while
  // it is current.
  Key(Qt::Key_Up);
  EXPECT_EQ(Grid->RowCount(), 4);
  EXPECT_EQ(Current(), Point(0, 3));
  EXPECT_EQ(Log, (std::vector<std::string>{"moved 0,3", "deleted 4", "moved 0,3"}));
  // The first Up goes from 3 to 2 and drops row 3, the second goes from 2 to 1 and drops row 2:
  // the count falls from 4 to 2.
  Key(Qt::Key_Up);
  Key(Qt::Key_Up);
  EXPECT_EQ(Grid->RowCount(), 2) << "rows 3 and 2 were empty, row 1 holds text";
  EXPECT_EQ(Current(), Point(0, 1));
  Key(Qt::Key_Up);
  EXPECT_EQ(Grid->RowCount(), 2);
  EXPECT_EQ(Current(), Point(0, 0));

  // Row 0 is never removed; a read-only grid adds and removes nothing.
  Grid->SetRowCount(1);
  Key(Qt::Key_Up);
  EXPECT_EQ(Grid->RowCount(), 1);
  Grid->SetReadOnly(true);
  Key(Qt::Key_Down);
  EXPECT_EQ(Grid->RowCount(), 1);
  Grid->SetRowCount(2);
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  EXPECT_EQ(Grid->RowCount(), 2);
  EXPECT_EQ(Current(), Point(0, 0));
}

TEST_F(KeyboardTest, EnterOffersTheCellAndMovesDown) {
  Grid->SetCells(1, 1, "abc");
  GoTo(1, 1);
  std::vector<std::string> Offered;
  // The text comes by reference, and what the handler leaves in it is its answer. Only "abc" is
  // altered here, so other cells come back unchanged and show that no write follows.
  Grid->OnCellAssignment = [&](TObject* Sender, int C, int R, std::string& S) {
    EXPECT_EQ(Sender, Grid);
    Offered.push_back(Cell(C, R) + " " + S);
    if (S == "abc") S = "ABC";
  };
  int Changing = 0;
  Grid->OnCellChanging = [&](TObject*, int, int, bool&) { ++Changing; };
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid->Cells(1, 1), "ABC");
  EXPECT_EQ(Changing, 1) << "a changed text is written back as a user edit";
  EXPECT_EQ(Current(), Point(1, 2));
  // Qt has separate codes for the main Return key and the keypad Enter; both must act alike.
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Changing, 1) << "an unchanged text is not written";
  // The second entry ends in a space because cell (1, 2) is empty: an empty text is offered too.
  EXPECT_EQ(Offered, (std::vector<std::string>{"1,1 abc", "1,2 "}));

  // A read-only grid still offers and writes back; a read-only column refuses.
  Grid->SetReadOnly(true);
  // Two Enters have brought the current cell to row 3. Each further Enter goes down one row, which
  // is why the next "abc" is put into row 4.
  Grid->SetCells(1, 3, "abc");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid->Cells(1, 3), "ABC");
  Grid->SetReadOnly(false);
  Col(1)->SetReadOnly(true);
  Grid->SetCells(1, 4, "abc");
  Key(Qt::Key_Return);
  EXPECT_EQ(Grid->Cells(1, 4), "abc");
  EXPECT_EQ(Current(), Point(1, 5));
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), Point(1, 5)) << "the last row stays";
}

TEST_F(KeyboardTest, AutoFillsWriteDownAndRightWithoutMoving) {
  Grid->SetAutoFillDown(true);
  Grid->SetAutoFillRight(true);
  Col(2)->SetReadOnly(true);  // fills write through Cells: read-only columns too
  // Fills do not raise OnCellChanging, so this must still be 0 after each one.
  int CellEvents = 0;
  Grid->OnCellChanging = [&](TObject*, int, int, bool&) { ++CellEvents; };

  // The two expected lists cross at cell (2, 2). For "v*" at (2, 1) with a range to (3, 3), rows 1
  // to 3 of column 2 become "v" while column 3 stays empty: the range sets how far the fill runs,
  // not how many columns it covers. A single cell fills to the edge of the grid. Only the last
  // character is the marker, so "x>*" fills down with "x>".
  struct TCase {
    const char* Name;
    TPoint Start;
    TPoint RangeEnd;  // the start itself: a single cell
    std::string Text;
    std::vector<std::string> Down, Right;  // column 2 rows 0..5, row 2 columns 0..3
  } Cases[] = {
      {"down, single cell", {2, 2}, {2, 2}, "w*", {"", "", "w", "w", "w", "w"}, {"", "", "w", ""}},
      {"down, range", {2, 1}, {3, 3}, "v*", {"", "v", "v", "v", "", ""}, {"", "", "v", ""}},
      {"right, single cell", {1, 2}, {1, 2}, "r>", {"", "", "r", "", "", ""}, {"", "r", "r", "r"}},
      {"right, range", {0, 2}, {2, 4}, "q>", {"", "", "q", "", "", ""}, {"q", "q", "q", ""}},
      {"down wins over right", {2, 2}, {2, 2}, "x>*", {"", "", "x>", "x>", "x>", "x>"}, {"", "", "x>", ""}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Fills overwrite whole stretches of cells, so each case starts from an empty grid.
    for (int Col = 0; Col < 4; ++Col)
      for (int R = 0; R < 6; ++R) Grid->SetCells(Col, R, "");
    Grid->SetCells(C.Start.X, C.Start.Y, C.Text);
    GoTo(C.Start.X, C.Start.Y);
    ExtendTo(C.RangeEnd.X, C.RangeEnd.Y);
    const TRect Selection = Grid->Selection();
    Type("t");
    // Typing "t" changed the cell, so the text with its marker is put back, while the typed text
    // is still there for Enter to forget.
    Grid->SetCells(C.Start.X, C.Start.Y, C.Text);
    CellEvents = 0;
    Key(Qt::Key_Return);
    EXPECT_EQ(Down(2, 0, 5), C.Down);
    EXPECT_EQ(Across(2, 0, 3), C.Right);
    EXPECT_EQ(Current(), C.Start);
    EXPECT_EQ(Grid->Selection(), Selection);
    EXPECT_EQ(Grid->TypedText(), "");
    // An Enter that fills does not move, so no "moved" may be logged.
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(CellEvents, 0);
  }

  // The text the assignment handler returns decides the fill.
  Grid->OnCellAssignment = [](TObject*, int, int, std::string& S) { S = "h*"; };
  GoTo(0, 4);
  Key(Qt::Key_Return);
  EXPECT_EQ(Down(0, 3, 5), (std::vector<std::string>{"", "h", "h"}));

  // Without the switch a marker is just text, and Enter moves.
  Grid->OnCellAssignment = nullptr;
  Grid->SetAutoFillDown(false);
  Grid->SetCells(0, 0, "z*");
  GoTo(0, 0);
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), Point(0, 1));
  EXPECT_EQ(Grid->ReadCell(0, 1), "");
}

TEST_F(KeyboardTest, EnterAndShiftEnterWalkARangeColumnByColumn) {
  // ExtendTo passes over column 2 when it moves the range end from 1 to 3, but the rectangle still
  // includes it, and Enter visits its cells as well.
  Col(2)->SetVisible(false);  // inside the range, and not skipped
  GoTo(1, 1);
  ExtendTo(3, 2);
  ASSERT_EQ(Grid->Selection(), Rect(1, 1, 3, 2));
  int Offered = 0;
  Grid->OnCellAssignment = [&](TObject*, int, int, std::string&) { ++Offered; };

  // Down each column, then to the top of the next: (1, 1), (1, 2), (2, 1) and so on. After the
  // last cell (3, 2) the walk starts again at (1, 1).
  const TPoint Forward[] = {{1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {1, 1}};
  for (TPoint P : Forward) {
    Type("t");
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), P);
    EXPECT_EQ(Grid->TypedText(), "");
  }
  // The same walk reversed: the first step wraps from (1, 1) back to (3, 2).
  const TPoint Backward[] = {{3, 2}, {3, 1}, {2, 2}, {2, 1}, {1, 2}, {1, 1}};
  for (TPoint P : Backward) {
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Current(), P);
  }
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 3, 2)) << "the range stays selected";
  EXPECT_EQ(Point(Grid->SelEndCol(), Grid->SelEndRow()), Point(3, 2));
  EXPECT_EQ(Offered, 6) << "Shift+Enter offers nothing";
  // One "moved" for each of the six steps forward and the six back.
  EXPECT_EQ(Log.size(), 12u);

  // On a single cell Shift+Enter moves up.
  Key(Qt::Key_Down);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Current(), Point(1, 1));
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Current(), Point(0, 0));
}

TEST_F(KeyboardTest, InsertAndCtrlDeleteMoveTheRowsAndReportInOrder) {
  Fill({{"r0"}, {"r1"}, {"r2"}, {"r3"}});
  GoTo(0, 1);
  // The new row takes the current index and the old row 1 moves down, so the current cell is now
  // in the empty row although its position is the same.
  Key(Qt::Key_Insert);
  EXPECT_EQ(Grid->RowCount(), 7);
  EXPECT_EQ(Current(), Point(0, 1));
  EXPECT_EQ(Down(0, 0, 4), (std::vector<std::string>{"r0", "", "r1", "r2", "r3"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"moved 0,1", "inserted 1", "moved 0,1"}));

  Log.clear();
  // Moves on to "r1", which the insertion pushed to row 2; that is the row deleted next.
  Key(Qt::Key_Down);
  Log.clear();
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid->RowCount(), 6);
  EXPECT_EQ(Down(0, 0, 3), (std::vector<std::string>{"r0", "", "r2", "r3"}));
  EXPECT_EQ(Log, (std::vector<std::string>{"moved 0,2", "deleted 2", "moved 0,2"}));

  // Deleting the last row while it is current moves up one row.
  Key(Qt::Key_End, Qt::ControlModifier);
  Log.clear();
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid->RowCount(), 5);
  EXPECT_EQ(Current(), Point(3, 4));
  // The event names the removed row, 5, while the move before it already gives the new position in
  // row 4.
  EXPECT_EQ(Log, (std::vector<std::string>{"moved 3,4", "deleted 5", "moved 3,4"}));

  // A read-only grid keeps its rows; so does a grid with a single row.
  Grid->SetReadOnly(true);
  Key(Qt::Key_Insert);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid->RowCount(), 5);
  Grid->SetReadOnly(false);
  Grid->SetRowCount(1);
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Grid->RowCount(), 1);
  EXPECT_EQ(Grid->ReadCell(0, 0), "r0");
}

TEST_F(KeyboardTest, DeleteClearsTheSelectedCells) {
  Fill({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
  Col(1)->SetVisible(false);  // cleared too
  Col(2)->SetReadOnly(true);  // keeps its text
  // Already empty, so clearing it changes nothing and it must be absent from the list of changing
  // cells below.
  Grid->SetCells(0, 1, "");
  GoTo(0, 0);
  ExtendTo(2, 1);
  std::vector<std::string> Changing;
  Grid->OnCellChanging = [&](TObject*, int C, int R, bool&) {
    Changing.push_back(Cell(C, R));
    // The handler runs inside the update the command opens; the check after the key shows that
    // this update is closed again.
    EXPECT_TRUE(Grid->Updating());
  };
  Key(Qt::Key_Delete);
  EXPECT_EQ(Across(0, 0, 2), (std::vector<std::string>{"", "", "c"}));
  EXPECT_EQ(Across(1, 0, 2), (std::vector<std::string>{"", "", "f"}));
  EXPECT_EQ(Across(2, 0, 2), (std::vector<std::string>{"g", "h", "i"}));
  EXPECT_EQ(Changing, (std::vector<std::string>{"0,0", "1,0", "1,1"})) << "only cells that change";
  EXPECT_FALSE(Grid->Updating());
  EXPECT_TRUE(CellsRepaintPending());
  EXPECT_EQ(Current(), Point(0, 0));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 2, 1));

  // While text is being typed Delete does nothing; nor in a read-only grid.
  Grid->OnCellChanging = nullptr;
  Key(Qt::Key_Down);
  Type("x");
  Key(Qt::Key_Delete);
  EXPECT_EQ(Grid->ReadCell(0, 1), "x");
  // The move ends the typing, so that the Delete below is held back by the read-only grid alone.
  Key(Qt::Key_Up);
  Grid->SetCells(0, 0, "y");
  Grid->SetReadOnly(true);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Grid->ReadCell(0, 0), "y");
}

TEST_F(KeyboardTest, CopyPutsTabSeparatedLinesEachEndedByCrLf) {
  Fill({{"a", "b", "x"}, {"c", "d", "y"}});
  GoTo(0, 0);
  ExtendTo(1, 1);
  Grid->SetReadOnly(true);  // copying is always allowed
  Copy();
  EXPECT_EQ(ClipboardText(), "a\tb\r\nc\td\r\n");

  // Hidden columns are skipped; a hidden first column still starts the line.
  Grid->SetReadOnly(false);
  // The range still ends at (1, 1), so this widens it to columns 0 to 2. Column 1 is hidden only
  // afterwards and stays inside the range.
  ExtendTo(2, 1);
  Col(1)->SetVisible(false);
  Copy();
  EXPECT_EQ(ClipboardText(), "a\tx\r\nc\ty\r\n");
  Col(1)->SetVisible(true);
  Col(0)->SetVisible(false);
  Copy();
  // A hidden middle column takes its TAB with it, but with the first one hidden both TABs remain,
  // so each line begins with an empty field.
  EXPECT_EQ(ClipboardText(), "\tb\tx\r\n\td\ty\r\n");
  EXPECT_EQ(Grid->ReadCell(0, 0), "a");
}

TEST_F(KeyboardTest, CutCopiesAndClearsTheVisibleCells) {
  Fill({{"a", "b", "c"}, {"d", "e", "f"}});
  Col(1)->SetVisible(false);
  Col(2)->SetReadOnly(true);
  GoTo(0, 0);
  ExtendTo(2, 1);
  Cut();
  EXPECT_EQ(ClipboardText(), "a\tc\r\nd\tf\r\n");
  // Cut clears only what it could copy and may change: hidden column 1 keeps "b", unlike with
  // Delete, and read-only column 2 is copied but keeps "c".
  EXPECT_EQ(Across(0, 0, 2), (std::vector<std::string>{"", "b", "c"}));
  EXPECT_EQ(Across(1, 0, 2), (std::vector<std::string>{"", "e", "f"}));
  EXPECT_FALSE(Grid->Updating());
  EXPECT_TRUE(CellsRepaintPending());

  Grid->SetCells(0, 0, "kept");
  Grid->SetReadOnly(true);
  Cut();
  EXPECT_EQ(Grid->ReadCell(0, 0), "kept");
  // In a read-only grid Cut does not copy either; otherwise "kept" would be on the clipboard.
  EXPECT_EQ(ClipboardText(), "a\tc\r\nd\tf\r\n");
}

TEST_F(KeyboardTest, PasteIntoASingleCellDropsWhatFallsOutside) {
  SetClipboard("a\tb\r\nc\td\r\n");
  // Of the 2 x 2 block only the first column fits at column 3: "a" and "c" land, while "b" and "d"
  // would need a column 4.
  GoTo(3, 1);
  Paste();
  EXPECT_EQ(Down(3, 0, 3), (std::vector<std::string>{"", "a", "c", ""}));
  EXPECT_EQ(Down(2, 0, 3), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Current(), Point(3, 1));

  // Below the last row too; a hidden column takes no part.
  Col(1)->SetVisible(false);
  // "b" passes over the hidden column and lands in column 2. The second line would need a row 6;
  // it is dropped and no row is added.
  GoTo(0, 5);
  Paste();
  EXPECT_EQ(Across(5, 0, 3), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Grid->RowCount(), 6);
}

TEST_F(KeyboardTest, PasteLineBreaksAndPadding) {
  // The grid is filled with "-" first, so a cell that was given an empty text can be told from one
  // that was not touched. In "x\ty\nz" the second line has one field against two in the widest, so
  // (1, 1) becomes empty. A final line break starts no further line.
  struct TCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Column0;  // rows 0..3 after pasting at (0, 0)
    std::vector<std::string> Column1;
  } Cases[] = {
      {"CR", "x\ry", {"x", "y", "-", "-"}, {"-", "-", "-", "-"}},
      {"LF", "x\ny", {"x", "y", "-", "-"}, {"-", "-", "-", "-"}},
      {"CR LF", "x\r\ny\r\n", {"x", "y", "-", "-"}, {"-", "-", "-", "-"}},
      {"an empty line", "x\n\ny", {"x", "", "y", "-"}, {"-", "-", "-", "-"}},
      {"a short line is filled up to the widest", "x\ty\nz", {"x", "z", "-", "-"}, {"y", "", "-", "-"}},
      {"a trailing TAB", "x\t\n", {"x", "-", "-", "-"}, {"", "-", "-", "-"}},
      {"nothing", "", {"-", "-", "-", "-"}, {"-", "-", "-", "-"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (int R = 0; R < 6; ++R)
      for (int Col = 0; Col < 4; ++Col) Grid->SetCells(Col, R, "-");
    SetClipboard(C.Text);
    GoTo(0, 0);
    Paste();
    EXPECT_EQ(Down(0, 0, 3), C.Column0);
    EXPECT_EQ(Down(1, 0, 3), C.Column1);
  }
}

TEST_F(KeyboardTest, PasteIntoARangeRepeatsTheBlock) {
  SetClipboard("v");
  Col(2)->SetVisible(false);
  GoTo(1, 1);
  ExtendTo(3, 2);
  Paste();
  EXPECT_EQ(Across(1, 0, 3), (std::vector<std::string>{"", "v", "", "v"}));
  EXPECT_EQ(Across(2, 0, 3), (std::vector<std::string>{"", "v", "", "v"}));
  EXPECT_EQ(Across(3, 0, 3), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Grid->Selection(), Rect(1, 1, 3, 2));

  Col(2)->SetVisible(true);
  SetClipboard("a\tb\nc\td\n");
  GoTo(0, 0);
  ExtendTo(2, 4);
  Paste();
  EXPECT_EQ(Across(0, 0, 3), (std::vector<std::string>{"a", "b", "a", ""}));
  EXPECT_EQ(Across(1, 0, 3), (std::vector<std::string>{"c", "d", "c", "v"}));
  EXPECT_EQ(Across(4, 0, 3), (std::vector<std::string>{"a", "b", "a", ""}));
}

TEST_F(KeyboardTest, PasteNeedsTextAndAWritableGridAndCell) {
  Grid->SetCells(0, 0, "kept");
  // A text from an earlier test may still be there, so the clipboard is emptied through Qt and
  // checked before the paste.
  QGuiApplication::clipboard()->clear();
  ASSERT_FALSE(Clipboard()->HasText());
  Paste();
  EXPECT_EQ(Grid->ReadCell(0, 0), "kept");

  SetClipboard("new");
  Grid->SetReadOnly(true);
  Paste();
  EXPECT_EQ(Grid->ReadCell(0, 0), "kept");
  Grid->SetReadOnly(false);
  Col(0)->SetReadOnly(true);
  Paste();
  EXPECT_EQ(Grid->ReadCell(0, 0), "kept");
  Col(0)->SetReadOnly(false);

  // Pasting closes an open editor first.
  ClickCell(0, 0);
  ASSERT_TRUE(Grid->Editing());
  Paste();
  EXPECT_FALSE(Grid->Editing());
  EXPECT_EQ(Grid->ReadCell(0, 0), "new");
}

// A clipboard text far wider or longer than the grid: only what lands in a
// cell is taken apart, so neither memory nor time grows with what is dropped.
TEST_F(KeyboardTest, HugeClipboardTexts) {
  // One line of 200001 fields. From column 1 only three of them have a column to land in: "first"
  // and two empty ones.
  SetClipboard("first" + std::string(200000, '\t') + "last");
  GoTo(1, 1);
  Paste();
  EXPECT_EQ(Across(1, 0, 3), (std::vector<std::string>{"", "first", "", ""}));
  // With a range two rows high the single line is repeated on row 2, still cut off at column 3, so
  // "last" is never reached.
  ExtendTo(3, 2);
  Paste();
  EXPECT_EQ(Across(2, 0, 3), (std::vector<std::string>{"", "first", "", ""}));

  const int N = 100000;
  std::string Lines;
  for (int I = 0; I < N; ++I) Lines += "r" + std::to_string(I) + "\tx\n";
  SetClipboard(Lines);
  Grid->SetRowCount(N);
  // Goes back to a single cell, so the block is pasted once at its own size instead of being
  // fitted to the range above.
  GoTo(0, 0);
  Paste();
  EXPECT_EQ(Grid->ReadCell(0, N - 1), "r99999");
  EXPECT_EQ(Grid->ReadCell(1, N - 1), "x");
  EXPECT_EQ(Grid->ReadCell(2, N - 1), "");


  // And all of it back out again.
  Click(QPoint(5, 5));  // the corner: everything
  Copy();
  std::string Expected;
  // All four columns are copied, so each line holds two texts, two empty fields and the three TABs
  // between them.
  for (int I = 0; I < N; ++I) Expected += "r" + std::to_string(I) + "\tx\t\t\r\n";
  // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of more than a megabyte
  // each.
  EXPECT_TRUE(ClipboardText() == Expected);
}

TEST_F(KeyboardTest, FailingHandlerInABulkOperationLeavesTheGridConsistent) {
  struct TCase {
    const char* Name;
    std::function<void()> Act;
  } Cases[] = {
      {"clear", [&] { Key(Qt::Key_Delete); }},
      {"cut", [&] { Cut(); }},
      {"paste", [&] { Paste(); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Fill({{"a", "b"}, {"c", "d"}});
    GoTo(0, 0);
    ExtendTo(1, 1);
    SetClipboard("p");
    // Finishes the repaints caused by the preparation, so the check after the action sees only
    // what the action itself left to repaint.
    Flush();
    int Calls = 0;
    Grid->OnCellChange = [&](TObject*, int, int, std::string&) {
      // The first write goes through and the second fails, so each command is interrupted with
      // part of its work done.
      if (++Calls == 2) throw Exception("handler failed");
    };
    TCaughtExceptions Errors;
    C.Act();
    // The handler refers to Calls, which ends with this turn of the loop, so it must not stay
    // attached.
    Grid->OnCellChange = nullptr;
    EXPECT_EQ(Errors.Messages, std::vector<std::string>{"handler failed"});
    EXPECT_FALSE(Grid->Updating());
    EXPECT_TRUE(CellsRepaintPending()) << "the cells written before the failure are repainted";
    EXPECT_EQ(Grid->ReadCell(1, 0), "b") << "the write that failed did not happen";
    if (std::string(C.Name) == "cut") {
      // The copy comes before the clearing: the full block is on the clipboard even though the
      // clearing broke off.
      EXPECT_EQ(ClipboardText(), "a\tb\r\nc\td\r\n") << "no text is lost";
    }
    Key(Qt::Key_Down);  // the grid goes on working
    EXPECT_EQ(Current(), Point(0, 1));
  }
}

TEST_F(KeyboardTest, NoKeyActsOnADisabledGridOrOneWithoutCells) {
  int KeyDowns = 0;
  Grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++KeyDowns; };
  Grid->SetCells(0, 0, "a");
  SetClipboard("pasted");
  auto PressEverything = [&] {
    for (Qt::Key K : {Qt::Key_Down, Qt::Key_Right, Qt::Key_End, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Insert})
      Key(K);
    Paste();
    Key(Qt::Key_Delete, Qt::ControlModifier);
  };
  Grid->SetEnabled(false);
  PressEverything();
  EXPECT_EQ(KeyDowns, 0);
  EXPECT_EQ(Current(), Point(0, 0));
  EXPECT_EQ(Grid->RowCount(), 6);
  EXPECT_EQ(Grid->ReadCell(0, 0), "a");
  EXPECT_TRUE(Log.empty());

  Grid->SetEnabled(true);
  Grid->SetRowCount(0);
  Log.clear();
  PressEverything();
  EXPECT_EQ(KeyDowns, 0);
  EXPECT_TRUE(Log.empty());
  // With the rows back, the missing columns are the only reason left for the keys to do nothing.
  Grid->SetRowCount(6);
  Grid->SetColCount(0);
  Log.clear();
  PressEverything();
  EXPECT_EQ(KeyDowns, 0);
  EXPECT_TRUE(Log.empty());
}

// With every column hidden there is no current column: the commands that
// work on the current cell do nothing and touch no column.
// Hiding every column leaves the current cell on a hidden column: the
// commands act on it by their rules (hidden columns are copied, cut and
// pasted as nothing) and none reaches a column that does not exist.
TEST_F(KeyboardTest, CommandsWithEveryColumnHiddenStayInsideTheGrid) {
  Fill({{"a", "b"}});
  for (int C = 0; C < 4; ++C) Col(C)->SetVisible(false);
  Key(Qt::Key_End);
  ASSERT_EQ(Current(), Point(0, 0));
  int Offered = 0;
  Grid->OnCellAssignment = [&](TObject*, int, int, std::string&) { ++Offered; };
  TCaughtExceptions Errors;
  // Enter works on the hidden current cell as usual: it offers the text once and goes down to row
  // 1, the row the commands below act on.
  Key(Qt::Key_Return);
  EXPECT_EQ(Current(), Point(0, 1));
  Copy();
  // The hidden cell adds no text, but its row still gives a line, so only the line end is copied.
  EXPECT_EQ(ClipboardText(), "\r\n");
  SetClipboard("pasted");
  Paste();
  Cut();
  EXPECT_EQ(ClipboardText(), "\r\n");
  EXPECT_TRUE(Errors.Messages.empty());
  EXPECT_EQ(Offered, 1);
  EXPECT_EQ(Across(0, 0, 1), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
