// Forms, frames, the application object, the screen and the clipboard.
// (First cut: every declared symbol, the Qt side follows.)
#include "Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMessageBox>

#include "Streaming.h"

bool RequireDerivedFormResource = false;

void InitInheritedComponent(TComponent* Instance) {
  std::string Text;
  std::string Name = ClassNameOf(Instance);
  if (FindFormResource(Name, Text)) {
    ReadComponent(Text, Instance);
  } else if (RequireDerivedFormResource) {
    throw EResNotFound("Resource " + Name + " not found");
  }
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {}
TCustomForm::~TCustomForm() = default;
void TCustomForm::Close() { Hide(); }
TWindowHost* TCustomForm::CreateWindowHost(const TCreateParams& Params) { return TWinControl::CreateWindowHost(Params); }
void TCustomForm::CMTextChanged() {}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) {}
TWindowHost* TFrame::CreateWindowHost(const TCreateParams& Params) { return TWinControl::CreateWindowHost(Params); }

TCursorImage::TCursorImage(std::unique_ptr<QCursor> Cursor) : FCursor(std::move(Cursor)) {}
TCursorImage::~TCursorImage() = default;
int TCursorImage::HotX() const { return FCursor->hotSpot().x(); }
int TCursorImage::HotY() const { return FCursor->hotSpot().y(); }

std::shared_ptr<const TCursorImage> LoadCursorResource(const std::string& Name) {
  throw EResNotFound("Cursor resource " + Name + " not found");
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;
std::shared_ptr<const TCursorImage> TScreen::Cursors(int Index) const {
  auto It = FCursors.find(Index);
  return It == FCursors.end() ? nullptr : It->second;
}
void TScreen::SetCursors(int Index, std::shared_ptr<const TCursorImage> Image) { FCursors[Index] = std::move(Image); }
const QCursor& TScreen::QtCursor(int) const {
  static QCursor Arrow(Qt::ArrowCursor);
  return Arrow;
}
int TScreen::PixelsPerInch() const { return 96; }

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}
TApplication::~TApplication() = default;
void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) new QApplication(argc, argv);
}
int TApplication::Run() { return QApplication::exec(); }
void TApplication::ProcessMessages() { QApplication::processEvents(); }
void TApplication::Terminate() { FTerminated = true; QApplication::quit(); }
void TApplication::HandleException(TObject* Sender) {
  try {
    throw;
  } catch (const std::exception& E) {
    if (OnException) OnException(Sender, E);
  } catch (...) {
    if (OnException) OnException(Sender, Exception("Unknown exception"));
  }
}
double TApplication::ScaleFactor() const { return 1.0; }
void TApplication::MainFormClosed() { Terminate(); }

namespace {
TApplication& ApplicationInstance() {
  static TApplication* Instance = new TApplication(nullptr);
  return *Instance;
}
TScreen& ScreenInstance() {
  static TScreen* Instance = new TScreen(nullptr);
  return *Instance;
}
}  // namespace

TApplication* Application = &ApplicationInstance();
TScreen* Screen = &ScreenInstance();

bool TClipboard::HasText() const { return false; }
std::string TClipboard::AsText() const { return {}; }
void TClipboard::SetAsText(const std::string&) {}
TClipboard* Clipboard() {
  static TClipboard Instance;
  return &Instance;
}
