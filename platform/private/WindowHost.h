// Platform-internal: the Qt side of windows. A TWindowHost owns the widgets of
// one TWinControl's window (the outer widget placed in the parent, and the
// client widget where children sit and input is counted from). Widgets reach
// their control only through the Route* functions below, which run every
// handler inside Dispatch. Only platform .cpp files include this header.
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>
#include <utility>

#include "Bounded.h"
#include "Controls.h"
#include "Forms.h"

// Records whose handlers are running, for HandlingEventOf.
class TDispatchDepth {
public:
  explicit TDispatchDepth(const TObject* Sender);
  ~TDispatchDepth();
  TDispatchDepth(const TDispatchDepth&) = delete;
  TDispatchDepth& operator=(const TDispatchDepth&) = delete;

private:
  TSystemColorsOf FColors;  // the control's palette for its handlers
};

// The one door from Qt into a control: runs Handler and hands any exception to
// the application's handler, so that nothing escapes into Qt's event loop.
template <class F>
void Dispatch(TObject* Sender, F&& Handler) {
  TDispatchDepth Depth(Sender);
  try {
    std::forward<F>(Handler)();
  } catch (...) {
    Application->HandleException(Sender);
  }
}

// The width of a standard scroll bar (and the height of a horizontal one).
int ScrollBarExtent();

// The most pixels each way that a control's drawing takes an image of: the
// backing image of a custom-drawn control, and the image the style draws a
// button through. A larger control shows its top-left part.
constexpr int MaxImageSide = 8192;

// Makes the client widgets of controls that show a TAccessibleTable
// accessible tables (once; every window host asks).
void InstallAccessibleTables();

// The control whose window or client widget W is; null for widgets not ours.
TWinControl* ControlOfWidget(const QWidget* W);

// Marks a widget as handling an event for as long as the scope lasts. A
// control destroyed meanwhile (a click handler freeing its own form) has its
// widgets deleted once Qt is done with them rather than under Qt's feet.
class TEventScope {
public:
  explicit TEventScope(QWidget* W);
  ~TEventScope();
  TEventScope(const TEventScope&) = delete;
  TEventScope& operator=(const TEventScope&) = delete;
};
// Deletes W now, or hides it and deletes it later while it handles an event.
void DisposeWidget(QWidget* W);
// Tells Control that Qt is deleting W, one of its widgets, on its own (W's
// parent, a widget not ours, is being deleted); called while W is still whole.
void NotifyWidgetDestroyed(TControl* Control, QWidget* W);

// ---------------------------------------------------------------------------
// Mirrored layout

// A mirrored window's client coordinates turned round, logical to shown and
// back alike: a pixel x to ClientWidth - 1 - x, a rectangle's edges L and R
// to ClientWidth - R and ClientWidth - L (computed wide, then kept in the int
// range). Unchanged for other controls.
QPoint MirroredPoint(const TControl* C, QPoint P);
TRect MirroredRect(const TControl* C, const TRect& R);
// Where a control's widget sits in its parent's client widget, Width x
// Height of it: at its bounds, or in a mirrored parent at the mirror of its
// bounds (its right edge Left + this->Width() from the parent's right edge).
QRect ShownGeometry(const TControl* C, int Width, int Height);

// Qt's layout direction changed for W, the outer widget of Control's window.
void RouteLayoutDirectionChange(TWinControl* Control, const QWidget* W);

// ---------------------------------------------------------------------------
// Input routing: what a widget of ours does with the events Qt gives it.

// How a widget treats input once its control has seen it.
enum class TInputKind {
  Own,     // our own drawn widget: the control's handling is all there is
  Native,  // a Qt control (button, edit): its own handling runs as well
};

// Mouse buttons, wheel and focus. Pos is in the control's client coordinates.
// Click synthesis (a left press and release inside the control) applies to
// our own widgets; native buttons report clicks themselves.
void RouteMousePress(TControl* Control, QMouseEvent* E, QPoint Pos, bool Double, bool SynthesizeClick);
void RouteMouseMove(TControl* Control, QMouseEvent* E, QPoint Pos);
void RouteMouseRelease(TControl* Control, QMouseEvent* E, QPoint Pos, bool SynthesizeClick);
void RouteWheel(TWinControl* Control, QWheelEvent* E, QPoint Pos);
void RouteFocusIn(TWinControl* Control, QFocusEvent* E);
void RouteFocusOut(TWinControl* Control, QFocusEvent* E);
// The pointer rests over W: the control's CMHintShow decides what W's
// tooltip shows. ClientOffset is where the client area lies in W.
void RouteToolTip(TControl* Control, QWidget* W, QHelpEvent* E, QPoint ClientOffset);

// True when W receives E only because a focused widget below it ignored it:
// then E is not W's control's key, and W just lets Qt carry on.
bool IsPropagatedKey(const QWidget* W, const QKeyEvent* E);
// Records that W ignored E (so the widgets above it see IsPropagatedKey).
void NoteIgnoredKey(const QWidget* W, const QKeyEvent* E);

// The outcome of delivering a key press to a control's hooks.
struct TKeyDelivery {
  bool Swallowed = false;  // KeyDown cleared the key: nothing else happens
  bool Handled = false;    // WMKeyDown handled it: no default handling
  bool Alive = true;       // the widget still exists after the hooks ran
  // Each typed character as offered and as the KeyPress hook left it.
  std::vector<std::pair<TUTF8Char, TUTF8Char>> Characters;
};
// KeyDown, WMKeyDown, then KeyPress for each typed character, all inside
// Dispatch. Tab and Shift+Tab are focus navigation and deliver nothing.
TKeyDelivery DeliverKeyPress(TWinControl* Control, QWidget* W, QKeyEvent* E);
// Each character to KeyPress, inside Dispatch; Offered gets each as given
// and as the hook left it. False when W is gone.
bool OfferCharacters(TWinControl* Control, QWidget* W, const std::vector<TUTF8Char>& Characters,
                     std::vector<std::pair<TUTF8Char, TUTF8Char>>& Offered);

// Input methods on our own widgets: the composition to the control's
// WMImeComposition, and the control's answers to what the input method asks.
void RouteInputMethod(TWinControl* Control, QInputMethodEvent* E);
QVariant InputMethodAnswer(const TWinControl* Control, Qt::InputMethodQuery Query, const QVariant& Default);
void RouteKeyRelease(TWinControl* Control, QKeyEvent* E);

// A Qt widget class whose input goes to a control. Own widgets accept what
// they route; native ones run their Qt behaviour too. Mouse events are
// accepted either way, so they never travel on to the parent's control.
template <class Base>
class TRoutedWidget : public Base {
public:
  template <class... A>
  explicit TRoutedWidget(TControl* Control, TInputKind Kind, A&&... Args)
      : Base(std::forward<A>(Args)...), FControl(Control), FKind(Kind) {
    // A control hears the mouse move over it with no button held too, as
    // the native platform reports it (the grid sets its cursor from it).
    Base::setMouseTracking(true);
  }
  // Still serving its control here means Qt is deleting it from above.
  ~TRoutedWidget() override {
    if (FControl) NotifyWidgetDestroyed(FControl, this);
  }

  TControl* Control() const { return FControl; }
  TWinControl* WinControl() const { return dynamic_cast<TWinControl*>(FControl); }
  // Cuts the widget off from its control (first step of destroying either).
  void Detach() { FControl = nullptr; }
  // Where client coordinates start, for widgets that surround their client.
  void SetClientWidget(QWidget* Client) { FClient = Client; }

protected:
  // A point of this widget in the client widget, as Qt shows it.
  QPoint ShownClientPos(QPointF P) const {
    if (!FClient || FClient == this) return P.toPoint();
    return FClient->mapFrom(this, P.toPoint());
  }
  // The same in the control's client coordinates.
  QPoint ClientPos(QPointF P) const { return MirroredPoint(FControl, ShownClientPos(P)); }
  bool Native() const { return FKind == TInputKind::Native; }
  // A point of a control without a window of its own, in its parent's
  // client (where a mirrored parent shows the control turned round).
  QPoint PositionInParent(QPoint P) const {
    std::int64_t X = P.x();
    if (FControl->Parent() && FControl->Parent()->MirroredLayout()) X = std::int64_t(FControl->Width()) - 1 - X;
    return QPoint(Bounded(X + FControl->Left()), Bounded(std::int64_t(P.y()) + FControl->Top()));
  }

  void mousePressEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    QPointer<QWidget> Self(this);
    if (Native()) Base::mousePressEvent(E);
    if (Self && FControl) RouteMousePress(FControl, E, ClientPos(E->position()), false, !Native());
    E->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    QPointer<QWidget> Self(this);
    if (Native()) Base::mouseDoubleClickEvent(E);
    if (Self && FControl) RouteMousePress(FControl, E, ClientPos(E->position()), true, !Native());
    E->accept();
  }
  void mouseMoveEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    QPointer<QWidget> Self(this);
    if (Native()) Base::mouseMoveEvent(E);
    if (Self && FControl) RouteMouseMove(FControl, E, ClientPos(E->position()));
    E->accept();
  }
  void mouseReleaseEvent(QMouseEvent* E) override {
    TEventScope Scope(this);
    QPointer<QWidget> Self(this);
    if (Native()) Base::mouseReleaseEvent(E);
    if (Self && FControl) RouteMouseRelease(FControl, E, ClientPos(E->position()), !Native());
    E->accept();
  }
  void wheelEvent(QWheelEvent* E) override {
    TEventScope Scope(this);
    if (TWinControl* W = WinControl())
      RouteWheel(W, E, ClientPos(E->position()));
    else if (FControl && FControl->Parent())
      RouteWheel(FControl->Parent(), E, PositionInParent(ClientPos(E->position())));
    E->accept();
  }
  void focusInEvent(QFocusEvent* E) override {
    TEventScope Scope(this);
    QPointer<QWidget> Self(this);
    Base::focusInEvent(E);
    if (Self) {
      if (TWinControl* W = WinControl()) RouteFocusIn(W, E);
    }
  }
  bool event(QEvent* E) override {
    if (E->type() != QEvent::ToolTip || !FControl) return Base::event(E);
    TEventScope Scope(this);
    auto* Help = static_cast<QHelpEvent*>(E);
    RouteToolTip(FControl, this, Help, ShownClientPos(Help->pos()) - Help->pos());
    return true;
  }
  void changeEvent(QEvent* E) override {
    Base::changeEvent(E);
    if (E->type() == QEvent::LayoutDirectionChange)
      if (TWinControl* W = WinControl()) RouteLayoutDirectionChange(W, this);
  }
  void focusOutEvent(QFocusEvent* E) override {
    TEventScope Scope(this);
    QPointer<QWidget> Self(this);
    Base::focusOutEvent(E);
    if (Self) {
      if (TWinControl* W = WinControl()) RouteFocusOut(W, E);
    }
  }
  void keyPressEvent(QKeyEvent* E) override {
    TEventScope Scope(this);
    TWinControl* W = WinControl();
    if (!W || IsPropagatedKey(this, E)) {
      Base::keyPressEvent(E);
      return;
    }
    KeyPressed(W, E);
  }
  void keyReleaseEvent(QKeyEvent* E) override {
    TEventScope Scope(this);
    TWinControl* W = WinControl();
    if (!W || IsPropagatedKey(this, E)) {
      Base::keyReleaseEvent(E);
      return;
    }
    QPointer<QWidget> Self(this);
    RouteKeyRelease(W, E);
    if (!Self) return;
    if (Native())
      Base::keyReleaseEvent(E);
    else
      E->accept();
    if (!E->isAccepted()) NoteIgnoredKey(this, E);
  }

  // A key press meant for this widget's control. Own widgets accept it when
  // the control handled it and otherwise let Qt's default handling have it;
  // native widgets get it unless the hooks took it.
  virtual void KeyPressed(TWinControl* W, QKeyEvent* E) {
    QPointer<QWidget> Self(this);
    const TKeyDelivery D = DeliverKeyPress(W, this, E);
    if (!D.Alive || !Self) return;
    if (D.Swallowed || D.Handled) {
      E->accept();
    } else if (Native()) {
      Base::keyPressEvent(E);
      if (Self && !E->isAccepted()) NoteIgnoredKey(this, E);
    } else {
      E->ignore();
      NoteIgnoredKey(this, E);
    }
  }

private:
  TControl* FControl;
  TInputKind FKind;
  QWidget* FClient = nullptr;
};

// ---------------------------------------------------------------------------
// Hosts

class TWindowHost {
public:
  explicit TWindowHost(TWinControl* Control);
  virtual ~TWindowHost();  // deletes the widgets (detached first)
  TWindowHost(const TWindowHost&) = delete;
  TWindowHost& operator=(const TWindowHost&) = delete;

  TWinControl* Control() const { return FControl; }
  QWidget* Widget() const { return FWidget; }
  QWidget* ClientWidget() const { return FClient ? FClient : FWidget; }
  // The widget that takes the keyboard focus for the control.
  virtual QWidget* FocusWidget() const { return ClientWidget(); }

  // No event reaches the control any more.
  virtual void Detach();
  // Qt deletes the widgets itself: the host must not (call after Detach).
  void ForgetWidgets();

  virtual bool IsTopLevel() const { return false; }
  virtual bool HasScrollBars() const { return false; }
  // Places the inner parts after a change of size, border or scroll bars.
  virtual void Layout();
  // Takes a bar's visibility, range and position from the control.
  virtual void SyncScrollBar(int Bar);
  // Places the window in its parent at the control's bounds.
  virtual void ApplyGeometry();
  virtual void ApplyFocusPolicy(bool TabStop);
  virtual void ApplyColor(TColor Color);
  virtual void ApplyCaption(const std::string& Caption);
  virtual void ApplyCursor(TCursor Cursor);

  // Repaint requests in client coordinates; no background is erased.
  virtual void InvalidateRect(const QRect& R);
  virtual void UpdateNow();
  // TWinControl::ScrollWindow; hosts without pixels of their own invalidate.
  virtual void ScrollRect(const QRect& Area, int /*DX*/, int /*DY*/) { InvalidateRect(Area); }
  // The control's mirrored layout changed (or is on for a new window): the
  // client widget, where the window has one of its own, takes Qt's
  // right-to-left direction for the children in it. Layout follows.
  virtual void ApplyMirroredLayout(bool Mirrored);
  // Asks for logical client rectangle R to be shown anew.
  virtual void UpdateShown(const QRect& R);
  static TWindowHost* HostOf(const TWinControl* C) { return C->FHost; }
  // Qt's direction may have changed where C's window sits.
  static void ParentDirectionChanged(TWinControl* C);

protected:
  // Each host calls it once from its constructor with the widgets it made.
  void SetWidgets(QWidget* Widget, QWidget* Client);

  // Access for hosts to the control's window state.
  static const TCreateParams& ParamsOf(const TWinControl* C) { return C->FParams; }
  static auto& BarOf(TWinControl* C, int Bar) { return C->FBars[Bar]; }

private:
  TWinControl* FControl;
  QWidget* FWidget = nullptr;
  QWidget* FClient = nullptr;
};

// A container window drawn by Qt: TWinControl itself and frames.
class TPlainHost : public TWindowHost {
public:
  explicit TPlainHost(TWinControl* Control);
  void Detach() override;
  void ApplyColor(TColor Color) override;

private:
  TRoutedWidget<QWidget>* FPlain;
};

// The window of a custom-drawn control: an outer widget holding the client
// widget, the two standard scroll bars and, for a panel with a single border,
// the one-pixel frame round the client. The client paints from a backing
// image of its size; TCanvasTarget is what the control's canvas draws into.
class TPaintHost : public TWindowHost, public TCanvasTarget {
public:
  explicit TPaintHost(TCustomControl* Control);
  ~TPaintHost() override;

  void Detach() override;
  bool HasScrollBars() const override { return true; }
  void Layout() override;
  void SyncScrollBar(int Bar) override;
  void ApplyFocusPolicy(bool TabStop) override;
  void InvalidateRect(const QRect& R) override;
  void UpdateNow() override;
  void ScrollRect(const QRect& Area, int DX, int DY) override;
  void ApplyMirroredLayout(bool Mirrored) override;
  void UpdateShown(const QRect& R) override;

  // TCanvasTarget
  QImage* Image() override { return &CurrentImage(); }
  void Flushed(const TRect& R) override;
  int MirroredWidth() override { return FImageAxis; }

  // From the widgets.
  void FrameDestroyed();
  void PaintClient(QWidget* Client, const QRegion& Asked);
  void PaintFrame(QWidget* Frame);
  void ScrollAction(int Bar, int Action);
  void ScrollReleased(int Bar, bool ThumbWasDown);
  void ScrollWheel(QWheelEvent* E);
  void ScrollPressed(int Bar);

  const QRegion& InvalidRegion() const { return FInvalid; }

private:
  void ResizeImage(QSize Size);
  QImage& CurrentImage();
  void AttachCanvas();
  void DetachCanvas();
  void RunPaint();
  void ScrollShownPixels(const QRect& Area, const QRect& Shown, int DX, int DY);
  int BorderWidth() const;
  // The image's pixels and the client widget's: the logical area the image
  // covers; a logical rectangle where the image holds it (exact) and the
  // region Qt is to show anew for logical pixels (covering every device
  // pixel they take); a region Qt shows, in logical pixels (the same).
  QRect ImageArea(QSize Size, int Axis) const;
  QRect ShownRect(const QRect& R) const;
  QRegion ShownRegion(const QRegion& R) const;
  QRegion LogicalRegion(const QRegion& Shown) const;
  bool AxisOnDevicePixel() const;

  TCustomControl* FCustom;
  QWidget* FFrame;
  TRoutedWidget<QWidget>* FPaint;
  QScrollBar* FBars[2];
  QWidget* FFiller;
  QImage FImage;
  QSize FImageSize;  // the size, ratio and axis last asked for: the image made at its next use
  qreal FImageRatio = 1;
  int FImageAxis = -1;       // the client width the image is mirrored about; -1: not mirrored
  int FImageShift = 0;       // device pixels the next image shows the old one's to the right
  QColor FImageFill;
  bool FImageStale = false;
  QRegion FInvalid;
  bool FCanvasAttached = false;
  bool FInPaint = false;
  bool FResizeAfterPaint = false;
  int FLastTrack[2] = {0, 0};
  bool FActed[2] = {false, false};
};

// The caret as drawn by the window that owns it (inverted over the image);
// a mirrored image (MirroredWidth, as the canvas takes it) shows it at the
// mirror of its device pixels.
void PaintCaret(TWinControl* Owner, QPainter& P, const QImage& Image, int MirroredWidth);
// Where the caret of Owner lies, shown or not; empty when it has none.
QRect CaretRectOf(const TWinControl* Owner);
// Forgets the caret of a window that is going away.
void ReleaseCaretOf(TWinControl* Owner);
