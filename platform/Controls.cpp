// Controls and windows: parenting, bounds, visibility, inherited colour and
// font, window creation in parent-then-children order, tab order, focus, the
// client area with its standard scroll bars, and repaint requests. The Qt
// widgets themselves live in the hosts (WindowHost.cpp).
#include "Controls.h"

#include <QApplication>
#include <QInputMethod>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <utility>

#include "Bounded.h"
#include "Forms.h"
#include "GraphicsQt.h"
#include "ScopedChange.h"
#include "StdCtrls.h"
#include "WindowHost.h"

namespace {

bool ValidBar(int Bar) { return Bar == SB_HORZ || Bar == SB_VERT; }

}  // namespace

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
  MarkDestroying();
  if (FParent) FParent->RemoveControl(this);
  if (FWidget) {
    DisposeWidget(FWidget);
    FWidget = nullptr;
  }
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  for (TWinControl* P = AParent; P; P = P->Parent())
    if (P == this) throw EInvalidOperation("A control cannot be parented to itself or to one of its children");
  if (FParent) FParent->RemoveControl(this);
  auto* Win = dynamic_cast<TWinControl*>(this);
  if (Win && AParent) Win->FParentWindow = nullptr;
  if (AParent) AParent->InsertControl(this);
  if (Win) Win->CheckParentRightToLeft();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  auto* Win = dynamic_cast<TWinControl*>(this);
  const int OldClientWidth = Win ? Win->ClientWidth() : 0;
  const int OldClientHeight = Win ? Win->ClientHeight() : 0;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  ApplyWidgetGeometry();
  BoundsChanged();
  if (Win) Win->ClientSizeMayHaveChanged(OldClientWidth, OldClientHeight);
  if (FPlacedByParent) return;
  RememberAnchorBase();
  if (FParent && IsAligned()) FParent->AlignControls(this);
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  CMVisibleChanged();
  if (FParent && IsAligned()) FParent->Realign();
}

bool TControl::IsShowing() const {
  if (!FVisible) return false;
  if (FParent) return FParent->IsShowing();
  if (auto* Win = dynamic_cast<const TWinControl*>(this); Win && Win->FParentWindow)
    return Win->FParentWindow->isVisible();
  return IsTopLevelWindow();
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  ApplyWidgetCursor();
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
  CMColorChanged();
  NotifyChildrenOfColor();
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  if (Value && FParent) InheritColor(FParent->Color());
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value && FParent) InheritFont(FParent->Font());
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  CMEnabledChanged();
}

void TControl::SetCaption(const std::string& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  CMTextChanged();
}

void TControl::Invalidate() {
  if (FWidget) FWidget->update();
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::CMFontChanged() {
  if (FWidget && QGuiApplication::instance()) FWidget->setFont(ToQFont(*FFont));
}

void TControl::CMColorChanged() {
  if (auto* Win = dynamic_cast<TWinControl*>(this); Win && Win->Host()) Win->Host()->ApplyColor(FColor);
  Invalidate();
}

void TControl::CMSysColorChange() { CMColorChanged(); }

bool TControl::CMHintShow(THintInfo&) { return false; }

void TControl::CMTextChanged() {
  if (auto* Win = dynamic_cast<TWinControl*>(this); Win && Win->Host()) Win->Host()->ApplyCaption(FCaption);
}

void TControl::CMEnabledChanged() {
  if (FWidget) FWidget->setEnabled(FEnabled);
}

void TControl::CMVisibleChanged() { ApplyWidgetVisibility(); }

void TControl::BoundsChanged() {}

void TControl::ApplyWidgetGeometry() {
  if (auto* Win = dynamic_cast<TWinControl*>(this)) {
    if (TWindowHost* H = Win->Host()) {
      H->ApplyGeometry();
      H->Layout();
    }
    return;
  }
  if (FWidget) FWidget->setGeometry(ShownGeometry(this, FWidth, FHeight));
}

// A widget shows while the control is visible and sits in a parent window (a
// form is a window of its own); Qt hides it with a hidden parent. A window
// whose parent has none yet waits, out of sight, for the parent's window.
void TControl::ApplyWidgetVisibility() {
  if (!FWidget) return;
  const auto* Win = dynamic_cast<const TWinControl*>(this);
  const bool InParentWindow = Win && Win->FParentWindow && FWidget->parentWidget() == Win->FParentWindow;
  const bool InParent = FParent != nullptr && FWidget->parentWidget() != nullptr;
  FWidget->setVisible(FVisible && (InParent || InParentWindow || IsTopLevelWindow()));
}

void TControl::ApplyWidgetCursor() {
  if (auto* Win = dynamic_cast<TWinControl*>(this)) {
    if (TWindowHost* H = Win->Host()) H->ApplyCursor(FCursor);
    return;
  }
  if (FWidget) FWidget->setCursor(Screen->QtCursor(FCursor));
}

// Any change of Font: the control's own font from now on, unless the change
// is the parent's font being handed down.
void TControl::WidgetDestroyed(QWidget* W) {
  if (FWidget == W) FWidget = nullptr;
}

void TControl::FontChanged() {
  if (!FInheritingFont) FParentFont = false;
  CMFontChanged();
  NotifyChildrenOfFont();
}

void TControl::InheritFont(const TFont& Source) {
  if (FFont->IsEqual(Source)) return;
  TScopedChange<bool> Inheriting(FInheritingFont, true);
  FFont->Assign(&Source);
}

void TControl::InheritColor(TColor Source) {
  if (FColor == Source) return;
  FColor = Source;
  CMColorChanged();
  NotifyChildrenOfColor();
}

void TControl::NotifyChildrenOfFont() {
  auto* Win = dynamic_cast<TWinControl*>(this);
  if (!Win) return;
  for (int I = 0; I < Win->ControlCount(); ++I) {
    TControl* Child = Win->Controls(I);
    if (Child->FParentFont) Child->InheritFont(*FFont);
  }
}

void TControl::NotifyChildrenOfColor() {
  auto* Win = dynamic_cast<TWinControl*>(this);
  if (!Win) return;
  for (int I = 0; I < Win->ControlCount(); ++I) {
    TControl* Child = Win->Controls(I);
    if (Child->FParentColor) Child->InheritColor(FColor);
  }
}

// ---------------------------------------------------------------------------
// TWinControl: children, windows, tab order

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FParentRightToLeft(ParentRightToLeft()) {}

TWinControl::~TWinControl() {
  MarkDestroying();
  ReleaseCaretOf(this);
  if (FHost) FHost->Detach();
  if (FParent) FParent->RemoveControl(this);
  while (!FControls.empty()) delete FControls.back();
  delete FHost;
  FHost = nullptr;
  SetWidget(nullptr);
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) ListIndexError(Index);
  return FControls[std::size_t(Index)];
}

bool TWinControl::HandleAllocated() const { return FHost != nullptr; }

void TWinControl::HandleNeeded() {
  if (FHost) return;
  if (FParent && !FParent->HandleAllocated()) {
    FParent->HandleNeeded();  // creates this window too, as one of its children
    if (FHost) return;
  }
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (FHost) return;
  CreateWnd();
  if (!FHost) return;  // an override that did not call the base
  CreateChildHandles();
  ApplyTabChain();
  ApplyWidgetVisibility();
}

void TWinControl::CreateChildHandles() {
  for (TControl* Child : FControls) CreateChildWidget(Child);
}

// A child put into (or found in) this window once it exists.
void TWinControl::CreateChildWidget(TControl* AControl) {
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    if (!Win->FHost) {
      Win->CreateHandle();
      return;
    }
    Win->FHost->Widget()->setParent(ClientWidget());
    ApplyChildDirection(Win, FMirroredLayout);
    Win->FHost->ApplyGeometry();
    Win->FHost->Widget()->raise();
    Win->ApplyWidgetVisibility();
  } else if (auto* Label = dynamic_cast<TLabel*>(AControl)) {
    Label->CreateLabelWidget(ClientWidget());
    ApplyChildDirection(Label, FMirroredLayout);
  }
}

void TWinControl::DestroyChildWidget(TControl* AControl) {
  if (auto* Win = dynamic_cast<TWinControl*>(AControl))
    Win->DestroyHandle();
  else if (auto* Label = dynamic_cast<TLabel*>(AControl))
    Label->DeleteLabelWidget();
}

void TWinControl::RecreateWnd() {
  if (!FHost) return;
  const bool HadFocus = Focused();
  DestroyHandle();
  if (FParent && !FParent->HandleAllocated()) return;
  CreateHandle();
  if (HadFocus && CanFocus()) SetFocus();
}

void TWinControl::SetParentWindow(QWidget* Value) {
  if (Value == FParentWindow) return;
  if (Value && FParent) throw EInvalidOperation("A control with a parent cannot be shown in a parent window");
  FParentWindow = Value;
  if (!FHost)
    HandleNeeded();  // the new window goes straight into the parent window
  else
    PlaceInParentWindow();
  CheckParentRightToLeft();
}

// Without a parent window the window waits, out of sight, as a parentless one.
void TWinControl::PlaceInParentWindow() {
  QWidget* W = FHost->Widget();
  if (W->parentWidget() != FParentWindow) W->setParent(FParentWindow);
  FHost->ApplyGeometry();
  ApplyWidgetVisibility();
}

// Qt deletes the window because a widget not ours that held it went first.
// The widgets are still whole here: the host detaches from them and leaves
// their deletion to Qt. A child control's window lets go the same way when
// Qt reaches it.
void TWinControl::WidgetDestroyed(QWidget* W) {
  if (!FHost || FHost->Widget() != W) return;
  ReleaseCaretOf(this);
  TWindowHost* Host = std::exchange(FHost, nullptr);
  SetWidget(nullptr);
  FParentWindow = nullptr;
  Host->Detach();
  Host->ForgetWidgets();
  delete Host;
}

void TWinControl::DestroyHandle() {
  if (!FHost) return;
  for (TControl* Child : FControls) DestroyChildWidget(Child);
  DestroyWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
}

// A new window shows the standard scroll bars its style asks for; the control
// then hides or shows them as it needs.
void TWinControl::CreateWnd() {
  TCreateParams Params;
  CreateParams(Params);
  FParams = Params;
  FBars[SB_HORZ].Visible = (Params.Style & WS_HSCROLL) != 0;
  FBars[SB_VERT].Visible = (Params.Style & WS_VSCROLL) != 0;
  FHost = CreateWindowHost(Params);
  SetWidget(FHost->Widget());
  if (FParent && FParent->FHost) {
    FHost->Widget()->setParent(FParent->ClientWidget());
    FParent->ApplyChildDirection(this, FParent->FMirroredLayout);
  } else if (FParentWindow) {
    FHost->Widget()->setParent(FParentWindow);
  }
  ApplyWindowState();
  CheckParentRightToLeft();
}

void TWinControl::ApplyWindowState() {
  if (FMirroredLayout) FHost->ApplyMirroredLayout(true);
  FHost->ApplyGeometry();
  FHost->Layout();
  if (QGuiApplication::instance()) FHost->Widget()->setFont(ToQFont(Font()));
  FHost->ApplyColor(Color());
  FHost->Widget()->setEnabled(Enabled());
  FHost->ApplyCursor(Cursor());
  FHost->ApplyCaption(Caption());
  FHost->ApplyFocusPolicy(FTabStop);
  FHost->SyncScrollBar(SB_HORZ);
  FHost->SyncScrollBar(SB_VERT);
}

void TWinControl::DestroyWnd() {
  if (!FHost) return;
  ReleaseCaretOf(this);
  FHost->Detach();
  delete FHost;
  FHost = nullptr;
  SetWidget(nullptr);
}

TWindowHost* TWinControl::CreateWindowHost(const TCreateParams&) { return new TPlainHost(this); }

void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (auto* Win = dynamic_cast<TWinControl*>(AControl)) {
    const int Wanted = Win->FTabOrder;
    if (Wanted < 0 || Wanted >= int(FTabList.size()))
      FTabList.push_back(Win);
    else
      FTabList.insert(FTabList.begin() + Wanted, Win);
    for (std::size_t I = 0; I < FTabList.size(); ++I) FTabList[I]->FTabOrder = int(I);
  }
  if (AControl->FParentColor) AControl->InheritColor(Color());
  if (AControl->FParentFont) AControl->InheritFont(Font());
  if (FHost) {
    CreateChildWidget(AControl);
    ApplyTabChain();
  }
  AControl->RememberAnchorBase();
  if (AControl->IsAligned()) AlignControls();
}

void TWinControl::RemoveControl(TControl* AControl) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  AControl->FParent = nullptr;
  auto* Win = dynamic_cast<TWinControl*>(AControl);
  if (Win) {
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
    Win->FTabOrder = -1;
    for (std::size_t I = 0; I < FTabList.size(); ++I) FTabList[I]->FTabOrder = int(I);
  }
  if (AControl->IsAligned()) AlignControls();  // the others take the room it leaves
  if (AControl->Destroying()) return;
  if (FMirroredLayout) ApplyChildDirection(AControl, false);
  if (Win && Win->FHost) {
    // The window lives on, out of sight, until the control is parented again.
    Win->FHost->Widget()->hide();
    Win->FHost->Widget()->setParent(nullptr);
  } else if (auto* Label = dynamic_cast<TLabel*>(AControl)) {
    Label->DeleteLabelWidget();
  }
}

void TWinControl::SetTabOrder(int Value) {
  if (ComponentState().Contains(csLoading) && FParent) {
    FReadTabOrder = Value;
    return;
  }
  if (!FParent) {
    FTabOrder = Value;
    return;
  }
  PlaceInTabList(Value);
}

// The parent is loaded before its children (the reader calls Loaded from the
// outside in): it settles their read places; a child whose parent was not
// part of the read takes its own place here.
void TWinControl::Loaded() {
  TControl::Loaded();
  SettleReadTabOrders();
  if (FReadTabOrder && FParent) PlaceInTabList(*FReadTabOrder);
  FReadTabOrder.reset();
}

// Puts the windowed children read with a place at that place (in the order
// of their places; one whose place is taken, or lies past the end, takes the
// next free one), and the others, in their present order, into the places
// left. Reading a written description again so gives the same order, also
// beside children no description mentions (a control's own parts).
void TWinControl::SettleReadTabOrders() {
  const std::size_t N = FTabList.size();
  std::vector<std::pair<int, std::size_t>> Read;  // (place, present index)
  for (std::size_t I = 0; I < N; ++I)
    if (FTabList[I]->FReadTabOrder) Read.emplace_back(*FTabList[I]->FReadTabOrder, I);
  if (Read.empty()) return;
  std::sort(Read.begin(), Read.end());
  std::vector<TWinControl*> Placed(N, nullptr);
  auto FreeFrom = [&](std::size_t P) {
    for (std::size_t K = 0; K < N; ++K)
      if (!Placed[(P + K) % N]) return (P + K) % N;
    return N;  // not reached: there are as many places as children
  };
  for (const auto& [Place, Index] : Read)
    Placed[FreeFrom(std::size_t(std::clamp(Place, 0, int(N) - 1)))] = FTabList[Index];
  std::size_t Next = 0;
  for (TWinControl* Child : FTabList) {
    if (Child->FReadTabOrder) continue;
    while (Placed[Next]) ++Next;
    Placed[Next] = Child;
  }
  FTabList = std::move(Placed);
  for (std::size_t I = 0; I < N; ++I) {
    FTabList[I]->FTabOrder = int(I);
    FTabList[I]->FReadTabOrder.reset();
  }
  ApplyTabChain();
}

// Moves this control within its parent's tab list as the class library does:
// below 0 means first, past the end means last; the siblings renumber.
void TWinControl::PlaceInTabList(int Value) {
  auto& List = FParent->FTabList;
  const auto Current = std::find(List.begin(), List.end(), this);
  if (Current == List.end()) return;
  const int Count = int(List.size());
  Value = std::clamp(Value, 0, Count - 1);
  List.erase(Current);
  List.insert(List.begin() + Value, this);
  for (std::size_t I = 0; I < List.size(); ++I) List[I]->FTabOrder = int(I);
  FParent->ApplyTabChain();
}

// Qt's focus chain follows the tab list of each parent.
void TWinControl::ApplyTabChain() {
  QWidget* Previous = nullptr;
  for (TWinControl* Child : FTabList) {
    if (!Child->FHost) continue;
    QWidget* Current = Child->FHost->FocusWidget();
    if (Previous && Previous->window() == Current->window()) QWidget::setTabOrder(Previous, Current);
    Previous = Current;
  }
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  if (FHost) FHost->ApplyFocusPolicy(Value);
}

// Like the class library: a control in an invisible or disabled chain of
// parents cannot take the focus; at the top of the chain a form, or a parent
// window that is shown and enabled.
bool TWinControl::CanFocus() const {
  const TWinControl* Control = this;
  while (Control) {
    if (!Control->Visible() || !Control->Enabled()) return false;
    if (!Control->Parent()) {
      const QWidget* Outside = Control->FParentWindow;
      return Control->IsTopLevelWindow() || (Outside && Outside->isVisible() && Outside->isEnabled());
    }
    Control = Control->Parent();
  }
  return false;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  HandleNeeded();
  QWidget* Target = FHost->FocusWidget();
  QWidget* Window = Target->window();
  if (QApplication::activeWindow() != Window) {
    Window->activateWindow();
    QApplication::setActiveWindow(Window);  // at once, as on the native platform
  }
  Target->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return FHost && FHost->FocusWidget()->hasFocus(); }

bool TWinControl::WindowEnabled() const { return !FHost || FHost->Widget()->isEnabled(); }

// ---------------------------------------------------------------------------
// Client area and scroll bars

TRect TWinControl::ClientArea() const { return ClientAreaWith(FBars[SB_HORZ].Visible, FBars[SB_VERT].Visible); }

TRect TWinControl::ClientAreaWith(bool HorzBar, bool VertBar) const {
  const bool HasBars = !FHost || FHost->HasScrollBars();
  const int Border = BorderWidth();
  const int Extent = ScrollBarExtent();
  const long long W = (long long)Width() - 2 * Border - (VertBar && HasBars ? Extent : 0);
  const long long H = (long long)Height() - 2 * Border - (HorzBar && HasBars ? Extent : 0);
  return Rect(Border, Border, Border + int(std::clamp(W, 0LL, (long long)INT_MAX - Border)),
              Border + int(std::clamp(H, 0LL, (long long)INT_MAX - Border)));
}

int TWinControl::ClientWidth() const { return ClientArea().Width(); }
int TWinControl::ClientHeight() const { return ClientArea().Height(); }

// The bounds that give the client size asked for, as far as the int range reaches.
void TWinControl::SetClientWidth(int Value) { SetWidth(Bounded(std::int64_t(Width()) - ClientWidth() + Value)); }
void TWinControl::SetClientHeight(int Value) { SetHeight(Bounded(std::int64_t(Height()) - ClientHeight() + Value)); }

QWidget* TWinControl::ClientWidget() const { return FHost ? FHost->ClientWidget() : nullptr; }

// The children follow every change of the client size, and the size
// message follows at once, so that a layout pass can run again inside the
// step that changed it.
void TWinControl::ClientSizeMayHaveChanged(int OldWidth, int OldHeight) {
  if (ClientWidth() == OldWidth && ClientHeight() == OldHeight) return;
  AlignControls();
  if (FMirroredLayout && ClientWidth() != OldWidth) PlaceChildWidgets();  // they keep their distance to the right edge
  if (FHost) WMSize();
}

void TWinControl::NonClientChanged(int OldClientWidth, int OldClientHeight) {
  if (FHost) {
    FHost->Layout();
    FHost->Widget()->update();
  }
  ClientSizeMayHaveChanged(OldClientWidth, OldClientHeight);
}

void TWinControl::ShowScrollBar(int Bar, bool Show) {
  if (!ValidBar(Bar)) return;
  if (FHost && !FHost->HasScrollBars()) return;
  if (FBars[Bar].Visible == Show) return;
  const int OldWidth = ClientWidth(), OldHeight = ClientHeight();
  FBars[Bar].Visible = Show;
  if (FHost) FHost->Layout();
  ClientSizeMayHaveChanged(OldWidth, OldHeight);
}

bool TWinControl::ScrollBarVisible(int Bar) const { return ValidBar(Bar) && FBars[Bar].Visible; }

// The bar keeps what the control sets, the position within the range; a page
// size never applies.
void TWinControl::SetScrollInfo(int Bar, const TScrollInfo& Info, bool) {
  if (!ValidBar(Bar)) return;
  TBarState& S = FBars[Bar];
  if (Info.fMask & SIF_RANGE) {
    S.Min = Info.nMin;
    S.Max = std::max(Info.nMin, Info.nMax);
  }
  if (Info.fMask & SIF_POS) S.Pos = Info.nPos;
  S.Pos = std::clamp(S.Pos, S.Min, S.Max);
  if (FHost) FHost->SyncScrollBar(Bar);
}

TScrollInfo TWinControl::GetScrollInfo(int Bar) const {
  TScrollInfo Info;
  if (!ValidBar(Bar)) return Info;
  const TBarState& S = FBars[Bar];
  Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  Info.nMin = S.Min;
  Info.nMax = S.Max;
  Info.nPos = S.Pos;
  Info.nTrackPos = S.TrackPos;
  return Info;
}

// ---------------------------------------------------------------------------
// Mirrored layout

// The children keep their logical bounds and move to their mirrored places;
// the window's own parts (bars, image) turn round in its host. Qt's
// direction changes last, as it tells the children at once: they hear of it
// with everything in place.
void TWinControl::SetMirroredLayout(bool Value) {
  if (FMirroredLayout == Value) return;
  FMirroredLayout = Value;
  if (!FHost) return;
  FHost->Layout();
  FHost->ApplyCursor(Cursor());
  PlaceChildWidgets();
  Invalidate();
  if (Focused() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
  FHost->ApplyMirroredLayout(Value);
  for (TControl* Child : FControls) ApplyChildDirection(Child, Value);
}

// Qt's own direction, which our widgets inherit but for the client of a
// mirrored window (or its children, where the window has no separate client).
bool TWinControl::ParentRightToLeft() const {
  if (FParent) {
    if (FParent->FMirroredLayout) return true;
    if (QWidget* Client = FParent->ClientWidget()) return Client->layoutDirection() == Qt::RightToLeft;
    return FParent->ParentRightToLeft();
  }
  if (FParentWindow) return FParentWindow->layoutDirection() == Qt::RightToLeft;
  return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

void TWinControl::CMParentRightToLeftChanged() {}

void TWinControl::CheckParentRightToLeft() {
  const bool Now = ParentRightToLeft();
  if (Now == FParentRightToLeft) return;
  FParentRightToLeft = Now;
  Dispatch(this, [this] { CMParentRightToLeftChanged(); });
}

void TWinControl::PlaceChildWidgets() {
  for (TControl* Child : FControls) {
    if (auto* Win = dynamic_cast<TWinControl*>(Child)) {
      if (Win->FHost) Win->FHost->ApplyGeometry();
    } else {
      Child->ApplyWidgetGeometry();
    }
  }
}

// Children inherit Qt's direction from the client widget, which a host with
// a client of its own turns round itself; where the client is the window's
// own widget (a container drawn by Qt), each child's widget is turned instead,
// so that the window itself keeps hearing of changes of Qt's direction above it.
void TWinControl::ApplyChildDirection(TControl* Child, bool Mirrored) {
  if (!FHost || FHost->ClientWidget() != FHost->Widget()) return;
  QWidget* W = Child->Widget();
  if (!W) return;
  if (Mirrored)
    W->setLayoutDirection(Qt::RightToLeft);
  else if (W->testAttribute(Qt::WA_SetLayoutDirection))
    W->unsetLayoutDirection();
}

// ---------------------------------------------------------------------------
// Repaint requests and mouse capture

void TWinControl::Invalidate() {
  if (FHost) FHost->InvalidateRect(QRect(0, 0, ClientWidth(), ClientHeight()));
}

void TWinControl::InvalidateRect(const TRect& R, bool) {
  if (FHost) FHost->InvalidateRect(ToQRect(R));
}

void TWinControl::Update() {
  if (FHost) FHost->UpdateNow();
}

bool TWinControl::MouseCapture() const { return FHost && QWidget::mouseGrabber() == FHost->ClientWidget(); }

void TWinControl::SetMouseCapture(bool Value) {
  if (!FHost) return;
  QWidget* Client = FHost->ClientWidget();
  if (Value) {
    if (Client->isVisible()) Client->grabMouse();
  } else if (QWidget::mouseGrabber() == Client) {
    Client->releaseMouse();
  }
}

// ---------------------------------------------------------------------------
// Hooks and message handlers: the platform's default handling

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(TUTF8Char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::WMSize() {}

void TWinControl::WMSetFocus() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::WMKillFocus(TWinControl*) {
  if (OnExit) OnExit(this);
}

bool TWinControl::WMEraseBkgnd() { return false; }

bool TWinControl::WMKeyDown(Word, TShiftState) { return false; }

void TWinControl::WMHScroll(int, int) {}

void TWinControl::WMVScroll(int, int) {}

// A wheel turn a window does not use goes on to its parent, in the parent's
// client coordinates.
void TWinControl::WMMouseWheel(int Delta, TShiftState Shift, TPoint MousePos) {
  if (FParent) FParent->WMMouseWheel(Delta, Shift, PositionInParent(MousePos));
}

void TWinControl::WMMouseHWheel(int Delta, TShiftState Shift, TPoint MousePos) {
  if (!FParent) return;
  if (FMirroredLayout != FParent->FMirroredLayout) Delta = Bounded(-std::int64_t(Delta));
  FParent->WMMouseHWheel(Delta, Shift, PositionInParent(MousePos));
}

void TWinControl::WMImeComposition(const TImeComposition& Composition) {
  for (TUTF8Char Ch : Composition.Commit) KeyPress(Ch);
}

TRect TWinControl::ImeCursorRect() const {
  const TCaretState& Caret = CaretState();
  if (Caret.Owner != this) return TRect{};
  return Rect(Caret.X, Caret.Y, Bounded(std::int64_t(Caret.X) + Caret.Width),
              Bounded(std::int64_t(Caret.Y) + Caret.Height));
}

// The window's own rectangle is mirrored with its client: a window mirrored
// where its parent is not (or the other way round) turns the point round
// within its width.
TPoint TWinControl::PositionInParent(TPoint ClientPos) const {
  const TRect Area = ClientArea();
  std::int64_t X = std::int64_t(ClientPos.X) + Area.Left;
  if (FParent && FMirroredLayout != FParent->FMirroredLayout) X = std::int64_t(Width()) - 1 - X;
  return Point(Bounded(X + Left()), Bounded(std::int64_t(ClientPos.Y) + Top() + Area.Top));
}

// ---------------------------------------------------------------------------
// TCustomControl and TCustomPanel

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

// The window goes first, while the canvas it draws with still exists.
TCustomControl::~TCustomControl() {
  MarkDestroying();
  ReleaseCaretOf(this);
  DestroyHandle();
}

void TCustomControl::Paint() {}

TWindowHost* TCustomControl::CreateWindowHost(const TCreateParams&) { return new TPaintHost(this); }

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  const int OldWidth = ClientWidth(), OldHeight = ClientHeight();
  FBorderStyle = Value;
  NonClientChanged(OldWidth, OldHeight);
}

// One pixel of bevel on each side of R, which then shrinks by it.
void TCustomPanel::DrawBevel(TRect& R, TBevelCut Cut) {
  if (Cut == bvNone || R.IsEmpty()) return;
  TColor TopLeft = Color(), BottomRight = Color();
  if (Cut == bvRaised) {
    TopLeft = clBtnHighlight;
    BottomRight = clBtnShadow;
  } else if (Cut == bvLowered) {
    TopLeft = clBtnShadow;
    BottomRight = clBtnHighlight;
  }
  TCanvas& C = Canvas();
  C.Brush().SetColor(TopLeft);
  C.FillRect(R.Left, R.Top, R.Right - 1, R.Top + 1);
  C.FillRect(R.Left, R.Top, R.Left + 1, R.Bottom - 1);
  C.Brush().SetColor(BottomRight);
  C.FillRect(R.Right - 1, R.Top, R.Right, R.Bottom);
  C.FillRect(R.Left, R.Bottom - 1, R.Right, R.Bottom);
  R = Inflated(R, -1, -1);
}

void TCustomPanel::Paint() {
  TCanvas& C = Canvas();
  TRect R = ClientRect();
  C.Brush().SetColor(Color());
  C.FillRect(R);
  DrawBevel(R, FBevelOuter);
  DrawBevel(R, FBevelInner);
  if (Caption().empty()) return;
  C.Font().Assign(&Font());
  C.Brush().SetStyle(bsClear);
  const int X = R.Left + (R.Width() - C.TextWidth(Caption())) / 2;
  const int Y = R.Top + (R.Height() - C.TextHeight(Caption())) / 2;
  C.TextRect(R, X, Y, Caption());
}
