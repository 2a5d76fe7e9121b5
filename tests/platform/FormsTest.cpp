// The application object (message loop, closing the main form, exception
// reporting), stored descriptions that must exist, the screen's cursor table
// with cursors read from XPM text, and the clipboard.
#include <QBitmap>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "WindowTestSupport.h"

namespace {

// Exercises the shared Clipboard, Screen and Application objects together with the cursor loader
// and the form description lookup. State in these objects outlives a single test, so tests put
// back what they change, such as the exception hook, cursor 101, the scaling switch and
// RequireDerivedFormResource. Calls that block, like Run or a modal message box, are preceded by a
// zero-delay timer whose handler acts once the event loop is turning. Where an error's text
// matters, the test catches the exception itself and adds a failure if none came.
TEST(ClipboardTest, TextGoesRoundTripAsUtf8) {
  // The second text mixes UTF-8 sequences of two, three and four bytes. The clef lies outside the
  // 16-bit range and takes a surrogate pair in a QString. The first checks that tab and CR LF are
  // not converted.
  for (const std::string Text : {"plain ascii\tTAB\r\n", "größer €, 𝄞 and 中文"}) {
    Clipboard()->SetAsText(Text);
    EXPECT_TRUE(Clipboard()->HasText());
    EXPECT_EQ(Clipboard()->AsText(), Text);
  }
  // If an empty text were ignored, the previous one would still be on the clipboard and the next
  // check would fail.
  Clipboard()->SetAsText("");
  EXPECT_EQ(Clipboard()->AsText(), "");
}

// ---------------------------------------------------------------------------
// Cursors

const char* const PlusXpm =
    "/* XPM */\n"
    "static const char *plus[] = {\n"
    "/* columns rows colors chars-per-pixel hot spot */\n"
    "\"4 3 3 1 2 1\",\n"
    "\"  c None\",\n"
    "\". c #000000\",\n"
    "\"X c white\",\n"
    "\" .X \",\n"
    "\"..XX\",\n"
    "\" .X \"\n"
    "};\n";

TEST(CursorTest, AnXpmCursorHasItsPixelsMaskAndHotSpot) {
  // The values line "4 3 3 1 2 1" gives 4 columns, 3 rows, 3 colours, 1 character per pixel and
  // the hot spot (2, 1).
  const auto Image = LoadCursorFromXpm(PlusXpm, "PLUS");
  EXPECT_EQ(Image->HotX(), 2);
  EXPECT_EQ(Image->HotY(), 1);
  const QImage Bits = Image->Qt().bitmap().toImage();
  const QImage Mask = Image->Qt().mask().toImage();
  // Stops here on a wrong size, since the pixel reads below rely on these bounds.
  ASSERT_EQ(Bits.size(), QSize(4, 3));
  // A set bit of a QBitmap is drawn black, so a dark pixel in the converted image means the bit is
  // set.
  auto Black = [](const QImage& I, int X, int Y) { return qGray(I.pixel(X, Y)) < 128; };
  // Black pixel: bit and mask set; white: mask only; None: neither.
  EXPECT_TRUE(Black(Bits, 1, 0) && Black(Mask, 1, 0));
  // The top row is " .X ", so column 0 is transparent, column 1 black and column 2 white.
  EXPECT_TRUE(!Black(Bits, 2, 0) && Black(Mask, 2, 0));
  EXPECT_TRUE(!Black(Bits, 0, 0) && !Black(Mask, 0, 0));
  // Row 1 is "..XX" and starts black where row 0 starts transparent, which shows that rows are
  // kept apart.
  EXPECT_TRUE(Black(Bits, 0, 1) && Black(Mask, 0, 1));
}

TEST(CursorTest, WithoutAHotSpotTheCursorPointsWithItsCentre) {
  // The values line has only four numbers, so the hot spot is derived: 4 / 2 = 2 across and 2 / 2
  // = 1 down. The quoted strings alone are enough; no C declaration is needed around them.
  const auto Image = LoadCursorFromXpm("\"4 2 1 1\", \". c #000000\", \"....\", \"....\"", "NOHOT");
  EXPECT_EQ(Image->HotX(), 2);
  EXPECT_EQ(Image->HotY(), 1);
}

TEST(CursorTest, MalformedXpmTextIsRefusedWithItsName) {
  // Each text fails for a different reason; the second has a letter where the row count belongs.
  const char* Bad[] = {
      "no strings at all",
      "\"4 x 1 1\"",
      "\"2 2 1 1\", \". c #000000\", \"..\"",               // a row short
      "\"2 1 1 1\", \". c #000000\", \".?\"",               // undeclared colour
      "\"2 1 1 1\", \". c nosuchcolour\", \"..\"",          // unknown colour
      "\"99999 1 1 1\", \". c #000000\", \".\"",            // absurd size
  };
  for (const char* Text : Bad) {
    SCOPED_TRACE(Text);
    try {
      LoadCursorFromXpm(Text, "BROKEN");
      ADD_FAILURE() << "accepted";
    } catch (const Exception& E) {
      // The name passed in must be in the message, so that a bad cursor can be told from the
      // others.
      EXPECT_NE(E.Message().find("BROKEN"), std::string::npos) << E.Message();
    }
  }
}

TEST(CursorTest, AMissingCursorResourceIsNamed) {
  try {
    LoadCursorResource("CR_NOSUCH");
    // Reached only if nothing was thrown. An exception of another type isn't caught below and
    // fails the test as well.
    ADD_FAILURE() << "loaded";
  } catch (const EResNotFound& E) {
    EXPECT_NE(E.Message().find("CR_NOSUCH"), std::string::npos) << E.Message();
  }
}

TEST(CursorTest, TheTableHoldsStandardRegisteredAndDefaultCursors) {
  EXPECT_EQ(Screen->QtCursor(crDefault).shape(), Qt::ArrowCursor);
  EXPECT_EQ(Screen->QtCursor(crArrow).shape(), Qt::ArrowCursor);
  EXPECT_EQ(Screen->QtCursor(crHSplit).shape(), Qt::SplitHCursor);
  EXPECT_EQ(Screen->QtCursor(crIBeam).shape(), Qt::IBeamCursor);
  EXPECT_EQ(Screen->QtCursor(crCross).shape(), Qt::CrossCursor);
  // An index nobody registered must not fail; it gives the same arrow as crDefault.
  EXPECT_EQ(Screen->QtCursor(4711).shape(), Qt::ArrowCursor);  // unknown: the default

  const auto First = LoadCursorFromXpm(PlusXpm, "PLUS");
  const auto Second = LoadCursorFromXpm("\"1 1 1 1 0 0\", \". c #000000\", \".\"", "DOT");
  Screen->SetCursors(101, First);
  EXPECT_EQ(Screen->Cursors(101), First);
  EXPECT_EQ(Screen->QtCursor(101).shape(), Qt::BitmapCursor);
  Screen->SetCursors(101, Second);  // registering again replaces
  EXPECT_EQ(Screen->Cursors(101), Second);
  // The first cursor's hot spot was (2, 1), so (0, 0) proves that the Qt cursor was replaced along
  // with the table entry.
  EXPECT_EQ(Screen->QtCursor(101).hotSpot(), QPoint(0, 0));
  // Registering null takes the entry out, and 101 falls back to the arrow. It also leaves the
  // shared table without this test's cursor.
  Screen->SetCursors(101, nullptr);
  EXPECT_EQ(Screen->QtCursor(101).shape(), Qt::ArrowCursor);
}

// ---------------------------------------------------------------------------
// Exceptions

TEST(HandleExceptionTest, TheHookGetsStandardAndUnknownExceptions) {
  TCaughtExceptions Caught;
  TObject Sender;
  try {
    throw EListError("List index out of bounds (7)");
  } catch (...) {
    // The exception is not passed as an argument, so the call has to be made while the catch block
    // is still handling it.
    Application->HandleException(&Sender);
  }
  try {
    throw std::runtime_error("plain");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  try {
    // A double has no message and isn't a std::exception, so the hook receives a substitute whose
    // text contains "unknown".
    throw 3.5;
  } catch (...) {
    Application->HandleException(nullptr);
  }
  Application->HandleException(nullptr);  // outside a catch block: nothing to report
  // Four calls, three reports. The assertion also guards the indexing that follows.
  ASSERT_EQ(Caught.Messages.size(), 3u);
  EXPECT_EQ(Caught.Messages[0], "List index out of bounds (7)");
  EXPECT_EQ(Caught.Senders[0], &Sender);
  EXPECT_EQ(Caught.Messages[1], "plain");
  EXPECT_NE(Caught.Messages[2].find("unknown"), std::string::npos);
}

TEST(HandleExceptionTest, WithoutAHookTheMessageIsShownInABox) {
  const TExceptionEvent Saved = Application->OnException;
  Application->OnException = nullptr;
  QString Shown;
  // Queued before the throw because HandleException does not return while the box is open. The
  // timer fires inside the box's own event loop, copies the text and closes the box, which lets
  // the call return.
  QTimer::singleShot(0, [&] {
    if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      Shown = Box->text();
      Box->close();
    }
  });
  try {
    throw Exception("Cell Index out of bound.");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  // Restored before the check, so the hook is back in place whatever the result.
  Application->OnException = Saved;
  EXPECT_EQ(Shown, "Cell Index out of bound.");
}

TEST(HandleExceptionTest, AFailingHookIsContained) {
  const TExceptionEvent Saved = Application->OnException;
  int Calls = 0;
  Application->OnException = [&](TObject*, const std::exception&) {
    ++Calls;
    throw std::runtime_error("the hook itself");
  };
  try {
    throw Exception("first");
  } catch (...) {
    // The hook's own exception must not leave HandleException. The count of 1 below shows that it
    // isn't handed to the failing hook again, which could go on without end.
    EXPECT_NO_THROW(Application->HandleException(nullptr));
  }
  Application->OnException = Saved;
  EXPECT_EQ(Calls, 1);
}

// ---------------------------------------------------------------------------
// The application's message loop and forms

TEST(ApplicationTest, ClosingTheMainFormByTheWindowManagerEndsRunAndFreesTheForms) {
  TForm* Main = nullptr;
  TForm* Other = nullptr;
  // CreateForm fills in the pointer it is given, and the first form created becomes the main form.
  Application->CreateForm(Main);
  Application->CreateForm(Other);
  ASSERT_EQ(Application->MainForm(), Main);
  // QPointer turns null when its widget is destroyed, so the widgets can be checked after the
  // forms are gone.
  QPointer<QWidget> MainWidget(Main->Widget()), OtherWidget(Other->Widget());
  bool OtherClosedAndStillRunning = false;
  QTimer::singleShot(0, [&] {
    Other->Widget()->close();  // a form that is not the main form only hides
    // Stored in a flag because the forms no longer exist once Run has returned.
    OtherClosedAndStillRunning = !Other->Visible() && Application->MainForm() == Main;
    // The main form is closed in a later turn of the loop, which shows that closing the other form
    // did not end it.
    QTimer::singleShot(0, [&] { Main->Widget()->close(); });
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(OtherClosedAndStillRunning);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
  // Deferred deletions are carried out by an event loop, and Run has already left its own, so they
  // are delivered by hand here.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(MainWidget.isNull());
  EXPECT_TRUE(OtherWidget.isNull());
}

TEST(ApplicationTest, CloseAndTerminateEndTheLoopFromHandlers) {
  TForm* Main = nullptr;
  Application->CreateForm(Main);
  QTimer::singleShot(0, [&] { Main->Close(); });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);

  // This works only because the first Run left no main form behind; the new form takes that place
  // and the loop can be run a second time.
  Application->CreateForm(Main);
  // No form is closed here, yet the main form must be gone after Run just as it is after Close.
  QTimer::singleShot(0, [] { Application->Terminate(); });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(ApplicationTest, TheScaleFactorIsOneUnlessScaledToAnotherDensity) {
  EXPECT_EQ(Application->ScaleFactor(), 1.0);
  Application->SetScaled(true);
  // At 144 pixels per inch the factor is 144 / 96 = 1.5; at 96 it stays 1.
  const double Expected = Screen->PixelsPerInch() == 96 ? 1.0 : Screen->PixelsPerInch() / 96.0;
  EXPECT_EQ(Application->ScaleFactor(), Expected);
  Application->SetScaled(false);
}

TEST(FormResourceTest, AMissingDescriptionIsAnErrorOnlyWhenRequired) {
  TForm Form(nullptr);
  RequireDerivedFormResource = false;
  // With the flag off, a form without a stored description is simply left as constructed.
  EXPECT_NO_THROW(InitInheritedComponent(&Form));
  RequireDerivedFormResource = true;
  try {
    InitInheritedComponent(&Form);
    ADD_FAILURE() << "no error";
  } catch (const EResNotFound& E) {
    // The resource name is the class name in capitals, TForm giving TFORM.
    EXPECT_EQ(E.Message(), "Resource TFORM not found");
  }
  RequireDerivedFormResource = false;
}

}  // namespace
