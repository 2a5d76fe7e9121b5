// The screenshot that scripts ask of the demo: taken once the form is shown,
// saved as PNG, the form closed afterwards, failures reported.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "Forms.h"
#include "Screenshot.h"

namespace {

bool WaitUntilClosed(const TForm& Form) {
  return QTest::qWaitFor([&] { return !Form.Visible(); }, 10000);
}

// The failures are counted program-wide, so each case looks at what it adds:
// the test can run again in the same process (--gtest_repeat).
TEST(Screenshot, SavesTheShownFormThenClosesItAndReportsFailures) {
  const int FailuresBefore = ScreenshotFailures();
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const std::string Good = Dir.filePath("form.png").toStdString();

  TForm Form(nullptr);
  Form.SetBounds(20, 20, 240, 130);
  Form.SetColor(clTeal);
  Form.Show();
  ScheduleScreenshot(&Form, Good);
  ASSERT_TRUE(WaitUntilClosed(Form)) << "the form was not closed after its screenshot";
  EXPECT_EQ(ScreenshotFailures(), FailuresBefore);
  const QImage Shot(QString::fromStdString(Good));
  ASSERT_FALSE(Shot.isNull()) << "no readable PNG at " << Good;
  const QImage Expected = Form.Widget()->grab().toImage();
  EXPECT_EQ(Shot.size(), Expected.size());
  EXPECT_EQ(Shot.convertToFormat(QImage::Format_RGB32), Expected.convertToFormat(QImage::Format_RGB32));

  // A Qt program's own window: the whole widget, closed afterwards.
  const std::string Window = Dir.filePath("window.png").toStdString();
  QWidget Plain;
  Plain.resize(150, 90);
  Plain.setStyleSheet("background: #336699");
  Plain.show();
  ScheduleScreenshot(&Plain, Window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Plain.isVisible(); }, 10000)) << "the window was not closed";
  EXPECT_EQ(ScreenshotFailures(), FailuresBefore);
  const QImage WindowShot(QString::fromStdString(Window));
  ASSERT_EQ(WindowShot.size(), QSize(150, 90) * Plain.devicePixelRatio());
  EXPECT_EQ(WindowShot.pixelColor(10, 10), QColor(0x33, 0x66, 0x99));

  const std::string Unwritable = Dir.filePath("missing/form.png").toStdString();
  TForm Other(nullptr);
  Other.SetBounds(20, 20, 100, 80);
  Other.Show();
  ScheduleScreenshot(&Other, Unwritable);
  ASSERT_TRUE(WaitUntilClosed(Other)) << "a failed screenshot left the form open";
  EXPECT_EQ(ScreenshotFailures(), FailuresBefore + 1);
  EXPECT_TRUE(ScreenshotFailed());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Unwritable)));
}

}  // namespace
