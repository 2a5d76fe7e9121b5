// Painting of custom-drawn controls through the backing image: what Paint is
// asked to draw, what grab() shows, drawing outside Paint, a failing Paint,
// resizing, and the single border of a panel.
#include "WindowTestSupport.h"

namespace {

// Checks how invalidation, direct drawing, resizing and borders show up in the pixels of a probe
// control and of a panel. The fixture hands each test a probe of 120 x 80 that has been painted
// once in full, with its paint counter back at zero, so later counts and colour changes belong to
// the test. The tests then change the probe's paint colour, invalidate an area, take a picture
// with Shot and count pixels of the new colour; what was not painted again keeps the red of the
// first paint.
class PaintTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Probe = Add(20, 20, 120, 80);
    ShowForm();
    Shot(Probe);  // the first paint covers everything
    Probe->Paints = 0;
  }

  // Both ends of the loops are included because QRect's bottom() and right() are the last row and
  // column inside it: QRect(10, 20, 20, 5) covers x 10 to 29 and y 20 to 24, so 100 pixels. Area
  // must lie within the image.
  static int CountOf(const QImage& Image, QRgb Color, const QRect& Area) {
    int N = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
      for (int X = Area.left(); X <= Area.right(); ++X) N += Image.pixel(X, Y) == Color;
    return N;
  }

  TProbe* Probe = nullptr;
};

TEST_F(PaintTest, InvalidateRepaintsTheWholeClientArea) {
  EXPECT_EQ(Shot(Probe).pixel(60, 40), Rgb(clRed));
  Probe->PaintColor = clBlue;
  Probe->Invalidate();
  const QImage After = Shot(Probe);
  EXPECT_EQ(Probe->Paints, 1);
  EXPECT_EQ(After.size(), QSize(120, 80));
  EXPECT_EQ(CountOf(After, Rgb(clBlue), After.rect()), 120 * 80);
}

TEST_F(PaintTest, APaintIsClippedToTheInvalidRectangle) {
  Probe->PaintColor = clLime;
  // TRect's right and bottom lie just outside it, so this is 20 wide and 5 high, the same pixels
  // as the QRect counted below.
  Probe->InvalidateRect(Rect(10, 20, 30, 25), false);
  const QImage After = Shot(Probe);
  EXPECT_EQ(Probe->Paints, 1);
  EXPECT_EQ(CountOf(After, Rgb(clLime), QRect(10, 20, 20, 5)), 20 * 5);
  EXPECT_EQ(CountOf(After, Rgb(clLime), After.rect()), 20 * 5);  // nothing outside changed
}

TEST_F(PaintTest, AnExposeWithoutInvalidAreaOnlyCopiesTheImage) {
  Shot(Probe);
  // repaint() delivers the paint event before it returns, so a call of Paint would already be
  // counted on the next line.
  Probe->ClientWidget()->repaint();
  EXPECT_EQ(Probe->Paints, 0);
}

TEST_F(PaintTest, DrawingOutsidePaintShowsAtOnceWithoutAPaint) {
  Probe->Canvas().Brush().SetColor(clYellow);
  Probe->Canvas().FillRect(Rect(5, 5, 15, 10));
  const QImage After = Shot(Probe);
  EXPECT_EQ(Probe->Paints, 0);
  EXPECT_EQ(CountOf(After, Rgb(clYellow), After.rect()), 10 * 5);
  EXPECT_EQ(After.pixel(5, 5), Rgb(clYellow));
  EXPECT_EQ(After.pixel(15, 5), Rgb(clRed));
}

TEST_F(PaintTest, UpdatePaintsThePendingAreaNow) {
  Probe->PaintColor = clBlue;
  Probe->InvalidateRect(Rect(0, 0, 10, 10), false);
  // No Shot comes in between, as the count has to rise through Update alone.
  Probe->Update();
  EXPECT_EQ(Probe->Paints, 1);
  Probe->Update();  // nothing pending
  EXPECT_EQ(Probe->Paints, 1);
}

TEST_F(PaintTest, AFailingPaintIsReportedAndTheNextPaintWorks) {
  TCaughtExceptions Caught;
  Probe->ThrowInPaint = true;
  Probe->Invalidate();
  Shot(Probe);
  EXPECT_EQ(Caught.Messages, std::vector<std::string>{"paint failed"});
  EXPECT_EQ(Caught.Senders, std::vector<TObject*>{Probe});

  Probe->ThrowInPaint = false;
  Probe->PaintColor = clBlue;
  // Exactly 1600 blue pixels show that painting works again and that the failed paint left no
  // larger area pending.
  Probe->InvalidateRect(Rect(0, 0, 40, 40), false);
  const QImage After = Shot(Probe);
  EXPECT_EQ(CountOf(After, Rgb(clBlue), After.rect()), 40 * 40);
  // Drawing outside a paint goes on working too: the paint's session ended.
  Probe->Canvas().Brush().SetColor(clYellow);
  Probe->Canvas().FillRect(Rect(100, 60, 110, 70));
  EXPECT_EQ(Shot(Probe).pixel(105, 65), Rgb(clYellow));
}

// A wider window keeps its pixels; only the new strip is left to Paint.
TEST_F(PaintTest, GrowingKeepsThePixelsAndInvalidatesOnlyTheNewArea) {
  Probe->Canvas().Brush().SetColor(clYellow);
  Probe->Canvas().FillRect(Rect(0, 0, 10, 10));
  // Paint would cover the yellow square with blue, so the square survives only if the old area is
  // not painted again.
  Probe->PaintColor = clBlue;
  Probe->SetBounds(20, 20, 150, 90);
  const QImage After = Shot(Probe);
  EXPECT_EQ(After.size(), QSize(150, 90));
  EXPECT_EQ(After.pixel(5, 5), Rgb(clYellow));
  EXPECT_EQ(After.pixel(60, 40), Rgb(clRed));
  // 13500 - 9600 = 3900 new pixels: a strip of 30 x 90 on the right and one of 120 x 10 below.
  EXPECT_EQ(CountOf(After, Rgb(clBlue), After.rect()), 150 * 90 - 120 * 80);
  EXPECT_EQ(After.pixel(130, 40), Rgb(clBlue));
  EXPECT_EQ(After.pixel(60, 85), Rgb(clBlue));
}

TEST_F(PaintTest, APanelFillsItsClientAndASingleBorderLiesOutsideIt) {
  auto* Panel = Add<TCustomPanel>(160, 20, 60, 40);
  Panel->SetBevelOuter(bvNone);
  Panel->SetColor(clAqua);
  Form->Show();
  EXPECT_EQ(Panel->ClientRect(), Rect(0, 0, 60, 40));
  EXPECT_EQ(Panel->ClientArea(), Rect(0, 0, 60, 40));
  Panel->SetBorderStyle(bsSingle);
  // The border takes one pixel on each side, so 60 x 40 leaves 58 x 38.
  EXPECT_EQ(Panel->ClientRect(), Rect(0, 0, 58, 38));
  EXPECT_EQ(Panel->ClientWidget()->geometry(), QRect(1, 1, 58, 38));
  const QImage Client = Shot(Panel);
  EXPECT_EQ(CountOf(Client, Rgb(clAqua), Client.rect()), 58 * 38);
  // The border lies outside the client widget, so it is looked at in a grab of the outer one.
  const QImage Whole = Panel->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Whole.pixel(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(Whole.pixel(59, 20), Rgb(clBtnShadow));
  EXPECT_EQ(Whole.pixel(30, 39), Rgb(clBtnShadow));
  EXPECT_EQ(Whole.pixel(1, 1), Rgb(clAqua));
}

TEST_F(PaintTest, APanelDrawsItsRaisedBevel) {
  auto* Panel = Add<TCustomPanel>(160, 20, 60, 40);
  Panel->SetColor(clAqua);
  const QImage Client = Shot(Panel);
  // The light edges are top and left, the dark ones right and bottom. The samples keep away from
  // the top right and bottom left corners, where a light and a dark edge meet.
  EXPECT_EQ(Client.pixel(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Client.pixel(0, 20), Rgb(clBtnHighlight));
  EXPECT_EQ(Client.pixel(59, 20), Rgb(clBtnShadow));
  EXPECT_EQ(Client.pixel(30, 39), Rgb(clBtnShadow));
  EXPECT_EQ(Client.pixel(30, 20), Rgb(clAqua));
}

}  // namespace
