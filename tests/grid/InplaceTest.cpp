// The in-place editor on the real widgets: opened by a second press on the
// current cell with the cell's text, colour, alignment and font over the text
// area; every change of its text written into the cell; its character filter;
// the four keys that close it; and the focus moving to and from it.
#include <QLineEdit>
#include <QPointer>

#include "InputTestSupport.h"

namespace {

int TextHeightIn(const TFont& Font) {
  TCanvas Measure;
  Measure.Font().Assign(&Font);
  return Measure.TextHeight("gM");
}

QColor QtColorOf(TColor C) {
  const TColor RGB = ColorToRGB(C);
  return QColor(GetRValue(RGB), GetGValue(RGB), GetBValue(RGB));
}

class InplaceTest : public InputTest {
protected:
  TvxSmartInplace& Editor() const { return Grid->Inplace(); }
  QLineEdit* Line() const { return qobject_cast<QLineEdit*>(Editor().Widget()); }

  // Makes (C, R) current with a first press (from another cell), then
  // presses it again, which opens the editor.
  void OpenEditor(int C, int R) {
    if (Grid->CurCol() == C && Grid->CurRow() == R) ClickCell(C == 0 ? 1 : 0, R);
    ClickCell(C, R);
    Flush();
    ClickCell(C, R);
  }

  // The user clicks into the open editor and goes to the end of its text.
  void FocusEditor() {
    QTest::mouseClick(Line(), Qt::LeftButton, {}, QPoint(2, 2));
    KeyOn(Line(), Qt::Key_End);
    ASSERT_TRUE(Editor().Focused());
  }

  // The editor's place over cell (C, R): the cell rectangle in client
  // coordinates (one pixel wider when right-aligned), 4 pixels in from the
  // sides, 3 from top and bottom, TH high and placed by the vertical alignment.
  TRect ExpectedBounds(int C, int R, int TH) const {
    TRect Rc = Grid->ContentToClient(Grid->CellRect(C, R));
    if (Col(C)->HorzAlign() == haRight) Rc.Right += 1;
    Rc = Rect(Rc.Left + 4, Rc.Top + 3, Rc.Right - 4, Rc.Bottom - 3);
    int Top = Rc.Top + (Rc.Height() - TH) / 2;
    if (Col(C)->VertAlign() == vaTop) Top = Rc.Top - 1;
    if (Col(C)->VertAlign() == vaBottom) Top = Rc.Bottom - TH + 1;
    return Rect(Rc.Left, Top, Rc.Right, Top + TH);
  }
};

TEST_F(InplaceTest, FirstPressSelectsAndSecondPressOpensTheEditor) {
  MakeFocusedGrid(3);
  ClickCell(1, 1);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_FALSE(Editor().Visible());
  Flush();
  Type("te");
  Key(Qt::Key_Backspace);
  ASSERT_TRUE(CaretState().Shown());
  ClickCell(1, 1);
  EXPECT_TRUE(Grid->Editing());
  EXPECT_FALSE(CaretState().Shown()) << "the typing caret goes when the editor opens";
  EXPECT_FALSE(CaretShown);
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_TRUE(Editor().Visible());
  EXPECT_TRUE(Line()->isVisible());
  EXPECT_EQ(Editor().EditCol(), 1);
  EXPECT_EQ(Editor().EditRow(), 1);
  EXPECT_EQ(Editor().Text(), "t");
  EXPECT_TRUE(Grid->Focused()) << "the editor takes the focus only when clicked into";

  // A press on another cell moves the current cell and closes the editor.
  ClickCell(2, 1);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_FALSE(Line()->isVisible());
  EXPECT_EQ(Grid->CurCol(), 2);
}

TEST_F(InplaceTest, EditorTakesTheCellsColourFontAndAlignment) {
  MakeFocusedGrid(3);
  Grid->SetAlternateColor(clAqua);
  Col(2)->Font().SetSize(13);
  Col(2)->Font().SetStyle({fsBold});
  Col(2)->SetHorzAlign(haCenter);
  Grid->SetCells(2, 1, "centred");
  OpenEditor(2, 1);
  ASSERT_TRUE(Grid->Editing());

  EXPECT_EQ(Editor().Color(), clAqua);  // an odd row of a column in the grid's colour
  EXPECT_EQ(Line()->palette().color(QPalette::Base), QtColorOf(clAqua));
  EXPECT_EQ(Editor().TextAlign(), haCenter);
  EXPECT_EQ(Line()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(Editor().Font().Size(), 13);
  EXPECT_TRUE(Editor().Font().Style().Contains(fsBold));
  EXPECT_TRUE(Line()->font().bold());
  EXPECT_FALSE(Line()->hasFrame());

  // The current cell of a range keeps its own colour in the editor too.
  Col(0)->SetColor(clYellow);
  ClickCell(0, 2);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  ClickCell(0, 2);
  ASSERT_TRUE(Grid->Editing());
  EXPECT_EQ(Grid->Selection(), Rect(0, 2, 1, 3)) << "the range stays selected";
  EXPECT_EQ(Editor().Color(), clYellow);
}

// The bounds follow the text area of the cell; the height is a text line in
// whatever font the grid's canvas holds, which after a paint is the header's.
TEST_F(InplaceTest, EditorLiesOverTheCellsTextArea) {
  MakeFocusedGrid(3, 5, 300, 200);
  Grid->SetDefRowHeight(30);
  Grid->HeaderFont().SetSize(14);
  Grid->SetScrollX(0);
  struct TCase {
    THorzAlign H;
    TVertAlign V;
  } Cases[] = {{haLeft, vaCenter}, {haCenter, vaTop}, {haRight, vaBottom}, {haRight, vaCenter}};
  const int TH = TextHeightIn(Grid->HeaderFont());
  ASSERT_GT(TH, TextHeightIn(Col(1)->Font()));
  for (const TCase& C : Cases) {
    SCOPED_TRACE(testing::Message() << "align " << C.H << ", " << C.V);
    Col(1)->SetHorzAlign(C.H);
    Col(1)->SetVertAlign(C.V);
    OpenEditor(1, 2);
    ASSERT_TRUE(Grid->Editing());
    const TRect Expected = ExpectedBounds(1, 2, TH);
    EXPECT_EQ(Editor().BoundsRect(), Expected);
    EXPECT_EQ(Line()->geometry(), QRect(Expected.Left, Expected.Top, Expected.Width(), Expected.Height()));
  }
}

TEST_F(InplaceTest, RightAlignedEditorIsOnePixelWider) {
  MakeFocusedGrid(3);
  OpenEditor(0, 1);
  const int LeftWidth = Editor().Width();
  Col(2)->SetHorzAlign(haRight);
  OpenEditor(2, 1);
  EXPECT_EQ(Editor().Width(), LeftWidth + 1);
  Col(1)->SetHorzAlign(haCenter);
  OpenEditor(1, 1);
  EXPECT_EQ(Editor().Width(), LeftWidth);
}

TEST_F(InplaceTest, ChangedAlignmentRecreatesTheEditWindowOnce) {
  MakeFocusedGrid(3);
  OpenEditor(1, 0);
  QPointer<QWidget> First = Line();
  OpenEditor(0, 0);
  EXPECT_EQ(Line(), First.data()) << "same alignment, same window";

  Col(2)->SetHorzAlign(haRight);
  OpenEditor(2, 0);
  Flush();
  EXPECT_TRUE(First.isNull());
  QPointer<QWidget> Second = Line();
  EXPECT_EQ(Line()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  OpenEditor(2, 1);
  EXPECT_EQ(Line(), Second.data());
}

TEST_F(InplaceTest, ReadOnlyGridOrColumnOpensNoEditor) {
  MakeFocusedGrid(3);
  Grid->SetReadOnly(true);
  OpenEditor(1, 1);
  EXPECT_FALSE(Grid->Editing());
  EXPECT_FALSE(Editor().Visible());
  EXPECT_EQ(Grid->CurCol(), 1);

  Grid->SetReadOnly(false);
  Col(2)->SetReadOnly(true);
  OpenEditor(2, 1);
  EXPECT_FALSE(Grid->Editing());
  OpenEditor(0, 1);
  EXPECT_TRUE(Grid->Editing());
}

TEST_F(InplaceTest, EveryChangeOfTheEditorsTextIsWrittenIntoTheCell) {
  MakeFocusedGrid(3);
  Grid->SetCells(1, 2, "ab");
  OpenEditor(1, 2);
  FocusEditor();
  std::vector<std::string> Stored;
  Grid->OnCellChange = [&](TObject* Sender, int C, int R, std::string& S) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(Point(C, R), Point(1, 2));
    Stored.push_back(S);
  };
  QTest::keyClicks(Line(), "cd");
  KeyOn(Line(), Qt::Key_Backspace);
  EXPECT_EQ(Stored, (std::vector<std::string>{"abc", "abcd", "abc"}));
  EXPECT_EQ(Grid->Cells(1, 2), "abc");
  EXPECT_EQ(Grid->TypedText(), "") << "the editor does not type into the grid";
}

TEST_F(InplaceTest, ChangeHandlersDecideWhatTheCellStores) {
  MakeFocusedGrid(3);
  Grid->SetCells(0, 1, "x");
  OpenEditor(0, 1);
  FocusEditor();
  Grid->OnCellChange = [](TObject*, int, int, std::string& S) { S = "<" + S + ">"; };
  QTest::keyClicks(Line(), "y");
  EXPECT_EQ(Grid->Cells(0, 1), "<xy>");
  EXPECT_EQ(Editor().Text(), "xy") << "the editor keeps showing what was typed";

  Grid->OnCellChange = nullptr;
  Grid->OnCellChanging = [](TObject*, int, int, bool& CanChange) { CanChange = false; };
  QTest::keyClicks(Line(), "z");
  EXPECT_EQ(Grid->Cells(0, 1), "<xy>");
  EXPECT_EQ(Editor().Text(), "xyz");
}

TEST_F(InplaceTest, EditorFilterDropsRefusedCharactersButNeverBackspace) {
  MakeFocusedGrid(3);
  Grid->SetCells(2, 3, "ab");
  OpenEditor(2, 3);
  FocusEditor();
  std::vector<std::string> Offered;
  Grid->OnFilterChar = [&](TObject* Sender, int C, int R, TUTF8Char Chr, bool& Allowed) {
    EXPECT_EQ(Sender, &Editor());
    EXPECT_EQ(C, Editor().EditCol());
    EXPECT_EQ(R, Editor().EditRow());
    Offered.push_back(Chr);
    Allowed = Chr == "k";
  };
  TypeOn(Line(), QString::fromUtf8("x\xE2\x82\xAC" "k"));
  KeyOn(Line(), Qt::Key_Backspace);
  KeyOn(Line(), Qt::Key_Backspace);
  EXPECT_EQ(Offered, (std::vector<std::string>{"x", "\xE2\x82\xAC", "k", "\b", "\b"}));
  EXPECT_EQ(Editor().Text(), "a");
  EXPECT_EQ(Grid->Cells(2, 3), "a");
  EXPECT_EQ(Point(Editor().EditCol(), Editor().EditRow()), Point(2, 3));
}

TEST_F(InplaceTest, ClosingKeysEndTheEditAndFocusTheGrid) {
  MakeFocusedGrid(3);
  int EditorKeys = 0, GridKeys = 0, Assignments = 0, OtherEntered = 0;
  Editor().OnKeyDown = [&](TObject*, Word&, TShiftState) { ++EditorKeys; };
  Grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++GridKeys; };
  Grid->OnCellAssignment = [&](TObject*, int, int, std::string&) { ++Assignments; };
  OtherControl()->OnEnter = [&](TObject*) { ++OtherEntered; };
  OtherControl()->SetTabOrder(1);

  const Qt::Key Keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down};
  for (Qt::Key K : Keys) {
    SCOPED_TRACE(QKeySequence(K).toString().toStdString());
    Grid->SetCells(1, 2, "old");
    OpenEditor(1, 2);
    FocusEditor();
    QTest::keyClicks(Line(), "+");
    EditorKeys = GridKeys = 0;
    KeyOn(Line(), K);
    Flush();
    EXPECT_FALSE(Grid->Editing());
    EXPECT_FALSE(Line()->isVisible());
    EXPECT_TRUE(Grid->Focused());
    EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(1, 2));
    EXPECT_EQ(Grid->Cells(1, 2), "old+") << "no undo, not even with Escape";
    EXPECT_EQ(EditorKeys, 0);
    EXPECT_EQ(GridKeys, 0);
  }
  EXPECT_EQ(Assignments, 0);
  EXPECT_EQ(OtherEntered, 0) << "the focus goes straight back to the grid";

  // Other keys are the editor's own.
  OpenEditor(1, 2);
  FocusEditor();
  EditorKeys = 0;
  KeyOn(Line(), Qt::Key_Left);
  EXPECT_EQ(EditorKeys, 1);
  EXPECT_TRUE(Grid->Editing());
}

TEST_F(InplaceTest, FocusLeavingTheEditorForAnotherControlLeavesItOpen) {
  MakeFocusedGrid(3);
  OpenEditor(1, 1);
  FocusEditor();
  EXPECT_TRUE(Grid->Editing()) << "the grid lost the focus to its own editor";
  OtherControl()->SetFocus();
  Flush();
  EXPECT_TRUE(Grid->Editing());
  EXPECT_TRUE(Line()->isVisible());

  // Focus moving from the grid itself to another control closes it.
  Focus();
  OpenEditor(0, 1);
  ASSERT_TRUE(Grid->Editing());
  OtherControl()->SetFocus();
  Flush();
  EXPECT_FALSE(Grid->Editing());
  EXPECT_FALSE(Line()->isVisible());
}

TEST_F(InplaceTest, TypingScrollingAndMovingCloseTheEditor) {
  MakeFocusedGrid(3, 30, 200, 120);
  struct TCase {
    const char* Name;
    std::function<void()> Act;
  } Cases[] = {
      {"typing", [&] { Type("t"); }},
      {"a key move", [&] { Key(Qt::Key_Right); }},
      {"the vertical bar", [&] { Grid->WMVScroll(SB_LINEDOWN, 0); }},
      {"the horizontal bar", [&] { Grid->WMHScroll(SB_LINELEFT, 0); }},
      {"a press in the gutter", [&] { Click(QPoint(5, Grid->HeaderHeight() + 5)); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetScrollY(0);
    OpenEditor(1, 1);
    ASSERT_TRUE(Grid->Editing());
    C.Act();
    EXPECT_FALSE(Grid->Editing());
    EXPECT_FALSE(Line()->isVisible());
  }
  // Typing went into the cell, replacing it.
  EXPECT_EQ(Grid->Cells(1, 1), "t");
}

TEST_F(InplaceTest, NextOpeningUsesTheChangedGridFont) {
  MakeFocusedGrid(3);
  OpenEditor(1, 1);
  ClickCell(0, 0);
  Grid->Font().SetSize(15);
  OpenEditor(1, 1);
  EXPECT_EQ(Editor().Font().Size(), 15);
}

// Opening the editor must not change the cell, even when the edit cannot
// hold its text exactly (bytes that are no UTF-8, or more characters than
// an edit takes).
TEST_F(InplaceTest, OpeningLeavesTheCellsTextAlone) {
  MakeFocusedGrid(3);
  const std::string Texts[] = {"bad \xFF\xFE bytes", std::string(40000, 'w') + "end"};
  for (const std::string& Text : Texts) {
    SCOPED_TRACE(Text.substr(0, 12));
    Grid->SetCells(1, 1, Text);
    int Events = 0;
    Grid->OnCellChanging = [&](TObject*, int, int, bool&) { ++Events; };
    OpenEditor(1, 1);
    ASSERT_TRUE(Grid->Editing());
    EXPECT_TRUE(Grid->Cells(1, 1) == Text);
    EXPECT_EQ(Events, 0);
    Grid->OnCellChanging = nullptr;
  }
}

// Code may take rows or columns away while the editor is open over one of
// them: what is typed then has no cell to go to and is dropped quietly.
TEST_F(InplaceTest, EditorOverACellThatIsGoneWritesNothing) {
  MakeFocusedGrid(3);
  OpenEditor(2, 4);
  FocusEditor();
  TCaughtExceptions Errors;
  Grid->SetRowCount(3);
  QTest::keyClicks(Line(), "a");
  Grid->SetRowCount(5);
  Grid->SetColCount(2);
  QTest::keyClicks(Line(), "b");
  EXPECT_TRUE(Errors.Messages.empty());
  Grid->SetRowCount(5);
  EXPECT_EQ(Grid->ReadCell(0, 4), "");
  EXPECT_EQ(Grid->ReadCell(1, 4), "");
}

}  // namespace
