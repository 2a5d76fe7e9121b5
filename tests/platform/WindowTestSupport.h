// Fixtures for the window tests: a shown form, a custom-drawn probe control
// that records the messages it receives and paints a solid colour, and a
// guard that collects exceptions reaching the application's handler.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CaughtExceptions.h"
#include "Controls.h"
#include "Forms.h"
#include "StdCtrls.h"

struct TScrollMessage {
  int Bar, Code, Pos;
  friend bool operator==(const TScrollMessage&, const TScrollMessage&) = default;
};

inline std::ostream& operator<<(std::ostream& Out, const TScrollMessage& M) {
  return Out << (M.Bar == SB_HORZ ? "H" : "V") << "(" << M.Code << ", " << M.Pos << ")";
}

// Installed on a widget, it gathers the regions of the paint events Qt gives it.
struct TPaintRegions : QObject {
  QRegion Asked;
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) Asked += static_cast<QPaintEvent*>(E)->region();
    return false;
  }
};

// A custom-drawn control that paints its whole client area in PaintColor
// (the canvas clips that to what is invalid) and logs what reaches it.
class TProbe : public TCustomControl {
public:
  explicit TProbe(TComponent* AOwner, bool Scrolling = false) : TCustomControl(AOwner), FScrolling(Scrolling) {}

  TColor PaintColor = clRed;
  bool ThrowInPaint = false;
  int Paints = 0;
  std::vector<QSize> Sizes;  // client size at each WMSize
  std::vector<TScrollMessage> Scrolls;
  std::vector<Word> KeyDowns, WMKeyDowns, KeyUps;
  std::vector<TUTF8Char> KeyPresses;
  std::vector<std::string> Order;  // the key hooks in the order they ran
  std::vector<Word> HandledKeys;   // WMKeyDown answers true for these
  std::vector<TShiftState> KeyShifts;
  int SetFocusCount = 0;
  std::vector<TWinControl*> KillFocusTo;
  std::vector<int> WheelDeltas;
  std::vector<TPoint> WheelPositions;
  std::vector<int> HWheelDeltas;
  std::vector<TPoint> HWheelPositions;

  std::function<void()> OnSize;
  std::function<void(int Bar, int Code, int Pos)> OnScroll;

  void Paint() override {
    ++Paints;
    if (ThrowInPaint) throw Exception("paint failed");
    Canvas().Brush().SetColor(PaintColor);
    Canvas().FillRect(ClientRect());
  }
  void WMSize() override {
    Sizes.emplace_back(ClientWidth(), ClientHeight());
    if (OnSize) OnSize();
  }
  void WMHScroll(int Code, int Pos) override { Scrolled(SB_HORZ, Code, Pos); }
  void WMVScroll(int Code, int Pos) override { Scrolled(SB_VERT, Code, Pos); }
  void KeyDown(Word& Key, TShiftState Shift) override {
    KeyDowns.push_back(Key);
    KeyShifts.push_back(Shift);
    Order.push_back("KeyDown " + std::to_string(Key));
    TCustomControl::KeyDown(Key, Shift);
  }
  bool WMKeyDown(Word Key, TShiftState) override {
    WMKeyDowns.push_back(Key);
    Order.push_back("WMKeyDown " + std::to_string(Key));
    for (Word K : HandledKeys)
      if (K == Key) return true;
    return false;
  }
  void KeyPress(TUTF8Char& Key) override {
    KeyPresses.push_back(Key);
    Order.push_back("KeyPress " + Key);
    TCustomControl::KeyPress(Key);
  }
  void KeyUp(Word& Key, TShiftState Shift) override {
    KeyUps.push_back(Key);
    TCustomControl::KeyUp(Key, Shift);
  }
  void WMSetFocus() override {
    ++SetFocusCount;
    TCustomControl::WMSetFocus();
  }
  void WMKillFocus(TWinControl* NewFocus) override {
    KillFocusTo.push_back(NewFocus);
    TCustomControl::WMKillFocus(NewFocus);
  }
  void WMMouseWheel(int Delta, TShiftState, TPoint MousePos) override {
    WheelDeltas.push_back(Delta);
    WheelPositions.push_back(MousePos);
  }
  void WMMouseHWheel(int Delta, TShiftState, TPoint MousePos) override {
    HWheelDeltas.push_back(Delta);
    HWheelPositions.push_back(MousePos);
  }

  // Sets a bar's range and position as a control does.
  void SetBar(int Bar, int Max, int Pos) {
    TScrollInfo Info;
    Info.fMask = SIF_RANGE | SIF_POS;
    Info.nMax = Max;
    Info.nPos = Pos;
    SetScrollInfo(Bar, Info, true);
  }
  void SetBarPos(int Bar, int Pos) {
    TScrollInfo Info;
    Info.fMask = SIF_POS;
    Info.nPos = Pos;
    SetScrollInfo(Bar, Info, true);
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomControl::CreateParams(Params);
    if (FScrolling) Params.Style |= WS_HSCROLL | WS_VSCROLL;
  }

private:
  void Scrolled(int Bar, int Code, int Pos) {
    Scrolls.push_back({Bar, Code, Pos});
    if (OnScroll) OnScroll(Bar, Code, Pos);
  }
  bool FScrolling;
};

// A form of 400 x 300 client pixels, shown and active.
class FormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(40, 40, 400, 300);
  }
  void TearDown() override { Form.reset(); }

  void ShowForm() {
    Form->Show();
    QApplication::setActiveWindow(Form->Widget());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
    Flush();
  }

  static void Flush() {
    for (int I = 0; I < 3; ++I) QApplication::processEvents();
  }

  template <class T = TProbe, class... A>
  T* Add(int L, int T0, int W, int H, TWinControl* Parent = nullptr, A&&... Args) {
    auto* C = new T(Form.get(), std::forward<A>(Args)...);
    C->SetBounds(L, T0, W, H);
    C->SetParent(Parent ? Parent : Form.get());
    return C;
  }

  // The client area's pixels as the user sees them.
  static QImage Shot(const TWinControl* C) {
    return C->ClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  static QRgb Rgb(TColor C) {
    const TColor V = ColorToRGB(C);
    return qRgb(GetRValue(V), GetGValue(V), GetBValue(V));
  }

  std::unique_ptr<TForm> Form;
};
