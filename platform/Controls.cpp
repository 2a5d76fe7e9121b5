// Controls: windows and their message handlers over Qt widgets.
// (First cut: every declared symbol, the Qt side follows.)
#include "Controls.h"

#include <algorithm>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}
TControl::~TControl() {
  if (FParent) FParent->RemoveControl(this);
}
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft; FTop = ATop; FWidth = AWidth; FHeight = AHeight;
  BoundsChanged();
}
void TControl::SetVisible(bool Value) { FVisible = Value; CMVisibleChanged(); }
bool TControl::IsShowing() const { return FVisible && (!FParent || FParent->IsShowing()); }
void TControl::SetCursor(TCursor Value) { FCursor = Value; }
void TControl::SetColor(TColor Value) { FColor = Value; FParentColor = false; CMColorChanged(); }
void TControl::SetParentColor(bool Value) { FParentColor = Value; }
void TControl::SetParentFont(bool Value) { FParentFont = Value; }
void TControl::SetEnabled(bool Value) { FEnabled = Value; CMEnabledChanged(); }
void TControl::SetCaption(const std::string& Value) { FCaption = Value; CMTextChanged(); }
void TControl::Invalidate() {}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::Click() { if (OnClick) OnClick(this); }
void TControl::DblClick() { if (OnDblClick) OnDblClick(this); }
void TControl::CMFontChanged() {}
void TControl::CMColorChanged() {}
void TControl::CMTextChanged() {}
void TControl::CMEnabledChanged() {}
void TControl::CMVisibleChanged() {}
void TControl::BoundsChanged() {}
void TControl::ApplyWidgetGeometry() {}
void TControl::ApplyWidgetVisibility() {}
void TControl::ApplyWidgetCursor() {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}
TWinControl::~TWinControl() {
  while (!FControls.empty()) delete FControls.back();
}
TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) ListIndexError(Index);
  return FControls[std::size_t(Index)];
}
bool TWinControl::HandleAllocated() const { return FHost != nullptr; }
void TWinControl::HandleNeeded() {}
void TWinControl::RecreateWnd() {}
void TWinControl::SetTabOrder(int Value) { FTabOrder = Value; }
void TWinControl::SetTabStop(bool Value) { FTabStop = Value; }
void TWinControl::SetFocus() {}
bool TWinControl::Focused() const { return false; }
bool TWinControl::CanFocus() const { return false; }
int TWinControl::ClientWidth() const { return Width(); }
int TWinControl::ClientHeight() const { return Height(); }
void TWinControl::SetClientWidth(int Value) { SetWidth(Value); }
void TWinControl::SetClientHeight(int Value) { SetHeight(Value); }
QWidget* TWinControl::ClientWidget() const { return nullptr; }
void TWinControl::Invalidate() {}
void TWinControl::InvalidateRect(const TRect&, bool) {}
void TWinControl::Update() {}
bool TWinControl::MouseCapture() const { return false; }
void TWinControl::SetMouseCapture(bool) {}
void TWinControl::ShowScrollBar(int, bool) {}
bool TWinControl::ScrollBarVisible(int) const { return false; }
void TWinControl::SetScrollInfo(int, const TScrollInfo&, bool) {}
TScrollInfo TWinControl::GetScrollInfo(int) const { return {}; }
void TWinControl::CreateCaret(int, int) {}
void TWinControl::SetCaretPos(int, int) {}
void TWinControl::ShowCaret() {}
void TWinControl::HideCaret() {}
void TWinControl::DestroyCaret() {}
void TWinControl::KeyDown(Word& Key, TShiftState Shift) { if (OnKeyDown) OnKeyDown(this, Key, Shift); }
void TWinControl::KeyPress(TUTF8Char& Key) { if (OnKeyPress) OnKeyPress(this, Key); }
void TWinControl::KeyUp(Word& Key, TShiftState Shift) { if (OnKeyUp) OnKeyUp(this, Key, Shift); }
void TWinControl::WMSize() {}
void TWinControl::WMSetFocus() { if (OnEnter) OnEnter(this); }
void TWinControl::WMKillFocus(TWinControl*) { if (OnExit) OnExit(this); }
bool TWinControl::WMEraseBkgnd() { return false; }
bool TWinControl::WMKeyDown(Word, TShiftState) { return false; }
void TWinControl::WMHScroll(int, int) {}
void TWinControl::WMVScroll(int, int) {}
void TWinControl::WMMouseWheel(int, TShiftState, TPoint) {}
void TWinControl::CreateParams(TCreateParams& Params) {
  Params.X = Left(); Params.Y = Top(); Params.Width = Width(); Params.Height = Height();
}
void TWinControl::CreateWnd() {}
void TWinControl::DestroyWnd() {}
TWindowHost* TWinControl::CreateWindowHost(const TCreateParams&) { return nullptr; }
void TWinControl::InsertControl(TControl* AControl) {
  FControls.push_back(AControl);
  AControl->FParent = this;
}
void TWinControl::RemoveControl(TControl* AControl) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  AControl->FParent = nullptr;
}
void TWinControl::CreateChildHandles() {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}
TCustomControl::~TCustomControl() = default;
void TCustomControl::Paint() {}
TWindowHost* TCustomControl::CreateWindowHost(const TCreateParams& Params) { return TWinControl::CreateWindowHost(Params); }

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
void TCustomPanel::SetBevelOuter(TBevelCut Value) { FBevelOuter = Value; }
void TCustomPanel::SetBevelInner(TBevelCut Value) { FBevelInner = Value; }
void TCustomPanel::SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
void TCustomPanel::Paint() {}

const TCaretState& CaretState() {
  static TCaretState State;
  return State;
}
