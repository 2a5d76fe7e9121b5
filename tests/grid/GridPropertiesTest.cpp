// The grid control as a whole: its state at creation, what each property
// change does (and that an unchanged value does nothing), fonts, cursors and
// the published properties in form descriptions.
#include <QTest>
#include <climits>
#include <functional>

#include "GridTestSupport.h"
#include "StdCtrls.h"
#include "Streaming.h"

namespace {

// Checks the grid in two ways. The GridTest cases change properties of a live grid and compare its
// layout and paint counters, its pending repaint area or the values that result. Setters run
// layouts themselves while paints wait for events, so it matters whether a counter is read before
// or after Flush. The GridDescription cases work on text: WriteFormWithGrid describes a configured
// grid, GridBlock cuts out its part, and ReadBack loads the text into a second form and requires
// the same text again.
TEST_F(GridTest, NewGridState) {
  EXPECT_EQ(Grid->Width(), 200);
  EXPECT_EQ(Grid->Height(), 200);
  EXPECT_EQ(Grid->Cursor(), 101);
  EXPECT_EQ(Grid->ColCount(), 0);
  EXPECT_EQ(Grid->RowCount(), 5);
  EXPECT_EQ(Grid->CurCol(), 0);
  EXPECT_EQ(Grid->CurRow(), 0);
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 0, 0));
  EXPECT_EQ(Grid->HandleRect(), Rect(-1, -1, -1, -1));
  EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));
  EXPECT_EQ(Grid->SizingCol(), -1);
  EXPECT_EQ(Grid->ResizeCol(), -1);
  EXPECT_EQ(Grid->ResizeColLeft(), -1);
  EXPECT_EQ(Grid->DragIndex(), 0);
  EXPECT_EQ(Grid->UsedWidth(), 200);
  EXPECT_EQ(Grid->UsedHeight(), 200);
  EXPECT_EQ(Grid->LineStep(), 18);
  // A page is five line steps, 5 x 18 = 90. It follows the row height and not RowCount: further
  // down, 7 rows of 24 give 120.
  EXPECT_EQ(Grid->PageStep(), 90);
  EXPECT_EQ(Grid->DefRowHeight(), 18);
  EXPECT_EQ(Grid->DefColWidth(), 80);
  EXPECT_EQ(Grid->HeaderLine(), 1);
  EXPECT_EQ(Grid->GutterKind(), gkBlank);
  EXPECT_EQ(Grid->GutterWidth(), 20);
  EXPECT_EQ(Grid->UndoLimit(), 100);
  EXPECT_EQ(Grid->Color(), clWindow);
  EXPECT_EQ(Grid->AlternateColor(), clWindow);
  EXPECT_EQ(Grid->GridColor(), clBtnFace);
  EXPECT_EQ(Grid->HeaderColor(), clBtnFace);
  EXPECT_EQ(Grid->HeaderLightColor(), clBtnHighlight);
  EXPECT_EQ(Grid->HeaderDarkColor(), clBtnShadow);
  EXPECT_EQ(Grid->SelectionColor(), TColor(0x00CAFFFF));
  EXPECT_TRUE(Grid->Flat());
  EXPECT_TRUE(Grid->ShowGrid());
  EXPECT_TRUE(Grid->Enabled());
  EXPECT_TRUE(Grid->TabStop());
  EXPECT_EQ(Grid->BorderStyle(), bsSingle);
  EXPECT_EQ(Grid->BevelOuter(), bvNone);
  EXPECT_FALSE(Grid->ShowFooter() || Grid->FitToWidth() || Grid->AutoColWidth() || Grid->ReadOnly() ||
               Grid->AutoAddRow() || Grid->AutoFillDown() || Grid->AutoFillRight() || Grid->Updating() ||
               Grid->Editing());
  EXPECT_TRUE(Grid->HeaderInfos().Count() == 0);
  EXPECT_TRUE(Grid->HeaderFont().IsEqual(TFont()));
  EXPECT_TRUE(Grid->GutterFont().IsEqual(TFont()));
  EXPECT_TRUE(Grid->FooterFont().IsEqual(TFont()));
  EXPECT_FALSE(Grid->Inplace().Visible());
}

// Assigning the value a property already has costs no layout, no repaint and
// no event.
TEST_F(GridTest, UnchangedValuesDoNothing) {
  MakeGrid(3);
  int Notices = 0;
  Grid->OnColRowChanged = [&](TObject*, int, int) { ++Notices; };
  Grid->Columns()[1]->SetTitle("T");
  // The title is set and painted before the counts are taken. Left pending, its repaint would be
  // counted against the first setter in the list.
  Flush();
  const int Layouts = Grid->Layouts;
  const int Paints = Grid->Paints;

  // These repeat what the grid holds at this point: the defaults checked in NewGridState, the
  // three columns from MakeGrid and the title set above. When a default changes it has to change
  // here too, or its setter makes a real change and the counters move.
  std::vector<std::pair<const char*, std::function<void()>>> Setters = {
      {"Enabled", [&] { Grid->SetEnabled(true); }},
      {"ColCount", [&] { Grid->SetColCount(3); }},
      {"RowCount", [&] { Grid->SetRowCount(5); }},
      {"DefRowHeight", [&] { Grid->SetDefRowHeight(18); }},
      {"DefColWidth", [&] { Grid->SetDefColWidth(80); }},
      {"Flat", [&] { Grid->SetFlat(true); }},
      {"Color", [&] { Grid->SetColor(clWindow); }},
      {"AlternateColor", [&] { Grid->SetAlternateColor(clWindow); }},
      {"GridColor", [&] { Grid->SetGridColor(clBtnFace); }},
      {"ShowGrid", [&] { Grid->SetShowGrid(true); }},
      {"HeaderLine", [&] { Grid->SetHeaderLine(1); }},
      {"HeaderColor", [&] { Grid->SetHeaderColor(clBtnFace); }},
      {"HeaderLightColor", [&] { Grid->SetHeaderLightColor(clBtnHighlight); }},
      {"HeaderDarkColor", [&] { Grid->SetHeaderDarkColor(clBtnShadow); }},
      {"SelectionColor", [&] { Grid->SetSelectionColor(0x00CAFFFF); }},
      {"FitToWidth", [&] { Grid->SetFitToWidth(false); }},
      {"AutoColWidth", [&] { Grid->SetAutoColWidth(false); }},
      {"GutterKind", [&] { Grid->SetGutterKind(gkBlank); }},
      {"GutterWidth", [&] { Grid->SetGutterWidth(20); }},
      {"ShowFooter", [&] { Grid->SetShowFooter(false); }},
      {"column Title", [&] { Grid->Columns()[1]->SetTitle("T"); }},
      {"column Width", [&] { Grid->Columns()[1]->SetWidth(80); }},
      {"column Visible", [&] { Grid->Columns()[1]->SetVisible(true); }},
      {"column Color", [&] { Grid->Columns()[1]->SetColor(clWindow); }},
      {"column HorzAlign", [&] { Grid->Columns()[1]->SetHorzAlign(haLeft); }},
      {"column VertAlign", [&] { Grid->Columns()[1]->SetVertAlign(vaCenter); }},
      {"column Footer", [&] { Grid->Columns()[1]->SetFooter(""); }},
  };
  for (auto& [Name, Set] : Setters) {
    SCOPED_TRACE(Name);
    Set();
    // A setter only queues a repaint, so without running the events the paint count would stay
    // equal even for a setter that invalidates.
    Flush();
    EXPECT_EQ(Grid->Layouts, Layouts);
    EXPECT_EQ(Grid->Paints, Paints);
  }
  EXPECT_EQ(Notices, 0);
  EXPECT_EQ(Grid->SizingCol(), -1);
}

// The cases run one after another on the same grid, so the values checked at the end add up from
// several of them.
TEST_F(GridTest, ChangedValuesTakeEffectAtOnce) {
  MakeGrid(3);
  Flush();
  struct TCase {
    const char* Name;
    std::function<void()> Set;
    bool Layout;
  } Cases[] = {
      {"DefRowHeight", [&] { Grid->SetDefRowHeight(24); }, true},
      {"DefColWidth", [&] { Grid->SetDefColWidth(60); }, true},
      {"GutterKind", [&] { Grid->SetGutterKind(gkNumber); }, true},
      {"GutterWidth", [&] { Grid->SetGutterWidth(30); }, true},
      {"ShowFooter", [&] { Grid->SetShowFooter(true); }, true},
      {"FitToWidth", [&] { Grid->SetFitToWidth(true); }, true},
      {"HeaderLine", [&] { Grid->SetHeaderLine(2); }, true},
      {"RowCount", [&] { Grid->SetRowCount(7); }, true},
      {"Flat", [&] { Grid->SetFlat(false); }, false},
      {"GridColor", [&] { Grid->SetGridColor(clRed); }, false},
      {"AlternateColor", [&] { Grid->SetAlternateColor(clAqua); }, false},
      {"HeaderColor", [&] { Grid->SetHeaderColor(clLime); }, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int Layouts = Grid->Layouts;
    const int Paints = Grid->Paints;
    C.Set();
    // Read before Flush, so a layout that came only with later events would not count. A case
    // marked false fails if its setter does run a layout.
    EXPECT_EQ(Grid->Layouts > Layouts, C.Layout);
    Flush();
    EXPECT_GT(Grid->Paints, Paints);
  }
  EXPECT_EQ(Grid->LineStep(), 24);
  EXPECT_EQ(Grid->PageStep(), 120);
  EXPECT_EQ(Grid->HeaderHeight(), 48);
  EXPECT_EQ(Grid->GutterPixels(), 30);
}

// What a change asks to repaint, read from the window's pending area.
TEST_F(GridTest, RepaintRequestsCoverTheirStrips) {
  MakeGrid(10, 300, 200);
  const int CW = Grid->ClientWidth();
  const int CH = Grid->ClientHeight();
  const int HH = Grid->HeaderHeight();
  const TRect Whole = Rect(0, 0, CW, CH);
  // The cases build on one another: the grid stays scrolled by 50 from the fourth one on, and the
  // gutter goes off only after the case that changes just its kind. The Flush inside the scrolled
  // case paints away what the scrolling invalidated, leaving only the colour change to measure.
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    // In client pixels, right and bottom exclusive. With a gutter of 20 and columns of 80, column
    // 1 covers 100 to 180 and its strip reaches 3 pixels further on both sides: 97 to 183, or 47
    // to 133 when scrolled by 50. The selection's area starts 2 pixels before the first cell, at
    // 20 - 2 = 18 and 18 - 2 = 16. Switching the gutter off or on moves the columns, so the whole
    // client area is due.
    TRect Area;
  } Cases[] = {
      {"column colour", [&] { Col(1)->SetColor(clAqua); }, Rect(97, 0, 183, CH)},
      {"column font", [&] { Col(1)->Font().SetColor(clRed); }, Rect(97, 0, 183, CH)},
      {"column footer", [&] { Col(0)->SetFooter("sum"); }, Rect(17, 0, 103, CH)},
      {"scrolled column", [&] { Grid->SetScrollX(50); Flush(); Col(1)->SetColor(clLime); }, Rect(47, 0, 133, CH)},
      {"header font", [&] { Grid->HeaderFont().SetColor(clRed); }, Rect(0, 0, CW, HH)},
      {"gutter font", [&] { Grid->GutterFont().SetStyle({fsBold}); }, Rect(0, HH, 20, CH)},
      {"footer font", [&] { Grid->FooterFont().SetSize(11); }, Whole},
      {"gutter blank to numbers", [&] { Grid->SetGutterKind(gkNumber); }, Rect(0, HH, 20, CH)},
      {"selection colour", [&] { Grid->SetSelectionColor(clRed); }, Rect(18, 16, CW, CH)},
      {"gutter off", [&] { Grid->SetGutterKind(gkNone); }, Whole},
      {"gutter on", [&] { Grid->SetGutterKind(gkNumber); }, Whole},
      {"title", [&] { Col(2)->SetTitle("T"); }, Whole},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Flush();
    // Anything still pending would be joined to the area under test and widen its bounds, so the
    // test stops here.
    ASSERT_TRUE(Grid->InvalidRegion().IsEmpty());
    C.Change();
    // Read before any event runs, since painting empties the region. Bounds is the enclosing
    // rectangle, so an area made of several pieces is judged by its outline.
    EXPECT_EQ(Grid->InvalidRegion().Bounds(), C.Area);
  }
}

// Both properties are starting values for columns added later; columns that already exist keep
// clWindow and 80.
TEST_F(GridTest, ColorAndDefColWidthLeaveExistingColumnsAlone) {
  MakeGrid(2);
  Grid->SetColor(clYellow);
  Grid->SetDefColWidth(33);
  EXPECT_EQ(Col(0)->Color(), clWindow);
  EXPECT_EQ(Col(0)->Width(), 80);
  EXPECT_EQ(Grid->AlternateColor(), clWindow);
  Grid->Columns().Add();
  EXPECT_EQ(Col(2)->Color(), clYellow);
  EXPECT_EQ(Col(2)->Width(), 33);
}

// With automatic widths the default width is a lower bound that waits for the next layout. Without
// them SetDefColWidth lays out at once, as ChangedValuesTakeEffectAtOnce expects.
TEST_F(GridTest, DefColWidthUnderAutoColWidthIsOnlyStored) {
  MakeGrid(2);
  Grid->SetAutoColWidth(true);
  const int Layouts = Grid->Layouts;
  Grid->SetDefColWidth(120);
  EXPECT_EQ(Grid->Layouts, Layouts);
  EXPECT_EQ(Col(0)->Width(), 80);
  Grid->UpdateLayout();  // the next layout takes it as the least width
  EXPECT_EQ(Col(0)->Width(), 120);
}

// Changing one attribute of the grid's font replaces the columns' whole fonts: column 1 loses its
// own name and bold style, not just its size.
TEST_F(GridTest, GridFontChangesReplaceEveryColumnFont) {
  MakeGrid(3);
  Col(1)->Font().SetName("DejaVu Serif");
  Col(1)->Font().SetStyle({fsBold});
  Grid->Font().SetSize(14);
  for (int C = 0; C < 3; ++C) {
    SCOPED_TRACE(C);
    EXPECT_TRUE(Col(C)->Font().IsEqual(Grid->Font()));
    EXPECT_EQ(Col(C)->Font().Size(), 14);
  }
}

TEST_F(GridTest, ColumnChangesReportToTheGrid) {
  MakeGrid(3);
  const int Layouts = Grid->Layouts;
  Col(1)->SetColor(clAqua);  // one strip: no layout
  Col(1)->SetFooter("f");
  Col(1)->SetHorzAlign(haRight);
  EXPECT_EQ(Grid->Layouts, Layouts);
  EXPECT_EQ(Grid->HeaderInfos().Count(), 1);
  Col(1)->SetTitle("Other");  // all columns: header blocks and layout
  EXPECT_GT(Grid->Layouts, Layouts);
  // Three empty titles made one merged block; a title in the middle splits it into empty, Other,
  // empty.
  EXPECT_EQ(Grid->HeaderInfos().Count(), 3);

  Col(2)->SetVisible(false);
  EXPECT_EQ(Grid->SizingCol(), 2);
  EXPECT_EQ(Grid->VisibleColumnsWidth(), 160);

  TvxSmartColumn* Source = Col(0);
  Source->SetTitle("Src");
  Source->SetTag(7);
  Source->SetCanResize(false);
  Grid->SetCells(0, 2, "cell");
  // Assign carries over the column's strings along with its settings, so the cell in row 2 of
  // column 0 turns up in row 2 of column 1.
  Col(1)->Assign(Source);
  EXPECT_EQ(Col(1)->Title(), "Src");
  EXPECT_EQ(Col(1)->Tag(), 7);
  EXPECT_FALSE(Col(1)->CanResize());
  EXPECT_EQ(Grid->Cells(1, 2), "cell");
  TStringList NotAColumn;
  EXPECT_NO_THROW(Col(2)->Assign(&NotAColumn));
  EXPECT_EQ(Col(2)->Title(), "");
}

// Cells belong to their column, so SetIndex takes them along: the text goes from column 0 to 2,
// and the empty column 1 moves up to 0.
TEST_F(GridTest, MovingAColumnMovesItsCells) {
  MakeGrid(3);
  Grid->SetCells(0, 0, "first");
  Col(0)->SetIndex(2);
  EXPECT_EQ(Grid->Cells(2, 0), "first");
  EXPECT_EQ(Grid->Cells(0, 0), "");
}

// The cursors live in the shared Screen. Clearing one after the fixture's grid was built shows
// that the second grid registers them again; destroying that grid must leave them in place,
// because the fixture's grid is still there and uses number 101.
TEST_F(GridTest, EveryGridRegistersTheFiveCursors) {
  Screen->SetCursors(103, nullptr);
  auto Second = std::make_unique<TvxSmartGrid>(nullptr);
  for (int N = 101; N <= 105; ++N) EXPECT_NE(Screen->Cursors(N), nullptr) << N;
  Second.reset();
  for (int N = 101; N <= 105; ++N) EXPECT_NE(Screen->Cursors(N), nullptr) << N;
  EXPECT_EQ(Screen->Cursors(101)->HotX(), 7);
  EXPECT_EQ(Screen->Cursors(102)->HotX(), 9);
  EXPECT_EQ(Screen->Cursors(104)->HotY(), 10);
}

// The grid keeps its disabled state apart from the base class: its own Enabled turns false, while
// the qualified call to TControl::Enabled stays true and the grid can still take the focus.
TEST_F(GridTest, DisabledGridKeepsItsWindowEnabledAndFocusable) {
  MakeGrid(2);
  Grid->SetEnabled(false);
  EXPECT_FALSE(Grid->Enabled());
  EXPECT_TRUE(Grid->TControl::Enabled());
  EXPECT_TRUE(Grid->CanFocus());
}

TEST_F(GridTest, ArrowKeysAreTheGridsOwn) {
  // A second control to the right of the grid, where arrow navigation between controls could carry
  // the focus. The form owns it.
  auto* Other = new TButton(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(400, 10, 80, 25);
  MakeGrid(2);
  for (Word Key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) EXPECT_TRUE(Grid->WMKeyDown(Key, {})) << Key;
  EXPECT_TRUE(Grid->WMEraseBkgnd());

  // Real arrow keys never take the focus away from the grid.
  Grid->SetFocus();
  Flush();
  ASSERT_TRUE(Grid->Focused());
  for (Qt::Key Key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}) {
    QTest::keyClick(Grid->ClientWidget(), Key);
    Flush();
    EXPECT_TRUE(Grid->Focused()) << Key;
  }
  EXPECT_FALSE(Other->Focused());
}

// ---------------------------------------------------------------------------
// Form descriptions

std::string WriteFormWithGrid(const std::function<void(TvxSmartGrid*)>& Setup) {
  // Registered here because the plain TEST cases do not run GridTest's suite setup. Both helpers
  // do this on each call, so registering repeatedly has to work.
  RegisterSmartGridClasses();
  TForm Form(nullptr);
  Form.SetName("Form9");
  auto* G = new TvxSmartGrid(&Form);
  G->SetName("Grid1");
  G->SetParent(&Form);
  Setup(G);
  return WriteComponent(&Form);
}

// Returns the grid's part from its object line up to the line break before its closing end.
// Searching for a line break, exactly two spaces and "end" finds the grid's own level, since the
// ends of items nested in it are indented further.
std::string GridBlock(const std::string& Text) {
  const auto Begin = Text.find("object Grid1: TvxSmartGrid");
  EXPECT_NE(Begin, std::string::npos) << Text;
  const auto End = Text.find("\n  end", Begin);
  return Text.substr(Begin, End - Begin);
}

// Reads a description written by WriteFormWithGrid into Form, checks that it
// writes back the same, and gives its grid.
TvxSmartGrid* ReadBack(const std::string& Text, TForm& Form) {
  RegisterSmartGridClasses();
  ReadComponent(Text, &Form);
  EXPECT_EQ(WriteComponent(&Form), Text);
  // Null if the name is missing or belongs to another class, so callers assert on it. Form owns
  // the grid and has to outlive its use.
  return dynamic_cast<TvxSmartGrid*>(Form.FindComponent("Grid1"));
}

TEST(GridDescription, AllDefaultsWriteOnlyTheAlwaysStoredProperties) {
  const std::string Block = GridBlock(WriteFormWithGrid([](TvxSmartGrid*) {}));
  // An exact match, so a property that starts being stored at its default value fails here.
  // RowCount is absent because it holds its default; ColCount and ShowFooter are written even
  // then.
  EXPECT_EQ(Block,
            "object Grid1: TvxSmartGrid\n"
            "    Cursor = 101\n"
            "    Left = 0\n"
            "    Height = 200\n"
            "    Top = 0\n"
            "    Width = 200\n"
            "    ColCount = 0\n"
            "    ShowFooter = False\n"
            "    TabOrder = 0");
}

TEST(GridDescription, ChangedValuesAreWrittenInPublishedOrderAndReadBack) {
  const std::string Text = WriteFormWithGrid([](TvxSmartGrid* G) {
    G->SetColCount(2);
    G->SetRowCount(7);
    G->SetGutterKind(gkString);
    G->SetSelectionColor(clRed);
    G->Columns()[0]->SetTitle("Group|A");
    G->Columns()[1]->SetHorzAlign(haRight);
    G->Columns()[1]->Font().SetStyle({fsBold});
    G->SetCells(1, 1, "it's");
    TStringList L;
    L.SetText("x\ny");
    G->SetGutterStrings(&L);
    G->HeaderFont().SetColor(clNavy);
  });
  const std::string Block = GridBlock(Text);
  const char* InOrder[] = {"ColCount = 2", "RowCount = 7", "HeaderFont.Color = clNavy", "SelectionColor = clRed",
                           "Columns = <", "Title = 'Group|A'", "Font.Style = [fsBold]", "HorzAlign = haRight",
                           "'it''s'", "GutterKind = gkString", "GutterStrings.Strings = (", "ShowFooter = False",
                           "TabOrder = 0"};
  std::size_t At = 0;
  for (const char* Piece : InOrder) {
    // Searching from the last hit makes the order count: a piece that occurs only earlier in the
    // block is not found.
    const auto Found = Block.find(Piece, At);
    ASSERT_NE(Found, std::string::npos) << Piece << " missing or out of order in\n" << Block;
    At = Found;
  }
  EXPECT_EQ(Block.find("DefRowHeight"), std::string::npos);

  // Read back into a fresh form: the same description comes out again.
  TForm Form(nullptr);
  TvxSmartGrid* G = ReadBack(Text, Form);
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->Cells(1, 1), "it's");
  EXPECT_EQ(G->Columns()[0]->Title(), "Group|A");
  EXPECT_EQ(G->HeaderInfos().Count(), 2);  // "Group" (one header line) and the empty title
}

// The grid's additions that are on by default are stored only when off, in
// published order after the others, and read back off.
TEST(GridDescription, OnByDefaultAdditionsAreStoredOnlyWhenOff) {
  // Member pointers let one loop cover both properties. The entries must stand in published order,
  // because AllOff is put together in the order of this array.
  struct TCase {
    const char* Name;
    bool (TvxSmartGrid::*Get)() const;
    void (TvxSmartGrid::*Set)(bool);
  } Cases[] = {
      {"ClippedTextHints", &TvxSmartGrid::ClippedTextHints, &TvxSmartGrid::SetClippedTextHints},
      {"SpreadsheetKeys", &TvxSmartGrid::SpreadsheetKeys, &TvxSmartGrid::SetSpreadsheetKeys},
  };
  std::string AllOff = "    ShowFooter = False\n";
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(WriteFormWithGrid([](TvxSmartGrid*) {}).find(C.Name), std::string::npos);
    const std::string Off = WriteFormWithGrid([&](TvxSmartGrid* G) {
      EXPECT_TRUE((G->*C.Get)());
      (G->*C.Set)(false);
    });
    // The line has to come directly after ShowFooter, which also shows that the addition left on
    // writes nothing in between.
    EXPECT_NE(Off.find("    ShowFooter = False\n    " + std::string(C.Name) + " = False\n"), std::string::npos) << Off;
    TForm Form(nullptr);
    TvxSmartGrid* G = ReadBack(Off, Form);
    ASSERT_NE(G, nullptr);
    EXPECT_FALSE((G->*C.Get)());
    AllOff += "    " + std::string(C.Name) + " = False\n";
  }
  const std::string Text = WriteFormWithGrid([&](TvxSmartGrid* G) {
    for (const TCase& C : Cases) (G->*C.Set)(false);
  });
  EXPECT_NE(Text.find(AllOff), std::string::npos) << Text;
}

// UndoLimit is stored only when it is not 100, after SpreadsheetKeys, and
// reads back; 0 (no history) too.
TEST(GridDescription, UndoLimitIsStoredOnlyWhenNotTheDefault) {
  EXPECT_EQ(WriteFormWithGrid([](TvxSmartGrid* G) { G->SetUndoLimit(100); }).find("UndoLimit"), std::string::npos);
  for (int Limit : {0, 1, 5000}) {
    SCOPED_TRACE(Limit);
    const std::string Text = WriteFormWithGrid([&](TvxSmartGrid* G) {
      // Switched off only to get its line written, as a fixed point to check UndoLimit's place
      // against.
      G->SetSpreadsheetKeys(false);
      G->SetUndoLimit(Limit);
    });
    EXPECT_NE(Text.find("SpreadsheetKeys = False\n    UndoLimit = " + std::to_string(Limit) + "\n"), std::string::npos)
        << Text;
    TForm Form(nullptr);
    TvxSmartGrid* G = ReadBack(Text, Form);
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->UndoLimit(), Limit);
  }
}

// FixedCols and FixedRows are stored only when not 0, after UndoLimit, and
// read back as they were written, degenerate values included (they freeze
// nothing or all there is, and stay as set).
TEST(GridDescription, FrozenCountsAreStoredOnlyWhenSet) {
  const std::string Plain = WriteFormWithGrid([](TvxSmartGrid* G) {
    G->SetFixedCols(3);
    G->SetFixedCols(0);
  });
  EXPECT_EQ(Plain.find("Fixed"), std::string::npos) << Plain;
  // The first pair names the type and the braces after it follow. The values cover one count
  // without the other, a negative count and both ends of int.
  for (const std::pair<int, int>& Counts : {std::pair{2, 0}, {0, 1}, {-1, INT_MAX}, {INT_MIN, INT_MIN}}) {
    const int Cols = Counts.first, Rows = Counts.second;
    SCOPED_TRACE(std::to_string(Cols) + ", " + std::to_string(Rows));
    const std::string Text = WriteFormWithGrid([&](TvxSmartGrid* G) {
      G->SetUndoLimit(7);
      G->SetFixedCols(Cols);
      G->SetFixedRows(Rows);
    });
    std::string Stored = "    UndoLimit = 7\n";
    // Follows the storing rule: for 2, 0 the expected text is UndoLimit = 7 and then FixedCols =
    // 2, with nothing added for the rows.
    if (Cols != 0) Stored += "    FixedCols = " + std::to_string(Cols) + "\n";
    if (Rows != 0) Stored += "    FixedRows = " + std::to_string(Rows) + "\n";
    EXPECT_NE(Text.find(Stored), std::string::npos) << Text;
    TForm Form(nullptr);
    TvxSmartGrid* G = ReadBack(Text, Form);
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->FixedCols(), Cols);
    EXPECT_EQ(G->FixedRows(), Rows);
  }
}

// A column's own colour and font come back from its description whatever
// the grid's colour and font are; columns without their own take the grid's.
TEST(GridDescription, ColumnsKeepTheirOwnColourAndFontThroughWriteAndRead) {
  const std::string Text = WriteFormWithGrid([](TvxSmartGrid* G) {
    G->SetColor(clYellow);
    G->SetColCount(4);                    // columns in the grid's yellow
    G->Columns()[0]->SetColor(clWindow);  // the stored default, but not the grid's colour
    G->Columns()[1]->SetColor(clRed);
    // Changing the grid's font overwrites the fonts of existing columns, so the columns' own fonts
    // can only be set after these two lines.
    G->Font().SetSize(12);
    G->Font().SetStyle({fsBold});
    G->Columns()[1]->Font().SetHeight(-12);  // the platform default's height, not the grid's
    G->Columns()[2]->Font().SetStyle({fsItalic});
    G->Columns()[2]->Font().SetName("DejaVu Serif");
    G->Columns()[3]->Font().SetOrientation(900);  // differs from the grid's font in nothing else
  });
  // Reading must not let the grid's font spread over columns that have their own, although a font
  // change at run time does just that.
  TForm Form(nullptr);
  TvxSmartGrid* G = ReadBack(Text, Form);
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->Color(), clYellow);
  EXPECT_EQ(G->Columns()[0]->Color(), clWindow);
  EXPECT_EQ(G->Columns()[1]->Color(), clRed);
  EXPECT_EQ(G->Columns()[2]->Color(), clYellow);

  // One font object is altered step by step to match column after column, so the order of these
  // lines matters: setting size 12 again later replaces the height of -12 used for column 1.
  TFont Expected;
  Expected.SetSize(12);
  Expected.SetStyle({fsBold});
  EXPECT_TRUE(G->Font().IsEqual(Expected));
  EXPECT_TRUE(G->Columns()[0]->Font().IsEqual(Expected));  // no font of its own: the grid's
  Expected.SetHeight(-12);
  EXPECT_TRUE(G->Columns()[1]->Font().IsEqual(Expected));
  Expected.SetSize(12);
  Expected.SetStyle({fsItalic});
  Expected.SetName("DejaVu Serif");
  EXPECT_TRUE(G->Columns()[2]->Font().IsEqual(Expected));
  EXPECT_EQ(G->Columns()[3]->Font().Orientation(), 900);

  // Once read, a change of the grid's font still reaches every column.
  G->Font().SetSize(20);
  for (int I = 0; I < G->ColCount(); ++I) EXPECT_TRUE(G->Columns()[I]->Font().IsEqual(G->Font())) << I;
}

}  // namespace
