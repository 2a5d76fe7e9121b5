// The grid under a dark desktop palette: selected cells, the current cell's
// frame, header, gutter and footer texts and the disabled look stay
// readable; a change of the palette repaints the grid in the new colours.
// (Under the default light palette the painting tests hold unchanged.)
#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "InputTestSupport.h"
#include "PixelTestSupport.h"

namespace {

double Channel(int V) {
  const double C = V / 255.0;
  return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

double Luminance(TColor C) {
  return 0.2126 * Channel(GetRValue(C)) + 0.7152 * Channel(GetGValue(C)) + 0.0722 * Channel(GetBValue(C));
}

double Contrast(TColor A, TColor B) {
  const double LA = Luminance(A), LB = Luminance(B);
  return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

// A dark palette as desktops ship them: light text on dark grey.
QPalette DarkPalette() {
  QPalette P;
  const QColor Text(0xEE, 0xEE, 0xEE);
  for (auto [Role, Color] : {std::pair{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                             {QPalette::WindowText, Text},
                             {QPalette::Base, QColor(0x2A, 0x2A, 0x2A)},
                             {QPalette::AlternateBase, QColor(0x42, 0x42, 0x42)},
                             {QPalette::Text, Text},
                             {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                             {QPalette::ButtonText, Text},
                             {QPalette::Light, QColor(0x5A, 0x5A, 0x5A)},
                             {QPalette::Midlight, QColor(0x48, 0x48, 0x48)},
                             {QPalette::Mid, QColor(0x2C, 0x2C, 0x2C)},
                             {QPalette::Dark, QColor(0x23, 0x23, 0x23)},
                             {QPalette::Shadow, QColor(0x14, 0x14, 0x14)},
                             {QPalette::Highlight, QColor(0x2A, 0x82, 0xDA)},
                             {QPalette::HighlightedText, Text}})
    P.setColor(Role, Color);
  P.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7F, 0x7F, 0x7F));
  return P;
}

class DarkPaletteTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    Saved = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    MakeFocusedGrid(3, 5);
    Grid->SetGutterKind(gkNumber);
    Grid->SetShowFooter(true);
    for (int C = 0; C < 3; ++C) {
      Col(C)->SetTitle("Head " + std::to_string(C));
      Col(C)->SetFooter("Sum");
      for (int R = 0; R < 5; ++R) Grid->SetCells(C, R, "Text");
    }
    Flush();
  }
  void TearDown() override {
    InputTest::TearDown();
    QApplication::setPalette(Saved);
  }

  QImage Shot() {
    Flush();
    return Grid->ClientWidget()->grab().toImage();
  }

  // The strongest contrast any pixel of R has with Background: the ink of
  // the text drawn there.
  static double InkContrast(const QImage& Img, const TRect& R, TColor Background) {
    double Best = 1;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X) Best = std::max(Best, Contrast(PixelAt(Img, X, Y), Background));
    return Best;
  }

  TRect CellClient(int C, int R) const { return Grid->ContentToClient(Grid->CellRect(C, R)); }
  // Where a cell's text lies, and a pixel of its background right of it.
  TRect TextArea(int C, int R) const {
    const TRect Rc = CellClient(C, R);
    return Rect(Rc.Left + 4, Rc.Top + 2, Rc.Left + 40, Rc.Bottom - 2);
  }
  static TColor BackgroundOf(const QImage& Img, const TRect& Cell) {
    return PixelAt(Img, Cell.Right - 8, (Cell.Top + Cell.Bottom) / 2);
  }
  double CellInk(const QImage& Img, int C, int R) const {
    return InkContrast(Img, TextArea(C, R), BackgroundOf(Img, CellClient(C, R)));
  }

  QPalette Saved;
};

TEST_F(DarkPaletteTest, SelectedCellsTheFrameAndTheBlocksRead) {
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);  // (0, 0) current, (0, 0) .. (1, 1) selected
  const QImage Img = Shot();
  const TColor Window = ColorToRGB(clWindow);
  const TColor Selected = BackgroundOf(Img, CellClient(1, 1));
  EXPECT_NE(Selected, BackgroundOf(Img, CellClient(2, 1)));  // the selection still shows
  EXPECT_LT(Luminance(Selected), 0.2) << ColorName(Selected) << ": a dark selection on a dark palette";
  EXPECT_GE(CellInk(Img, 1, 1), 4.5);
  EXPECT_GE(CellInk(Img, 0, 0), 4.5);
  EXPECT_GE(CellInk(Img, 2, 3), 4.5);

  // The focused frame just outside the current cell's left edge.
  const TRect Cur = CellClient(0, 0);
  EXPECT_GE(Contrast(PixelAt(Img, Cur.Left + 1, Cur.Top + 8), Window), 4.5);

  const TRect Header = Grid->HeaderBlockRect(*Grid->HeaderInfos()[0]);
  EXPECT_GE(InkContrast(Img, Rect(Header.Left + 2, 2, Header.Right - 3, 15), ColorToRGB(clBtnFace)), 4.5);
  EXPECT_GE(InkContrast(Img, Rect(2, CellClient(0, 2).Top + 2, 17, CellClient(0, 2).Bottom - 2), ColorToRGB(clBtnFace)),
            4.5);  // the gutter's row number
  const TRect Footer = Grid->FooterCellRect(1);
  EXPECT_GE(InkContrast(Img, Rect(Footer.Left + 2, Footer.Top + 2, Footer.Right - 3, Footer.Bottom - 3),
                        ColorToRGB(clBtnFace)),
            4.5);
}

TEST_F(DarkPaletteTest, TheDisabledLookIsDimButReadable) {
  const double Enabled = CellInk(Shot(), 2, 2);
  Grid->SetEnabled(false);
  const QImage Img = Shot();
  const double Disabled = CellInk(Img, 2, 2);
  EXPECT_GE(Disabled, 3.0);
  EXPECT_LT(Disabled, Enabled - 1.0);
  const TRect Header = Grid->HeaderBlockRect(*Grid->HeaderInfos()[1]);
  EXPECT_GE(InkContrast(Img, Rect(Header.Left + 2, 2, Header.Right - 3, 15), ColorToRGB(clBtnFace)), 3.0);
}

TEST_F(DarkPaletteTest, TextOnALightColourTheProgramGaveReadsToo) {
  Col(2)->SetColor(clYellow);
  EXPECT_GE(CellInk(Shot(), 2, 3), 4.5);
}

TEST_F(DarkPaletteTest, TheFrameOfAnUnfocusedGridShowsAgainstTheWindow) {
  OtherControl()->SetFocus();
  const QImage Img = Shot();
  const TRect Cur = CellClient(0, 0);
  EXPECT_GE(Contrast(PixelAt(Img, Cur.Left + 1, Cur.Top + 8), ColorToRGB(clWindow)), 2.0);
}

TEST_F(DarkPaletteTest, ChangingThePaletteRepaintsInTheNewColours) {
  const TRect Cell = CellClient(2, 3);
  EXPECT_EQ(BackgroundOf(Shot(), Cell), ColorToRGB(clWindow));
  QApplication::setPalette(Saved);  // back to light, nothing asked of the grid
  const QImage Light = Shot();
  EXPECT_EQ(BackgroundOf(Light, Cell), ColorToRGB(clWindow));
  EXPECT_GT(Luminance(BackgroundOf(Light, Cell)), 0.8);
  EXPECT_GE(CellInk(Light, 2, 3), 4.5);
}

}  // namespace
