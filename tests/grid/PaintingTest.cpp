// Painting, read back from the pixels of the real widget: cells with their
// grid lines, colours and clipped texts, the selection frame and its handle,
// header, gutter and footer blocks, the areas outside the cells, the
// owner-draw events, the immediate redraw of one cell, and a paint that
// covers every pixel of the client area.
#include <QImage>
#include <QTest>
#include <QWidget>
#include <stdexcept>
#include <tuple>

#include "CaughtExceptions.h"
#include "GridTestSupport.h"
#include "PixelTestSupport.h"
#include "StdCtrls.h"

namespace {

// A colour for each part, so that every pixel tells who drew it.
constexpr TColor Back = 0x00D8F0D8;     // the grid's Color
constexpr TColor Alt = 0x00F0D8D8;      // AlternateColor
constexpr TColor Own = 0x00D8D8F0;      // a column colour other than the grid's
constexpr TColor GridLines = 0x00808040;    // GridColor
constexpr TColor Head = 0x00B0B0B0;     // HeaderColor
constexpr TColor Light = 0x00F8F8F8;    // HeaderLightColor
constexpr TColor Dark = 0x00505090;     // HeaderDarkColor
constexpr TColor Sel = 0x0080FFFF;      // SelectionColor
constexpr TColor Magenta = 0x00FF00FF;  // drawn by tests only
constexpr TColor Black = 0x000000;
constexpr TColor White = 0xFFFFFF;

struct TCall {
  int X, Y;
  TRect Rc;
  std::string Str;
  friend bool operator==(const TCall&, const TCall&) = default;
};

std::ostream& operator<<(std::ostream& Out, const TCall& C) {
  return Out << "{" << C.X << ", " << C.Y << ", " << ToString(C.Rc) << ", \"" << C.Str << "\"}";
}

class PaintingTest : public GridTest {
protected:
  QImage Shot() {
    Flush();
    return Grid->ClientWidget()->grab().toImage();
  }

  void Repaint() {
    Grid->Invalidate();
    Flush();
  }

  void UsePalette(TColor ColumnColor = Back) {
    Grid->SetColor(Back);
    for (int C = 0; C < Grid->ColCount(); ++C) Col(C)->SetColor(ColumnColor);
    Grid->SetAlternateColor(Alt);
    Grid->SetGridColor(GridLines);
    Grid->SetHeaderColor(Head);
    Grid->SetHeaderLightColor(Light);
    Grid->SetHeaderDarkColor(Dark);
    Grid->SetSelectionColor(Sel);
  }

  // Covers the whole backing image with Magenta, drawing outside a paint, so
  // that a following paint shows every pixel it leaves out.
  void Poison() {
    TCanvas& C = Grid->Canvas();
    C.Brush().SetColor(Magenta);
    C.FillRect(Grid->ClientRect());
  }

  void Focus() {
    Grid->SetFocus();
    Flush();
    ASSERT_TRUE(Grid->Focused());
  }

  // The pointer resting over (X, Y), which picks the zone's mode. Qt gives a
  // widget without mouse tracking no moves without a button, so the hover
  // goes to the handler itself.
  void Hover(int X, int Y) { Grid->MouseMove(TShiftState(), X, Y); }

  // A press and release of the left button at (X, Y) of the client area.
  void Click(int X, int Y) {
    Hover(X, Y);
    QTest::mouseClick(Grid->ClientWidget(), Qt::LeftButton, {}, QPoint(X, Y));
    Flush();
  }

  // The client area as the grid drew it, without the child windows over it.
  QImage OwnPixels() const {
    QWidget* Client = Grid->ClientWidget();
    QImage Img(Client->size(), QImage::Format_RGB32);
    Client->render(&Img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return Img;
  }

  // Client x of the left edge of column C's content, client y of row R's top.
  int X0(int C) const { return Grid->GutterPixels() - Grid->ScrollX() + Grid->ColumnLeft(C); }
  int Y0(int R) const { return Grid->HeaderHeight() - Grid->ScrollY() + R * Grid->DefRowHeight(); }
  // The pixels between a cell's grid lines.
  TRect Inside(int C, int R) const {
    return Rect(X0(C), Y0(R), X0(C) + Col(C)->Width() - 1, Y0(R) + Grid->DefRowHeight() - 1);
  }
  TRect ClientRect() const { return Rect(0, 0, Grid->ClientWidth(), Grid->ClientHeight()); }

  // How cell (C, R) should look between its grid lines: its colour, and its
  // text aligned in the text area (x0 + 3 .. x0 + W - 5, y0 + 1 .. y0 + H - 3)
  // by the alignment rules, clipped to it.
  void DrawExpectedCell(TReferenceImage& Ref, int C, int R, TColor TextColor, bool KeepEndVisible = false) {
    const TvxSmartColumn* Column = Col(C);
    const TRect Cell = Inside(C, R);
    Ref.Canvas.Brush().SetColor(Grid->CellColor(C, R));
    Ref.Canvas.FillRect(Cell);
    const TRect T = Rect(Cell.Left + 3, Cell.Top + 1, Cell.Right - 3, Cell.Bottom - 1);
    const std::string S = Grid->ReadCell(C, R);
    const int TW = WidthIn(Column->Font(), S), TH = LineHeightIn(Column->Font());
    int X = T.Left;
    if (Column->HorzAlign() == haCenter) X = T.Left + (T.Width() - TW) / 2;
    if (Column->HorzAlign() == haLeft && KeepEndVisible && TW > T.Width()) X = T.Right - TW;
    if (Column->HorzAlign() == haRight) X = T.Right - TW;
    int Y = T.Top + (T.Height() - TH) / 2;
    if (Column->VertAlign() == vaTop) Y = T.Top;
    if (Column->VertAlign() == vaBottom) Y = T.Bottom - TH;
    Ref.Text(Column->Font(), TextColor, T, X, Y, S);
  }

  // Lines of a block text centred as a group in the text area A.
  static void DrawExpectedBlockText(TReferenceImage& Ref, const TFont& Font, TColor TextColor, const TRect& A,
                                    const std::vector<std::string>& TextLines) {
    const int N = int(TextLines.size()), TH = LineHeightIn(Font);
    const int Top0 = A.Top + (A.Height() - TH * N) / 2;
    for (int I = 0; I < N; ++I)
      Ref.Text(Font, TextColor, A, A.Left + (A.Width() - WidthIn(Font, TextLines[I])) / 2, Top0 + I * TH,
               TextLines[I]);
  }

  std::vector<TCall> RecordCells() {
    std::vector<TCall> Calls;
    Grid->OnDrawCell = [&Calls](TObject*, TCanvas*, int X, int Y, TRect Rc, bool&) {
      Calls.push_back({X, Y, Rc, ""});
    };
    Repaint();
    Grid->OnDrawCell = nullptr;
    return Calls;
  }
};

// ---------------------------------------------------------------------------
// Cells

TEST_F(PaintingTest, CellGridLinesLieOnTheSharedEdgesInTheSystemColours) {
  MakeGrid(3);
  Grid->SetRowCount(8);
  ASSERT_EQ(X0(1), 100);
  ASSERT_EQ(Y0(2), 54);
  const int x0 = 100, y0 = 54, W = 80, H = 18;  // cell (1, 2)
  QImage Img = Shot();
  for (int Y = y0; Y <= y0 + H - 2; ++Y) {
    EXPECT_TRUE(PixelIs(Img, x0 - 1, Y, clBtnFace));
    EXPECT_TRUE(PixelIs(Img, x0 + W - 1, Y, clBtnFace));
  }
  for (int X = x0; X <= x0 + W - 2; ++X) {
    EXPECT_TRUE(PixelIs(Img, X, y0 - 1, clBtnFace));
    EXPECT_TRUE(PixelIs(Img, X, y0 + H - 1, clBtnFace));
  }
  EXPECT_TRUE(AreaIs(Img, Rect(x0, y0, x0 + W - 1, y0 + H - 1), clWindow));
  // The first column's left line and the first row's top line fall on the
  // gutter's and the header's own outlines.
  EXPECT_TRUE(PixelIs(Img, 19, y0 + 5, clBtnShadow));
  EXPECT_TRUE(PixelIs(Img, x0 + 5, 17, clBtnShadow));

  Grid->SetShowGrid(false);
  Img = Shot();
  EXPECT_TRUE(AreaIs(Img, Rect(x0 - 1, y0 - 1, x0 + W, y0 + H), clWindow));
  EXPECT_TRUE(AreaIs(Img, Rect(20, 54, 260, 162), clWindow));
}

struct TTextCase {
  const char* Name;
  THorzAlign HAlign;
  TVertAlign VAlign;
  int FontSize;
  const char* Text;
};

class CellText : public PaintingTest, public ::testing::WithParamInterface<TTextCase> {};

// The text of cell (1, 2) is aligned by the rules and never leaves its text area.
TEST_P(CellText, IsAlignedAndClippedToTheTextArea) {
  const TTextCase& P = GetParam();
  MakeGrid(3);
  UsePalette();
  Col(1)->Font().SetSize(P.FontSize);
  Col(1)->Font().SetStyle({fsBold});
  Col(1)->SetHorzAlign(P.HAlign);
  Col(1)->SetVertAlign(P.VAlign);
  Grid->SetCells(1, 2, P.Text);
  const QImage Img = Shot();

  TReferenceImage Ref(Img.width(), Img.height(), Magenta);
  DrawExpectedCell(Ref, 1, 2, Col(1)->Font().Color());
  const TRect Cell = Inside(1, 2);
  EXPECT_TRUE(SameArea(Img, Ref.Img(), Cell));
  EXPECT_TRUE(AreaIs(Img, Rect(Cell.Left - 1, Cell.Top, Cell.Left, Cell.Bottom), GridLines));
  EXPECT_TRUE(AreaIs(Img, Rect(Cell.Right, Cell.Top, Cell.Right + 1, Cell.Bottom), GridLines));
  EXPECT_TRUE(AreaIs(Img, Rect(Cell.Left, Cell.Bottom, Cell.Right, Cell.Bottom + 1), GridLines));

  // Outside x0 + 3 .. x0 + W - 5 and y0 + 1 .. y0 + H - 3 only the cell colour.
  const TRect T = Rect(Cell.Left + 3, Cell.Top + 1, Cell.Right - 3, Cell.Bottom - 1);
  EXPECT_TRUE(AreaIs(Img, Rect(Cell.Left, Cell.Top, T.Left, Cell.Bottom), Back));
  EXPECT_TRUE(AreaIs(Img, Rect(T.Right, Cell.Top, Cell.Right, Cell.Bottom), Back));
  EXPECT_TRUE(AreaIs(Img, Rect(Cell.Left, Cell.Top, Cell.Right, T.Top), Back));
  EXPECT_TRUE(AreaIs(Img, Rect(Cell.Left, T.Bottom, Cell.Right, Cell.Bottom), Back));
  EXPECT_LT(CountColor(Img, T, Back), T.Width() * T.Height()) << "no text drawn";

  if (WidthIn(Col(1)->Font(), P.Text) > T.Width() && P.HAlign == haCenter) {
    // Cut on both sides: ink reaches both edges of the text area.
    EXPECT_LT(CountColor(Img, Rect(T.Left, T.Top, T.Left + 1, T.Bottom), Back), T.Height());
    EXPECT_LT(CountColor(Img, Rect(T.Right - 1, T.Top, T.Right, T.Bottom), Back), T.Height());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, CellText,
    ::testing::Values(TTextCase{"LeftCentre", haLeft, vaCenter, 9, "Text"},
                      TTextCase{"CentreTop", haCenter, vaTop, 9, "Text"},
                      TTextCase{"RightBottom", haRight, vaBottom, 9, "Text"},
                      TTextCase{"LongBoldLeft", haLeft, vaCenter, 20, "WWWWWWWWWWWWgggg"},
                      TTextCase{"LongBoldCentreCutOnBothSides", haCenter, vaCenter, 20, "WWWWWWWWWWWWgggg"},
                      TTextCase{"LongBoldRightLosesItsBeginning", haRight, vaBottom, 20, "WWWWWWWWWWWWgggg"},
                      TTextCase{"SemicolonStaysOnOneLine", haLeft, vaCenter, 9, "Top;Bottom"},
                      TTextCase{"AmpersandIsLiteral", haCenter, vaCenter, 9, "&A&&B"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PaintingTest, CellColoursAlternateOnlyInColumnsOfTheGridColour) {
  MakeGrid(3);
  UsePalette();
  Col(1)->SetColor(Own);
  Grid->SetRowCount(6);
  const QImage Img = Shot();
  for (int R = 0; R < 6; ++R) {
    SCOPED_TRACE(R);
    const TColor Rows = R % 2 ? Alt : Back;
    EXPECT_TRUE(AreaIs(Img, Inflated(Inside(0, R), -3, -3), Rows));
    EXPECT_TRUE(AreaIs(Img, Inflated(Inside(1, R), -3, -3), Own));
    EXPECT_TRUE(AreaIs(Img, Inflated(Inside(2, R), -3, -3), Rows));
  }
}

// A range of cells is painted in the selection colour, except the current
// cell, which keeps its own; a disabled grid shows no selection colour.
TEST_F(PaintingTest, SelectedCellsButTheCurrentOneTakeTheSelectionColour) {
  MakeGrid(4, 400, 200);
  UsePalette();
  Col(1)->SetColor(Own);
  Grid->ChangeSelection(Rect(0, 0, 2, 3), false);
  ASSERT_EQ(Grid->CurCol(), 0);
  ASSERT_EQ(Grid->CurRow(), 0);
  for (bool Enabled : {true, false}) {
    SCOPED_TRACE(Enabled);
    Grid->SetEnabled(Enabled);
    const QImage Img = Shot();
    for (int C = 0; C < 4; ++C)
      for (int R = 0; R < 5; ++R) {
        SCOPED_TRACE(testing::Message() << "cell " << C << ", " << R);
        TColor Own_ = C == 1 ? Own : (R % 2 ? Alt : Back);
        const bool Selected = C <= 2 && R <= 3 && !(C == 0 && R == 0);
        EXPECT_TRUE(AreaIs(Img, Inflated(Inside(C, R), -3, -3), Enabled && Selected ? Sel : Own_));
      }
  }
}

// ---------------------------------------------------------------------------
// The selection frame and its handle

// Pixels around the frame of F, classified: the fill handle's outline and
// inside, the three-pixel ring (where the cells' clip lets it show), or
// neither.
enum TFramePart { fpNone, fpRing, fpHandleOutline, fpHandleInside };

TFramePart FramePart(const TRect& F, const TRect& Handle, int X, int Y, int ClipLeft, int ClipTop) {
  if (X >= Handle.Left && X < Handle.Right && Y >= Handle.Top && Y < Handle.Bottom) {
    const bool Edge = X == Handle.Left || X == Handle.Right - 1 || Y == Handle.Top || Y == Handle.Bottom - 1;
    return Edge ? fpHandleOutline : fpHandleInside;
  }
  const bool InOuter = X >= F.Left - 1 && X <= F.Right && Y >= F.Top - 1 && Y <= F.Bottom;
  const bool InInner = X >= F.Left + 2 && X <= F.Right - 3 && Y >= F.Top + 2 && Y <= F.Bottom - 3;
  if (InOuter && !InInner && X >= ClipLeft && Y >= ClipTop) return fpRing;
  return fpNone;
}

TEST_F(PaintingTest, FocusedFrameIsBlackOnExactlyTheSelectionRing) {
  MakeGrid(4);
  UsePalette();
  Grid->ChangeSelection(Rect(0, 0, 1, 1), false);
  Focus();
  const QImage Img = Shot();
  const TRect F = Rect(19, 17, 180, 54);
  EXPECT_EQ(Grid->HandleRect(), Rect(F.Right - 3, F.Bottom - 3, F.Right + 3, F.Bottom + 3));
  EXPECT_EQ(Grid->HandleCorner(), 0);
  int Ring = 0;
  for (int Y = 0; Y < 80; ++Y)
    for (int X = 0; X < 200; ++X) {
      switch (FramePart(F, Grid->HandleRect(), X, Y, 20, 18)) {
        case fpRing: ASSERT_TRUE(PixelIs(Img, X, Y, Black)); ++Ring; break;
        case fpHandleOutline: ASSERT_TRUE(PixelIs(Img, X, Y, White)); break;
        case fpHandleInside: ASSERT_TRUE(PixelIs(Img, X, Y, Black)); break;
        case fpNone: ASSERT_FALSE(PixelIs(Img, X, Y, Black)) << "frame pixel outside the ring"; break;
      }
    }
  EXPECT_GT(Ring, 3 * (160 + 36));
}

TEST_F(PaintingTest, UnfocusedFrameAndHandleAreInTheGridColour) {
  MakeGrid(4);
  UsePalette();
  auto* Other = new TEdit(Form.get());
  Other->SetParent(Form.get());
  Other->SetBounds(400, 10, 80, 20);
  Flush();
  Other->SetFocus();
  Flush();
  ASSERT_FALSE(Grid->Focused());
  Grid->ChangeSelection(Rect(1, 1, 2, 2), false);
  const QImage Img = Shot();
  const TRect F = Rect(99, 35, 260, 72);  // cells (1, 1) .. (2, 2); the current cell stays (0, 0)
  for (int Y = 20; Y < 90; ++Y)
    for (int X = 20; X < 280; ++X) {
      switch (FramePart(F, Grid->HandleRect(), X, Y, 20, 18)) {
        case fpRing:
        case fpHandleInside: ASSERT_TRUE(PixelIs(Img, X, Y, GridLines)); break;
        case fpHandleOutline: ASSERT_TRUE(PixelIs(Img, X, Y, White)); break;
        case fpNone: break;
      }
    }
  EXPECT_TRUE(PixelIs(Img, 101, 40, Sel));  // just inside the ring
  EXPECT_TRUE(PixelIs(Img, 140, 40, Sel));
  EXPECT_TRUE(PixelIs(Img, 140, 73, Alt));  // just below it
}

// The selection is (1, 1) .. (2, 2) while the current cell is (0, 0): the
// frame follows the selection.
TEST_F(PaintingTest, FrameSurroundsTheSelectionNotTheCurrentCell) {
  MakeGrid(4);
  UsePalette();
  Focus();
  Grid->ChangeSelection(Rect(1, 1, 2, 2), false);
  const QImage Img = Shot();
  const TRect F = Rect(99, 35, 260, 72);
  EXPECT_EQ(Grid->HandleRect(), Rect(257, 69, 263, 75));
  for (int Y = 20; Y < 90; ++Y)
    for (int X = 20; X < 280; ++X) {
      const TFramePart Part = FramePart(F, Grid->HandleRect(), X, Y, 20, 18);
      if (Part == fpNone)
        ASSERT_FALSE(PixelIs(Img, X, Y, Black));
      else
        ASSERT_TRUE(PixelIs(Img, X, Y, Part == fpHandleOutline ? White : Black));
    }
}

TEST_F(PaintingTest, DisabledGridShowsNoFrameAndDrawsTextsInItsDimColours) {
  MakeGrid(3);
  UsePalette();
  Grid->SetGutterKind(gkNumber);
  Col(1)->SetTitle("Title");
  Grid->SetCells(0, 0, "current");
  Grid->SetCells(1, 2, "cell");
  Focus();
  Grid->SetEnabled(false);
  const QImage Img = Shot();

  TReferenceImage Ref(Img.width(), Img.height(), Magenta);
  DrawExpectedCell(Ref, 1, 2, GridLines);
  DrawExpectedCell(Ref, 0, 0, GridLines);
  Ref.Canvas.Brush().SetColor(Head);
  Ref.Canvas.FillRect(Rect(101, 1, 178, 16));
  DrawExpectedBlockText(Ref, Grid->HeaderFont(), Dark, Rect(101, 1, 177, 15), {"Title"});
  Ref.Canvas.Brush().SetColor(Head);
  Ref.Canvas.FillRect(Rect(1, 37, 18, 52));  // gutter block of row 1
  DrawExpectedBlockText(Ref, Grid->GutterFont(), Dark, Rect(1, 37, 17, 51), {"2"});

  EXPECT_TRUE(SameArea(Img, Ref.Img(), Inside(1, 2)));
  // No frame: the current cell shows its grid lines and colour to the edges.
  EXPECT_TRUE(SameArea(Img, Ref.Img(), Inside(0, 0)));
  EXPECT_TRUE(AreaIs(Img, Rect(20, 35, 99, 36), GridLines));
  EXPECT_TRUE(AreaIs(Img, Rect(99, 18, 100, 35), GridLines));
  EXPECT_EQ(CountColor(Img, ClientRect(), Black), 0);
  EXPECT_TRUE(SameArea(Img, Ref.Img(), Rect(101, 1, 178, 16)));
  EXPECT_TRUE(SameArea(Img, Ref.Img(), Rect(1, 37, 18, 52)));
}

struct TCornerCase {
  const char* Name;
  TPoint Press;       // a gutter press selects a row, a header press a column
  TRect Frame;        // the frame of the selection it makes
  TRect Handle;       // the handle that paint draws at HandleCorner
};

class HandleCorners : public PaintingTest, public ::testing::WithParamInterface<TCornerCase> {};

// Selecting a row puts the handle at the frame's bottom-left corner, a
// column at its top-right; the paint sets HandleCorner back to 0, so the next
// paint draws it at the bottom-right again.
TEST_P(HandleCorners, HandleIsDrawnAtTheCornerTheMouseChose) {
  const TCornerCase& P = GetParam();
  MakeGrid(3);
  UsePalette();
  Click(P.Press.X, P.Press.Y);
  ASSERT_TRUE(Grid->Focused());
  const QImage Img = Shot();
  EXPECT_EQ(Grid->HandleRect(), P.Handle);
  EXPECT_EQ(Grid->HandleCorner(), 0);
  for (int Y = 0; Y < Grid->ClientHeight(); ++Y)
    for (int X = 0; X < Grid->ClientWidth(); ++X) {
      switch (FramePart(P.Frame, P.Handle, X, Y, 20, 18)) {
        case fpHandleOutline: ASSERT_TRUE(PixelIs(Img, X, Y, White)); break;
        case fpHandleInside:
        case fpRing: ASSERT_TRUE(PixelIs(Img, X, Y, Black)); break;
        case fpNone: ASSERT_FALSE(PixelIs(Img, X, Y, Black)); break;
      }
    }
  Repaint();
  const TRect F = P.Frame;
  EXPECT_EQ(Grid->HandleRect(), Rect(F.Right - 3, F.Bottom - 3, F.Right + 3, F.Bottom + 3));
  EXPECT_TRUE(PixelIs(Shot(), F.Right, F.Bottom, Black));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, HandleCorners,
    ::testing::Values(
        // Row 2 across the three columns: (19, 53, 260, 72), handle (F.Left + 2, F.Bottom - 3, ...).
        TCornerCase{"RowBottomLeft", Point(10, 60), Rect(19, 53, 260, 72), Rect(21, 69, 27, 75)},
        // Column 1 down the five rows: (99, 17, 180, 108), handle (F.Right - 3, F.Top + 2, ...).
        TCornerCase{"ColumnTopRight", Point(140, 9), Rect(99, 17, 180, 108), Rect(177, 19, 183, 25)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// While the fill handle is dragged, a dotted black frame surrounds the source
// range besides the selection frame round the range it grows to.
TEST_F(PaintingTest, FillSourceHasADottedFrameWhileTheHandleIsDragged) {
  MakeGrid(3);
  UsePalette();
  Click(140, 45);  // cell (1, 1)
  ASSERT_EQ(Grid->Selection(), Rect(1, 1, 1, 1));
  ASSERT_EQ(Grid->HandleRect(), Rect(177, 51, 183, 57));
  QWidget* Client = Grid->ClientWidget();
  Hover(179, 53);
  QTest::mousePress(Client, Qt::LeftButton, {}, QPoint(179, 53));
  QTest::mouseMove(Client, QPoint(220, 80));
  ASSERT_EQ(Grid->FillSource(), Rect(1, 1, 1, 1));
  ASSERT_EQ(Grid->Selection(), Rect(1, 1, 2, 3));
  QImage Img = Shot();

  // The source's frame (99, 35, 180, 54): its right and bottom edges lie inside
  // the selection, on the grid lines, every other pixel black.
  auto Alternates = [](const QImage& I, TPoint From, int DX, int DY, int N) {
    bool Previous = PixelIs(I, From.X, From.Y, Black);
    for (int K = 1; K < N; ++K) {
      const bool B = PixelIs(I, From.X + K * DX, From.Y + K * DY, Black);
      if (B == Previous) return false;
      Previous = B;
    }
    return true;
  };
  EXPECT_TRUE(Alternates(Img, Point(179, 38), 0, 1, 13));
  EXPECT_TRUE(Alternates(Img, Point(102, 53), 1, 0, 75));
  EXPECT_TRUE(PixelIs(Img, 258, 60, Black));  // the selection's frame at its right edge

  QTest::mouseRelease(Client, Qt::LeftButton, {}, QPoint(220, 80));
  Img = Shot();
  EXPECT_EQ(Grid->FillSource(), Rect(-1, -1, -1, -1));
  EXPECT_EQ(CountColor(Img, Rect(179, 38, 180, 51), Black), 0);
  EXPECT_EQ(CountColor(Img, Rect(101, 53, 178, 54), Black), 0);
}

// While the editor is open a redraw keeps the end of a left-aligned text that
// is too long in view; a text that fits starts at the left.
TEST_F(PaintingTest, RedrawWhileEditingKeepsTheEndOfALongTextVisible) {
  MakeGrid(3);
  UsePalette();
  Click(140, 63);  // cell (1, 2) becomes current
  Click(140, 63);  // and a second press opens the editor
  ASSERT_TRUE(Grid->Editing());
  ASSERT_TRUE(Grid->Inplace().Visible());
  const int Paints = Grid->Paints;
  for (const char* Text : {"fits", "a text far too long to fit into the cell"}) {
    SCOPED_TRACE(Text);
    Grid->Inplace().SetText(Text);  // the editor writes the cell as a user edit
    ASSERT_EQ(Grid->ReadCell(1, 2), Text);
    ASSERT_TRUE(Grid->InvalidRegion().IsEmpty());
    const QImage Img = OwnPixels();
    TReferenceImage Ref(Img.width(), Img.height(), Magenta);
    DrawExpectedCell(Ref, 1, 2, Col(1)->Font().Color(), true);
    const TRect Cell = Inside(1, 2);
    EXPECT_TRUE(SameArea(Img, Ref.Img(), Rect(Cell.Left + 3, Cell.Top + 1, Cell.Right - 3, Cell.Bottom - 1)));
  }
  EXPECT_EQ(Grid->Paints, Paints);
  // The caret goes after the text, at most at the text area's right edge.
  EXPECT_EQ(Grid->RedrawCell(1, 2), Point(176, 54));
}

TEST_F(PaintingTest, PointerFollowsTheCurrentRow) {
  MakeGrid(3);
  UsePalette();
  Grid->SetGutterKind(gkPointer);
  Click(140, 63);  // cell (1, 2)
  ASSERT_EQ(Grid->CurRow(), 2);
  const QImage Img = Shot();
  const int Top = Y0(2) - 1, Bottom = Y0(2) + 18;
  for (int Y = Top + 5; Y <= Bottom - 5; ++Y) EXPECT_TRUE(PixelIs(Img, 6, Y, Dark));
  EXPECT_TRUE(PixelIs(Img, 14, Top + 9, Light));
  for (int R : {0, 1, 3, 4}) EXPECT_EQ(CountColor(Img, Rect(1, Y0(R) + 1, 18, Y0(R) + 16), Dark), 0);
}

// Enter and Shift+Enter walk through a range without changing the
// selection; the pointer still moves with the current row.
TEST_F(PaintingTest, PointerFollowsEnterThroughARange) {
  MakeGrid(3);
  UsePalette();
  Grid->SetGutterKind(gkPointer);
  Focus();
  Click(140, 45);  // cell (1, 1)
  QTest::keyClick(Grid->ClientWidget(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(Grid->ClientWidget(), Qt::Key_Down, Qt::ShiftModifier);
  Shot();
  for (auto [Key, Mods, Row] : {std::tuple{Qt::Key_Return, Qt::NoModifier, 2}, {Qt::Key_Return, Qt::NoModifier, 3},
                                {Qt::Key_Return, Qt::ShiftModifier, 2}}) {
    QTest::keyClick(Grid->ClientWidget(), Key, Mods);
    ASSERT_EQ(Grid->CurRow(), Row);
    const QImage Img = Shot();
    EXPECT_TRUE(PixelIs(Img, 6, Y0(Row) + 4, Dark));
    for (int R = 0; R < 5; ++R)
      if (R != Row) {
        EXPECT_EQ(CountColor(Img, Rect(1, Y0(R) + 1, 18, Y0(R) + 16), Dark), 0) << R;
      }
  }
}

// The immediate redraw of a cell half under the header or the gutter draws
// nothing over them.
TEST_F(PaintingTest, RedrawOfAPartlyHiddenCellStaysInsideTheCellArea) {
  MakeGrid(3, 200, 150);
  UsePalette();
  Grid->SetGutterKind(gkNumber);
  Grid->SetRowCount(40);
  for (int C = 0; C < 3; ++C) Grid->SetCells(C, 3, "WWWWWWWWWWWWWWWW");
  Grid->WMMouseWheel(-(3 * 18 + 9), TShiftState(), Point(0, 0));
  Grid->SetScrollX(30);
  const QImage Before = Shot();
  for (int C = 0; C < 3; ++C) Grid->RedrawCell(C, 3);
  const QImage After = Shot();
  const TRect Area = Grid->CellArea();
  for (int Y = 0; Y < After.height(); ++Y)
    for (int X = 0; X < After.width(); ++X)
      if (!Area.Contains(Point(X, Y))) {
        ASSERT_EQ(After.pixel(X, Y), Before.pixel(X, Y)) << X << ", " << Y;
      }
}

// ---------------------------------------------------------------------------
// Header, gutter and footer blocks

class BlockEdges : public PaintingTest, public ::testing::WithParamInterface<bool> {};

// The header block of column 1, (99, -1, 180, 18), pixel by pixel.
TEST_P(BlockEdges, LightInsideTopLeftAndDarkInsideBottomRightUnlessFlat) {
  const bool Flat = GetParam();
  MakeGrid(3);
  UsePalette();
  for (int C = 0; C < 3; ++C) Col(C)->SetTitle(std::string(1, char('A' + C)));
  Grid->SetFlat(Flat);
  const QImage Img = Shot();
  const TColor Outline = Flat ? Dark : Black;
  // The title "B" stands in the middle; its pixels are left out.
  const int TW = WidthIn(Grid->HeaderFont(), "B");
  const TRect Text = Rect(101 + (76 - TW) / 2, 1, 101 + (76 - TW) / 2 + TW, 16);
  for (int Y = 0; Y <= 17; ++Y)
    for (int X = 99; X <= 179; ++X) {
      if (X >= Text.Left && X < Text.Right && Y >= Text.Top && Y < Text.Bottom) continue;
      TColor Want = Head;
      if (X == 100 || Y == 0) Want = Light;
      if (!Flat && (X == 178 || Y == 16)) Want = Dark;
      if (X == 99 || X == 179 || Y == 17) Want = Outline;
      ASSERT_TRUE(PixelIs(Img, X, Y, Want));
    }
  // A gutter block has the same edges: row 1's, (-1, 35, 20, 54).
  EXPECT_TRUE(PixelIs(Img, 19, 45, Outline));
  EXPECT_TRUE(PixelIs(Img, 5, 53, Outline));
  EXPECT_TRUE(PixelIs(Img, 0, 45, Light));
  EXPECT_TRUE(PixelIs(Img, 5, 36, Light));
  EXPECT_TRUE(PixelIs(Img, 18, 45, Flat ? Head : Dark));
  EXPECT_TRUE(PixelIs(Img, 5, 52, Flat ? Head : Dark));
}

INSTANTIATE_TEST_SUITE_P(Styles, BlockEdges, ::testing::Values(true, false),
                         [](const auto& Info) { return std::string(Info.param ? "Flat" : "Raised"); });

struct THeaderTextCase {
  const char* Name;
  const char* Title;
  std::vector<std::string> TextLines;
};

class HeaderText : public PaintingTest, public ::testing::WithParamInterface<THeaderTextCase> {};

// A block text splits at ";" into lines centred in the block as a group.
TEST_P(HeaderText, SplitsAtSemicolonsIntoCentredLines) {
  const THeaderTextCase& P = GetParam();
  MakeGrid(3);
  UsePalette();
  Grid->SetHeaderLine(3);
  Col(1)->SetTitle(P.Title);
  const QImage Img = Shot();
  // The block of column 1 covers the three header lines: (99, -1, 180, 54).
  TReferenceImage Ref(Img.width(), Img.height(), Head);
  DrawExpectedBlockText(Ref, Grid->HeaderFont(), Grid->HeaderFont().Color(), Rect(101, 1, 177, 51), P.TextLines);
  EXPECT_TRUE(SameArea(Img, Ref.Img(), Rect(101, 1, 179, 53)));
  EXPECT_LT(CountColor(Img, Rect(101, 1, 177, 51), Head), 76 * 50) << "no text drawn";
}

INSTANTIATE_TEST_SUITE_P(Titles, HeaderText,
                         ::testing::Values(THeaderTextCase{"OneLine", "Title", {"Title"}},
                                           THeaderTextCase{"TwoLines", "Top;Bottom", {"Top", "Bottom"}},
                                           THeaderTextCase{"FinalSeparatorAddsNoLine", "Top;", {"Top"}},
                                           THeaderTextCase{"EmptyFirstLine", ";Bottom", {"", "Bottom"}},
                                           THeaderTextCase{"EmptyMiddleLine", "A;;B", {"A", "", "B"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TPointerCase {
  const char* Name;
  bool Handled;
};

class Pointer : public PaintingTest, public ::testing::WithParamInterface<TPointerCase> {};

// With GutterWidth 20 and row height 18 the glyph's vertical edge stands at
// x = 6 from R.Bottom - 5 up to R.Top + 5 and its tip at (14, R.Top + 9);
// it is drawn in the current row even when the handler drew the block.
TEST_P(Pointer, MarksTheCurrentRowEvenUnderAHandledBlock) {
  MakeGrid(3);
  UsePalette();
  Grid->SetGutterKind(gkPointer);
  if (GetParam().Handled)
    Grid->OnDrawGutter = [](TObject*, TCanvas* C, TRect Rc, std::string, bool& Handled) {
      C->Brush().SetColor(Magenta);
      C->FillRect(Rc);
      Handled = true;
    };
  const QImage Img = Shot();
  ASSERT_EQ(Grid->CurRow(), 0);
  const int Top = 17, Bottom = 36;  // row 0's gutter block (-1, 17, 20, 36)
  for (int Y = Top + 5; Y <= Bottom - 5; ++Y) EXPECT_TRUE(PixelIs(Img, 6, Y, Dark));
  EXPECT_TRUE(PixelIs(Img, 14, Top + 9, Light));
  EXPECT_TRUE(PixelIs(Img, 10, 24, Dark));                    // on the upper edge
  EXPECT_EQ(CountColor(Img, Rect(7, 22, 14, 27), Dark), 7);   // one pixel a column
  EXPECT_EQ(CountColor(Img, Rect(7, 26, 14, 32), Light), 7);  // the lower edge
  EXPECT_TRUE(PixelIs(Img, 5, 26, GetParam().Handled ? Magenta : Head));
  EXPECT_TRUE(PixelIs(Img, 15, 26, GetParam().Handled ? Magenta : Head));
  // No other row has the glyph.
  for (int R = 1; R < 5; ++R) EXPECT_EQ(CountColor(Img, Rect(1, Y0(R) + 1, 18, Y0(R) + 16), Dark), 0);
}

INSTANTIATE_TEST_SUITE_P(Handlers, Pointer,
                         ::testing::Values(TPointerCase{"Drawn", false}, TPointerCase{"Handled", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TGutterCase {
  const char* Name;
  TGutterKind Kind;
  std::vector<std::string> Texts;
};

class GutterTexts : public PaintingTest, public ::testing::WithParamInterface<TGutterCase> {};

TEST_P(GutterTexts, EachKindGivesItsRowText) {
  const TGutterCase& P = GetParam();
  MakeGrid(2);
  UsePalette();
  Grid->GutterStrings().Add("first");
  Grid->GutterStrings().Add("second");
  Grid->SetGutterWidth(50);
  Grid->SetGutterKind(P.Kind);
  std::vector<TCall> Calls;
  Grid->OnDrawGutter = [&Calls](TObject*, TCanvas*, TRect Rc, std::string Str, bool&) {
    Calls.push_back({0, 0, Rc, Str});
  };
  const QImage Img = Shot();
  std::vector<TCall> Expected;
  for (int R = 0; R < 5; ++R) Expected.push_back({0, 0, Rect(-1, 17 + 18 * R, 50, 36 + 18 * R), P.Texts[R]});
  EXPECT_EQ(Calls, Expected);

  // The texts are drawn centred in their blocks (the pointer's row aside).
  for (int R = 0; R < 5; ++R) {
    SCOPED_TRACE(R);
    if (P.Kind == gkPointer && R == Grid->CurRow()) continue;
    const TRect Block = Rect(-1, 17 + 18 * R, 50, 36 + 18 * R);
    TReferenceImage Ref(Img.width(), Img.height(), Head);
    const TRect A = Rect(Block.Left + 2, Block.Top + 2, Block.Right - 3, Block.Bottom - 3);
    DrawExpectedBlockText(Ref, Grid->GutterFont(), Grid->GutterFont().Color(), A, {P.Texts[R]});
    EXPECT_TRUE(SameArea(Img, Ref.Img(), Rect(1, Block.Top + 2, 49, Block.Bottom - 1)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GutterTexts,
    ::testing::Values(TGutterCase{"Blank", gkBlank, {"", "", "", "", ""}},
                      TGutterCase{"Pointer", gkPointer, {"", "", "", "", ""}},
                      TGutterCase{"Numbers", gkNumber, {"1", "2", "3", "4", "5"}},
                      TGutterCase{"StringsThenEmptyBlocks", gkString, {"first", "second", "", "", ""}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PaintingTest, FooterHasABlockForEveryColumnACornerAndAFiller) {
  MakeGrid(3);
  UsePalette();
  for (int C = 0; C < 3; ++C) Col(C)->SetFooter(std::string(1, 'F').append(std::to_string(C)));
  Col(1)->SetVisible(false);
  Grid->SetShowFooter(true);
  ASSERT_EQ(Grid->FooterTop(), 107);
  std::vector<TCall> Calls;
  Grid->OnDrawFooter = [&Calls](TObject*, TCanvas*, TRect Rc, std::string Str, bool&) {
    Calls.push_back({0, 0, Rc, Str});
  };
  const QImage Img = Shot();
  const std::vector<TCall> Expected = {
      {0, 0, Rect(19, 107, 100, 126), "F0"},
      {0, 0, Rect(99, 107, 100, 126), "F1"},  // the hidden column: one pixel wide
      {0, 0, Rect(99, 107, 180, 126), "F2"},
      {0, 0, Rect(-1, 107, 20, 126), ""},     // the corner
      {0, 0, Rect(-1, 125, 180, 200), ""},    // the filler down to the bottom
  };
  EXPECT_EQ(Calls, Expected);

  EXPECT_FALSE(AreaIs(Img, Rect(181, 109, 257, 123), Head)) << "footer text F2 not drawn";
  EXPECT_TRUE(AreaIs(Img, Rect(0, 107, 180, 108), Dark));  // the footer's top outline
  EXPECT_TRUE(AreaIs(Img, Rect(1, 127, 178, 198), Head));  // the filler's inside
  EXPECT_TRUE(AreaIs(Img, Rect(180, 0, 300, 200), Back));  // right of the last column
  EXPECT_TRUE(AreaIs(Img, Rect(20, 90, 99, 106), Back));   // row 4 above the footer

  // With more rows than fit, the footer takes the last whole row slot.
  Grid->SetRowCount(30);
  Calls.clear();
  Repaint();
  ASSERT_EQ(Grid->FooterTop(), (200 / 18 - 1) * 18 - 1);
  ASSERT_EQ(Calls.size(), 5u);
  EXPECT_EQ(Calls[0].Rc, Rect(19, 179, 100, 198));
  EXPECT_EQ(Calls[4].Rc, Rect(-1, 197, 180, 200));
}

// ---------------------------------------------------------------------------
// Owner drawing

TEST_F(PaintingTest, HandledLeavesTheWholeCellOrBlockToTheHandler) {
  MakeGrid(3);
  UsePalette();
  Grid->SetShowFooter(true);
  Grid->SetGutterKind(gkNumber);
  Col(1)->SetTitle("Title");
  Col(2)->SetFooter("Sum");
  Grid->SetCells(1, 2, "covered text");
  constexpr TColor Blue = 0x00FF0000, Green = 0x0000FF00, Red = 0x000000FF;
  auto Fill = [](TCanvas* C, const TRect& Rc, TColor Color) {
    C->Brush().SetColor(Color);
    C->FillRect(Rc);
  };
  Grid->OnDrawCell = [&](TObject*, TCanvas* C, int X, int Y, TRect Rc, bool& Handled) {
    if (X == 1 && Y == 2) Fill(C, Rc, Magenta), Handled = true;
  };
  Grid->OnDrawHeader = [&](TObject*, TCanvas* C, TRect Rc, std::string Str, bool& Handled) {
    if (Str == "Title") Fill(C, Rc, Blue), Handled = true;
  };
  Grid->OnDrawGutter = [&](TObject*, TCanvas* C, TRect Rc, std::string Str, bool& Handled) {
    if (Str == "3") Fill(C, Rc, Green), Handled = true;
  };
  Grid->OnDrawFooter = [&](TObject*, TCanvas* C, TRect Rc, std::string Str, bool& Handled) {
    if (Str == "Sum") Fill(C, Rc, Red), Handled = true;
  };
  const QImage Img = Shot();
  // Only the lines that later neighbours share are drawn over.
  EXPECT_TRUE(AreaIs(Img, Rect(99, 53, 179, 71), Magenta));
  EXPECT_TRUE(AreaIs(Img, Rect(99, 0, 179, 18), Blue));
  EXPECT_TRUE(AreaIs(Img, Rect(0, 53, 20, 71), Green));
  EXPECT_TRUE(AreaIs(Img, Rect(179, 107, 260, 125), Red));
  // Neighbours are drawn by the grid.
  EXPECT_TRUE(PixelIs(Img, 179, 60, GridLines));
  EXPECT_TRUE(PixelIs(Img, 140, 71, GridLines));
  EXPECT_TRUE(PixelIs(Img, 140, 50, Alt));
}

struct TCanvasCase {
  const char* Name;
  bool Enabled;
  bool Flat;
};

class PreparedCanvas : public PaintingTest, public ::testing::WithParamInterface<TCanvasCase> {};

TEST_P(PreparedCanvas, EachEventFindsItsFontBrushAndPen) {
  const TCanvasCase& P = GetParam();
  MakeGrid(3);
  UsePalette();
  Grid->SetShowFooter(true);
  Grid->SetFlat(P.Flat);
  Col(1)->SetColor(Own);
  Col(1)->Font().SetSize(11);
  Col(1)->Font().SetStyle({fsBold});
  Col(1)->Font().SetColor(0x00123456);
  Grid->HeaderFont().SetSize(8);
  Grid->HeaderFont().SetStyle({fsItalic});
  Grid->GutterFont().SetSize(7);
  Grid->FooterFont().SetSize(10);
  Grid->FooterFont().SetStyle({fsUnderline});
  Grid->SetEnabled(P.Enabled);

  struct TSeen {
    int Calls = 0;
    bool FontOk = true, BrushOk = true, PenOk = true;
  };
  auto Check = [](TSeen& S, TCanvas* C, const TFont& Font, TColor FontColor, TColor Brush, TColor Pen) {
    ++S.Calls;
    TFont Want;
    Want.Assign(&Font);
    Want.SetColor(FontColor);
    S.FontOk = S.FontOk && C->Font().IsEqual(Want);
    S.BrushOk = S.BrushOk && C->Brush().Style() == bsSolid && C->Brush().Color() == Brush;
    S.PenOk = S.PenOk && C->Pen().Color() == Pen;
  };
  TSeen Cells, Header, Gutter, Footer;
  const TColor BlockPen = P.Flat ? Dark : Black;
  const bool Dim = !P.Enabled;
  Grid->OnDrawCell = [&](TObject* Sender, TCanvas* C, int X, int Y, TRect, bool&) {
    EXPECT_EQ(Sender, Grid);
    EXPECT_EQ(C, &Grid->Canvas());
    const TFont& F = Col(X)->Font();
    Check(Cells, C, F, Dim ? GridLines : F.Color(), Grid->CellColor(X, Y), GridLines);
  };
  Grid->OnDrawHeader = [&](TObject*, TCanvas* C, TRect, std::string, bool&) {
    Check(Header, C, Grid->HeaderFont(), Dim ? Dark : Grid->HeaderFont().Color(), Head, BlockPen);
  };
  Grid->OnDrawGutter = [&](TObject*, TCanvas* C, TRect, std::string, bool&) {
    Check(Gutter, C, Grid->GutterFont(), Dim ? Dark : Grid->GutterFont().Color(), Head, BlockPen);
  };
  Grid->OnDrawFooter = [&](TObject*, TCanvas* C, TRect, std::string, bool&) {
    Check(Footer, C, Grid->FooterFont(), Dim ? Dark : Grid->FooterFont().Color(), Head, BlockPen);
  };
  Repaint();
  for (const TSeen* S : {&Cells, &Header, &Gutter, &Footer}) {
    EXPECT_GT(S->Calls, 0);
    EXPECT_TRUE(S->FontOk);
    EXPECT_TRUE(S->BrushOk);
    EXPECT_TRUE(S->PenOk);
  }
  EXPECT_EQ(Cells.Calls, 3 * 5);
  EXPECT_EQ(Header.Calls, 1 + 1);  // the empty titles merge into one block; the corner
  EXPECT_EQ(Gutter.Calls, 5);
  EXPECT_EQ(Footer.Calls, 3 + 2);

  // RedrawCell: the column's font, dimmed as a full paint dims it (a cell
  // written into a disabled grid must not stand out from its neighbours), the
  // cell colour, and the pen as it was.
  constexpr TColor Untouched = 0x00010203;
  Grid->Canvas().Pen().SetColor(Untouched);
  TSeen Redraw;
  Grid->OnDrawCell = [&](TObject*, TCanvas* C, int X, int Y, TRect, bool&) {
    const TFont& F = Col(X)->Font();
    Check(Redraw, C, F, Dim ? GridLines : F.Color(), Grid->CellColor(X, Y), Untouched);
  };
  Grid->RedrawCell(1, 1);
  EXPECT_EQ(Redraw.Calls, 1);
  EXPECT_TRUE(Redraw.FontOk);
  EXPECT_TRUE(Redraw.BrushOk);
  EXPECT_TRUE(Redraw.PenOk);
}

INSTANTIATE_TEST_SUITE_P(States, PreparedCanvas,
                         ::testing::Values(TCanvasCase{"EnabledFlat", true, true},
                                           TCanvasCase{"EnabledRaised", true, false},
                                           TCanvasCase{"DisabledFlat", false, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// Edge cases of the whole paint

class WithoutVisibleColumns : public PaintingTest, public ::testing::WithParamInterface<bool> {};

// No columns, or only hidden ones: the layout has no bands, and the whole
// client is the grid's colour with no header, gutter or footer.
TEST_P(WithoutVisibleColumns, TheWholeClientIsTheGridColour) {
  const bool Hidden = GetParam();
  MakeGrid(Hidden ? 3 : 0);
  UsePalette();
  int Events = 0;
  Grid->OnDrawHeader = Grid->OnDrawGutter = Grid->OnDrawFooter = [&](TObject*, TCanvas*, TRect, std::string,
                                                                      bool&) { ++Events; };
  Grid->OnDrawCell = [&](TObject*, TCanvas*, int, int, TRect, bool&) { ++Events; };
  Grid->SetShowFooter(true);
  for (int C = 0; C < Grid->ColCount(); ++C) Col(C)->SetVisible(false);
  Flush();
  Poison();
  Events = 0;
  Repaint();
  EXPECT_TRUE(AreaIs(Shot(), ClientRect(), Back));
  EXPECT_EQ(Events, 0);
}

INSTANTIATE_TEST_SUITE_P(Columns, WithoutVisibleColumns, ::testing::Values(false, true),
                         [](const auto& Info) { return std::string(Info.param ? "AllHidden" : "None"); });

TEST_F(PaintingTest, WithoutRowsOnlyTheHeaderAndTheOutsideAreDrawn) {
  MakeGrid(3);
  UsePalette();
  Col(1)->SetTitle("Title");
  Grid->SetRowCount(0);
  Focus();
  int CellEvents = 0, GutterEvents = 0;
  std::vector<std::string> Headers;
  Grid->OnDrawCell = [&](TObject*, TCanvas*, int, int, TRect, bool&) { ++CellEvents; };
  Grid->OnDrawGutter = [&](TObject*, TCanvas*, TRect, std::string, bool&) { ++GutterEvents; };
  Grid->OnDrawHeader = [&](TObject*, TCanvas*, TRect, std::string Str, bool&) { Headers.push_back(Str); };
  Poison();
  Repaint();
  const QImage Img = Shot();
  EXPECT_EQ(CellEvents, 0);
  EXPECT_EQ(GutterEvents, 0);
  EXPECT_EQ(Headers, (std::vector<std::string>{"", "Title", "", ""}));  // three blocks and the corner
  EXPECT_TRUE(AreaIs(Img, Rect(0, 18, 300, 200), Back));
  EXPECT_TRUE(AreaIs(Img, Rect(260, 0, 300, 18), Back));
  EXPECT_TRUE(AreaIs(Img, Rect(0, 17, 260, 18), Dark));  // header and corner outlines
  EXPECT_EQ(CountColor(Img, ClientRect(), Magenta), 0);
  EXPECT_EQ(CountColor(Img, ClientRect(), Black), 0);
}

struct TOutsideCase {
  const char* Name;
  int Rows;
  int WheelSteps;  // wheel deltas of -10 after scrolling to the end (-1: stay at the top)
  TRect BackArea;  // Right 0: the client width
  TPoint CellPixel;
};

class OutsideAreas : public PaintingTest, public ::testing::WithParamInterface<TOutsideCase> {};

TEST_P(OutsideAreas, AreFilledWithTheGridColour) {
  const TOutsideCase& P = GetParam();
  MakeGrid(2);
  UsePalette(Own);
  Grid->SetRowCount(P.Rows);
  if (P.WheelSteps >= 0) {
    Grid->SetScrollY(Grid->MaxScrollY());
    for (int I = 0; I < P.WheelSteps; ++I) Grid->WMMouseWheel(10, TShiftState(), Point(50, 50));
  }
  const QImage Img = Shot();
  TRect A = P.BackArea;
  if (A.Right == 0) A.Right = Grid->ClientWidth();
  EXPECT_TRUE(AreaIs(Img, A, Back));
  EXPECT_TRUE(AreaIs(Img, Rect(180, 0, Grid->ClientWidth(), Grid->ClientHeight()), Back));
  EXPECT_TRUE(PixelIs(Img, P.CellPixel.X, P.CellPixel.Y, Own));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideAreas,
    ::testing::Values(
        // Below the last row, gutter included: (0, UsedHeight, ...).
        TOutsideCase{"BelowTheLastRow", 5, -1, Rect(0, 108, 0, 200), Point(50, 100)},
        // At the end, below the last whole row slot: ((200 - 18) div 18) x 18 + 18 = 198.
        TOutsideCase{"BelowTheLastWholeSlotAtTheEnd", 20, 0, Rect(0, 198, 0, 200), Point(50, 190)},
        // Within a row of the end (ScrollY 170, MaxScrollY 180) the same strip;
        // the gutter, drawn afterwards, keeps its last block there.
        TOutsideCase{"NearlyAtTheEnd", 20, 1, Rect(20, 198, 0, 200), Point(50, 197)},
        // Not at the end: the partly visible row reaches the bottom.
        TOutsideCase{"AwayFromTheEnd", 20, 2, Rect(180, 0, 0, 200), Point(50, 198)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Nothing is erased before a paint, so each full paint must cover every pixel:
// the backing image is covered with magenta first, then the grid repaints.
struct TCoverageCase {
  const char* Name;
  std::function<void(TvxSmartGrid*)> Setup;
};

class Coverage : public PaintingTest, public ::testing::WithParamInterface<TCoverageCase> {};

TEST_P(Coverage, EveryPixelOfTheClientIsPainted) {
  MakeGrid(3);
  UsePalette();
  GetParam().Setup(Grid);
  Flush();
  Poison();
  ASSERT_EQ(CountColor(Shot(), ClientRect(), Magenta), Grid->ClientWidth() * Grid->ClientHeight());
  Repaint();
  EXPECT_EQ(CountColor(Shot(), ClientRect(), Magenta), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Coverage,
    ::testing::Values(
        TCoverageCase{"Default", [](TvxSmartGrid*) {}},
        TCoverageCase{"ColumnsWiderThanTheClient", [](TvxSmartGrid* G) { G->SetColCount(8); }},
        TCoverageCase{"ScrolledToTheEnd",
                      [](TvxSmartGrid* G) {
                        G->SetColCount(8);
                        G->SetRowCount(40);
                        G->SetScrollY(G->MaxScrollY());
                        G->SetScrollX(G->MaxScrollX());
                      }},
        TCoverageCase{"WheelOffRowBoundary",
                      [](TvxSmartGrid* G) {
                        G->SetRowCount(40);
                        G->WMMouseWheel(-50, TShiftState(), Point(0, 0));
                      }},
        TCoverageCase{"FooterWithoutScrolling", [](TvxSmartGrid* G) { G->SetShowFooter(true); }},
        TCoverageCase{"FooterWithScrolling",
                      [](TvxSmartGrid* G) {
                        G->SetShowFooter(true);
                        G->SetRowCount(40);
                        G->SetScrollY(G->MaxScrollY());
                      }},
        TCoverageCase{"NoRows", [](TvxSmartGrid* G) { G->SetRowCount(0); }},
        TCoverageCase{"NoColumns", [](TvxSmartGrid* G) { G->SetColCount(0); }},
        TCoverageCase{"AllColumnsHidden",
                      [](TvxSmartGrid* G) {
                        for (int C = 0; C < G->ColCount(); ++C) G->Columns()[C]->SetVisible(false);
                      }},
        TCoverageCase{"NoGutterNoHeader",
                      [](TvxSmartGrid* G) {
                        G->SetGutterKind(gkNone);
                        G->SetHeaderLine(0);
                      }},
        TCoverageCase{"ThreeHeaderLinesAndPointer",
                      [](TvxSmartGrid* G) {
                        G->SetHeaderLine(3);
                        G->SetGutterKind(gkPointer);
                      }},
        TCoverageCase{"DisabledRaisedWithSelection",
                      [](TvxSmartGrid* G) {
                        G->SetFlat(false);
                        G->ChangeSelection(Rect(0, 0, 2, 3), false);
                        G->SetEnabled(false);
                      }},
        TCoverageCase{"NoGridLines", [](TvxSmartGrid* G) { G->SetShowGrid(false); }},
        TCoverageCase{"RowHeightZero",
                      [](TvxSmartGrid* G) {
                        G->SetDefRowHeight(0);
                        G->SetRowCount(500);
                        G->SetScrollY(G->MaxScrollY());
                      }},
        TCoverageCase{"SqueezedBelowZeroWidths",
                      [](TvxSmartGrid* G) {
                        G->SetFitToWidth(true);
                        G->SetGutterWidth(400);
                      }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// The walk over the visible rows and columns

struct TWalkCase {
  const char* Name;
  int Cols, Rows, ScrollX, ScrollY;
  std::function<void(TvxSmartGrid*)> Setup;
};

class Walk : public PaintingTest, public ::testing::WithParamInterface<TWalkCase> {};

// The cells, gutter and footer blocks drawn are exactly those that walking
// every cell, row and column, and skipping what lies outside, would draw, in
// that order.
TEST_P(Walk, DrawsWhatAWalkOverEveryCellWouldDraw) {
  const TWalkCase& P = GetParam();
  MakeGrid(P.Cols);
  Grid->SetRowCount(P.Rows);
  for (int C = 0; C < P.Cols; ++C) Col(C)->SetWidth(30 + (C * 37) % 70);
  P.Setup(Grid);
  Grid->SetScrollX(P.ScrollX);
  Grid->SetScrollY(P.ScrollY);
  Flush();

  std::vector<TCall> Gutter, Footer;
  Grid->OnDrawGutter = [&Gutter](TObject*, TCanvas*, TRect Rc, std::string Str, bool&) {
    Gutter.push_back({0, 0, Rc, Str});
  };
  Grid->OnDrawFooter = [&Footer](TObject*, TCanvas*, TRect Rc, std::string Str, bool&) {
    Footer.push_back({0, 0, Rc, Str});
  };
  const std::vector<TCall> Cells = RecordCells();

  std::vector<TCall> ExpectedCells, ExpectedGutter;
  const TRect Area = Grid->CellArea();
  for (int C = 0; C < P.Cols; ++C) {
    if (!Col(C)->Visible()) continue;
    for (int R = 0; R < P.Rows; ++R) {
      const TRect Rc = Grid->ContentToClient(Grid->CellRect(C, R));
      if (Overlaps(Rc, Area)) ExpectedCells.push_back({C, R, Rc, ""});
    }
  }
  const int H = Grid->DefRowHeight(), DY = Grid->HeaderHeight() - Grid->ScrollY();
  const TRect G = Rect(0, Area.Top, Area.Right, Area.Bottom);
  for (int R = 0; R < P.Rows; ++R) {
    const TRect Rc = Rect(-1, R * H - 1 + DY, Grid->GutterWidth(), (R + 1) * H + DY);
    if (Overlaps(Rc, G)) ExpectedGutter.push_back({0, 0, Rc, std::to_string(R + 1)});
  }
  std::vector<TCall> ExpectedFooter;
  if (Grid->ShowFooter()) {
    for (int C = 0; C < P.Cols; ++C) {
      const TRect Rc = Grid->FooterCellRect(C);
      if (Overlaps(Rc, ClientRect())) ExpectedFooter.push_back({0, 0, Rc, Col(C)->Footer()});
    }
    ASSERT_EQ(Footer.size(), ExpectedFooter.size() + 2);  // and the corner and the filler
    Footer.resize(ExpectedFooter.size());
  }
  ASSERT_FALSE(ExpectedCells.empty());
  EXPECT_EQ(Cells, ExpectedCells);
  EXPECT_EQ(Gutter, ExpectedGutter);
  EXPECT_EQ(Footer, ExpectedFooter);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, Walk,
    ::testing::Values(TWalkCase{"Top", 12, 300, 0, 0, [](TvxSmartGrid* G) { G->SetGutterKind(gkNumber); }},
                      TWalkCase{"Middle", 30, 300, 700, 2700,
                                [](TvxSmartGrid* G) {
                                  G->SetGutterKind(gkNumber);
                                  G->Columns()[12]->SetVisible(false);
                                  G->Columns()[13]->SetWidth(0);
                                }},
                      TWalkCase{"EndWithFooter", 30, 300, 100000, 100000,
                                [](TvxSmartGrid* G) {
                                  G->SetGutterKind(gkNumber);
                                  G->SetShowFooter(true);
                                  for (int C = 0; C < G->ColCount(); ++C) G->Columns()[C]->SetFooter(std::to_string(C));
                                  G->Columns()[27]->SetVisible(false);
                                }},
                      TWalkCase{"MiddleWithFooter", 30, 300, 700, 0,
                                [](TvxSmartGrid* G) {
                                  G->SetGutterKind(gkNumber);
                                  G->SetShowFooter(true);
                                  for (int C = 0; C < G->ColCount(); ++C) G->Columns()[C]->SetFooter(std::to_string(C));
                                  G->Columns()[10]->SetVisible(false);
                                  G->Columns()[11]->SetWidth(0);
                                }},
                      TWalkCase{"NegativeWidths", 6, 40, 0, 90,
                                [](TvxSmartGrid* G) {
                                  G->SetGutterKind(gkNumber);
                                  G->SetShowFooter(true);
                                  G->Columns()[1]->SetWidth(-40);
                                  G->Columns()[4]->SetWidth(-200);
                                }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// RedrawCell

TEST_F(PaintingTest, RedrawCellDrawsTheTextAreaAtOnceWithoutAPaint) {
  MakeGrid(3);
  UsePalette();
  Col(1)->SetColor(Own);
  const TRect Cell = Inside(1, 2);
  Flush();
  // Mark the whole cell, lines included, to see what the redraw touches.
  Grid->Canvas().Brush().SetColor(Magenta);
  Grid->Canvas().FillRect(Inflated(Cell, 1, 1));
  Flush();
  ASSERT_TRUE(Grid->InvalidRegion().IsEmpty());
  const int Paints = Grid->Paints;

  Grid->SetCells(1, 2, "written");  // the cell write redraws at once
  const QImage Img = Grid->ClientWidget()->grab().toImage();
  EXPECT_EQ(Grid->Paints, Paints);
  TReferenceImage Ref(Img.width(), Img.height(), Magenta);
  DrawExpectedCell(Ref, 1, 2, Col(1)->Font().Color());
  const TRect T = Rect(Cell.Left + 3, Cell.Top + 1, Cell.Right - 3, Cell.Bottom - 1);
  EXPECT_TRUE(SameArea(Img, Ref.Img(), T));
  EXPECT_LT(CountColor(Img, T, Own), T.Width() * T.Height());
  // The grid lines and the margins inside them stay as they were.
  const TRect Whole = Inflated(Cell, 1, 1);
  EXPECT_EQ(CountColor(Img, Whole, Magenta), Whole.Width() * Whole.Height() - T.Width() * T.Height());
}

struct TCaretCase {
  const char* Name;
  THorzAlign HAlign;
  const char* Text;
};

class RedrawCaret : public PaintingTest, public ::testing::WithParamInterface<TCaretCase> {};

// The result is the point just after the text, at most the text area's right
// edge, one pixel above the text area.
TEST_P(RedrawCaret, ReturnsThePointAfterTheText) {
  const TCaretCase& P = GetParam();
  MakeGrid(3);
  Col(1)->SetHorzAlign(P.HAlign);
  Grid->SetCells(1, 2, P.Text);
  const TRect T = Rect(103, 55, 176, 70);  // cell (1, 2): (99, 53, 180, 72) less the margins
  const int TW = WidthIn(Col(1)->Font(), P.Text);
  int X = T.Left;
  if (P.HAlign == haCenter) X = T.Left + (T.Width() - TW) / 2;
  if (P.HAlign == haRight) X = T.Right - TW;
  EXPECT_EQ(Grid->RedrawCell(1, 2), Point(std::min(X + TW + 1, T.Right), T.Top - 1));
}

INSTANTIATE_TEST_SUITE_P(Texts, RedrawCaret,
                         ::testing::Values(TCaretCase{"Empty", haLeft, ""}, TCaretCase{"Left", haLeft, "abc"},
                                           TCaretCase{"Centre", haCenter, "abc"},
                                           TCaretCase{"Right", haRight, "abc"},
                                           TCaretCase{"TooLong", haLeft, "a text far too long for the cell"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PaintingTest, RedrawCellOutsideTheCellAreaOrHandledReturnsNone) {
  MakeGrid(3);
  Grid->SetRowCount(50);
  EXPECT_EQ(Grid->RedrawCell(1, 40), Point(-1, -1));  // below the visible rows
  Grid->SetScrollY(180);
  EXPECT_EQ(Grid->RedrawCell(1, 2), Point(-1, -1));  // scrolled up under the header
  EXPECT_NE(Grid->RedrawCell(1, 12), Point(-1, -1));
  bool Raised = false;
  Grid->OnDrawCell = [&](TObject*, TCanvas*, int, int, TRect, bool& Handled) { Raised = Handled = true; };
  EXPECT_EQ(Grid->RedrawCell(1, 12), Point(-1, -1));
  EXPECT_TRUE(Raised);
}

// ---------------------------------------------------------------------------
// A handler that throws

struct TThrowCase {
  const char* Name;
  int Event;  // 0 cell, 1 header, 2 gutter, 3 footer
};

class ThrowingHandler : public PaintingTest, public ::testing::WithParamInterface<TThrowCase> {};

// The exception reaches the application's handler; the clip does not outlive
// the paint, and the next paint is a normal one.
TEST_P(ThrowingHandler, ReachesTheApplicationAndTheNextPaintIsWhole) {
  MakeGrid(3);
  UsePalette();
  Grid->SetShowFooter(true);
  Grid->SetCells(1, 1, "text");
  const QImage Normal = Shot();
  TCaughtExceptions Hook;
  const int Event = GetParam().Event;
  auto Fail = [] { throw std::runtime_error("owner drawing failed"); };
  if (Event == 0)
    Grid->OnDrawCell = [&](TObject*, TCanvas*, int X, int Y, TRect, bool&) {
      if (X == 1 && Y == 1) Fail();
    };
  auto Block = [&](TObject*, TCanvas*, TRect, std::string, bool&) { Fail(); };
  if (Event == 1) Grid->OnDrawHeader = Block;
  if (Event == 2) Grid->OnDrawGutter = Block;
  if (Event == 3) Grid->OnDrawFooter = Block;
  Repaint();
  EXPECT_EQ(Hook.Messages, std::vector<std::string>{"owner drawing failed"});
  EXPECT_FALSE(Grid->Canvas().HasClip());

  Grid->OnDrawCell = nullptr;
  Grid->OnDrawHeader = Grid->OnDrawGutter = Grid->OnDrawFooter = nullptr;
  Poison();
  Repaint();
  EXPECT_TRUE(SameArea(Shot(), Normal, ClientRect()));
  EXPECT_EQ(Hook.Messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Events, ThrowingHandler,
                         ::testing::Values(TThrowCase{"Cell", 0}, TThrowCase{"Header", 1}, TThrowCase{"Gutter", 2},
                                           TThrowCase{"Footer", 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
