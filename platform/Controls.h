// Controls: the visual component classes, windows with their message handlers,
// the standard scroll bars of a window, the caret, mouse capture and focus.
//
// Each windowed control owns one QWidget (its "window"), created when the
// handle is needed. Every Qt event reaches a control through one dispatch
// point that hands any exception to Application->HandleException; nothing
// escapes into Qt's event loop.
//
// Order of a key press: KeyDown hook (raises OnKeyDown), then WMKeyDown (the
// platform's default handling: focus navigation), then one KeyPress per typed
// character (raises OnKeyPress). Mouse coordinates are client coordinates.
//
// A window with a mirrored layout (TWinControl::SetMirroredLayout) is the
// same window shown flipped, as the desktop shows those of right-to-left
// languages: its code keeps to left-to-right client coordinates, and the
// platform turns them round at its boundary with Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "Types.h"

class QWidget;
class TAccessibleTable;
class TWinControl;
class TWindowHost;  // the platform's QWidget side of a window

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, TUTF8Char& Key)>;

// What a control's tooltip shows when the pointer rests at CursorPos:
// HintStr, for as long as the pointer stays within CursorRect (both in
// client coordinates).
struct THintInfo {
  TPoint CursorPos;
  TRect CursorRect;
  std::string HintStr;
};

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  // Right and bottom kept in the int range for bounds that reach beyond it.
  TRect BoundsRect() const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to a top-level window visible too.
  bool IsShowing() const;

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont& Font() { return *FFont; }
  const TFont& Font() const { return *FFont; }
  void SetFont(const TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Anchors: the parent's edges the control keeps its distances to when the
  // parent's client area changes size; anchored to neither edge of an axis,
  // it keeps its centre at the same fraction of the parent's extent.
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  // Align: alTop, alBottom, alLeft and alRight stack the control along that
  // edge of what the parent's client area has left (in that order, and by
  // position within one kind), keeping its height or width; alClient takes
  // what remains. Aligned controls follow every resize; anchors do not apply
  // to them. alNone and alCustom leave the bounds to the program.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value) { FPopupMenu = Value; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);

  // Whole control repaint request; no background is erased.
  virtual void Invalidate();
  // The desktop's colours changed: what shows a system colour shows it anew.
  virtual void CMSysColorChange();
  // The pointer rests over the control: true shows Info.HintStr as its
  // tooltip. Info comes with the position and the whole client area as the
  // rectangle. The base version shows nothing.
  virtual bool CMHintShow(THintInfo& Info);

  // The QWidget that shows this control (nullptr before it exists).
  QWidget* Widget() const { return FWidget; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // Hooks called by the platform; the base versions raise the events.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DblClick();

protected:
  // The platform's notice that Font changed (through any attribute).
  virtual void CMFontChanged();
  virtual void CMColorChanged();
  virtual void CMTextChanged();
  virtual void CMEnabledChanged();
  virtual void CMVisibleChanged();
  virtual void BoundsChanged();  // position or size changed

  void SetWidget(QWidget* W) { FWidget = W; }
  void ApplyWidgetGeometry();
  void ApplyWidgetVisibility();
  void ApplyWidgetCursor();
  // True for a window of its own on the desktop (a form).
  virtual bool IsTopLevelWindow() const { return false; }

private:
  friend class TWinControl;
  // Bounds and the parent's client size as they stood when the bounds were
  // last given from outside; anchors keep the distances of that moment, so
  // that a series of resizes never drifts.
  // Position and size as given: any int each, so their sums may pass the
  // int range, which a rectangle could not hold.
  struct TPlacement {
    int Left = 0, Top = 0, Width = 0, Height = 0;
  };
  struct TAnchorBase {
    TPlacement Bounds;
    int ParentWidth = 0;
    int ParentHeight = 0;
  };
  void RememberAnchorBase();
  TPlacement AnchoredBounds(int ParentWidth, int ParentHeight) const;
  bool IsAligned() const { return FAlign != alNone && FAlign != alCustom; }
  friend void NotifyWidgetDestroyed(TControl* Control, QWidget* W);
  // Qt is deleting W, a widget of this control, because a widget that is
  // not ours and holds it went first: the control lets go of it.
  virtual void WidgetDestroyed(QWidget* W);
  void FontChanged();                 // the OnChange of FFont
  void InheritFont(const TFont& Source);
  void InheritColor(TColor Source);
  void NotifyChildrenOfFont();
  void NotifyChildrenOfColor();
  bool FInheritingFont = false;
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  TCursor FCursor = crDefault;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  std::string FHint;
  bool FEnabled = true;
  TAnchors FAnchors{akLeft, akTop};
  TAlign FAlign = alNone;
  TAnchorBase FAnchorBase;
  bool FPlacedByParent = false;  // the parent's alignment is setting the bounds
  TComponent* FPopupMenu = nullptr;
  std::string FCaption;
  QWidget* FWidget = nullptr;
};

// What an input method sends a window: characters it has finished (each
// to be taken as a typed one), and the text it is still composing, shown by
// the window but not yet taken, with the composing cursor's place in it.
struct TImeComposition {
  std::vector<TUTF8Char> Commit;
  std::string PreEdit;
  std::size_t PreEditCursor = 0;  // in bytes of PreEdit
};

// Parameters a window is created with.
struct TCreateParams {
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;  // frees the child controls first

  int ControlCount() const { return int(FControls.size()); }
  TControl* Controls(int Index) const;

  // Aligned and anchored children follow every change of the client size.
  // DisableAlign .. EnableAlign (nesting) holds them where they are; the
  // last EnableAlign takes their bounds as given and aligns again.
  void DisableAlign();
  void EnableAlign();
  void Realign();

  bool HandleAllocated() const;
  void HandleNeeded();   // creates the window (and its parents' windows) if needed
  void RecreateWnd();    // destroys and creates the window again, applying CreateParams anew

  // A widget of a Qt program (not a control) that shows this window, for a
  // control without a Parent: setting it creates the window inside it, at the
  // control's bounds; the window shows and hides with it and can take the
  // focus while it is shown. Giving the control a Parent takes the window out
  // again (null). When Qt deletes the widget first, the control loses its
  // window with it and lives on without one.
  QWidget* ParentWindow() const { return FParentWindow; }
  void SetParentWindow(QWidget* Value);

  // A TabOrder read from a description takes effect once the parent is
  // loaded: the parent's windowed children then take the places they were
  // read with, whatever order they were created or read in.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value);
  void Loaded() override;
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  void SetFocus();
  bool Focused() const;
  // False while Qt keeps the window from input: a widget above it is
  // disabled (a window not made yet counts as enabled).
  bool WindowEnabled() const;
  bool CanFocus() const;

  // Mirrored layout: the window shows its client area flipped, a logical x
  // at ClientWidth - x (a pixel x at ClientWidth - 1 - x), while everything
  // the control is given and gives stays logical and left to right: paint
  // and canvas, mouse positions, the caret and the input method's place,
  // InvalidateRect, ScrollWindow (whose DX the screen sees negated), hints,
  // the children's bounds, ClientArea and the scroll positions. The vertical
  // bar sits at the left and the horizontal bar runs from the right (its
  // minimum with the thumb at the right edge), its SB_* codes meaning what
  // they always do. Child windows get Qt's right-to-left direction (an edit
  // aligns and reads from the right, its TextMargins flipped too). Text drawn
  // on the canvas keeps its glyphs readable: its box is mirrored, so a text
  // drawn from a logical left edge ends at the physical right one. The
  // horizontal wheel arrives as the logical direction the user turned it in:
  // a turn to the right, which shows what lies to the right, is negative.
  // Cursor pictures show turned round (the desktop's own shapes do not).
  // Qt-drawn windows (edits, buttons) look as Qt's direction where they sit
  // makes them look. Off by default; switching it repaints the window.
  bool MirroredLayout() const { return FMirroredLayout; }
  void SetMirroredLayout(bool Value);
  // Qt lays out right to left where the window sits: in a mirrored parent,
  // or as the Qt widget it is shown in (or the application) says. A control
  // that follows the reading direction mirrors itself while this holds;
  // CMParentRightToLeftChanged tells it of a change.
  bool ParentRightToLeft() const;

  // The client area, where children sit and where mouse and paint coordinates
  // are counted from. For a window with scroll bars it shrinks while a bar is shown.
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  QWidget* ClientWidget() const;  // the widget showing the client area (for tests: grab())
  // Where the client area lies within the window's own rectangle (0, 0,
  // Width, Height): inside a border, left of and above the shown scroll bars.
  virtual TRect ClientArea() const;
  // The client area the window would have with these scroll bars shown (a
  // window without scroll-bar styles has none to show).
  TRect ClientAreaWith(bool HorzBar, bool VertBar) const;

  void Invalidate() override;
  // Repaint request for a client rectangle. Erase is accepted for the record:
  // the library never erases a background.
  void InvalidateRect(const TRect& R, bool Erase);
  // Moves the pixels of the client rectangle Area by (DX, DY), as a scroll-
  // window call does: pixels moved out of Area are dropped, the strip that
  // comes into view becomes invalid, and the area waiting to be painted
  // within Area moves with the pixels, so that painting what is invalid gives
  // what a full repaint would. Children and the caret stay where they are. A
  // window that does not draw itself, a move as large as Area, or a screen
  // whose pixel ratio is fractional just invalidates Area.
  void ScrollWindow(int DX, int DY, const TRect& Area);
  void Update();  // paints pending invalid areas now
  // The area requested for repainting and not painted yet (for diagnostics
  // and tests); empty for windows that do not draw themselves.
  TRegion InvalidRegion() const;

  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // The window's two standard scroll bars (Bar: SB_HORZ or SB_VERT). Showing or
  // hiding one changes the client size at once and delivers WMSize before returning.
  void ShowScrollBar(int Bar, bool Show);
  bool ScrollBarVisible(int Bar) const;
  // Takes range (SIF_RANGE) and/or position (SIF_POS) from Info.
  void SetScrollInfo(int Bar, const TScrollInfo& Info, bool Redraw);
  TScrollInfo GetScrollInfo(int Bar) const;

  // The caret, one for the whole application, as on Windows: a new caret
  // starts hidden; ShowCaret and HideCaret nest.
  void CreateCaret(int Width, int Height);
  void SetCaretPos(int X, int Y);
  void ShowCaret();
  void HideCaret();
  void DestroyCaret();

  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Hooks called by the platform; the base versions raise the events.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(TUTF8Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);

  // Message handlers; each has the platform's default handling as its base version.
  virtual void WMSize();                          // the client size changed
  virtual void WMSetFocus();
  virtual void WMKillFocus(TWinControl* NewFocus); // NewFocus: null when none of ours
  virtual bool WMEraseBkgnd();                     // true: erased (nothing else is done)
  virtual bool WMKeyDown(Word Key, TShiftState Shift);  // true: handled, no default navigation
  virtual void WMHScroll(int Code, int Pos);
  virtual void WMVScroll(int Code, int Pos);
  virtual void WMMouseWheel(int Delta, TShiftState Shift, TPoint MousePos);
  // The horizontal wheel or a sideways swipe, in the vertical wheel's units
  // (120 a notch, or the touchpad's pixels); positive towards the right
  // (the logical right: the left on the screen of a mirrored window).
  virtual void WMMouseHWheel(int Delta, TShiftState Shift, TPoint MousePos);
  // Text from an input method (also what dead keys and compose sequences
  // make). The base version hands each committed character to KeyPress, as
  // typed keys, and shows no pre-edit text.
  virtual void WMImeComposition(const TImeComposition& Composition);
  // Where the input method's candidate window belongs, in client
  // coordinates: by default the caret, when this window owns it.
  virtual TRect ImeCursorRect() const;
  // The table this window shows assistive technology, if it shows one
  // (Accessibility.h); none by default.
  virtual TAccessibleTable* AccessibleTable() { return nullptr; }
  // ParentRightToLeft changed: Qt's direction changed where the window
  // sits, the window moved, or its parent's mirroring changed. Runs inside
  // the platform's dispatch; the base version does nothing.
  virtual void CMParentRightToLeftChanged();

protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();   // creates the window; overrides call the base first
  virtual void DestroyWnd();
  // The QWidget of a window of this class (platform classes override it).
  virtual TWindowHost* CreateWindowHost(const TCreateParams& Params);

  const TCreateParams& WindowParams() const { return FParams; }
  // Destroys the window (children's windows first); the control keeps its state.
  void DestroyHandle();
  // Applies a change of the non-client parts (border) to the window and
  // reports a change of the client size from the one given.
  void NonClientChanged(int OldClientWidth, int OldClientHeight);
  // Pixels of border round the client area (inside the window's rectangle).
  virtual int BorderWidth() const { return 0; }
  // The host that shows this control (nullptr before the window exists).
  TWindowHost* Host() const { return FHost; }

private:
  friend class TControl;
  friend class TWindowHost;
  struct TBarState {
    bool Visible = false;
    int Min = 0, Max = 0, Pos = 0, TrackPos = 0;
  };
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  void CreateHandle();
  void CreateChildHandles();
  void CreateChildWidget(TControl* AControl);
  void DestroyChildWidget(TControl* AControl);
  void ApplyWindowState();
  void ApplyTabChain();
  void PlaceInTabList(int Value);
  void SettleReadTabOrders();
  void ClientSizeMayHaveChanged(int OldWidth, int OldHeight);
  void PlaceChildWidgets();
  void ApplyChildDirection(TControl* Child, bool Mirrored);
  void CheckParentRightToLeft();
  void AlignControls(const TControl* Moved = nullptr);
  TPoint PositionInParent(TPoint ClientPos) const;
  void AlignChild(TControl* Child, TRect& Remaining);
  void PlaceChild(TControl* Child, const TPlacement& P);
  void PlaceInParentWindow();
  void WidgetDestroyed(QWidget* W) override;

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;  // windowed children in tab order
  int FTabOrder = -1;
  std::optional<int> FReadTabOrder;  // read while loading, not yet applied
  bool FTabStop = false;
  TWindowHost* FHost = nullptr;
  QWidget* FParentWindow = nullptr;
  TCreateParams FParams;
  TBarState FBars[2];
  int FAlignDisabled = 0;
  bool FAligning = false;
  bool FRealignPending = false;
  bool FMirroredLayout = false;
  bool FParentRightToLeft = false;  // as last told
};

// A window that draws itself on a canvas. The platform paints into a backing
// image the size of the client area: an invalidated region calls Paint with
// the canvas clipped to it, then the image is copied to the screen. Drawing on
// the canvas outside Paint draws into the same image and shows at once.
class TCustomControl : public TWinControl {
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  TCanvas& Canvas() { return *FCanvas; }

  virtual void Paint();

protected:
  TWindowHost* CreateWindowHost(const TCreateParams& Params) override;

private:
  std::unique_ptr<TCanvas> FCanvas;
};

class TCustomPanel : public TCustomControl {
public:
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);  // bsSingle: a one-pixel frame outside the client area

  void Paint() override;  // fills the client area with Color, then bevels and caption

protected:
  int BorderWidth() const override { return FBorderStyle == bsSingle ? 1 : 0; }

private:
  void DrawBevel(TRect& R, TBevelCut Cut);
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  TBorderStyle FBorderStyle = bsNone;
};

// While it lasts, system colours resolve through the palette Qt gives
// Control: the palette of the Qt widget it is shown in (the ParentWindow of
// the control at the top of its parents), or else its own window's. Every
// event the platform hands a control and every paint run inside one; a
// control draws with it when it draws outside them.
class TSystemColorsOf {
public:
  explicit TSystemColorsOf(const TControl* Control);
  ~TSystemColorsOf();
  TSystemColorsOf(const TSystemColorsOf&) = delete;
  TSystemColorsOf& operator=(const TSystemColorsOf&) = delete;

private:
  bool FPushed = false;
};

// True while the platform hands an event to Control: code running now may
// be inside its handlers, with the control's own code waiting below it.
bool HandlingEventOf(const TObject* Control);

// What the application's single caret is doing (for the platform and tests).
struct TCaretState {
  TWinControl* Owner = nullptr;  // null: no caret exists
  int X = 0, Y = 0, Width = 0, Height = 0;
  int HideCount = 0;             // shown while 0
  bool Shown() const { return Owner != nullptr && HideCount == 0; }
};
const TCaretState& CaretState();
