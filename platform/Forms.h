// Forms, frames, the application object, the screen with its cursor table,
// and the clipboard.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Controls.h"

class QCursor;

// When true, creating an instance of a form or frame class derived from TForm
// or TFrame requires the class's stored description; a missing one raises
// EResNotFound. Set by the program at start-up.
extern bool RequireDerivedFormResource;

// Reads the stored description of Instance's class (found by class name in
// upper case) into Instance. Form and frame classes call it at the end of
// their constructor. Without a description: EResNotFound when
// RequireDerivedFormResource is set, else nothing happens.
void InitInheritedComponent(TComponent* Instance);

class TCustomForm : public TWinControl {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  void Close();  // hides the form; closing the main form ends Run

protected:
  TWindowHost* CreateWindowHost(const TCreateParams& Params) override;
  void CMTextChanged() override;
  void CMVisibleChanged() override;  // a form shown gets its window
  bool IsTopLevelWindow() const override { return true; }
};

class TForm : public TCustomForm {
public:
  explicit TForm(TComponent* AOwner);
};

class TFrame : public TWinControl {
public:
  explicit TFrame(TComponent* AOwner);

protected:
  TWindowHost* CreateWindowHost(const TCreateParams& Params) override;
};

// A cursor image: a monochrome picture with mask and hot spot.
class TCursorImage {
public:
  explicit TCursorImage(std::unique_ptr<QCursor> Cursor);
  ~TCursorImage();
  const QCursor& Qt() const { return *FCursor; }
  // As a mirrored window shows it: a picture turned round with its hot spot,
  // so that an arrow points the way the mirrored window's layout runs; the
  // desktop's own shapes stay as the desktop draws them.
  const QCursor& MirroredQt() const;
  int HotX() const;
  int HotY() const;

private:
  std::unique_ptr<QCursor> FCursor;
  mutable std::unique_ptr<QCursor> FMirrored;  // made when first shown
};

// Loads a cursor from the program's resources (":/cursors/<Name>.xpm", whose
// values line carries the hot spot). Raises EResNotFound when it is missing.
std::shared_ptr<const TCursorImage> LoadCursorResource(const std::string& Name);
// Builds a cursor from XPM text: black and white pixels, None transparent
// (another colour counts as black or white by its lightness); the hot spot
// from the values line "w h ncolors cpp hotx hoty", the centre without one.
// Raises Exception naming Name for text that is not such an image.
std::shared_ptr<const TCursorImage> LoadCursorFromXpm(const std::string& Text, const std::string& Name);

class TScreen : public TComponent {
public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // The application-wide cursor table. crDefault is the arrow, crHSplit the
  // horizontal split cursor; registering a number replaces what it held.
  std::shared_ptr<const TCursorImage> Cursors(int Index) const;
  void SetCursors(int Index, std::shared_ptr<const TCursorImage> Image);
  const QCursor& QtCursor(int Index, bool Mirrored = false) const;  // platform use

  int PixelsPerInch() const;  // the screen's logical density; 96 when unknown

private:
  std::map<int, std::shared_ptr<const TCursorImage>> FCursors;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Creates the Qt application object unless one exists.
  void Initialize(int& argc, char** argv);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }

  // Creates a form of class T owned by the application; the first becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    if (!FMainForm) FMainForm = Reference;
    Reference->Show();
  }
  TCustomForm* MainForm() const { return FMainForm; }
  int Run();              // the message loop, until the main form is closed
  void ProcessMessages(); // handles pending events now
  void Terminate();
  // Frees AComponent once control is back in the event loop (as Qt's
  // deleteLater does): for a component whose own code may still be running
  // below the caller. At once when there is no event loop to come back to.
  void ReleaseComponent(TComponent* AComponent);

  // Reports the exception being handled (call from a catch block): through
  // OnException when assigned, else in a message box. Never rethrows.
  void HandleException(TObject* Sender);
  TExceptionEvent OnException;

  // The factor by which stored positions and sizes are scaled (1.0 unless
  // Scaled and the screen's density differs from 96 pixels per inch).
  double ScaleFactor() const;

private:
  friend class TCustomForm;
  void MainFormClosed();
  bool FScaled = false;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
};

extern TApplication* Application;
extern TScreen* Screen;

// The system clipboard's text.
class TClipboard {
public:
  bool HasText() const;
  std::string AsText() const;
  void SetAsText(const std::string& Value);
};
TClipboard* Clipboard();
