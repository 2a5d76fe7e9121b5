// The grid right to left: BiDiMode and Qt's layout direction mirror it; the
// mirrored grid shows the left-to-right grid turned round (its texts reading
// as they do, aligned to the reading direction), and the mouse and the keys
// act on what the screen shows.
#include <QBitmap>
#include <QCursor>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include <climits>
#include <cmath>

#include "GridInvariants.h"
#include "InputTestSupport.h"
#include "Forms.h"
#include "ScrollBarSupport.h"
#include "Streaming.h"

namespace {

// Grid (the one the input helpers drive) is mirrored; Plain is the same grid
// left to right, beside it.
class RightToLeftTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    Plain = new TvxSmartGrid(Form.get());
    Plain->SetParent(Form.get());
    Grid->SetBiDiMode(bdRightToLeft);
  }

  // Both grids alike: Cols columns of 80, Rows rows, a client of W x H at
  // the form's top, Plain below.
  void MakeBoth(int Cols, int Rows, int W = 300, int H = 200) {
    for (TvxSmartGrid* G : {static_cast<TvxSmartGrid*>(Grid), Plain}) {
      G->SetBorderStyle(bsNone);
      G->SetColCount(Cols);
      G->SetRowCount(Rows);
    }
    Grid->SetBounds(0, 0, W, H);
    Plain->SetBounds(0, H + 10, W, H);
    Form->Show();
    Flush();
  }
  void ForBoth(const std::function<void(TvxSmartGrid*)>& Step) {
    Step(Grid);
    Step(Plain);
    Flush();
  }

  static QImage Shot(const TvxSmartGrid* G) {
    return G->ClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // What G shows with the focus, which draws the selection's frame.
  static QImage FocusedShot(TvxSmartGrid* G) {
    G->SetFocus();
    Flush();
    return Shot(G);
  }
  // Where the screen shows logical client point P of the mirrored grid.
  QPoint OnScreen(QPoint P) const { return QPoint(Grid->ClientWidth() - 1 - P.x(), P.y()); }
  QPoint ScreenCell(int C, int R) const { return OnScreen(CellPoint(C, R)); }
  // A logical rectangle of the mirrored grid as the screen shows it.
  QRect OnScreen(const TRect& R) const {
    return QRect(Grid->ClientWidth() - R.Right, R.Top, R.Right - R.Left, R.Bottom - R.Top);
  }

  TvxSmartGrid* Plain = nullptr;
};

// The device pixels of logical rectangle R at Ratio, Grow more each way.
QRect DevicePixels(const QRect& R, qreal Ratio, int Grow) {
  const int L = int(std::floor(R.left() * Ratio)) - Grow, T = int(std::floor(R.top() * Ratio)) - Grow;
  const int Rt = int(std::ceil((R.right() + 1) * Ratio)) + Grow, B = int(std::ceil((R.bottom() + 1) * Ratio)) + Grow;
  return QRect(L, T, Rt - L, B - T);
}

// How many pixels of A and B differ outside Masked.
int PixelsDifferingOutside(const QImage& A, const QImage& B, const QRegion& Masked) {
  if (A.size() != B.size()) return -1;
  int Count = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) Count += A.pixel(X, Y) != B.pixel(X, Y) && !Masked.contains(QPoint(X, Y));
  return Count;
}

// The columns of R (of Img) holding a pixel unlike the background Bg: the
// ink's left and right edges, or (-1, -1).
std::pair<int, int> InkColumns(const QImage& Img, const QRect& R, QRgb Bg) {
  int L = -1, Rt = -1;
  for (int X = R.left(); X <= R.right(); ++X)
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
      if (Img.pixel(X, Y) != Bg) {
        if (L < 0) L = X;
        Rt = X;
        break;
      }
  return {L, Rt};
}

// ---------------------------------------------------------------------------
// The property and where the direction comes from

TEST_F(RightToLeftTest, BiDiModeAndQtsDirectionMirrorTheGridAndOnlyTheModeIsStored) {
  MakeBoth(3, 5);
  EXPECT_EQ(Plain->BiDiMode(), bdLeftToRight) << "the default";
  EXPECT_FALSE(Plain->RightToLeft());
  EXPECT_TRUE(Grid->RightToLeft());
  EXPECT_TRUE(Grid->MirroredLayout());
  EXPECT_FALSE(Plain->MirroredLayout());

  for (const int Odd : {2, -1, INT_MIN, INT_MAX}) {
    Grid->SetBiDiMode(TBiDiMode(Odd));
    EXPECT_EQ(Grid->BiDiMode(), bdRightToLeft) << Odd << " is no mode: ignored";
  }

  const Qt::LayoutDirection Saved = QGuiApplication::layoutDirection();
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  Flush();
  EXPECT_TRUE(Plain->RightToLeft()) << "a right-to-left application mirrors it";
  EXPECT_TRUE(Plain->MirroredLayout());
  EXPECT_EQ(Plain->BiDiMode(), bdLeftToRight);
  TvxSmartGrid Fresh(nullptr);
  EXPECT_TRUE(Fresh.MirroredLayout()) << "a grid made there starts mirrored";
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  Flush();
  EXPECT_FALSE(Plain->MirroredLayout());
  EXPECT_TRUE(Grid->MirroredLayout()) << "its mode keeps it mirrored";
  Grid->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(Grid->MirroredLayout());
  QGuiApplication::setLayoutDirection(Saved);

}

// A description holds the mode only when it is not the default, and reading
// it back mirrors the grid.
TEST(RightToLeftDescription, TheModeIsStoredOnlyWhenRightToLeft) {
  RegisterSmartGridClasses();
  TForm Form(nullptr);
  Form.SetName("Form7");
  auto* G = new TvxSmartGrid(&Form);
  G->SetName("Grid1");
  G->SetParent(&Form);
  EXPECT_EQ(WriteComponent(&Form).find("BiDiMode"), std::string::npos);
  G->SetBiDiMode(bdRightToLeft);
  const std::string Text = WriteComponent(&Form);
  EXPECT_NE(Text.find("    BiDiMode = bdRightToLeft\n"), std::string::npos) << Text;
  TForm Read(nullptr);
  ReadComponent(Text, &Read);
  auto* Back = dynamic_cast<TvxSmartGrid*>(Read.FindComponent("Grid1"));
  ASSERT_NE(Back, nullptr);
  EXPECT_TRUE(Back->MirroredLayout());
  EXPECT_EQ(WriteComponent(&Read), Text);
  TForm Bad(nullptr);
  EXPECT_THROW(ReadComponent(std::string(Text).replace(Text.find("bdRightToLeft"), 13, "bdUpsideDown"), &Bad),
               Exception);
}

// In a mirrored parent the grid mirrors itself too: inside a right-to-left
// form it reads from the right as the form does.
TEST_F(RightToLeftTest, AGridInAMirroredParentMirrors) {
  MakeBoth(3, 5);
  Form->SetMirroredLayout(true);
  Flush();
  EXPECT_TRUE(Plain->RightToLeft());
  EXPECT_TRUE(Plain->MirroredLayout());
  Form->SetMirroredLayout(false);
  Flush();
  EXPECT_FALSE(Plain->MirroredLayout());
}

// ---------------------------------------------------------------------------
// Pixels

// Everything the grid draws but its texts: every pixel is the left-to-right
// grid's turned round, the gutter and the pointer at the right, the first
// column at the right at scroll position 0, the fill handle at the
// selection's bottom-left; in the middle of a horizontal scroll too.
TEST_F(RightToLeftTest, WithoutTextsTheMirroredGridIsTheLeftToRightOneTurnedRound) {
  MakeBoth(6, 30, 300, 200);
  ForBoth([](TvxSmartGrid* G) {
    G->SetGutterKind(gkPointer);
    G->SetHeaderLine(2);
    G->SetShowFooter(true);
    G->SetAlternateColor(clYellow);
    G->Columns()[1]->SetColor(clRed);
    G->Columns()[2]->SetWidth(45);
    G->ChangeSelection(Rect(1, 2, 2, 4), true);
  });
  ASSERT_TRUE(Grid->ScrollBarVisible(SB_HORZ));
  for (const int ScrollX : {0, 37, 1000}) {
    SCOPED_TRACE(ScrollX);
    ForBoth([ScrollX](TvxSmartGrid* G) { G->SetScrollX(ScrollX); });
    ASSERT_EQ(Grid->ScrollX(), Plain->ScrollX());
    EXPECT_EQ(PixelsDifferingOutside(FocusedShot(Grid), FocusedShot(Plain).mirrored(true, false), QRegion()), 0);
  }
  // Frozen parts too: the frozen column stays at the right while the rest
  // scrolls under it, each scroll moving the pixels the other way.
  ForBoth([](TvxSmartGrid* G) {
    G->SetFixedCols(1);
    G->SetFixedRows(1);
  });
  for (const TPoint Scroll : {Point(0, 0), Point(30, 18), Point(95, 54), Point(2, 0), Point(1000, 1000)}) {
    SCOPED_TRACE(testing::Message() << "frozen, scrolled to " << Scroll.X << ", " << Scroll.Y);
    ForBoth([Scroll](TvxSmartGrid* G) {
      G->SetScrollX(Scroll.X);
      G->SetScrollY(Scroll.Y);
    });
    ASSERT_EQ(Point(Grid->ScrollX(), Grid->ScrollY()), Point(Plain->ScrollX(), Plain->ScrollY()));
    EXPECT_EQ(PixelsDifferingOutside(FocusedShot(Grid), FocusedShot(Plain).mirrored(true, false), QRegion()), 0);
  }
  ForBoth([](TvxSmartGrid* G) {
    G->SetFixedCols(0);
    G->SetFixedRows(0);
    G->SetScrollX(0);
    G->SetScrollY(0);
  });
  const QImage Shown = FocusedShot(Grid);
  const TRect Handle = Grid->HandleRect();
  ASSERT_FALSE(Handle.IsEmpty());
  const QRect Sel = OnScreen(Grid->RangeClientRect(Rect(1, 2, 2, 4)));
  EXPECT_LE(OnScreen(Handle).center().x(), Sel.left() + 3) << "the handle at the selection's left on screen";
  EXPECT_GE(OnScreen(Handle).center().y(), Sel.bottom() - 3);
  EXPECT_EQ(Shown.pixel(Grid->ClientWidth() - 3, 30), Shot(Plain).pixel(2, 30)) << "the gutter at the right";

  // The bars: the vertical one at the left, the horizontal thumb at the right.
  QScrollBar* V = ScrollBarOf(Grid, SB_VERT);
  QScrollBar* H = ScrollBarOf(Grid, SB_HORZ);
  ASSERT_TRUE(V && H);
  EXPECT_LT(V->geometry().right(), Grid->ClientWidget()->geometry().left());
  EXPECT_GT(ScrollBarPart(H, QStyle::SC_ScrollBarSlider).left(), H->width() / 2);
}

// Texts read as they do: outside each text's box every pixel is the mirror
// of the left-to-right grid's, and inside it the same glyphs stand at the
// reading side's end of the box (the right for haLeft, the left for haRight,
// in the middle for haCenter).
TEST_F(RightToLeftTest, TextsReadAsTheyDoAlignedToTheReadingDirection) {
  MakeBoth(3, 6, 300, 160);
  ForBoth([](TvxSmartGrid* G) {
    G->SetGutterKind(gkNumber);
    G->SetShowFooter(true);
    const THorzAlign Aligns[] = {haLeft, haRight, haCenter};
    for (int C = 0; C < 3; ++C) {
      G->Columns()[C]->SetTitle("Title " + std::to_string(C));
      G->Columns()[C]->SetFooter("F" + std::to_string(C));
      G->Columns()[C]->SetHorzAlign(Aligns[C]);
      for (int R = 0; R < 6; ++R) G->SetCells(C, R, "Ab" + std::to_string(R * 10 + C));
    }
    G->ChangeSelection(Rect(0, 5, 0, 5), true);  // away from the cells compared
  });
  QRegion Boxes;  // logical; the same either way
  for (int C = 0; C < 3; ++C) {
    for (int R = 0; R < 6; ++R) Boxes += QtRect(Grid->CellClientRect(C, R));
    Boxes += QtRect(Grid->FooterCellRect(C));
  }
  for (int I = 0; I < Grid->HeaderInfos().Count(); ++I) Boxes += QtRect(Grid->HeaderBlockRect(*Grid->HeaderInfos()[I]));
  for (int R = 0; R < 6; ++R) {
    const TRect Cell = Grid->CellClientRect(0, R);
    Boxes += QRect(0, Cell.Top, Grid->GutterPixels(), Cell.Bottom - Cell.Top);
  }
  const qreal Ratio = Grid->ClientWidget()->devicePixelRatioF();
  QRegion Masked;
  for (const QRect& B : Boxes) Masked += DevicePixels(OnScreen(Rect(B.left(), B.top(), B.right() + 1, B.bottom() + 1)), Ratio, 1);
  const QImage Shown = FocusedShot(Grid), Left = FocusedShot(Plain), Turned = Left.mirrored(true, false);
  EXPECT_EQ(PixelsDifferingOutside(Shown, Turned, Masked), 0);
  EXPECT_GT(PixelsDifferingOutside(Shown, Turned, QRegion()), 0) << "the glyphs are not mirrored";

  const int Slack = int(std::ceil(2 * Ratio));
  const QRgb Bg = Left.pixel(int(CellPoint(0, 1).x() * Ratio), int((Grid->CellClientRect(0, 1).Top + 2) * Ratio));
  for (int C = 0; C < 3; ++C) {
    SCOPED_TRACE(C);
    const TRect Cell = Grid->CellClientRect(C, 1);
    const TRect Inner = Rect(Cell.Left + 2, Cell.Top + 2, Cell.Right - 2, Cell.Bottom - 2);
    const QRect Unmirrored = DevicePixels(QtRect(Inner), Ratio, 0);
    const QRect Mirrored = DevicePixels(OnScreen(Inner), Ratio, 0);
    const auto [PL, PR] = InkColumns(Left, Unmirrored, Bg);
    const auto [ML, MR] = InkColumns(Shown, Mirrored, Bg);
    ASSERT_GE(PL, 0);
    ASSERT_GE(ML, 0);
    EXPECT_NEAR(MR - ML, PR - PL, Ratio == std::round(Ratio) ? 0 : 1) << "the same run of glyphs";
    if (Ratio == std::round(Ratio)) {
      EXPECT_EQ(Shown.copy(ML, Unmirrored.top(), MR - ML + 1, Unmirrored.height()),
                Left.copy(PL, Unmirrored.top(), PR - PL + 1, Unmirrored.height()))
          << "glyph for glyph, unmirrored";
    }
    const int FromStart = PL - Unmirrored.left(), FromEnd = Unmirrored.right() - PR;  // left to right
    const int MFromStart = Mirrored.right() - MR, MFromEnd = ML - Mirrored.left();    // from the right
    EXPECT_NEAR(MFromStart, FromStart, Slack) << "as far from the reading side's start";
    EXPECT_NEAR(MFromEnd, FromEnd, Slack);
  }
}

// ---------------------------------------------------------------------------
// The mouse and the keys on the mirrored image

TEST_F(RightToLeftTest, ClicksCursorsAndBorderDragsActOnWhatTheScreenShows) {
  MakeBoth(3, 5);
  Focus();
  // Column borders at logical x 100, 180, 260: on the screen at W - 1 - x.
  const auto CursorAt = [this](QPoint P) {
    Hover(OnScreen(QPoint(150, 150)));
    Hover(P);
    return Grid->Cursor();
  };
  const int W = Grid->ClientWidth();
  EXPECT_EQ(CursorAt(QPoint(W - 5, 30)), 103) << "the gutter at the right";
  EXPECT_EQ(CursorAt(QPoint(W - 5, 5)), 105) << "the corner at the top right";
  EXPECT_EQ(CursorAt(OnScreen(QPoint(180, 40))), crHSplit);
  EXPECT_EQ(CursorAt(OnScreen(QPoint(140, 40))), 101);
  EXPECT_EQ(CursorAt(QPoint(10, 40)), crDefault) << "left of the last column: no cell";

  // The grid's cursor pictures show turned round (the gutter's arrow points
  // left, into its row); the desktop's split cursor stays as it is.
  const auto Picture = [](const QCursor& C) {
    return (C.pixmap().isNull() ? C.bitmap().toImage() : C.pixmap().toImage()).convertToFormat(QImage::Format_ARGB32);
  };
  for (const auto& [At, Number] : {std::pair(QPoint(W - 5, 30), 103), std::pair(QPoint(W - 5, 5), 105)}) {
    CursorAt(At);
    const QCursor Shown = Grid->ClientWidget()->cursor(), Unmirrored = Screen->QtCursor(Number);
    ASSERT_EQ(Shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(Picture(Shown), Picture(Unmirrored).mirrored(true, false)) << Number;
    EXPECT_EQ(Shown.hotSpot().x(), Picture(Unmirrored).width() / Picture(Unmirrored).devicePixelRatio() - 1 -
                                       Unmirrored.hotSpot().x());
  }
  EXPECT_EQ(Picture(Plain->ClientWidget()->cursor()), Picture(Screen->QtCursor(Plain->Cursor())))
      << "left to right, as they are";
  CursorAt(OnScreen(QPoint(180, 40)));
  EXPECT_EQ(Grid->ClientWidget()->cursor().shape(), Qt::SplitHCursor);

  Click(ScreenCell(2, 3));
  EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), Point(2, 3));
  EXPECT_EQ(Grid->CellAtPos(CellPoint(2, 3).x(), CellPoint(2, 3).y()), Point(2, 3)) << "answers stay logical";
  Drag(ScreenCell(0, 1), {ScreenCell(1, 1), ScreenCell(2, 2)});
  EXPECT_EQ(Grid->Selection(), Rect(0, 1, 2, 2)) << "dragging to the screen's left spans the higher columns";

  // Column 1's right border, its left edge on the screen: dragged to the
  // screen's left, the column grows.
  Drag(OnScreen(QPoint(180, 40)), {OnScreen(QPoint(230, 40))});
  EXPECT_EQ(Grid->Columns()[1]->Width(), 130);
  EXPECT_EQ(Grid->Columns()[0]->Width(), 80);
  Drag(OnScreen(QPoint(180 + 50, 40)), {OnScreen(QPoint(100, 40))});
  EXPECT_EQ(Grid->Columns()[1]->Width(), 5);

  Click(QPoint(W - 5, 5));
  EXPECT_EQ(Grid->Selection(), Rect(0, 0, 2, 4)) << "the corner selects everything";
  EXPECT_TRUE(GridInvariantsHold(*Grid));
}

TEST_F(RightToLeftTest, TheFillHandleIsDraggedFromTheSelectionsBottomLeft) {
  MakeBoth(4, 8);
  Focus();
  Grid->SetCells(0, 1, "A");
  Grid->SetCells(0, 2, "B");
  Drag(ScreenCell(0, 1), {ScreenCell(0, 2)});
  ASSERT_EQ(Grid->Selection(), Rect(0, 1, 0, 2));
  Flush();
  const QRect Handle = OnScreen(Grid->HandleRect());
  const QRect Cell = OnScreen(Grid->CellClientRect(0, 2));
  EXPECT_LE(std::abs(Handle.center().x() - Cell.left()), 3) << "at the cell's left edge on the screen";
  EXPECT_LE(std::abs(Handle.center().y() - Cell.bottom()), 3);
  Hover(OnScreen(QPoint(150, 150)));
  Hover(Handle.center());
  ASSERT_EQ(Grid->Cursor(), 102);
  Drag(Handle.center(), {ScreenCell(0, 4), ScreenCell(0, 6)});
  EXPECT_EQ(Grid->ReadCell(0, 5), "A");
  EXPECT_EQ(Grid->ReadCell(0, 6), "B");
  EXPECT_EQ(Grid->ReadCell(0, 7), "");

  // Sideways: to the screen's left, over the higher columns.
  const QRect Again = OnScreen(Grid->HandleRect());
  Drag(Again.center(), {ScreenCell(1, 6), ScreenCell(2, 6)});
  EXPECT_EQ(Grid->ReadCell(2, 1), "A");
  EXPECT_EQ(Grid->ReadCell(2, 2), "B");
  EXPECT_EQ(Grid->ReadCell(3, 1), "");
  EXPECT_TRUE(GridInvariantsHold(*Grid));
}

// Left and Right move the way they point on the screen, with Shift and
// Ctrl as well; the other keys are as they always are, and OnKeyDown hears
// the key pressed.
TEST_F(RightToLeftTest, LeftAndRightMoveTheWayTheyPointOnTheScreen) {
  MakeBoth(5, 5);
  Focus();
  std::vector<Word> Heard;
  Grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { Heard.push_back(Key); };
  Click(ScreenCell(2, 2));
  struct TCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    TPoint Cur;
    TRect Sel;
  } Cases[] = {
      {Qt::Key_Left, Qt::NoModifier, Point(3, 2), Rect(3, 2, 3, 2)},
      {Qt::Key_Left, Qt::NoModifier, Point(4, 2), Rect(4, 2, 4, 2)},
      {Qt::Key_Left, Qt::NoModifier, Point(4, 2), Rect(4, 2, 4, 2)},  // the last column
      {Qt::Key_Right, Qt::NoModifier, Point(3, 2), Rect(3, 2, 3, 2)},
      {Qt::Key_Right, Qt::ShiftModifier, Point(3, 2), Rect(2, 2, 3, 2)},
      {Qt::Key_Left, Qt::ShiftModifier, Point(3, 2), Rect(3, 2, 3, 2)},
      {Qt::Key_Left, Qt::ShiftModifier, Point(3, 2), Rect(3, 2, 4, 2)},
      {Qt::Key_Right, Qt::ControlModifier, Point(0, 2), Rect(0, 2, 0, 2)},  // an empty row: to its edge
      {Qt::Key_Left, Qt::ControlModifier, Point(4, 2), Rect(4, 2, 4, 2)},
      {Qt::Key_Home, Qt::NoModifier, Point(0, 2), Rect(0, 2, 0, 2)},
      {Qt::Key_Down, Qt::NoModifier, Point(0, 3), Rect(0, 3, 0, 3)},
  };
  for (const TCase& C : Cases) {
    Key(C.Key, C.Mods);
    EXPECT_EQ(Point(Grid->CurCol(), Grid->CurRow()), C.Cur) << C.Key << " " << int(C.Mods);
    EXPECT_EQ(Grid->Selection(), C.Sel) << C.Key << " " << int(C.Mods);
  }
  ASSERT_GE(Heard.size(), 2u);
  EXPECT_EQ(Heard[0], VK_LEFT) << "the handler hears the key the user pressed";
  EXPECT_EQ(Heard[3], VK_RIGHT);

  // The same keys on the left-to-right grid keep their old meaning.
  Plain->SetFocus();
  Flush();
  QTest::keyClick(Plain->ClientWidget(), Qt::Key_Right);
  EXPECT_EQ(Plain->CurCol(), 1);
  QTest::keyClick(Plain->ClientWidget(), Qt::Key_Left);
  EXPECT_EQ(Plain->CurCol(), 0);
}

// Scrolling by the keys moves the image the other way on the screen, and
// shows what a full repaint shows.
TEST_F(RightToLeftTest, ScrollingToTheHigherColumnsShowsWhatAFreshPaintShows) {
  MakeFocusedGrid(12, 5);
  for (int C = 0; C < 12; ++C) Grid->SetCells(C, 1, "c" + std::to_string(C));
  for (int I = 0; I < 8; ++I) Key(Qt::Key_Left);
  EXPECT_EQ(Grid->CurCol(), 8);
  EXPECT_GT(Grid->ScrollX(), 0);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows(true));
  for (int I = 0; I < 8; ++I) Key(Qt::Key_Right);
  EXPECT_EQ(Grid->ScrollX(), 0);
  EXPECT_TRUE(ShowsWhatAFreshPaintShows(true));
}

// The editor opens over the cell as the screen shows it, as a right-to-left
// edit, and its text goes to the cell.
TEST_F(RightToLeftTest, TheEditorIsARightToLeftEditOverTheMirroredCell) {
  MakeBoth(3, 5);
  Focus();
  Click(ScreenCell(1, 2));
  Key(Qt::Key_F2);
  ASSERT_TRUE(Grid->Editing());
  auto* Line = Grid->ClientWidget()->findChild<QLineEdit*>();
  ASSERT_NE(Line, nullptr);
  ASSERT_TRUE(Line->isVisible());
  EXPECT_EQ(Line->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(QStyle::visualAlignment(Line->layoutDirection(), Line->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
            Qt::AlignRight)
      << "a haLeft column's editor aligns at the right";
  const QRect Cell = OnScreen(Grid->CellClientRect(1, 2));
  EXPECT_TRUE(Cell.adjusted(-2, -2, 2, 2).contains(Line->geometry())) << "over the cell on the screen";
  TypeOn(Line, QStringLiteral("\u05E9\u05DC\u05D5\u05DD"));  // Hebrew
  QTest::keyClick(Line, Qt::Key_Return);
  EXPECT_EQ(Grid->ReadCell(1, 2), "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
}

}  // namespace
