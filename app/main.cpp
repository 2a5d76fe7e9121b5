// The demo's start-up: register the classes the descriptions name, switch on
// the stored descriptions and form scaling, create the main form and run.
//
// One option, for scripts and tests: --screenshot FILE writes a PNG of the
// main form once it has been painted, then closes it.
#include <cstdio>
#include <cstring>
#include <string>

#include "ApplicationIcon.h"
#include "Forms.h"
#include "Screenshot.h"
#include "SmartGrid.h"
#include "Streaming.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

struct TOptions {
  std::string ScreenshotFile;
};

void InitializeModules() {
  RegisterPlatformClasses();
  RegisterSmartGridClasses();
  InitializeUnit1();
  InitializeUnit2();
}

// Reads the options left after the platform took its own; false on a bad command line.
bool ParseOptions(int argc, char** argv, TOptions& Options) {
  for (int I = 1; I < argc; ++I) {
    if (std::strcmp(argv[I], "--screenshot") == 0 && I + 1 < argc && argv[I + 1][0] != '\0') {
      Options.ScreenshotFile = argv[++I];
    } else {
      std::fprintf(stderr, "%s: unexpected argument '%s'\nusage: %s [--screenshot FILE]\n", argv[0], argv[I],
                   argv[0]);
      return false;
    }
  }
  return true;
}

int RunDemo(int& argc, char** argv) {
  InitializeModules();
  RequireDerivedFormResource = true;
  Application->SetScaled(true);
  Application->Initialize(argc, argv);
  TOptions Options;
  if (!ParseOptions(argc, argv, Options)) return 2;
  SetApplicationIcon();
  Application->CreateForm(Form1);
  if (!Options.ScreenshotFile.empty()) ScheduleScreenshot(Application->MainForm(), Options.ScreenshotFile);
  int Result = Application->Run();
  return ScreenshotFailed() ? 1 : Result;
}

}  // namespace

int main(int argc, char** argv) {
  // What escapes outside the message loop (a description that cannot be
  // read) goes to the application's handling like everything else.
  try {
    return RunDemo(argc, argv);
  } catch (...) {
    Application->HandleException(nullptr);
    return 1;
  }
}
