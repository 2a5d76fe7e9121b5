/*
 * Sets up the process the fuzz targets run in and turns raw input bytes into their choices.
 * Initialization comes first, since the host form and the key events need the QApplication.
 * TFuzzInput then moves one position forward through the input, so the order of a target's reads
 * decides what each byte means.
 */
#include "FuzzSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Forms.h"
#include "SmartGrid.h"
#include "Streaming.h"
#ifdef SMARTGRID_FUZZ_DEMO_UNITS
#include "Unit1.h"
#include "Unit2.h"
#endif

void InitializeFuzzApplication(int* argc, char*** argv) {
  // Qt picks its platform while QApplication is constructed, so this must come before it; a value
  // already set wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) qputenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/dejavu");
  // Qt keeps argc by reference for the application's life. The application
  // is never destroyed: the platform's globals may still free windows while
  // the process exits, which needs Qt.
  static QApplication* App = new QApplication(*argc, *argv);
  (void)App;
  RegisterPlatformClasses();
  RegisterSmartGridClasses();
#ifdef SMARTGRID_FUZZ_DEMO_UNITS
  InitializeUnit1();
  InitializeUnit2();
#endif
  // A target with its own handler must assign it after this call, or it is overwritten here.
  Application->OnException = [](TObject*, const std::exception& E) {
    FuzzFailure(std::string("an exception reached the application: ") + E.what());
  };
}

void SendKey(QWidget* Target, int Key, Qt::KeyboardModifiers Modifiers, const QString& Text) {
  QKeyEvent Down(QEvent::KeyPress, Key, Modifiers, Text);
  QApplication::sendEvent(Target, &Down);
  QKeyEvent Up(QEvent::KeyRelease, Key, Modifiers, Text);
  QApplication::sendEvent(Target, &Up);
}

TForm* FuzzHostForm() {
  static TForm* Form = [] {
    auto* F = new TForm(nullptr);
    F->SetBounds(0, 0, 800, 600);
    F->Show();
    return F;
  }();
  return Form;
}

void ProcessPendingEvents() {
  // Without a running event loop, processEvents() leaves deleteLater() objects alive, so their
  // deletion is sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int I = 0; I < 3; ++I) QApplication::processEvents();
}

void FuzzFailure(const std::string& What) {
  std::fprintf(stderr, "fuzz check failed: %s\n", What.c_str());
  std::fflush(stderr);
  std::abort();
}

std::uint8_t TFuzzInput::Byte() { return FPos < FSize ? FData[FPos++] : 0; }

std::size_t TFuzzInput::Pick(std::size_t Count) {
  if (Count <= 256) return Byte() % Count;
  const std::size_t Wide = std::size_t(Byte()) << 8 | Byte();
  return Wide % Count;
}

int TFuzzInput::Range(int Low, int High) {
  // 64 bits, as INT_MIN to INT_MAX spans 2^32 values. The loop reads only the bytes Span - 1
  // fills: Range(1, 6) takes one, and 13 gives 1 + 13 % 6 = 2; Low equal to High takes none.
  const std::int64_t Span = std::int64_t(High) - Low + 1;
  std::uint32_t Raw = 0;
  for (std::int64_t Left = Span - 1; Left > 0; Left >>= 8) Raw = Raw << 8 | Byte();
  return int(Low + std::int64_t(Raw % std::uint64_t(Span)));
}

std::string TFuzzInput::Bytes(std::size_t MaxLength) {
  const std::size_t Length = std::min<std::size_t>(Pick(MaxLength + 1), FSize - std::min(FPos, FSize));
  std::string Out(reinterpret_cast<const char*>(FData) + FPos, Length);
  FPos += Length;
  return Out;
}

std::string_view TFuzzInput::Rest() {
  if (FPos >= FSize) return {};
  // The view points into the caller's input, so it must not outlive it.
  std::string_view Out(reinterpret_cast<const char*>(FData) + FPos, FSize - FPos);
  FPos = FSize;
  return Out;
}
