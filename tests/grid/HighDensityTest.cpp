// The grid on a screen of any device pixel ratio (ctest runs these at 1, 2
// and 1.5 through QT_SCALE_FACTOR): every logical pixel of what it draws is
// a whole block of device pixels in one colour, in the place the logical
// layout says, and the caret, the in-place editor and the cursors follow.
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QStyleHints>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Forms.h"
#include "InputTestSupport.h"
#include "PixelTestSupport.h"
#include "ScrollBarSupport.h"
#include "ShownPixels.h"

namespace {

constexpr TColor Back = 0x00D8F0D8;
constexpr TColor GridLines = 0x00808040;
constexpr TColor Head = 0x00B0B0B0;
constexpr TColor Light = 0x00F8F8F8;
constexpr TColor Dark = 0x00505090;
constexpr TColor Sel = 0x0080FFFF;
constexpr TColor Magenta = 0x00FF00FF;

// The device pixels that show logical pixels First .. End - 1 along one axis:
// each logical edge at its device position rounded, half-way up, as Qt's
// aliased fills place it.
struct TSpan {
  int First, End;
};
TSpan DeviceSpan(int First, int End, qreal Ratio) {
  return {int(std::floor(First * Ratio + 0.5)), int(std::floor(End * Ratio + 0.5))};
}

class HighDensityTest : public InputTest {
protected:
  // Three titled-less columns, a footer, a numbered gutter and distinct
  // colours: nothing but lines and fills, so every pixel is geometry.
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(3, 6);
    Grid->SetColor(Back);
    for (int C = 0; C < Grid->ColCount(); ++C) Col(C)->SetColor(Back);
    Grid->SetAlternateColor(Back);
    Grid->SetGridColor(GridLines);
    Grid->SetHeaderColor(Head);
    Grid->SetHeaderLightColor(Light);
    Grid->SetHeaderDarkColor(Dark);
    Grid->SetSelectionColor(Sel);
    Grid->SetShowFooter(true);
    Flush();
    Ratio = Client()->devicePixelRatioF();
  }

  QImage Device() {
    Flush();
    return Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // The colour of logical pixel (X, Y): its whole block of device pixels,
  // or a failure naming the first device pixel that differs.
  ::testing::AssertionResult Block(const QImage& Img, int X, int Y, TColor& Color) const {
    const TSpan H = DeviceSpan(X, X + 1, Ratio), V = DeviceSpan(Y, Y + 1, Ratio);
    if (H.First >= H.End || V.First >= V.End) return ::testing::AssertionFailure() << "no device pixel";
    Color = PixelAt(Img, H.First, V.First);
    for (int DY = V.First; DY < V.End; ++DY)
      for (int DX = H.First; DX < H.End; ++DX)
        if (PixelAt(Img, DX, DY) != Color)
          return ::testing::AssertionFailure() << "logical " << PointName(X, Y) << " is " << ColorName(Color)
                                               << " and " << ColorName(PixelAt(Img, DX, DY)) << " at device "
                                               << PointName(DX, DY);
    return ::testing::AssertionSuccess();
  }

  // Every logical pixel of R is one block of the colour Expected.
  ::testing::AssertionResult AreaIs(const QImage& Img, const TRect& R, TColor Expected) const {
    const TColor Want = ColorToRGB(Expected);
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X) {
        TColor Got = 0;
        if (auto Crisp = Block(Img, X, Y, Got); !Crisp) return Crisp;
        if (Got != Want)
          return ::testing::AssertionFailure() << "logical " << PointName(X, Y) << " is " << ColorName(Got)
                                               << ", expected " << ColorName(Want);
      }
    return ::testing::AssertionSuccess();
  }

  qreal Ratio = 1;
};

TEST_F(HighDensityTest, TheImageHasTheScreensDensityAndNoBlendedPixels) {
  const QImage Img = Device();
  EXPECT_EQ(Img.width(), int(std::lround(Grid->ClientWidth() * Ratio)));
  EXPECT_EQ(Img.height(), int(std::lround(Grid->ClientHeight() * Ratio)));
  // Nothing but the grid's own colours, black and white: no antialiased or
  // interpolated pixel anywhere.
  std::set<TColor> Allowed;
  for (TColor C : {Back, GridLines, Head, Light, Dark, Sel, TColor(0), TColor(0xFFFFFF)}) Allowed.insert(ColorToRGB(C));
  int Foreign = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X)
      if (!Allowed.count(PixelAt(Img, X, Y)) && Foreign++ == 0)
        ADD_FAILURE() << "device " << PointName(X, Y) << " is " << ColorName(PixelAt(Img, X, Y));
  EXPECT_EQ(Foreign, 0);
}

TEST_F(HighDensityTest, LinesFillsAndTheFrameLieOnWholeLogicalPixels) {
  Grid->Canvas().Brush().SetColor(Magenta);  // what a paint leaves out stays magenta
  Grid->Canvas().FillRect(Grid->ClientRect());
  Grid->Invalidate();
  const QImage Img = Device();
  // Every logical pixel of the client is one block.
  for (int Y = 0; Y < Grid->ClientHeight(); ++Y)
    for (int X = 0; X < Grid->ClientWidth(); ++X) {
      TColor C = 0;
      ASSERT_TRUE(Block(Img, X, Y, C));
      ASSERT_NE(C, ColorToRGB(Magenta)) << PointName(X, Y);
    }
  // Column 1 starts at client x 100 (gutter 20, column 0 80 wide): its grid
  // lines at 99 and 179, its row 2 from y 54 with lines at 53 and 71.
  EXPECT_TRUE(AreaIs(Img, Rect(99, 74, 100, 89), GridLines));
  EXPECT_TRUE(AreaIs(Img, Rect(100, 71, 179, 72), GridLines));
  EXPECT_TRUE(AreaIs(Img, Rect(100, 72, 179, 89), Back));
  // The focused frame round the current cell (0, 0): the band from one pixel
  // outside its rectangle to two inside, and the 6 x 6 handle at its corner.
  const TRect F = Grid->ContentToClient(Grid->CellRect(0, 0));
  EXPECT_TRUE(AreaIs(Img, Rect(F.Left + 3, F.Bottom - 2, F.Right - 4, F.Bottom + 1), 0x000000));
  EXPECT_TRUE(AreaIs(Img, Rect(F.Left + 3, F.Bottom + 1, F.Right - 4, F.Bottom + 2), Back));
  EXPECT_TRUE(AreaIs(Img, Rect(F.Right - 3, F.Bottom - 3, F.Right + 3, F.Bottom - 2), 0xFFFFFF));
  EXPECT_TRUE(AreaIs(Img, Rect(F.Right - 2, F.Bottom - 2, F.Right + 2, F.Bottom + 2), 0x000000));
  // Header block of column 2 and the footer: outlines in the dark colour, light inner edges.
  EXPECT_TRUE(AreaIs(Img, Rect(180, 17, 259, 18), Dark));
  EXPECT_TRUE(AreaIs(Img, Rect(181, 0, 258, 1), Light));
  EXPECT_TRUE(AreaIs(Img, Rect(181, 1, 258, 2), Head));
  EXPECT_TRUE(AreaIs(Img, Rect(Grid->GutterPixels() + 2, Grid->FooterTop() + 3, 97, Grid->FooterTop() + 10), Head));
}

TEST_F(HighDensityTest, TheTypingCaretCoversItsLogicalPixelsExactly) {
  Type("W");
  ASSERT_TRUE(CaretState().Shown());
  const QImage Img = Device();
  const TCaretState& C = CaretState();
  // Inverted over the cell's background: each pixel of its column a block of the inverse.
  const TColor Inverse = ColorToRGB(Back) ^ 0xFFFFFF;
  EXPECT_TRUE(AreaIs(Img, Rect(C.X, C.Y + 2, C.X + C.Width, C.Y + C.Height), Inverse));
  EXPECT_TRUE(AreaIs(Img, Rect(C.X + 1, C.Y + 2, C.X + 2, C.Y + C.Height), Back));
}

TEST_F(HighDensityTest, TheEditorOpensOverTheTextAreaAtTheScreensDensity) {
  ClickCell(1, 2);
  Click(CellPoint(1, 2));
  ASSERT_TRUE(Grid->Inplace().Visible());
  auto* Line = static_cast<QLineEdit*>(Grid->Inplace().Widget());
  const TRect R = Grid->ContentToClient(Grid->CellRect(1, 2));
  EXPECT_EQ(Line->geometry().left(), R.Left + 4);
  EXPECT_EQ(Line->geometry().width(), R.Width() - 8);
  EXPECT_EQ(Line->devicePixelRatioF(), Ratio);
  EXPECT_EQ(Line->grab().devicePixelRatio(), Ratio);
}

// An editor cut by the gutter and the header covers none of their device
// pixels, on whatever device pixel an edge of the cell area falls.
TEST_F(HighDensityTest, AnEditorCutToTheCellAreaLeavesTheGutterAndHeaderAlone) {
  Grid->SetRowCount(30);
  Col(1)->SetWidth(500);
  ClickCell(0, 1);
  Key(Qt::Key_Right);
  Click(QPoint(150, CellPoint(1, 1).y()));
  ASSERT_TRUE(Grid->Inplace().Visible());
  Wheel(QPoint(150, 100), -25);
  const TRect Area = Grid->CellArea();
  const TRect Editor = Grid->Inplace().BoundsRect();
  ASSERT_EQ(Editor.Left, Area.Left);
  ASSERT_EQ(Editor.Top, Area.Top);
  const QImage With = Device();
  QImage Without(With.size(), QImage::Format_RGB32);
  Without.setDevicePixelRatio(Ratio);
  Client()->render(&Without, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const int GutterEnd = DeviceSpan(0, Area.Left, Ratio).End, HeaderEnd = DeviceSpan(0, Area.Top, Ratio).End;
  int Covered = 0;
  for (int Y = 0; Y < With.height(); ++Y)
    for (int X = 0; X < With.width(); ++X)
      if ((X < GutterEnd || Y < HeaderEnd) && With.pixel(X, Y) != Without.pixel(X, Y) && Covered++ == 0)
        ADD_FAILURE() << "device " << PointName(X, Y) << " is covered";
  EXPECT_EQ(Covered, 0);
  // And the editor shows right up to them.
  const TSpan H = DeviceSpan(Area.Left, Area.Left + 1, Ratio), V = DeviceSpan(Area.Top, Area.Top + 1, Ratio);
  EXPECT_EQ(PixelAt(With, H.First, V.First), ColorToRGB(Grid->Inplace().Color()));
}

// Offscreen no cursor is drawn; what the platform hands Qt is checked.
TEST_F(HighDensityTest, TheGridsCursorsAreDrawnForTheScreensDensity) {
  const QCursor& C = Screen->QtCursor(101);
  const QPixmap P = C.pixmap().isNull() ? QPixmap(C.bitmap()) : C.pixmap();
  const qreal Want = qApp->devicePixelRatio();
  EXPECT_EQ(P.devicePixelRatio(), Want);
  EXPECT_EQ(P.width(), int(std::lround(32 * Want)));
  EXPECT_EQ(C.hotSpot(), QPoint(7, 7));  // CR_PLUS.xpm's, in logical pixels
  const QImage Img = P.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X) {
      const QRgb Px = Img.pixel(X, Y);
      const bool Pure = qAlpha(Px) == 0 || Px == qRgb(0, 0, 0) || Px == qRgb(255, 255, 255);
      ASSERT_TRUE(Pure) << "cursor pixel " << PointName(X, Y) << " is " << std::hex << Px;
    }
}

// What the screen shows after a scroll, where Qt moves the pixels it shows,
// is what it shows after a full repaint: by the bars, the wheel with the
// typing caret shown, the wheel over the open editor, and a bar's step that
// closes the editor.
TEST_F(HighDensityTest, AScrolledGridShowsWhatAFullRepaintShows) {
  const int FlashTime = QGuiApplication::styleHints()->cursorFlashTime();
  QGuiApplication::styleHints()->setCursorFlashTime(0);  // a caret that stays shown
  Grid->SetRowCount(60);
  Col(0)->SetWidth(150);
  for (int R = 0; R < 60; ++R) Grid->SetCells(1, R, std::to_string(R));
  QScrollBar* Vert = ScrollBarOf(Grid, SB_VERT);
  QScrollBar* Horz = ScrollBarOf(Grid, SB_HORZ);
  ASSERT_TRUE(Vert && Horz);
  struct TCase {
    const char* Name;
    std::function<void()> Scroll;
  };
  const std::vector<TCase> Cases = {
      {"a line down by the bar", [&] { Vert->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
      {"a page down by the bar", [&] { Vert->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
      {"a line up by the bar", [&] { Vert->triggerAction(QAbstractSlider::SliderSingleStepSub); }},
      {"right by the bar", [&] { Horz->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
      {"the wheel while typing",
       [&] {
         ClickCell(1, 7);
         Type("W");
         ASSERT_TRUE(CaretState().Shown());
         ShownPixels(Client());
         Wheel(CellPoint(1, 7), -120);
       }},
      {"the wheel over the open editor",
       [&] {
         ClickCell(1, 8);
         Click(CellPoint(1, 8));
         ASSERT_TRUE(Grid->Inplace().Visible());
         ShownPixels(Client());
         Wheel(CellPoint(1, 7), -60);
       }},
      {"a line that closes the editor",
       [&] {
         ClickCell(1, 8);
         Click(CellPoint(1, 8));
         ASSERT_TRUE(Grid->Inplace().Visible());
         ShownPixels(Client());
         Vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Grid->SetScrollY(Grid->DefRowHeight() * 5);
    Grid->SetScrollX(0);
    ShownPixels(Client());
    C.Scroll();
    const QImage Scrolled = ShownPixels(Client());
    Grid->Invalidate();
    EXPECT_TRUE(SamePixels(Scrolled, ShownPixels(Client())));
    Key(Qt::Key_Escape);
  }
  QGuiApplication::styleHints()->setCursorFlashTime(FlashTime);
}

}  // namespace
