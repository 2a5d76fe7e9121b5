// The demo's start-up: register the classes the descriptions name, switch on
// the stored descriptions and form scaling, create the main form and run.
//
// One option, for scripts and tests: --screenshot FILE writes a PNG of the
// main form once it has been painted, then closes it.
#include <cstdio>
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
    const std::string Arg = argv[I];
    if (Arg == "--screenshot") {
      if (I + 1 >= argc || argv[I + 1][0] == '\0') {
        std::fprintf(stderr, "%s: --screenshot needs a file name\n", argv[0]);
        return false;
      }
      Options.ScreenshotFile = argv[++I];
    } else {
      std::fprintf(stderr, "%s: unexpected argument '%s'\nusage: %s [--screenshot FILE]\n", argv[0], argv[I],
                   argv[0]);
      return false;
    }
  }
  return true;
}

// A script that asks for a screenshot has nobody to close a message box:
// there an error goes to stderr and fails the run.
bool ErrorReported = false;
void ReportErrorsOnStderr() {
  Application->OnException = [](TObject*, const std::exception& E) {
    std::fprintf(stderr, "smartgrid-demo: %s\n", E.what());
    ErrorReported = true;
  };
}

int RunDemo(int& argc, char** argv) {
  InitializeModules();
  RequireDerivedFormResource = true;
  Application->SetScaled(true);
  Application->Initialize(argc, argv);
  TOptions Options;
  if (!ParseOptions(argc, argv, Options)) return 2;
  const bool Screenshot = !Options.ScreenshotFile.empty();
  if (Screenshot) ReportErrorsOnStderr();
  SetApplicationIcon();
  Application->CreateForm(Form1);
  if (Screenshot) ScheduleScreenshot(Application->MainForm(), Options.ScreenshotFile);
  const int Result = Application->Run();
  return ScreenshotFailed() || ErrorReported ? 1 : Result;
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
