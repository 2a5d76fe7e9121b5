// What the fuzz targets share: the one QApplication on the offscreen platform,
// a check that stops the run with a message (a finding), and a reader that
// turns the fuzzer's bytes into the choices a target makes.
#pragma once

#include <QString>
#include <Qt>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

// Creates the QApplication (offscreen, DejaVu fonts) and registers every class
// a description may name. Called once, from LLVMFuzzerInitialize. An
// exception that reaches the application's handler is a finding unless a
// target installs a handler of its own.
void InitializeFuzzApplication(int* argc, char*** argv);

// A key pressed and released on a widget, as the keyboard sends it.
void SendKey(QWidget* Target, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString& Text = {});

// A shown form for the targets' controls, made once and kept.
class TForm;
TForm* FuzzHostForm();

// Lets every posted event run, as an event loop would between inputs.
void ProcessPendingEvents();

// A broken property: prints What and aborts, which the fuzzer records as a
// crash with the input that caused it and the corpus test reports as a failure.
[[noreturn]] void FuzzFailure(const std::string& What);

#define FUZZ_CHECK(Condition, What)                                                   \
  do {                                                                                \
    if (!(Condition)) FuzzFailure(std::string(#Condition) + ": " + std::string(What)); \
  } while (0)

// Reads choices from the front of the input. An exhausted input reads as
// zeros and empty strings, so every input decodes to some finite plan.
class TFuzzInput {
public:
  TFuzzInput(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}

  bool Empty() const { return FPos >= FSize; }
  std::uint8_t Byte();
  bool Bool() { return Byte() & 1; }
  // A value in 0 .. Count - 1 (Count above 0).
  std::size_t Pick(std::size_t Count);
  template <class T, std::size_t N>
  const T& PickFrom(const T (&Table)[N]) {
    return Table[Pick(N)];
  }
  // A value in Low .. High.
  int Range(int Low, int High);
  // Up to MaxLength bytes, taken as they are.
  std::string Bytes(std::size_t MaxLength);
  // Whatever is left.
  std::string_view Rest();

private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};
