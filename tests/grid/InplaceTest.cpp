// The in-place editor on the real widgets: opened by a second press on the
// current cell with the cell's text, colour, alignment and font over the text
// area; every change of its text written into the cell; its character filter;
// the four keys that close it; the focus moving to and from it; and its place
// within the cell area, following its cell while it is open.
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <climits>

#include "InputTestSupport.h"
#include "PixelTestSupport.h"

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

  // The grid's client as the user sees it: the grid's pixels with the
  // editor over them.
  QImage Shown() const {
    Flush();
    return Client()->grab().toImage();
  }
  // The grid's own pixels alone, the editor left out.
  QImage GridAlone() const {
    Flush();
    QImage Img(Client()->size(), QImage::Format_RGB32);
    Client()->render(&Img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return Img;
  }

  // Every pixel outside the cell area (gutter, header, footer) is the grid's
  // own: the editor covers none of them.
  ::testing::AssertionResult EditorLeavesTheBandsAlone() const {
    if (Client()->size().isEmpty()) return ::testing::AssertionSuccess();
    const QImage With = Shown(), Without = GridAlone();
    const TRect A = Grid->CellArea();
    const int W = With.width(), H = With.height();
    for (const TRect& Band : {Rect(0, 0, A.Left, H), Rect(0, 0, W, A.Top), Rect(0, A.Bottom, W, H)})
      if (auto Same = SameArea(With, Without, Intersection(Band, Rect(0, 0, W, H))); !Same) return Same;
    return ::testing::AssertionSuccess();
  }

  // Where the open editor should be: its line over the cell, cut to the cell
  // area; nowhere (an empty rectangle) when no part of the line shows.
  TRect ExpectedShown(int TH) const {
    const TRect Line = ExpectedBounds(Editor().EditCol(), Editor().EditRow(), TH);
    return Line.IsEmpty() ? TRect{} : Intersection(Line, Grid->CellArea());
  }
  int LineHeight() const { return TextHeightIn(Grid->HeaderFont()); }  // after a paint, the canvas holds it

  // A new form with a grid of 3 columns of 80 and a numbered gutter of 30,
  // for each case of a table.
  void MakeNumberedGrid(int Rows) {
    TearDown();
    FOther = nullptr;
    SetUp();
    MakeFocusedGrid(3, Rows, 300, 200);
    Grid->SetGutterKind(gkNumber);
    Grid->SetGutterWidth(30);
  }

  // The editor on column 1 of a row, as a user gets there: a click into
  // the row, Right, which scrolls a wide column 1 past the gutter, and a
  // click into the middle of the view.
  void OpenInColumnOne(int Row) {
    ClickCell(0, Row);
    Key(Qt::Key_Right);
    Click(QPoint(200, CellPoint(1, Row).y()));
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
      {"a column border dragged",
       [&] {
         Drag(QPoint(Grid->GutterPixels() + 80, 40), {QPoint(150, 40)});
         EXPECT_EQ(Col(0)->Width(), 150 - Grid->GutterPixels());
       }},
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

// ---------------------------------------------------------------------------
// The editor's place: inside the cell area, following its cell

// A cell wider than the view, or half under the header or the footer: the
// editor covers only what the cell area shows of its line, and the gutter,
// header and footer keep every pixel.
TEST_F(InplaceTest, EditorCoversOnlyTheCellArea) {
  struct TCase {
    const char* Name;
    THorzAlign Align;
    int Col, Row;
    int WheelDelta;  // the wheel turned with the editor open
    bool Footer;
  } Cases[] = {
      {"past the gutter", haLeft, 1, 2, 0, false},
      {"past the right edge", haRight, 1, 2, 0, false},
      {"centred past both", haCenter, 1, 2, 0, false},
      {"half under the header", haLeft, 0, 3, -60, false},
      {"half under the footer", haLeft, 0, 8, 9, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeNumberedGrid(30);
    Grid->SetShowFooter(C.Footer);
    Col(1)->SetWidth(420);
    Col(1)->SetHorzAlign(C.Align);
    Grid->SetCells(C.Col, C.Row, std::string(60, 'm') + "|end");
    Grid->SetScrollX(0);
    Grid->SetScrollY(0);
    if (C.Col == 1)
      OpenInColumnOne(C.Row);
    else
      OpenEditor(0, C.Row);
    ASSERT_TRUE(Grid->Editing());
    if (C.WheelDelta) Wheel(CellPoint(2, 1), C.WheelDelta);
    ASSERT_TRUE(Grid->Editing());

    const TRect Line = ExpectedBounds(C.Col, C.Row, LineHeight());
    const TRect Area = Grid->CellArea();
    ASSERT_FALSE(Line.Left >= Area.Left && Line.Top >= Area.Top && Line.Right <= Area.Right &&
                 Line.Bottom <= Area.Bottom)
        << "the case must reach past the cell area: " << Line;
    EXPECT_EQ(Editor().BoundsRect(), ExpectedShown(LineHeight()));
    EXPECT_FALSE(Editor().BoundsRect().IsEmpty());
    EXPECT_TRUE(EditorLeavesTheBandsAlone());
  }
}

// The issue's own numbers: before, the editor opened at x -118, 413 wide.
TEST_F(InplaceTest, EditorOverACellPastTheGutterStartsRightOfIt) {
  MakeNumberedGrid(5);
  Col(1)->SetWidth(420);
  OpenInColumnOne(2);
  ASSERT_TRUE(Grid->Editing());
  ASSERT_LT(Grid->CellClientRect(1, 2).Left, 0) << "the cell reaches past the gutter";
  EXPECT_EQ(Editor().Left(), 30);
  EXPECT_EQ(Editor().BoundsRect().Right, Grid->CellClientRect(1, 2).Right - 4);
  EXPECT_EQ(Line()->geometry().left(), 30);
  EXPECT_TRUE(EditorLeavesTheBandsAlone());
}

// Cut at a side, the editor is a line edit of the visible width: typing at
// the end of a long text keeps the caret, and the text's end, in view.
TEST_F(InplaceTest, CaretStaysInViewInAnEditorCutAtASide) {
  for (THorzAlign Align : {haLeft, haRight}) {
    SCOPED_TRACE(Align);
    MakeNumberedGrid(5);
    Col(1)->SetWidth(600);
    Col(1)->SetHorzAlign(Align);
    Grid->SetCells(1, 2, std::string(120, 'w'));
    OpenInColumnOne(2);
    ASSERT_TRUE(Grid->Editing());
    FocusEditor();
    QTest::keyClicks(Line(), "xyz");
    EXPECT_EQ(Grid->Cells(1, 2), std::string(120, 'w') + "xyz");
    Shown();  // a line edit scrolls its text as it paints
    const QRect Caret = Line()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(Line()->rect().contains(Caret.center())) << "caret at x " << Caret.x();
    EXPECT_GE(Line()->mapTo(Client(), Caret.topLeft()).x(), Grid->CellArea().Left);
    EXPECT_TRUE(EditorLeavesTheBandsAlone());
  }
}

// Cut at the top, the editor's text stays on its cell's line: the pixels it
// still shows are the ones it showed that many pixels lower before the wheel.
TEST_F(InplaceTest, EditorCutByTheHeaderKeepsItsTextOnTheCellsLine) {
  MakeFocusedGrid(3, 12, 300, 200);
  Grid->SetCells(1, 1, "Typed gMjq");
  OpenEditor(1, 1);
  ASSERT_TRUE(Grid->Editing());
  const QImage Before = Shown();
  const TRect Whole = Editor().BoundsRect();
  ASSERT_GT(Whole.Top, Grid->CellArea().Top);
  ASSERT_LT(CountColor(Before, Whole, PixelAt(Before, Whole.Left, Whole.Top)), Whole.Width() * Whole.Height())
      << "the editor shows its text";
  for (int Delta : {-21, -3, -2, -5, -1}) {
    SCOPED_TRACE(Delta);
    Wheel(CellPoint(2, 6), Delta);
    const int Up = Grid->ScrollY();
    const TRect Now = Editor().BoundsRect();
    EXPECT_EQ(Now, Rect(Whole.Left, Grid->CellArea().Top, Whole.Right, Whole.Bottom - Up));
    EXPECT_EQ(Editor().EditRow(), 1);
    const QImage After = Shown();
    for (int Y = Now.Top; Y < Now.Bottom; ++Y)
      for (int X = Now.Left; X < Now.Right; ++X)
        ASSERT_EQ(After.pixel(X, Y), Before.pixel(X, Y + Up)) << PointName(X, Y);
    EXPECT_TRUE(EditorLeavesTheBandsAlone());
  }
}

// Code changes the layout or the view under the open editor: it stays open
// over its cell, wherever the cell goes, and never over the gutter, the
// header or the footer. Values at the int range's ends only have to keep it
// inside the cell area (or out of sight).
TEST_F(InplaceTest, OpenEditorFollowsItsCellThroughProgramChanges) {
  struct TCase {
    const char* Name;
    std::function<void(TvxSmartGrid&)> Change;
    bool Exact;  // the place is computed here from the cell's rectangle
  } Cases[] = {
      {"scrolled right by code",
       [](TvxSmartGrid& G) {
         G.Columns()[2]->SetWidth(400);
         G.SetScrollX(50);
       },
       true},
      {"scrolled down by code", [](TvxSmartGrid& G) { G.SetScrollY(36); }, true},
      {"the column before narrowed", [](TvxSmartGrid& G) { G.Columns()[0]->SetWidth(30); }, true},
      {"the column before widened", [](TvxSmartGrid& G) { G.Columns()[0]->SetWidth(250); }, true},
      {"its column widened", [](TvxSmartGrid& G) { G.Columns()[1]->SetWidth(700); }, true},
      {"its column of no width", [](TvxSmartGrid& G) { G.Columns()[1]->SetWidth(0); }, true},
      {"its column of negative width", [](TvxSmartGrid& G) { G.Columns()[1]->SetWidth(-40); }, true},
      {"the column before hidden", [](TvxSmartGrid& G) { G.Columns()[0]->SetVisible(false); }, true},
      {"its column hidden", [](TvxSmartGrid& G) { G.Columns()[1]->SetVisible(false); }, true},
      {"a wider gutter", [](TvxSmartGrid& G) { G.SetGutterWidth(150); }, true},
      {"taller rows", [](TvxSmartGrid& G) { G.SetDefRowHeight(40); }, true},
      {"more header lines", [](TvxSmartGrid& G) { G.SetHeaderLine(4); }, true},
      {"the footer shown", [](TvxSmartGrid& G) { G.SetShowFooter(true); }, true},
      {"fitted to the width", [](TvxSmartGrid& G) { G.SetFitToWidth(true); }, true},
      {"the control made smaller", [](TvxSmartGrid& G) { G.SetBounds(0, 0, 150, 90); }, true},
      {"the control made tiny", [](TvxSmartGrid& G) { G.SetBounds(0, 0, 12, 10); }, true},
      {"its column INT_MAX wide", [](TvxSmartGrid& G) { G.Columns()[1]->SetWidth(INT_MAX); }, false},
      {"the column before INT_MAX wide", [](TvxSmartGrid& G) { G.Columns()[0]->SetWidth(INT_MAX); }, false},
      {"the column before INT_MIN wide", [](TvxSmartGrid& G) { G.Columns()[0]->SetWidth(INT_MIN); }, false},
      {"its column INT_MIN wide", [](TvxSmartGrid& G) { G.Columns()[1]->SetWidth(INT_MIN); }, false},
      {"rows INT_MAX high", [](TvxSmartGrid& G) { G.SetDefRowHeight(INT_MAX); }, false},
      {"a gutter INT_MAX wide", [](TvxSmartGrid& G) { G.SetGutterWidth(INT_MAX); }, false},
      {"scrolled to the end of INT_MAX columns",
       [](TvxSmartGrid& G) {
         G.Columns()[0]->SetWidth(INT_MAX);
         G.Columns()[1]->SetWidth(INT_MAX);
         G.SetScrollX(INT_MAX);
       },
       false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MakeNumberedGrid(30);
    Grid->SetCells(1, 2, "follows");
    OpenEditor(1, 2);
    ASSERT_TRUE(Grid->Editing());
    const int TH = Editor().Height();
    C.Change(*Grid);
    Flush();
    ASSERT_TRUE(Grid->Editing());
    const TRect B = Editor().BoundsRect();
    if (C.Exact) {
      EXPECT_EQ(B, ExpectedShown(TH));
    }
    const TRect Area = Grid->CellArea();
    EXPECT_TRUE(B.IsEmpty() || (B.Left >= Area.Left && B.Top >= Area.Top && B.Right <= Area.Right &&
                                B.Bottom <= Area.Bottom))
        << B << " outside " << Area;
    EXPECT_EQ(QRect(B.Left, B.Top, B.Width(), B.Height()), Line()->geometry());
    EXPECT_TRUE(EditorLeavesTheBandsAlone());
    // What is typed still goes into the cell.
    Editor().SetText("still here");
    EXPECT_EQ(Grid->Cells(1, 2), "still here");
  }
}

}  // namespace
