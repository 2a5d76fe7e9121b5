// The clipboard between the grid and spreadsheet programs, through Ctrl+C
// and Ctrl+V on the real clipboard: cells that hold a TAB, a line break or a
// leading quote are copied quoted, quoted fields are pasted whole, and what
// the grid copies pastes back cell for cell.
#include "InputTestSupport.h"
#include "RandomSupport.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

class SpreadsheetClipboardTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(4, 8, 400, 240);
  }

  void Copy() { Key(Qt::Key_C, Qt::ControlModifier); }
  void Paste() { Key(Qt::Key_V, Qt::ControlModifier); }

  // Makes (C, R) current by the keyboard, from the top-left cell.
  void GoTo(int C, int R) {
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int I = 0; I < C; ++I) Key(Qt::Key_Right);
    for (int I = 0; I < R; ++I) Key(Qt::Key_Down);
  }
  void SelectTo(int C, int R) {
    for (int I = Grid->CurCol(); I < C; ++I) Key(Qt::Key_Right, Qt::ShiftModifier);
    for (int I = Grid->CurRow(); I < R; ++I) Key(Qt::Key_Down, Qt::ShiftModifier);
  }

  void Fill(const TRows& Rows, int Col0 = 0) {
    for (std::size_t R = 0; R < Rows.size(); ++R)
      for (std::size_t C = 0; C < Rows[R].size(); ++C) Grid->SetCells(Col0 + int(C), int(R), Rows[R][C]);
  }
  // Rows 0 .. Rows - 1 of columns Col0 .. Col0 + Cols - 1.
  TRows Block(int Col0, int Cols, int Rows) const {
    TRows Out(static_cast<std::size_t>(Rows));
    for (int R = 0; R < Rows; ++R)
      for (int C = Col0; C < Col0 + Cols; ++C) Out[std::size_t(R)].push_back(Grid->ReadCell(C, R));
    return Out;
  }
  void ClearCells() {
    for (int C = 0; C < Grid->ColCount(); ++C)
      for (int R = 0; R < Grid->RowCount(); ++R) Grid->SetCells(C, R, "");
  }
};

TEST_F(SpreadsheetClipboardTest, CopyQuotesOnlyTheCellsAPasteWouldTakeApart) {
  Fill({{"a\tb", "line1\nline2", "\"q\"", "x\"y"},
        {"plain", "", "cr\rend", "say \"hi\""},
        {"\xC3\xA9t\xC3\xA9", "\"", "end\"", "crlf\r\n"}});
  GoTo(0, 0);
  SelectTo(3, 2);
  Copy();
  EXPECT_EQ(Clipboard()->AsText(),
            "\"a\tb\"\t\"line1\nline2\"\t\"\"\"q\"\"\"\tx\"y\r\n"
            "plain\t\t\"cr\rend\"\tsay \"hi\"\r\n"
            "\xC3\xA9t\xC3\xA9\t\"\"\"\"\tend\"\t\"crlf\r\n\"\r\n");
}

// What spreadsheet programs put on the clipboard, pasted at the top-left cell.
TEST_F(SpreadsheetClipboardTest, PastesSpreadsheetTextsCellForCell) {
  struct TCase {
    const char* Name;
    std::string Text;
    TRows Cells;  // the top-left 2 x 3 cells afterwards ("-" untouched)
  } Cases[] = {
      {"a line break in a cell, CR LF line ends", "\"line1\nline2\"\tb\r\nc\td\r\n",
       {{"line1\nline2", "b"}, {"c", "d"}, {"-", "-"}}},
      {"LF line ends, no final line end", "a\t\"b\nc\"\nd\te", {{"a", "b\nc"}, {"d", "e"}, {"-", "-"}}},
      {"a CR LF inside a quoted cell", "\"a\r\nb\"\r\nc\r\n", {{"a\r\nb", "-"}, {"c", "-"}, {"-", "-"}}},
      {"a TAB inside a quoted cell", "\"x\ty\"\tz\n", {{"x\ty", "z"}, {"-", "-"}, {"-", "-"}}},
      {"doubled quotes become one", "\"say \"\"hi\"\"\"\t\"\"\"\"\n", {{"say \"hi\"", "\""}, {"-", "-"}, {"-", "-"}}},
      {"empty fields, quoted and not", "\t\"\"\n\"\"\t\n", {{"", ""}, {"", ""}, {"-", "-"}}},
      {"quotes inside a plain cell stay", "a\"b\t\"c\"d\n", {{"a\"b", "\"c\"d"}, {"-", "-"}, {"-", "-"}}},
      {"an unclosed quote is pasted as it stands", "\"abc\tdef\nghi\n",
       {{"\"abc", "def"}, {"ghi", ""}, {"-", "-"}}},
      {"a quote that pairs only on a later line", "\"a\n\"b\"\n", {{"\"a", "-"}, {"b", "-"}, {"-", "-"}}},
      {"UTF-8 in quoted and plain cells", "\"Z\xC3\xBCrich\n\xE6\x9D\xB1\xE4\xBA\xAC\"\t\xF0\x9F\x98\x80\r\n",
       {{"Z\xC3\xBCrich\n\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x98\x80"}, {"-", "-"}, {"-", "-"}}},
      {"a quoted cell as the whole text", "\"only\"", {{"only", "-"}, {"-", "-"}, {"-", "-"}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Fill(TRows(3, {"-", "-"}));
    Clipboard()->SetAsText(C.Text);
    GoTo(0, 0);
    Paste();
    EXPECT_EQ(Block(0, 2, 3), C.Cells);
  }
}

// Copied from the grid, pasted elsewhere into it and into a range: the same
// cells again, whatever they hold.
TEST_F(SpreadsheetClipboardTest, WhatTheGridCopiesPastesBackCellForCell) {
  const TRows Awkward = {{"\t", "\n"},        {"\r", "\r\n"},        {"\"", "\"\""},  {"\"x\"", "\"a\"b"},
                         {"a\"b", "end\""},   {"\"\t", " \"lead"},    {"", "plain"},  {"l1\nl2\tt", "\xE2\x82\xAC\n"}};
  Fill(Awkward);
  GoTo(0, 0);
  SelectTo(1, 7);
  Copy();
  GoTo(2, 0);
  Paste();
  EXPECT_EQ(Block(2, 2, 8), Awkward);

  // Into a range, the block repeated: a one-row block over four rows.
  ClearCells();
  Fill({{"a\tb", "\"c\nd\""}});
  GoTo(0, 0);
  SelectTo(1, 0);
  Copy();
  GoTo(2, 0);
  SelectTo(3, 3);
  Paste();
  EXPECT_EQ(Block(2, 2, 4), TRows(4, {"a\tb", "\"c\nd\""}));
}

// A row that opens with a quote that never closes, 200,000 fields wide,
// repeated down a range: the rows of the block keep their fields, whichever
// grid row they are pasted into (each is taken apart once, as far as the
// range's columns take it).
TEST_F(SpreadsheetClipboardTest, AnUnclosedQuoteInAWideRowRepeatedDownARange) {
  const int Rows = 2000;
  Grid->SetRowCount(Rows);
  Clipboard()->SetAsText("\"open" + std::string(200000, '\t') + "end\n\"\"\"x\"\"\"\n");
  // Every row of the four columns: a drag along the header.
  const int HeaderY = Grid->HeaderHeight() / 2;
  Drag(QPoint(CellPoint(0, 0).x(), HeaderY), {QPoint(CellPoint(3, 0).x(), HeaderY)});
  ASSERT_EQ(Grid->Selection(), Rect(0, 0, 3, Rows - 1));
  Paste();
  EXPECT_EQ(Block(0, 4, 2), (TRows{{"\"open", "", "", ""}, {"\"x\"", "", "", ""}}));
  EXPECT_EQ(Grid->ReadCell(0, Rows - 2), "\"open");
  EXPECT_EQ(Grid->ReadCell(0, Rows - 1), "\"x\"");
}

// Copy, cut and Delete step over the rows that hold no text: over sparse
// columns of different lengths, some hidden, each must give what reading and
// clearing every cell of the range one by one gives.
TEST_F(SpreadsheetClipboardTest, CopyCutAndDeleteOverSparseRowsActAsOnEveryCell) {
  const int Rows = 3000;
  for (const unsigned Seed : SeedsToRun("SPARSE_CLIPBOARD_SEEDS", "1-12")) {
    SCOPED_TRACE(Seed);
    TRandom Random(Seed);
    MakeFocusedGrid(4, Rows, 400, 240);
    for (int C = 0; C < 4; ++C) {
      Col(C)->SetVisible(!Random.Chance(30));
      const int Length = Random.Of({0, 1, 40, Rows / 2, Rows});  // rows past it hold no text at all
      for (int Runs = Random.Below(6); Runs > 0 && Length > 0; --Runs)
        for (int R = Random.Below(Length), End = std::min(Length, R + Random.Between(1, 30)); R < End; ++R)
          if (Random.Chance(80)) Grid->SetCells(C, R, std::to_string(C) + ":" + std::to_string(R));
    }
    const int Left = Random.Below(4), Top = Random.Below(Rows);
    const TRect Range = Rect(Left, Top, Random.Between(Left, 3), Random.Between(Top, Rows - 1));
    Grid->SelectRange(Range.Left, Range.Top, Range.Right, Range.Bottom);

    std::string Expected;
    for (int R = Range.Top; R <= Range.Bottom; ++R) {
      bool First = Col(Range.Left)->Visible();
      for (int C = Range.Left; C <= Range.Right; ++C) {
        if (!Col(C)->Visible()) continue;
        if (!First) Expected += '\t';
        First = false;
        Expected += Grid->ReadCell(C, R);
      }
      Expected += "\r\n";
    }
    Copy();
    ASSERT_TRUE(Clipboard()->AsText() == Expected);

    TRows Before = Block(0, 4, Rows);
    const bool Cut = Random.Chance(50);
    Key(Cut ? Qt::Key_X : Qt::Key_Delete, Cut ? Qt::ControlModifier : Qt::NoModifier);
    for (int R = Range.Top; R <= Range.Bottom; ++R)
      for (int C = Range.Left; C <= Range.Right; ++C)
        if (!Cut || Col(C)->Visible()) Before[std::size_t(R)][std::size_t(C)].clear();  // Delete clears hidden cells too
    ASSERT_TRUE(Block(0, 4, Rows) == Before) << (Cut ? "cut" : "Delete");
    if (Cut) {
      ASSERT_TRUE(Clipboard()->AsText() == Expected);
    }
  }
}

}  // namespace
