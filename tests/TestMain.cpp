// Test entry point: one QApplication on the offscreen platform for the whole
// run. An exception that reaches the application's handler fails the running
// test unless the test installed a handler of its own.
#include <QApplication>
#include <gtest/gtest.h>

#include "Forms.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  Application->OnException = [](TObject*, const std::exception& E) {
    ADD_FAILURE() << "exception reached the application handler: " << E.what();
  };
  return RUN_ALL_TESTS();
}
