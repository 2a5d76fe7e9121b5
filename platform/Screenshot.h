// A picture of a running program's form, for scripts and end-to-end tests.
#pragma once

#include <string>

class QWidget;
class TCustomForm;

// Once Form has been shown and painted, saves a PNG of it (its client area,
// at the screen's pixel density) to FileName, then closes it. A form that is
// never shown, or a file that cannot be written, is reported on stderr and
// makes ScreenshotFailed() true; the form is closed all the same, so the
// program never waits for a picture that cannot come.
void ScheduleScreenshot(TCustomForm* Form, const std::string& FileName);
// The same for a window of a Qt program's own (a QMainWindow, say): the
// whole widget is saved, then closed.
void ScheduleScreenshot(QWidget* Window, const std::string& FileName);

// True once a scheduled screenshot has failed: the program's exit code should say so.
bool ScreenshotFailed();
// How many scheduled screenshots have failed so far.
int ScreenshotFailures();
