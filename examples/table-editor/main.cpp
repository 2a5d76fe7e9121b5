// The table editor: table-editor [--screenshot PNG] [FILE]. FILE (CSV, TSV
// or SQLite) is opened at start; --screenshot saves a picture of the window
// once it is shown, then closes it (for the README and scripts).
#include <QApplication>
#include <QCommandLineParser>

#include <SmartGrid/Screenshot.h>

#include "TableEditor.h"

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  App.setApplicationName("Table Editor");
  QCommandLineParser Options;
  Options.setApplicationDescription(
      "Opens, edits and saves CSV and TSV files, and edits SQLite tables, in a Smart Grid.");
  Options.addHelpOption();
  const QCommandLineOption Screenshot("screenshot", "Save a picture of the window to <png>, then close.", "png");
  Options.addOption(Screenshot);
  Options.addPositionalArgument("file", "The CSV, TSV or SQLite file to open.");
  Options.process(App);

  TTableEditor Editor;
  Editor.show();
  if (!Options.positionalArguments().isEmpty()) Editor.OpenFile(Options.positionalArguments().first());
  if (Options.isSet(Screenshot)) ScheduleScreenshot(&Editor, Options.value(Screenshot).toStdString());
  const int Result = App.exec();
  return ScreenshotFailed() ? 1 : Result;
}
