// The Qt side of windows: the widget registry, input routing from widgets to
// controls, the plain container host and the host of custom-drawn controls
// (backing image, invalid region, standard scroll bars).
#include "WindowHost.h"

#include <QApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GraphicsQt.h"
#include "KeyMap.h"
#include "ScopedChange.h"
#include "ThumbRepaint.h"

namespace {

QHash<const QWidget*, TWinControl*>& Registry() {
  static QHash<const QWidget*, TWinControl*> Map;
  return Map;
}

std::vector<QPointer<QWidget>>& BusyWidgets() {
  static std::vector<QPointer<QWidget>> Stack;
  return Stack;
}

bool IsHandlingEvent(const QWidget* W) {
  for (const QPointer<QWidget>& Busy : BusyWidgets())
    if (Busy && (Busy == W || W->isAncestorOf(Busy))) return true;
  return false;
}

// The key event a widget of ours ignored last, for telling its parents'
// widgets that the event is passing through.
struct TIgnoredKey {
  const QKeyEvent* Event = nullptr;
  QEvent::Type Type = QEvent::None;
  int Key = 0;
  Qt::KeyboardModifiers Modifiers;
  QString Text;
  QPointer<QWidget> From;
};
TIgnoredKey LastIgnoredKey;

// The control a left press began a click on (our own widgets only).
const TControl* ClickCandidate = nullptr;

bool ButtonOf(Qt::MouseButton Qt, TMouseButton& Button) {
  switch (Qt) {
    case Qt::LeftButton: Button = mbLeft; return true;
    case Qt::RightButton: Button = mbRight; return true;
    case Qt::MiddleButton: Button = mbMiddle; return true;
    default: return false;
  }
}

TShiftState MouseShift(const QMouseEvent* E) { return ShiftStateOf(E->modifiers(), E->buttons()); }

TShiftState KeyShift(const QKeyEvent* E) { return ShiftStateOf(E->modifiers(), QGuiApplication::mouseButtons()); }

TRect ClientRectOf(const TControl* C) {
  if (auto* W = dynamic_cast<const TWinControl*>(C)) return W->ClientRect();
  return Rect(0, 0, C->Width(), C->Height());
}

TRegion ToTRegion(const QRegion& R) {
  TRegion Result;
  for (const QRect& Part : R) Result = TRegion::Union(Result, TRegion(FromQRect(Part)));
  return Result;
}

// Every window of ours shows its system colours anew.
void RefreshSystemColors() {
  std::vector<std::pair<QPointer<QWidget>, TWinControl*>> Windows;
  for (auto It = Registry().cbegin(); It != Registry().cend(); ++It)
    if (It.key() == It.value()->Widget()) Windows.emplace_back(const_cast<QWidget*>(It.key()), It.value());
  for (auto& [Widget, Control] : Windows)
    if (Widget && ControlOfWidget(Widget) == Control) Dispatch(Control, [C = Control] { C->CMSysColorChange(); });
}

// Qt tells each top-level window that the application's palette changed;
// the windows of ours are refreshed once for the change, after Qt has
// handed the new palette down to every widget.
class TPaletteWatcher : public QObject {
protected:
  bool eventFilter(QObject* Watched, QEvent* E) override {
    if (E->type() == QEvent::ApplicationPaletteChange && !FPending) {
      FPending = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            FPending = false;
            RefreshSystemColors();
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(Watched, E);
  }

private:
  bool FPending = false;
};

void WatchPalette() {
  static QPointer<TPaletteWatcher> Watcher;
  if (Watcher || !QCoreApplication::instance()) return;
  Watcher = new TPaletteWatcher;
  Watcher->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(Watcher);
}

}  // namespace

int ScrollBarExtent() {
  if (!QApplication::instance()) return 16;
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

TWinControl* ControlOfWidget(const QWidget* W) {
  if (!W) return nullptr;
  return Registry().value(W, nullptr);
}

namespace {

std::vector<const TObject*>& HandlersRunning() {
  static std::vector<const TObject*> Stack;
  return Stack;
}

}  // namespace

TDispatchDepth::TDispatchDepth(const TObject* Sender) : FColors(dynamic_cast<const TControl*>(Sender)) {
  HandlersRunning().push_back(Sender);
}

TDispatchDepth::~TDispatchDepth() { HandlersRunning().pop_back(); }

TSystemColorsOf::TSystemColorsOf(const TControl* Control) {
  if (!Control) return;
  const TControl* Top = Control;
  while (Top->Parent()) Top = Top->Parent();
  const auto* Win = dynamic_cast<const TWinControl*>(Top);
  const QWidget* Source = Win && Win->ParentWindow() ? Win->ParentWindow() : Control->Widget();
  if (!Source) return;
  PushPaletteInForce(Source->palette());
  FPushed = true;
}

TSystemColorsOf::~TSystemColorsOf() {
  if (FPushed) PopPaletteInForce();
}

bool HandlingEventOf(const TObject* Control) {
  const auto& Stack = HandlersRunning();
  return Control && std::find(Stack.begin(), Stack.end(), Control) != Stack.end();
}

TEventScope::TEventScope(QWidget* W) { BusyWidgets().emplace_back(W); }

TEventScope::~TEventScope() { BusyWidgets().pop_back(); }

void DisposeWidget(QWidget* W) {
  if (!W) return;
  if (IsHandlingEvent(W)) {
    W->hide();
    W->setParent(nullptr);
    W->deleteLater();
  } else {
    delete W;
  }
}

void NotifyWidgetDestroyed(TControl* Control, QWidget* W) { Control->WidgetDestroyed(W); }

// ---------------------------------------------------------------------------
// Mirrored layout

namespace {

const TWinControl* MirroredWindow(const TControl* C) {
  auto* W = dynamic_cast<const TWinControl*>(C);
  return W && W->MirroredLayout() ? W : nullptr;
}

}  // namespace

QPoint MirroredPoint(const TControl* C, QPoint P) {
  const TWinControl* W = MirroredWindow(C);
  if (!W) return P;
  return QPoint(Bounded(std::int64_t(W->ClientWidth()) - 1 - P.x()), P.y());
}

TRect MirroredRect(const TControl* C, const TRect& R) {
  const TWinControl* W = MirroredWindow(C);
  if (!W) return R;
  const std::int64_t Width = W->ClientWidth();
  return TRect{Bounded(Width - R.Right), R.Top, Bounded(Width - R.Left), R.Bottom};
}

QRect ShownGeometry(const TControl* C, int Width, int Height) {
  std::int64_t Left = C->Left();
  if (const TWinControl* P = C->Parent(); P && P->MirroredLayout())
    Left = std::int64_t(P->ClientWidth()) - C->Left() - std::max(C->Width(), 0);
  return WidgetGeometry(Bounded(Left), C->Top(), Width, Height);
}

// The window's own widget only: the others are its parts, which follow it.
void RouteLayoutDirectionChange(TWinControl* Control, const QWidget* W) {
  if (Control->Widget() != W) return;
  TWindowHost::ParentDirectionChanged(Control);
}

// ---------------------------------------------------------------------------
// Routing

void RouteMousePress(TControl* Control, QMouseEvent* E, QPoint Pos, bool Double, bool SynthesizeClick) {
  TMouseButton Button;
  if (!ButtonOf(E->button(), Button)) return;
  TShiftState Shift = MouseShift(E);
  if (Double) Shift.Include(ssDouble);
  if (SynthesizeClick) ClickCandidate = (Button == mbLeft && !Double) ? Control : nullptr;
  QPointer<QWidget> Alive(Control->Widget());
  Dispatch(Control, [&] { Control->MouseDown(Button, Shift, Pos.x(), Pos.y()); });
  if (Double && Alive) Dispatch(Control, [&] { Control->DblClick(); });
}

void RouteMouseMove(TControl* Control, QMouseEvent* E, QPoint Pos) {
  const TShiftState Shift = MouseShift(E);
  Dispatch(Control, [&] { Control->MouseMove(Shift, Pos.x(), Pos.y()); });
}

// A left release over the control that the press began on is a click, as in
// the class library; the click follows the button-up hook.
void RouteMouseRelease(TControl* Control, QMouseEvent* E, QPoint Pos, bool SynthesizeClick) {
  TMouseButton Button;
  if (!ButtonOf(E->button(), Button)) return;
  const TShiftState Shift = MouseShift(E);
  const bool Clicked = SynthesizeClick && Button == mbLeft && ClickCandidate == Control;
  if (Button == mbLeft) ClickCandidate = nullptr;
  QPointer<QWidget> Alive(Control->Widget());
  Dispatch(Control, [&] { Control->MouseUp(Button, Shift, Pos.x(), Pos.y()); });
  if (Clicked && Alive && ClientRectOf(Control).Contains(Point(Pos.x(), Pos.y())))
    Dispatch(Control, [&] { Control->Click(); });
}

// 120 units a notch, which the controls take as that many pixels; a
// high-resolution wheel's fractions of a notch add up to the same. A
// touchpad's pixel delta is the distance its fingers moved, used as it is
// for smooth scrolling. Each axis is a message of its own; Qt's horizontal
// delta grows to the left, the horizontal wheel message's to the right.
void RouteWheel(TWinControl* Control, QWheelEvent* E, QPoint Pos) {
  const QPoint Delta = E->pixelDelta().isNull() ? E->angleDelta() : E->pixelDelta();
  const TShiftState Shift = ShiftStateOf(E->modifiers(), E->buttons());
  const TPoint At = Point(Pos.x(), Pos.y());
  // A mirrored window takes the turn towards the screen's right as one
  // towards its logical left, which is what shows more of the right.
  const int Sideways = Control->MirroredLayout() ? Delta.x() : Bounded(-std::int64_t(Delta.x()));
  QPointer<QWidget> Alive(Control->Widget());
  if (Delta.y() != 0) Dispatch(Control, [&] { Control->WMMouseWheel(Delta.y(), Shift, At); });
  if (Delta.x() != 0 && Alive) Dispatch(Control, [&] { Control->WMMouseHWheel(Sideways, Shift, At); });
}

namespace {

// The longest tooltip text, in characters: a huge cell must not make a
// tooltip larger than the screen.
constexpr int MaxToolTipLength = 2000;

// Text shown as it is (no markup), its line breaks kept and long lines
// wrapped; other control characters show as spaces, as the canvas draws them.
QString PlainToolTip(const std::string& Text) {
  QString S = QString::fromUtf8(Text.data(), qsizetype(Text.size()));
  if (S.size() > MaxToolTipLength) S = S.left(MaxToolTipLength) + QChar(0x2026);
  for (QChar& Ch : S)
    if ((Ch.unicode() < 0x20 && Ch != u'\n') || Ch.unicode() == 0x7F) Ch = u' ';
  return QStringLiteral("<p style='white-space:pre-wrap'>") + S.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

void RouteToolTip(TControl* Control, QWidget* W, QHelpEvent* E, QPoint ClientOffset) {
  const QPoint Pos = MirroredPoint(Control, E->pos() + ClientOffset);
  THintInfo Info;
  Info.CursorPos = Point(Pos.x(), Pos.y());
  Info.CursorRect = ClientRectOf(Control);
  bool Show = false;
  Dispatch(Control, [&] { Show = Control->CMHintShow(Info); });
  if (!Show || Info.HintStr.empty()) {
    QToolTip::hideText();
    E->ignore();
    return;
  }
  QToolTip::showText(E->globalPos(), PlainToolTip(Info.HintStr), W,
                     ToQRect(MirroredRect(Control, Info.CursorRect)).translated(-ClientOffset));
}

// A popup menu opening over a window does not take the focus from it.
void RouteFocusIn(TWinControl* Control, QFocusEvent* E) {
  if (E->reason() == Qt::PopupFocusReason) return;
  Dispatch(Control, [&] { Control->WMSetFocus(); });
}

void RouteFocusOut(TWinControl* Control, QFocusEvent* E) {
  if (E->reason() == Qt::PopupFocusReason) return;
  TWinControl* NewFocus = ControlOfWidget(QApplication::focusWidget());
  Dispatch(Control, [&] { Control->WMKillFocus(NewFocus); });
}

bool IsPropagatedKey(const QWidget* W, const QKeyEvent* E) {
  const TIgnoredKey& K = LastIgnoredKey;
  return K.Event == E && K.Type == E->type() && K.Key == E->key() && K.Modifiers == E->modifiers() &&
         K.Text == E->text() && K.From && K.From != W && W->isAncestorOf(K.From);
}

void NoteIgnoredKey(const QWidget* W, const QKeyEvent* E) {
  LastIgnoredKey = TIgnoredKey{E, E->type(), E->key(), E->modifiers(), E->text(), const_cast<QWidget*>(W)};
}

TKeyDelivery DeliverKeyPress(TWinControl* Control, QWidget* W, QKeyEvent* E) {
  TKeyDelivery D;
  LastIgnoredKey = TIgnoredKey{};
  if (IsFocusNavigationKey(E)) return D;
  QPointer<QWidget> Alive(W);
  const TShiftState Shift = KeyShift(E);
  Word Key = VirtualKeyOf(E);
  if (Key != 0) {
    // One key-down message: a hook that fails ends its handling there, and
    // the key counts as taken.
    bool Completed = false;
    Dispatch(Control, [&] {
      Control->KeyDown(Key, Shift);
      if (Alive.isNull()) return;
      if (Key == 0)
        D.Swallowed = true;
      else
        D.Handled = Control->WMKeyDown(Key, Shift);
      Completed = true;
    });
    if (!(D.Alive = !Alive.isNull())) return D;
    if (!Completed) D.Handled = true;
    if (D.Swallowed) return D;
  }
  D.Alive = OfferCharacters(Control, W, TypedCharacters(E), D.Characters);
  return D;
}

bool OfferCharacters(TWinControl* Control, QWidget* W, const std::vector<TUTF8Char>& Characters,
                     std::vector<std::pair<TUTF8Char, TUTF8Char>>& Offered) {
  QPointer<QWidget> Alive(W);
  for (const TUTF8Char& Given : Characters) {
    TUTF8Char Ch = Given;
    Dispatch(Control, [&] { Control->KeyPress(Ch); });
    if (Alive.isNull()) return false;
    Offered.emplace_back(Given, Ch);
  }
  return true;
}

// The cursor's place in the pre-edit text comes in UTF-16 units; the
// control gets it in bytes of the UTF-8 text.
void RouteInputMethod(TWinControl* Control, QInputMethodEvent* E) {
  TImeComposition C;
  C.Commit = CharactersOf(E->commitString());
  const QString PreEdit = E->preeditString();
  C.PreEdit = PreEdit.toStdString();
  C.PreEditCursor = C.PreEdit.size();
  for (const QInputMethodEvent::Attribute& A : E->attributes())
    if (A.type == QInputMethodEvent::Cursor)
      C.PreEditCursor = std::size_t(PreEdit.left(std::clamp(A.start, 0, int(PreEdit.size()))).toUtf8().size());
  Dispatch(Control, [&] { Control->WMImeComposition(C); });
}

// The candidate window goes to the control's cursor rectangle; the grid and
// other drawn controls have no surrounding text to offer.
QVariant InputMethodAnswer(const TWinControl* Control, Qt::InputMethodQuery Query, const QVariant& Default) {
  switch (Query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
      TRect R;
      auto* C = const_cast<TWinControl*>(Control);
      Dispatch(C, [&] { R = MirroredRect(C, C->ImeCursorRect()); });
      const int L = ClampCoord(R.Left), T = ClampCoord(R.Top);
      return QRect(L, T, std::max(1, ClampCoord(R.Right) - L), std::max(1, ClampCoord(R.Bottom) - T));
    }
    case Qt::ImFont: return ToQFont(Control->Font());
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    default: return Default;
  }
}

void RouteKeyRelease(TWinControl* Control, QKeyEvent* E) {
  if (E->isAutoRepeat() || IsFocusNavigationKey(E)) return;  // a held key repeats key-downs only
  Word Key = VirtualKeyOf(E);
  if (Key == 0) return;
  const TShiftState Shift = KeyShift(E);
  Dispatch(Control, [&] { Control->KeyUp(Key, Shift); });
}

// ---------------------------------------------------------------------------
// TWindowHost

TWindowHost::TWindowHost(TWinControl* Control) : FControl(Control) {}

TWindowHost::~TWindowHost() {
  TWindowHost::Detach();
  QWidget* W = FWidget;
  FWidget = nullptr;
  FClient = nullptr;
  DisposeWidget(W);
}

void TWindowHost::SetWidgets(QWidget* Widget, QWidget* Client) {
  WatchPalette();
  InstallAccessibleTables();
  FWidget = Widget;
  FClient = Client;
  Registry().insert(Widget, FControl);
  if (Client) Registry().insert(Client, FControl);
}

void TWindowHost::Detach() {
  if (!FControl) return;
  Registry().remove(FWidget);
  if (FClient) Registry().remove(FClient);
  FControl = nullptr;
}

void TWindowHost::ForgetWidgets() {
  FWidget = nullptr;
  FClient = nullptr;
}

void TWindowHost::Layout() {}

void TWindowHost::SyncScrollBar(int) {}

void TWindowHost::ApplyGeometry() {
  if (!FControl) return;
  FWidget->setGeometry(ShownGeometry(FControl, FControl->Width(), FControl->Height()));
}

void TWindowHost::ApplyMirroredLayout(bool Mirrored) {
  QWidget* Client = ClientWidget();
  if (Client == FWidget) return;
  if (Mirrored)
    Client->setLayoutDirection(Qt::RightToLeft);
  else
    Client->unsetLayoutDirection();
}

void TWindowHost::UpdateShown(const QRect& R) {
  if (FControl) ClientWidget()->update(ToQRect(MirroredRect(FControl, FromQRect(R))));
}

void TWindowHost::ParentDirectionChanged(TWinControl* C) { C->CheckParentRightToLeft(); }

void TWindowHost::ApplyFocusPolicy(bool) { FocusWidget()->setFocusPolicy(Qt::NoFocus); }

void TWindowHost::ApplyColor(TColor) {}

void TWindowHost::ApplyCaption(const std::string&) {}

void TWindowHost::ApplyCursor(TCursor Cursor) {
  ClientWidget()->setCursor(Screen->QtCursor(Cursor, FControl && FControl->MirroredLayout()));
}

void TWindowHost::InvalidateRect(const QRect& R) { UpdateShown(R); }

void TWindowHost::UpdateNow() {
  if (ClientWidget()->isVisible()) ClientWidget()->repaint();
}

// ---------------------------------------------------------------------------
// TPlainHost

TPlainHost::TPlainHost(TWinControl* Control)
    : TWindowHost(Control), FPlain(new TRoutedWidget<QWidget>(Control, TInputKind::Own)) {
  SetWidgets(FPlain, nullptr);
}

void TPlainHost::Detach() {
  FPlain->Detach();
  TWindowHost::Detach();
}

// A container window covers what lies below it with its colour.
void TPlainHost::ApplyColor(TColor Color) {
  QPalette P = FPlain->palette();
  P.setColor(QPalette::Window, ToQColor(Color));
  FPlain->setPalette(P);
  FPlain->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------
// TPaintHost widgets

namespace {

// The outer widget of a custom-drawn window: it draws the border and passes
// wheel turns over its non-client parts to the control.
class TPaintFrame : public QWidget {
public:
  explicit TPaintFrame(TPaintHost* Host) : FHost(Host) {}
  ~TPaintFrame() override {
    if (FHost) FHost->FrameDestroyed();
  }
  void Detach() { FHost = nullptr; }

protected:
  void paintEvent(QPaintEvent*) override {
    if (FHost) FHost->PaintFrame(this);
  }
  void mousePressEvent(QMouseEvent* E) override { E->accept(); }
  void mouseReleaseEvent(QMouseEvent* E) override { E->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* E) override { E->accept(); }
  void mouseMoveEvent(QMouseEvent* E) override { E->accept(); }
  void wheelEvent(QWheelEvent* E) override {
    TEventScope Scope(this);
    if (FHost) FHost->ScrollWheel(E);
    E->accept();
  }
  void changeEvent(QEvent* E) override {
    QWidget::changeEvent(E);
    if (E->type() == QEvent::LayoutDirectionChange && FHost)
      if (TWinControl* C = FHost->Control()) RouteLayoutDirectionChange(C, this);
  }

private:
  TPaintHost* FHost;
};

// The client area: shows the backing image, paints what is invalid.
class TPaintClient : public TRoutedWidget<QWidget> {
public:
  TPaintClient(TCustomControl* Control, TPaintHost* Host)
      : TRoutedWidget<QWidget>(Control, TInputKind::Own), FHost(Host) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
  }
  void DetachHost() { FHost = nullptr; }

protected:
  void paintEvent(QPaintEvent* E) override {
    TEventScope Scope(this);
    if (FHost) FHost->PaintClient(this, E->region());
  }
  void inputMethodEvent(QInputMethodEvent* E) override {
    TEventScope Scope(this);
    if (TWinControl* W = WinControl()) RouteInputMethod(W, E);
    E->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override {
    const QVariant Default = QWidget::inputMethodQuery(Query);
    const TWinControl* W = WinControl();
    return W ? InputMethodAnswer(W, Query, Default) : Default;
  }

private:
  TPaintHost* FHost;
};

// A standard scroll bar of the window: reports presses and releases for the
// scroll codes that Qt has no action for, gives wheel turns to the window,
// and repaints only its thumb when a scroll moves it.
class TWindowScrollBar : public QScrollBar {
public:
  TWindowScrollBar(Qt::Orientation O, TPaintHost* Host, int Bar, QWidget* Parent)
      : QScrollBar(O, Parent), FHost(Host), FBar(Bar) {
    setFocusPolicy(Qt::NoFocus);
  }
  void Detach() { FHost = nullptr; }

protected:
  void sliderChange(SliderChange Change) override {
    QRegion Changed;
    if (Change == SliderValueChange && !FPressed && FThumb.Changed(Option(), this, Changed))
      update(Changed);
    else
      QScrollBar::sliderChange(Change);
  }
  void paintEvent(QPaintEvent* E) override {
    QScrollBar::paintEvent(E);
    FThumb.Painted(Option(), this);
  }
  void mousePressEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    FPressed = true;
    if (FHost) FHost->ScrollPressed(FBar);
    QScrollBar::mousePressEvent(E);
  }
  void mouseReleaseEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    QPointer<QScrollBar> Self(this);
    const bool ThumbWasDown = isSliderDown();
    QScrollBar::mouseReleaseEvent(E);
    if (!Self) return;
    FPressed = E->buttons() != Qt::NoButton;
    if (FHost) FHost->ScrollReleased(FBar, ThumbWasDown);
  }
  void mouseMoveEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    QScrollBar::mouseMoveEvent(E);
  }
  void wheelEvent(QWheelEvent* E) override {
    TEventScope Scope(this);
    if (FHost) FHost->ScrollWheel(E);
    E->accept();
  }

private:
  QStyleOptionSlider Option() const {
    QStyleOptionSlider O;
    initStyleOption(&O);
    return O;
  }

  TPaintHost* FHost;
  int FBar;
  bool FPressed = false;  // a button went down on the bar: its parts may look pressed
  TThumbRepaint FThumb;
};

int ScrollCode(int Action) {
  switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
  }
}

void SendScroll(TWinControl* C, int Bar, int Code, int Pos) {
  Dispatch(C, [&] {
    if (Bar == SB_HORZ)
      C->WMHScroll(Code, Pos);
    else
      C->WMVScroll(Code, Pos);
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// TPaintHost

TPaintHost::TPaintHost(TCustomControl* Control) : TWindowHost(Control), FCustom(Control) {
  auto* Frame = new TPaintFrame(this);
  FFrame = Frame;
  FPaint = new TPaintClient(Control, this);
  FPaint->setParent(FFrame);
  FFrame->setFocusProxy(FPaint);
  FBars[SB_HORZ] = new TWindowScrollBar(Qt::Horizontal, this, SB_HORZ, FFrame);
  FBars[SB_VERT] = new TWindowScrollBar(Qt::Vertical, this, SB_VERT, FFrame);
  for (int Bar : {SB_HORZ, SB_VERT}) {
    FBars[Bar]->hide();
    QObject::connect(FBars[Bar], &QAbstractSlider::actionTriggered, FBars[Bar],
                     [this, Bar](int Action) { ScrollAction(Bar, Action); });
  }
  FFiller = new QWidget(FFrame);
  FFiller->setAutoFillBackground(true);
  FFiller->hide();
  SetWidgets(FFrame, FPaint);
  for (QScrollBar* B : FBars) B->setLayoutDirection(Qt::LeftToRight);
}

TPaintHost::~TPaintHost() {
  TPaintHost::Detach();
  DetachCanvas();
}

void TPaintHost::Detach() {
  static_cast<TPaintFrame*>(FFrame)->Detach();
  static_cast<TPaintClient*>(FPaint)->Detach();
  static_cast<TPaintClient*>(FPaint)->DetachHost();
  for (QScrollBar* B : FBars) static_cast<TWindowScrollBar*>(B)->Detach();
  TWindowHost::Detach();
}

// Qt deletes the frame from above while the control still uses it.
void TPaintHost::FrameDestroyed() {
  if (TWinControl* C = Control()) NotifyWidgetDestroyed(C, FFrame);
}

int TPaintHost::BorderWidth() const {
  auto* Panel = dynamic_cast<const TCustomPanel*>(FCustom);
  return Panel && Panel->BorderStyle() == bsSingle ? 1 : 0;
}

namespace {

// The backing image covers the client up to MaxImageSide pixels each way: a
// control far larger than any screen (a stored Width of 2,000,000,000) still
// gets an image it can allocate, and shows its top-left part, which is the
// part a window can show, as any control does; beyond it, the control's colour.
QSize ImageSizeFor(QSize Client) {
  return QSize(std::min(Client.width(), MaxImageSide), std::min(Client.height(), MaxImageSide));
}

}  // namespace

// Client, bars and the corner square between them, from the control's size
// and bar state (a mirrored window has them turned round: the vertical bar
// and the corner at the left); the image follows the client's size.
void TPaintHost::Layout() {
  if (!Control()) return;
  const TRect A = FCustom->ClientArea();
  const int Extent = ScrollBarExtent();
  const bool Mirrored = FCustom->MirroredLayout();
  const auto Place = [&](QWidget* W, int Left, int Top, int Width, int Height) {
    if (Mirrored) Left = Bounded(std::int64_t(FCustom->Width()) - Left - Width);
    W->setGeometry(WidgetGeometry(Left, Top, Width, Height));
  };
  Place(FPaint, A.Left, A.Top, A.Width(), A.Height());
  const bool H = FCustom->ScrollBarVisible(SB_HORZ), V = FCustom->ScrollBarVisible(SB_VERT);
  Place(FBars[SB_HORZ], A.Left, A.Bottom, A.Width(), Extent);
  Place(FBars[SB_VERT], A.Right, A.Top, Extent, A.Height());
  FBars[SB_HORZ]->setVisible(H);
  FBars[SB_VERT]->setVisible(V);
  Place(FFiller, A.Right, A.Bottom, Extent, Extent);
  FFiller->setVisible(H && V);
  ResizeImage(ImageSizeFor(QSize(A.Width(), A.Height())));
  FFrame->update();
}

// The client and the children in it turn round with the window, and so do
// the bars, which keep to the window's own direction whatever Qt's is around
// it: a horizontal bar's minimum lies where the window's content starts.
void TPaintHost::ApplyMirroredLayout(bool Mirrored) {
  TWindowHost::ApplyMirroredLayout(Mirrored);
  for (QScrollBar* B : FBars) B->setLayoutDirection(Mirrored ? Qt::RightToLeft : Qt::LeftToRight);
}

void TPaintHost::SyncScrollBar(int Bar) {
  if (!Control()) return;
  const auto& S = BarOf(Control(), Bar);
  QScrollBar* B = FBars[Bar];
  const QSignalBlocker Quiet(B);
  B->setRange(S.Min, S.Max);
  B->setValue(S.Pos);
}

// Custom-drawn controls take the focus from Tab when they are tab stops, and
// from their own SetFocus calls; a click alone does not focus them.
void TPaintHost::ApplyFocusPolicy(bool TabStop) { FPaint->setFocusPolicy(TabStop ? Qt::TabFocus : Qt::NoFocus); }

void TPaintHost::InvalidateRect(const QRect& R) {
  const QRect Area = R & ImageArea(ImageSizeFor(FPaint->size()), FImageAxis);
  if (Area.isEmpty()) return;
  FInvalid += Area;
  UpdateShown(Area);
}

void TPaintHost::UpdateNow() {
  if (!FInvalid.isEmpty() && FPaint->isVisible()) FPaint->repaint(ShownRegion(FInvalid));
}

void TPaintHost::UpdateShown(const QRect& R) {
  if (FImageAxis < 0)
    FPaint->update(R);
  else
    FPaint->update(ShownRegion(R));
}

void TPaintHost::Flushed(const TRect& R) { UpdateShown(ToQRect(R)); }

void TPaintHost::AttachCanvas() {
  if (FCanvasAttached || !Control()) return;
  FCustom->Canvas().BeginDraw(this, nullptr, false);
  FCanvasAttached = true;
}

void TPaintHost::DetachCanvas() {
  if (!FCanvasAttached) return;
  FCustom->Canvas().EndDraw();
  FCanvasAttached = false;
}

namespace {

// The device pixel edge a mirrored image turns round at (as the canvas has it).
std::int64_t DeviceAxis(int Axis, qreal Ratio) { return std::llround(double(Axis) * Ratio); }

}  // namespace

// The image covers the client from its left edge, or a mirrored client from
// its right edge (which the image's left edge shows).
QRect TPaintHost::ImageArea(QSize Size, int Axis) const {
  return QRect(QPoint(Axis < 0 ? 0 : Axis - Size.width(), 0), Size);
}

bool TPaintHost::AxisOnDevicePixel() const {
  return FImageAxis < 0 || double(DeviceAxis(FImageAxis, FImageRatio)) == double(FImageAxis) * FImageRatio;
}

QRect TPaintHost::ShownRect(const QRect& R) const {
  if (FImageAxis < 0 || R.isEmpty()) return R;
  const std::int64_t Left = std::int64_t(FImageAxis) - R.left() - R.width();
  return QRect(ClampCoord(Bounded(Left)), R.top(), R.width(), R.height());
}

// Where the device axis lies between logical pixels, a logical rectangle
// takes part of one more pixel on either side.
QRegion TPaintHost::ShownRegion(const QRegion& R) const {
  if (FImageAxis < 0) return R;
  const int Slack = AxisOnDevicePixel() ? 0 : 1;
  QRegion Shown;
  for (const QRect& Part : R) Shown += ShownRect(Part).adjusted(-Slack, 0, Slack, 0);
  return Shown;
}

// Turning round is its own inverse.
QRegion TPaintHost::LogicalRegion(const QRegion& Shown) const { return ShownRegion(Shown); }

// A new size keeps the pixels of the old image; only the newly exposed area
// becomes invalid (the control repaints what its layout change concerns).
// A mirrored image keeps them where their logical places land now: a wider
// client shows them further right. The image itself is made when it is next
// used, so that the sizes a window passes through while it is set up cost
// one image.
void TPaintHost::ResizeImage(QSize Size) {
  const qreal Ratio = FPaint->devicePixelRatioF();
  const int Axis = FCustom->MirroredLayout() ? FCustom->ClientWidth() : -1;
  const QSize Old = FImageSize;
  const int OldAxis = FImageAxis;
  if (Size == Old && FImageRatio == Ratio && Axis == OldAxis) return;
  if (FInPaint) {
    FResizeAfterPaint = true;
    return;
  }
  DetachCanvas();
  const bool Keeps = !Old.isEmpty() && !Size.isEmpty() && FImageRatio == Ratio && (Axis < 0) == (OldAxis < 0);
  // Sizes the image passes through between two uses add up; a shift past the
  // image's width keeps nothing, however far.
  const std::int64_t Shift = Keeps && Axis >= 0 ? DeviceAxis(Axis, Ratio) - DeviceAxis(OldAxis, Ratio) : 0;
  constexpr std::int64_t Far = 4 * std::int64_t(MaxImageSide);
  FImageShift = Keeps ? int(std::clamp<std::int64_t>(FImageShift + Shift, -Far, Far)) : 0;
  FImageSize = Size;
  FImageRatio = Ratio;
  FImageAxis = Axis;
  {
    TSystemColorsOf Colors(Control() ? FCustom : nullptr);
    FImageFill = ToQColor(FCustom->Color());
  }
  FImageStale = true;
  const QRect All = ImageArea(Size, Axis);
  const QRegion Exposed = QRegion(All) - (Keeps ? QRegion(ImageArea(Old, OldAxis)) : QRegion());
  FInvalid = (FInvalid & All) + Exposed;
  // What waits to be painted shows elsewhere once the axis moved.
  const QRegion Shown = Axis == OldAxis ? Exposed : FInvalid;
  if (!Shown.isEmpty()) FPaint->update(ShownRegion(Shown));
  AttachCanvas();
}

// The image of the size last asked for, holding the pixels of the one before
// (device pixel for device pixel, moved by the shift a mirrored one needs).
QImage& TPaintHost::CurrentImage() {
  if (!FImageStale) return FImage;
  FImageStale = false;
  QImage Fresh;
  if (!FImageSize.isEmpty()) {
    Fresh = QImage((QSizeF(FImageSize) * FImageRatio).toSize(), QImage::Format_RGB32);
    Fresh.fill(FImageFill);
    if (!FImage.isNull() && FImage.devicePixelRatio() == FImageRatio) {
      QPainter P(&Fresh);
      P.drawImage(QRect(QPoint(FImageShift, 0), FImage.size()), FImage, FImage.rect());
    }
    Fresh.setDevicePixelRatio(FImageRatio);
  }
  FImageShift = 0;
  FImage = std::move(Fresh);
  return FImage;
}

// Paint runs with the canvas clipped to the invalid region, which is then
// valid whatever Paint did; then Qt gets the asked region from the image.
void TPaintHost::PaintClient(QWidget* Client, const QRegion& Asked) {
  if (!Control()) return;
  TSystemColorsOf Colors(FCustom);
  if (FImageRatio != Client->devicePixelRatioF()) ResizeImage(ImageSizeFor(Client->size()));
  const QImage& Image = CurrentImage();
  if (FInvalid.intersects(LogicalRegion(Asked))) RunPaint();
  QPainter P(Client);
  P.setClipRegion(Asked);
  const QRect Covered(QPoint(0, 0), Image.isNull() ? QSize() : Image.deviceIndependentSize().toSize());
  if (!Covered.contains(Asked.boundingRect())) P.fillRect(Asked.boundingRect(), ToQColor(FCustom->Color()));
  if (Image.isNull()) return;
  P.drawImage(0, 0, Image);
  PaintCaret(FCustom, P, Image, FImageAxis);
}

void TPaintHost::RunPaint() {
  const QRegion Clip = std::exchange(FInvalid, QRegion());
  const TRegion SystemClip = ToTRegion(Clip);
  TCanvas& Canvas = FCustom->Canvas();
  FInPaint = true;
  Dispatch(FCustom, [&] {
    Canvas.BeginDraw(this, &SystemClip, true);
    TAtScopeEnd End([&Canvas] { Canvas.EndDraw(); });
    FCustom->Paint();
  });
  FInPaint = false;
  // What was asked for while painting is painted again: the control may have
  // changed under its own paint (an owner-draw handler changing the grid).
  if (!FInvalid.isEmpty()) FPaint->update(ShownRegion(FInvalid));
  if (FResizeAfterPaint) {
    FResizeAfterPaint = false;
    Layout();
  }
}

// The single border lies round client and bars, in the button shadow colour.
void TPaintHost::PaintFrame(QWidget* Frame) {
  if (BorderWidth() == 0 || !Control()) return;
  TSystemColorsOf Colors(FCustom);
  QPainter P(Frame);
  const QColor C = ToQColor(clBtnShadow);
  const int W = Frame->width(), H = Frame->height();
  P.fillRect(0, 0, W, 1, C);
  P.fillRect(0, H - 1, W, 1, C);
  P.fillRect(0, 0, 1, H, C);
  P.fillRect(W - 1, 0, 1, H, C);
}

void TPaintHost::ScrollPressed(int Bar) {
  if (!Control()) return;
  FActed[Bar] = false;
  FLastTrack[Bar] = BarOf(Control(), Bar).Pos;
}

// The bar reports what the user asked for; it then shows again the position
// the control set (Qt applies the slider position after this slot).
void TPaintHost::ScrollAction(int Bar, int Action) {
  TWinControl* C = Control();
  const int Code = ScrollCode(Action);
  if (!C || Code < 0) return;
  QPointer<QScrollBar> B(FBars[Bar]);
  int Pos = 0;
  if (Code == SB_THUMBTRACK) {
    Pos = B->sliderPosition();
    FLastTrack[Bar] = Pos;
    BarOf(C, Bar).TrackPos = Pos;
  }
  FActed[Bar] = true;
  SendScroll(C, Bar, Code, Pos);
  if (B && Control()) B->setSliderPosition(BarOf(Control(), Bar).Pos);
}

void TPaintHost::ScrollReleased(int Bar, bool ThumbWasDown) {
  TWinControl* C = Control();
  if (!C) return;
  QPointer<QScrollBar> B(FBars[Bar]);
  if (ThumbWasDown) SendScroll(C, Bar, SB_THUMBPOSITION, FLastTrack[Bar]);
  if (!B || !Control()) return;
  if (ThumbWasDown || FActed[Bar]) SendScroll(C, Bar, SB_ENDSCROLL, 0);
  FActed[Bar] = false;
  if (B && Control()) SyncScrollBar(Bar);
}

void TPaintHost::ScrollWheel(QWheelEvent* E) {
  if (!Control()) return;
  const QPoint Pos = FPaint->mapFromGlobal(E->globalPosition().toPoint());
  RouteWheel(Control(), E, MirroredPoint(Control(), Pos));
}
