// The window icon from the program's icon images: every size, pixel for
// pixel, on every window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <algorithm>

#include "ApplicationIcon.h"

namespace {

QList<QSize> SortedSizes(const QIcon& Icon) {
  QList<QSize> Sizes = Icon.availableSizes();
  // Sorted by width to match the ascending Expected list, whatever order the icon reports.
  std::sort(Sizes.begin(), Sizes.end(), [](QSize A, QSize B) { return A.width() < B.width(); });
  return Sizes;
}

TEST(ApplicationIcon, EveryImageIsASizeOfTheIconOfEveryWindow) {
  const QStringList Files = QDir(":/icon", "*.png").entryList(QDir::Files);
  // Ties the number of image files to the seven sizes in Expected, so an added image cannot go
  // unchecked.
  ASSERT_EQ(Files.size(), 7);
  // Cleared first, so that the icon found below can only come from SetApplicationIcon.
  QApplication::setWindowIcon(QIcon());
  SetApplicationIcon();
  QWidget Window;
  Window.resize(120, 80);
  Window.show();
  const QIcon Shown = Window.windowIcon();
  const QList<QSize> Expected = {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64),
                                 QSize(96, 96), QSize(128, 128), QSize(256, 256)};
  EXPECT_EQ(SortedSizes(Shown), Expected);
  EXPECT_EQ(SortedSizes(QApplication::windowIcon()), Expected);
  for (const QSize& S : Expected) {
    const QImage File(QStringLiteral(":/icon/smartgrid-demo-%1.png").arg(S.width()));
    // A ratio of 1.0 asks for exactly S device pixels, and both sides take one format because
    // images in different formats can compare unequal.
    EXPECT_EQ(Shown.pixmap(S, 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              File.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << S.width();
  }
}

}  // namespace
