// Forms and frames, the application object with its message loop and
// exception reporting, the screen with its cursor table, and the clipboard.
#include "Forms.h"

#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "Bounded.h"
#include "GraphicsQt.h"
#include "Streaming.h"
#include "WindowHost.h"

bool RequireDerivedFormResource = false;

// ---------------------------------------------------------------------------
// Stored descriptions

namespace {

std::string UpperCase(std::string S) {
  for (char& C : S)
    if (C >= 'a' && C <= 'z') C = char(C - 'a' + 'A');
  return S;
}

// Kept in the int range: a stored bound may be any int.
int Scaled(int Value, double Factor) {
  return Bounded(std::llround(std::clamp(Value * Factor, double(INT_MIN), double(INT_MAX))));
}

// Holds the alignment of a form's windows while its stored bounds are
// scaled, so that anchors do not move what the scaling places itself.
class TAlignHold {
public:
  explicit TAlignHold(TComponent* Root) {
    if (auto* W = dynamic_cast<TWinControl*>(Root)) FHeld.push_back(W);
    for (int I = 0; I < Root->ComponentCount(); ++I)
      if (auto* W = dynamic_cast<TWinControl*>(Root->Components(I))) FHeld.push_back(W);
    for (TWinControl* W : FHeld) W->DisableAlign();
  }
  // Aligns again; may run handlers that throw.
  void Release() {
    std::vector<TWinControl*> Held = std::exchange(FHeld, {});
    for (auto It = Held.rbegin(); It != Held.rend(); ++It) (*It)->EnableAlign();
  }
  // Only reached with FHeld left when the scaling failed: the failure in
  // flight is the one to report.
  ~TAlignHold() {
    try {
      Release();
    } catch (...) {
    }
  }
  TAlignHold(const TAlignHold&) = delete;
  TAlignHold& operator=(const TAlignHold&) = delete;

private:
  std::vector<TWinControl*> FHeld;
};

// Positions, sizes and own font heights of a loaded form or frame and of the
// controls it owns, for a screen of another density than the one designed at.
// The root keeps its position: only its size is the design's.
void ScaleLoaded(TComponent* Root, double Factor) {
  TAlignHold Hold(Root);
  auto ScaleFont = [Factor](TControl* C) {
    if (!C->ParentFont()) C->Font().SetHeight(Scaled(C->Font().Height(), Factor));
  };
  if (auto* C = dynamic_cast<TControl*>(Root)) {
    C->SetBounds(C->Left(), C->Top(), Scaled(C->Width(), Factor), Scaled(C->Height(), Factor));
    ScaleFont(C);
  }
  for (int I = 0; I < Root->ComponentCount(); ++I) {
    auto* C = dynamic_cast<TControl*>(Root->Components(I));
    if (!C) continue;
    C->SetBounds(Scaled(C->Left(), Factor), Scaled(C->Top(), Factor), Scaled(C->Width(), Factor),
                 Scaled(C->Height(), Factor));
    ScaleFont(C);
  }
  Hold.Release();
}

}  // namespace

void InitInheritedComponent(TComponent* Instance) {
  const std::string Name = UpperCase(ClassNameOf(Instance));
  std::string Text;
  if (Name.empty() || !FindFormResource(Name, Text)) {
    if (RequireDerivedFormResource)
      throw EResNotFound("Resource " + (Name.empty() ? std::string("of an unregistered class") : Name) + " not found");
    return;
  }
  const int Before = Instance->ComponentCount();
  ReadComponent(Text, Instance);
  for (int I = Before; I < Instance->ComponentCount(); ++I) Instance->Components(I)->SetInherited(true);
  const double Factor = Application->ScaleFactor();
  if (Factor != 1.0) ScaleLoaded(Instance, Factor);
}

// ---------------------------------------------------------------------------
// Forms

namespace {

// A form's top-level widget: the window manager's close button closes the
// form, and a size or position the user gives it becomes the form's.
class TFormWidget : public TRoutedWidget<QWidget> {
public:
  explicit TFormWidget(TCustomForm* Form) : TRoutedWidget<QWidget>(Form, TInputKind::Own) {}

protected:
  void closeEvent(QCloseEvent* E) override {
    TEventScope Scope(this);
    E->ignore();
    if (auto* Form = static_cast<TCustomForm*>(WinControl())) Dispatch(Form, [Form] { Form->Close(); });
  }
  void resizeEvent(QResizeEvent* E) override {
    TEventScope Scope(this);
    TRoutedWidget<QWidget>::resizeEvent(E);
    TWinControl* Form = WinControl();
    if (!Form || (width() == Form->Width() && height() == Form->Height())) return;
    Dispatch(Form, [&] { Form->SetBounds(Form->Left(), Form->Top(), width(), height()); });
  }
  void moveEvent(QMoveEvent* E) override {
    TEventScope Scope(this);
    TRoutedWidget<QWidget>::moveEvent(E);
    TWinControl* Form = WinControl();
    if (!Form || (pos().x() == Form->Left() && pos().y() == Form->Top())) return;
    Dispatch(Form, [&] { Form->SetBounds(pos().x(), pos().y(), Form->Width(), Form->Height()); });
  }
};

// Width and Height of a form are its client size; Left and Top place its frame.
class TFormHost : public TWindowHost {
public:
  explicit TFormHost(TCustomForm* Form) : TWindowHost(Form), FForm(new TFormWidget(Form)) {
    SetWidgets(FForm, nullptr);
  }
  void Detach() override {
    FForm->Detach();
    TWindowHost::Detach();
  }
  bool IsTopLevel() const override { return true; }
  void ApplyGeometry() override {
    // Placed as any widget is, so that Qt's sums of position and size stay in
    // the int range; no larger than the image a window is drawn into can be.
    if (TWinControl* C = Control()) {
      const QRect G = WidgetGeometry(C->Left(), C->Top(), std::min(C->Width(), MaxImageSide),
                                     std::min(C->Height(), MaxImageSide));
      FForm->move(G.topLeft());
      FForm->resize(G.size());
    }
  }
  void ApplyColor(TColor Color) override {
    QPalette P = FForm->palette();
    P.setColor(QPalette::Window, ToQColor(Color));
    FForm->setPalette(P);
    FForm->setAutoFillBackground(true);
  }
  void ApplyCaption(const std::string& Caption) override { FForm->setWindowTitle(QString::fromStdString(Caption)); }

private:
  TFormWidget* FForm;
};

}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
  SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
  MarkDestroying();
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
}

void TCustomForm::Close() {
  Hide();
  if (Application->MainForm() == this) Application->MainFormClosed();
}

TWindowHost* TCustomForm::CreateWindowHost(const TCreateParams&) { return new TFormHost(this); }

void TCustomForm::CMTextChanged() { TWinControl::CMTextChanged(); }

void TCustomForm::CMVisibleChanged() {
  if (Visible()) HandleNeeded();
  TWinControl::CMVisibleChanged();
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TFrame::TFrame(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 320, 240); }

TWindowHost* TFrame::CreateWindowHost(const TCreateParams&) { return new TPlainHost(this); }

// ---------------------------------------------------------------------------
// Cursors

namespace {

// The quoted strings of an XPM text, in order, outside comments.
std::vector<std::string> XpmStrings(const std::string& Text) {
  std::vector<std::string> Strings;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text.compare(I, 2, "/*") == 0) {
      const std::size_t End = Text.find("*/", I + 2);
      if (End == std::string::npos) break;
      I = End + 1;
    } else if (Text[I] == '"') {
      const std::size_t End = Text.find('"', I + 1);
      if (End == std::string::npos) break;
      Strings.push_back(Text.substr(I + 1, End - I - 1));
      I = End;
    }
  }
  return Strings;
}

enum class TXpmPixel { Transparent, Black, White };

// The colour of a colour line: its "c" value if there is one, else the first.
TXpmPixel XpmColor(const std::string& Definition, const std::string& Name) {
  std::vector<std::string> Words;
  for (const QString& W : QString::fromStdString(Definition).split(' ', Qt::SkipEmptyParts))
    Words.push_back(W.toStdString());
  std::string Value;
  for (std::size_t I = 0; I + 1 < Words.size(); I += 2) {
    if (Words[I] == "c") {
      Value = Words[I + 1];
      break;
    }
    if (Value.empty()) Value = Words[I + 1];
  }
  if (Value.empty()) throw Exception("Cursor image " + Name + ": a colour line names no colour");
  if (UpperCase(Value) == "NONE") return TXpmPixel::Transparent;
  const QColor C(QString::fromStdString(Value));
  if (!C.isValid()) throw Exception("Cursor image " + Name + ": unknown colour " + Value);
  return C.lightness() < 128 ? TXpmPixel::Black : TXpmPixel::White;
}

// A two-colour cursor for the densest screen. Above one device pixel a
// logical pixel it is scaled up pixel by pixel, so that it stays a crisp
// black-and-white picture of the size it was designed at; the hot spot stays
// in logical pixels.
std::unique_ptr<QCursor> MakeCursor(const QImage& Bits, const QImage& Mask, int HotX, int HotY) {
  const qreal Ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  if (Ratio <= 1.0) return std::make_unique<QCursor>(QBitmap::fromImage(Bits), QBitmap::fromImage(Mask), HotX, HotY);
  QImage Picture(Bits.size(), QImage::Format_ARGB32);
  for (int Y = 0; Y < Bits.height(); ++Y)
    for (int X = 0; X < Bits.width(); ++X)
      Picture.setPixel(X, Y, Mask.pixelIndex(X, Y) == 0 ? qRgba(0, 0, 0, 0)
                                                       : (Bits.pixelIndex(X, Y) == 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)));
  const QSize Device = (QSizeF(Bits.size()) * Ratio).toSize();
  QImage Scaled = Picture.scaled(Device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  Scaled.setDevicePixelRatio(Ratio);
  return std::make_unique<QCursor>(QPixmap::fromImage(Scaled), HotX, HotY);
}

QImage MonoImage(int W, int H) {
  QImage Image(W, H, QImage::Format_Mono);
  Image.setColorCount(2);
  Image.setColor(0, QColor(Qt::white).rgb());
  Image.setColor(1, QColor(Qt::black).rgb());
  Image.fill(0);
  return Image;
}

}  // namespace

std::shared_ptr<const TCursorImage> LoadCursorFromXpm(const std::string& Text, const std::string& Name) {
  const std::vector<std::string> Strings = XpmStrings(Text);
  auto Fail = [&Name](const std::string& Why) { return Exception("Cursor image " + Name + ": " + Why); };
  if (Strings.empty()) throw Fail("no XPM values line");
  int W = 0, H = 0, Colors = 0, Cpp = 0, HotX = -1, HotY = -1;
  const int Read = std::sscanf(Strings[0].c_str(), "%d %d %d %d %d %d", &W, &H, &Colors, &Cpp, &HotX, &HotY);
  if (Read < 4 || W <= 0 || H <= 0 || W > 1024 || H > 1024 || Colors <= 0 || Cpp <= 0 || Cpp > 4)
    throw Fail("bad values line \"" + Strings[0] + "\"");
  if (Read < 6) HotX = HotY = -1;
  if (Strings.size() < std::size_t(1 + Colors + H)) throw Fail("fewer lines than the values line announces");
  std::map<std::string, TXpmPixel> Palette;
  for (int I = 1; I <= Colors; ++I) {
    const std::string& Line = Strings[std::size_t(I)];
    if (Line.size() < std::size_t(Cpp)) throw Fail("short colour line");
    Palette[Line.substr(0, std::size_t(Cpp))] = XpmColor(Line.substr(std::size_t(Cpp)), Name);
  }
  QImage Bits = MonoImage(W, H), Mask = MonoImage(W, H);
  for (int Y = 0; Y < H; ++Y) {
    const std::string& Row = Strings[std::size_t(1 + Colors + Y)];
    if (Row.size() < std::size_t(W * Cpp)) throw Fail("short pixel row " + std::to_string(Y));
    for (int X = 0; X < W; ++X) {
      const auto It = Palette.find(Row.substr(std::size_t(X * Cpp), std::size_t(Cpp)));
      if (It == Palette.end()) throw Fail("pixel of an undeclared colour in row " + std::to_string(Y));
      if (It->second == TXpmPixel::Transparent) continue;
      Mask.setPixel(X, Y, 1);
      if (It->second == TXpmPixel::Black) Bits.setPixel(X, Y, 1);
    }
  }
  return std::make_shared<TCursorImage>(MakeCursor(Bits, Mask, HotX, HotY));
}

std::shared_ptr<const TCursorImage> LoadCursorResource(const std::string& Name) {
  QFile File(QString::fromStdString(":/cursors/" + Name + ".xpm"));
  if (!File.open(QIODevice::ReadOnly)) throw EResNotFound("Cursor resource " + Name + " not found");
  const QByteArray Text = File.readAll();
  return LoadCursorFromXpm(Text.toStdString(), Name);
}

namespace {

std::unique_ptr<QCursor> TurnedRound(const QCursor& C) {
  const QPoint Hot = C.hotSpot();
  const auto HotX = [&Hot](int Width) { return Hot.x() < 0 ? -1 : Width - 1 - Hot.x(); };  // -1: the centre
  const QPixmap Picture = C.pixmap();
  if (!Picture.isNull()) {
    QImage Turned = Picture.toImage().mirrored(true, false);
    Turned.setDevicePixelRatio(Picture.devicePixelRatio());
    const int Width = qRound(Picture.deviceIndependentSize().width());
    return std::make_unique<QCursor>(QPixmap::fromImage(Turned), HotX(Width), Hot.y());
  }
  const QBitmap Bits = C.bitmap(), Mask = C.mask();
  return std::make_unique<QCursor>(QBitmap::fromImage(Bits.toImage().mirrored(true, false)),
                                   QBitmap::fromImage(Mask.toImage().mirrored(true, false)), HotX(Bits.width()),
                                   Hot.y());
}

}  // namespace

TCursorImage::TCursorImage(std::unique_ptr<QCursor> Cursor) : FCursor(std::move(Cursor)) {}

const QCursor& TCursorImage::MirroredQt() const {
  if (FCursor->shape() != Qt::BitmapCursor) return *FCursor;
  if (!FMirrored) FMirrored = TurnedRound(*FCursor);
  return *FMirrored;
}

TCursorImage::~TCursorImage() = default;
int TCursorImage::HotX() const { return FCursor->hotSpot().x(); }
int TCursorImage::HotY() const { return FCursor->hotSpot().y(); }

namespace {

Qt::CursorShape BuiltinShape(int Index) {
  switch (Index) {
    case -1: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: return Qt::WaitCursor;
    case -12: return Qt::DragMoveCursor;
    case -13: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case -15: return Qt::SplitVCursor;
    case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;  // crDefault, crArrow and every number not known
  }
}

std::shared_ptr<const TCursorImage> BuiltinCursor(int Index) {
  static std::map<Qt::CursorShape, std::shared_ptr<const TCursorImage>> Made;
  const Qt::CursorShape Shape = BuiltinShape(Index);
  auto& Image = Made[Shape];
  if (!Image) Image = std::make_shared<TCursorImage>(std::make_unique<QCursor>(Shape));
  return Image;
}

}  // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

std::shared_ptr<const TCursorImage> TScreen::Cursors(int Index) const {
  if (auto It = FCursors.find(Index); It != FCursors.end()) return It->second;
  return BuiltinCursor(Index);
}

// Registering null takes a number back to what the platform has for it.
void TScreen::SetCursors(int Index, std::shared_ptr<const TCursorImage> Image) {
  if (Image)
    FCursors[Index] = std::move(Image);
  else
    FCursors.erase(Index);
}

const QCursor& TScreen::QtCursor(int Index, bool Mirrored) const {
  const auto& Image = Cursors(Index);
  return Mirrored ? Image->MirroredQt() : Image->Qt();
}

int TScreen::PixelsPerInch() const {
  if (!QGuiApplication::instance()) return 96;
  const QScreen* S = QGuiApplication::primaryScreen();
  return S ? int(std::lround(S->logicalDotsPerInch())) : 96;
}

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  MarkDestroying();
  DestroyComponents();
  FMainForm = nullptr;
}

// Qt places scaled forms on high-density screens by the exact ratio, so that
// a form designed at 96 pixels per inch keeps its proportions.
void TApplication::Initialize(int& argc, char** argv) {
  if (QCoreApplication::instance()) return;
  if (FScaled) QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  new QApplication(argc, argv);
}

// Runs until the main form closes (or Terminate), then frees the forms.
int TApplication::Run() {
  if (!QCoreApplication::instance()) throw EInvalidOperation("The application is not initialized");
  QGuiApplication::setQuitOnLastWindowClosed(false);
  int Code = 0;
  if (FMainForm && !FTerminated) {
    if (!FMainForm->Visible()) FMainForm->Show();
    if (!FTerminated) Code = QCoreApplication::exec();
  }
  DestroyComponents();
  FMainForm = nullptr;
  FTerminated = false;  // the object can run a loop again
  return Code;
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

namespace {

// Holds a released component until Qt's deferred deletion reaches it.
class TReleasedComponent : public QObject {
public:
  explicit TReleasedComponent(TComponent* Component) : FComponent(Component) {}
  ~TReleasedComponent() override { delete FComponent; }

private:
  TComponent* FComponent;
};

}  // namespace

void TApplication::ReleaseComponent(TComponent* AComponent) {
  if (!AComponent) return;
  if (!QCoreApplication::instance()) {
    delete AComponent;
    return;
  }
  (new TReleasedComponent(AComponent))->deleteLater();
}

void TApplication::Terminate() {
  FTerminated = true;
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void TApplication::MainFormClosed() { Terminate(); }

namespace {

void ShowExceptionMessage(const std::exception& E) {
  const QString Text = QString::fromUtf8(E.what());
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), Text);
  } else {
    std::fprintf(stderr, "%s\n", E.what());
  }
}

}  // namespace

void TApplication::HandleException(TObject* Sender) {
  const std::exception_ptr Current = std::current_exception();
  if (!Current) return;
  auto Report = [&](const std::exception& E) {
    if (!OnException) {
      ShowExceptionMessage(E);
      return;
    }
    try {
      OnException(Sender, E);
    } catch (...) {
      std::fprintf(stderr, "the exception handler raised an exception of its own reporting: %s\n", E.what());
    }
  };
  try {
    std::rethrow_exception(Current);
  } catch (const std::exception& E) {
    Report(E);
  } catch (...) {
    Report(Exception("An exception of an unknown type was raised"));
  }
}

double TApplication::ScaleFactor() const {
  if (!FScaled) return 1.0;
  const int Density = Screen->PixelsPerInch();
  return Density == 96 ? 1.0 : Density / 96.0;
}

// ---------------------------------------------------------------------------
// The global objects, made on first use and never destroyed: they may outlive
// the Qt application, and their windows must not be freed after it.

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

// ---------------------------------------------------------------------------
// Clipboard

bool TClipboard::HasText() const {
  if (!QGuiApplication::instance()) return false;
  const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
  return Data && Data->hasText();
}

std::string TClipboard::AsText() const {
  if (!QGuiApplication::instance()) return {};
  return QGuiApplication::clipboard()->text().toStdString();
}

void TClipboard::SetAsText(const std::string& Value) {
  if (!QGuiApplication::instance()) return;
  QGuiApplication::clipboard()->setText(QString::fromUtf8(Value.data(), qsizetype(Value.size())));
}

TClipboard* Clipboard() {
  static TClipboard Instance;
  return &Instance;
}
