// The grid's five cursor images as the program carries them: monochrome
// 32 x 32 pictures drawn in the top-left corner, each hot spot on the shape.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <ostream>
#include <string>

#include "Forms.h"

namespace {

struct TCursorCase {
  const char* Name;
  QRect Black;  // the black pixels' bounding box
  QRect Drawn;  // every pixel that is not transparent
  int HotX, HotY;
  QRgb AtHotSpot;
};
void PrintTo(const TCursorCase& C, std::ostream* OS) { *OS << C.Name; }

class CursorImage : public ::testing::TestWithParam<TCursorCase> {};

TEST_P(CursorImage, IsMonochromeInTheCornerWithItsHotSpotOnTheShape) {
  const TCursorCase& C = GetParam();
  const QImage Image = QImage(QStringLiteral(":/cursors/") + C.Name + ".xpm").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(Image.isNull()) << C.Name << " is not among the program's resources";
  ASSERT_EQ(Image.size(), QSize(32, 32));

  QRect Black, Drawn;
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) {
      const QRgb P = Image.pixel(X, Y);
      if (qAlpha(P) == 0) continue;
      ASSERT_TRUE(P == qRgb(0, 0, 0) || P == qRgb(255, 255, 255))
          << C.Name << ": pixel " << X << "," << Y << " is neither black, white nor transparent";
      Drawn |= QRect(X, Y, 1, 1);
      if (P == qRgb(0, 0, 0)) Black |= QRect(X, Y, 1, 1);
    }
  EXPECT_EQ(Black, C.Black) << C.Name;
  EXPECT_EQ(Drawn, C.Drawn) << C.Name;
  EXPECT_EQ(Image.pixel(C.HotX, C.HotY), C.AtHotSpot) << C.Name << ": the hot spot is off the shape";

  // The loader takes the hot spot from the image's values line.
  const auto Cursor = LoadCursorResource(C.Name);
  ASSERT_NE(Cursor, nullptr);
  EXPECT_EQ(Cursor->HotX(), C.HotX) << C.Name;
  EXPECT_EQ(Cursor->HotY(), C.HotY) << C.Name;
}

const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255);

INSTANTIATE_TEST_SUITE_P(
    Grid, CursorImage,
    ::testing::Values(
        // A white plus 14 across with its outline, the shadow making it 15 x 15.
        TCursorCase{"CR_PLUS", QRect(0, 0, 15, 15), QRect(0, 0, 15, 15), 7, 7, White},
        // A black plus 14 across in a white outline.
        TCursorCase{"CR_CROSS", QRect(2, 2, 14, 14), QRect(1, 1, 16, 16), 9, 9, Black},
        TCursorCase{"CR_RIGHT", QRect(1, 3, 12, 9), QRect(0, 2, 14, 11), 7, 7, Black},
        TCursorCase{"CR_DOWN", QRect(4, 3, 9, 12), QRect(3, 2, 11, 14), 8, 10, Black},
        TCursorCase{"CR_LEFTTOP", QRect(1, 1, 11, 11), QRect(0, 0, 13, 13), 11, 10, Black}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
