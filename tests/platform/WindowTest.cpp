// Windows as controls: creation order, visibility, destruction, re-creation,
// tab order and focus messages, mouse input, cursors, and the client areas of
// forms, frames and group boxes.
#include <QLineEdit>
#include <QPointer>

#include "WindowTestSupport.h"

namespace {

// Runs controls against real Qt widgets and checks both sides: the state the control reports and
// the widget that Qt holds. Most tests place controls on the fixture's form, show it, send input
// or change a property, then compare. The order matters, because controls get their windows when
// the form's window is made, or at once if the parent already has one. This log is shared by the
// logged windows and emptied before each test, so its contents belong to the running test.
std::vector<std::string> CreationLog;

// Records when its window is created.
class TLoggedWindow : public TWinControl {
public:
  using TWinControl::TWinControl;

protected:
  void CreateWnd() override {
    // The name is logged after the base call returns. A parent that precedes its children in the
    // log therefore had its own window finished before theirs were begun.
    TWinControl::CreateWnd();
    CreationLog.push_back(Name());
  }
};

class WindowTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    CreationLog.clear();
  }

  // The form owns the control, so tests keep plain pointers and do not delete it. Bounds are set
  // before the parent, because parenting into an existing window creates this one immediately. A
  // null Parent leaves the control loose.
  TLoggedWindow* Logged(const std::string& Name, TWinControl* Parent) {
    auto* W = new TLoggedWindow(Form.get());
    W->SetName(Name);
    W->SetBounds(0, 0, 50, 50);
    if (Parent) W->SetParent(Parent);
    return W;
  }
};

TEST_F(WindowTest, WindowsAreMadeParentFirstThenChildrenInOrder) {
  TLoggedWindow* Outer = Logged("Outer", Form.get());
  TLoggedWindow* A = Logged("A", Outer);
  Logged("B", Outer);
  Logged("Inner", A);
  EXPECT_TRUE(CreationLog.empty());  // the form has no window yet
  A->HandleNeeded();                 // the parents' windows come first
  // Only A was asked for, yet B and Inner are made too: Outer's new window brings its children
  // along, depth first, so Inner comes before its uncle B.
  const std::vector<std::string> Expected = {"Outer", "A", "Inner", "B"};
  EXPECT_EQ(CreationLog, Expected);
  EXPECT_TRUE(Form->HandleAllocated());

  Logged("Late", Outer);  // parented into a window: made at once
  EXPECT_EQ(CreationLog.back(), "Late");
  TLoggedWindow* Loose = Logged("Loose", nullptr);
  EXPECT_FALSE(Loose->HandleAllocated());
  Loose->SetParent(A);
  EXPECT_EQ(CreationLog.back(), "Loose");
  // Child widgets hang under the parent's client widget, which need not be the parent's outer
  // widget.
  EXPECT_EQ(Loose->Widget()->parentWidget(), A->ClientWidget());
}

TEST_F(WindowTest, AWidgetShowsOnlyWhileVisibleAndParented) {
  ShowForm();
  TProbe* P = Add(0, 0, 50, 50);
  EXPECT_TRUE(P->Widget()->isVisible());
  EXPECT_TRUE(P->IsShowing());
  P->Hide();
  EXPECT_FALSE(P->Widget()->isVisible());
  EXPECT_FALSE(P->IsShowing());
  P->Show();
  P->SetParent(nullptr);
  EXPECT_TRUE(P->HandleAllocated());  // the window lives on, out of sight
  EXPECT_FALSE(P->Widget()->isVisible());
  EXPECT_FALSE(P->IsShowing());
  P->SetParent(Form.get());
  EXPECT_TRUE(P->Widget()->isVisible());
  Form->Hide();
  EXPECT_FALSE(P->IsShowing());
  // Visible is the control's own flag and survives hiding the form; IsShowing also depends on the
  // parents.
  EXPECT_TRUE(P->Visible());
}

TEST_F(WindowTest, AWindowWaitsOutOfSightForItsParentsWindow) {
  TLoggedWindow* Outer = Logged("Outer", Form.get());
  auto* P = new TProbe(Form.get());
  P->HandleNeeded();  // a window of its own before it has a parent
  EXPECT_FALSE(P->Widget()->isVisible());
  // Outer has no window yet, since the form was not shown. P's widget has nowhere to go, and
  // showing it now would put it on the desktop as a window of its own, so Hide and Show must leave
  // it unseen until ShowForm.
  P->SetParent(Outer);
  P->Hide();
  P->Show();
  EXPECT_FALSE(P->Widget()->isVisible());
  ShowForm();
  EXPECT_EQ(P->Widget()->parentWidget(), Outer->ClientWidget());
  EXPECT_TRUE(P->Widget()->isVisible());
}

TEST_F(WindowTest, DestroyingAControlRemovesItAndItsWidgets) {
  ShowForm();
  TProbe* Outer = Add(0, 0, 100, 100);
  TProbe* Inner = Add(5, 5, 20, 20, Outer);
  auto* Label = new TLabel(Form.get());
  Label->SetParent(Outer);
  // A QPointer turns null when its widget is destroyed. No events are processed between the delete
  // and the checks, so the widgets must go at once, not by a deferred deletion.
  QPointer<QWidget> OuterWidget(Outer->Widget()), InnerWidget(Inner->Widget()), LabelWidget(Label->Widget());
  // Without this the null check at the end would pass even if the label never had a widget.
  ASSERT_TRUE(LabelWidget);
  delete Outer;
  EXPECT_EQ(Form->ControlCount(), 0);
  EXPECT_EQ(Form->ComponentCount(), 0);  // the children went with their parent
  EXPECT_TRUE(OuterWidget.isNull());
  EXPECT_TRUE(InnerWidget.isNull());
  EXPECT_TRUE(LabelWidget.isNull());
}

TEST_F(WindowTest, RecreatingAWindowKeepsItsChildrenAndState) {
  ShowForm();
  TProbe* P = Add(10, 20, 120, 90, nullptr, true);
  auto* Edit = Add<TEdit>(5, 5, 60, 20, P);
  auto* Label = Add<TLabel>(5, 40, 10, 10, P);
  Edit->SetText("inside");
  Label->SetCaption("label");
  // Hidden by a call, not by the style, so the bar is expected back after the window is made
  // again.
  P->ShowScrollBar(SB_HORZ, false);
  QPointer<QWidget> Old(P->Widget());
  P->RecreateWnd();
  EXPECT_TRUE(Old.isNull());
  EXPECT_EQ(P->Widget()->geometry(), QRect(10, 20, 120, 90));
  EXPECT_TRUE(P->ScrollBarVisible(SB_HORZ));  // a new window has the bars of its style
  EXPECT_EQ(Edit->Widget()->parentWidget(), P->ClientWidget());
  // The text is read from the Qt widget, which shows that the edit's contents reached the widget
  // now in place.
  EXPECT_EQ(static_cast<QLineEdit*>(Edit->Widget())->text(), "inside");
  ASSERT_NE(Label->Widget(), nullptr);
  EXPECT_EQ(Label->Widget()->parentWidget(), P->ClientWidget());
  EXPECT_TRUE(Edit->Widget()->isVisible());
  EXPECT_TRUE(Label->Widget()->isVisible());
}

TEST_F(WindowTest, AFormIsAWindowWithItsCaptionClientSizeAndFramePosition) {
  Form->SetCaption("Form1");
  Form->SetBounds(501, 256, 496, 439);
  ShowForm();
  QWidget* W = Form->Widget();
  EXPECT_TRUE(W->isWindow());
  EXPECT_EQ(W->windowTitle(), "Form1");
  // For a top-level widget Qt's size leaves out the frame while pos includes it. The bounds
  // therefore mean client size together with frame position.
  EXPECT_EQ(W->size(), QSize(496, 439));
  EXPECT_EQ(W->pos(), QPoint(501, 256));
  Form->Close();  // not the main form: it only hides
  EXPECT_FALSE(W->isVisible());
  EXPECT_FALSE(Form->Visible());
}

TEST_F(WindowTest, TabOrderIsThePositionInTheParentsTabList) {
  TProbe* A = Add(0, 0, 10, 10);
  TProbe* B = Add(20, 0, 10, 10);
  TProbe* C = Add(40, 0, 10, 10);
  auto Orders = [&] { return std::vector<int>{A->TabOrder(), B->TabOrder(), C->TabOrder()}; };
  EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2}));
  // Orders lists A, B, C by their place in the tab list. Moving C to 0 makes the list C, A, B,
  // which reads as 1, 2, 0. Values out of range are clamped: 99 puts A last and -5 puts B first.
  C->SetTabOrder(0);
  EXPECT_EQ(Orders(), (std::vector<int>{1, 2, 0}));
  A->SetTabOrder(99);
  EXPECT_EQ(Orders(), (std::vector<int>{2, 1, 0}));
  B->SetTabOrder(-5);
  EXPECT_EQ(Orders(), (std::vector<int>{2, 0, 1}));
  // Leaving the parent closes the gap, so C and A become 0 and 1, and B reports -1 while it has no
  // list.
  B->SetParent(nullptr);
  EXPECT_EQ(B->TabOrder(), -1);
  EXPECT_EQ(Orders(), (std::vector<int>{1, -1, 0}));
  B->SetTabOrder(0);  // kept for the next parent
  B->SetParent(Form.get());
  EXPECT_EQ(Orders(), (std::vector<int>{2, 0, 1}));

  // Tab follows that order.
  for (TProbe* P : {A, B, C}) P->SetTabStop(true);
  ShowForm();
  B->SetFocus();
  QTest::keyClick(B->ClientWidget(), Qt::Key_Tab);
  EXPECT_TRUE(C->Focused());
  QTest::keyClick(C->ClientWidget(), Qt::Key_Tab);
  EXPECT_TRUE(A->Focused());
}

TEST_F(WindowTest, FocusMessagesNameTheWindowThatGetsTheFocus) {
  TProbe* A = Add(0, 0, 50, 50);
  TProbe* B = Add(60, 0, 50, 50);
  auto* Edit = Add<TEdit>(0, 60, 100, 23);
  ShowForm();
  // A bare Qt widget with no control behind it, so the message to the control losing the focus has
  // nothing to name and carries null.
  auto* Foreign = new QLineEdit(Form->ClientWidget());
  Foreign->show();
  A->SetFocus();
  EXPECT_EQ(A->SetFocusCount, 1);
  EXPECT_TRUE(A->Focused());
  B->SetFocus();
  EXPECT_EQ(A->KillFocusTo, std::vector<TWinControl*>{B});
  EXPECT_EQ(B->SetFocusCount, 1);
  Edit->SetFocus();
  EXPECT_EQ(B->KillFocusTo, std::vector<TWinControl*>{Edit});
  A->SetFocus();
  Foreign->setFocus();
  EXPECT_EQ(A->KillFocusTo.back(), nullptr);  // none of ours
}

TEST_F(WindowTest, AClickDoesNotFocusACustomControlButFocusesAnEdit) {
  TProbe* P = Add(0, 0, 50, 50);
  // Being a tab stop lets the keyboard reach the control but does not make a click focus it. The
  // edit is clicked first so that the focus has a holder to stay with.
  P->SetTabStop(true);
  auto* Edit = Add<TEdit>(0, 60, 100, 23);
  ShowForm();
  QTest::mouseClick(Edit->ClientWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(Edit->Focused());
  QTest::mouseClick(P->ClientWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(P->Focused());
  EXPECT_TRUE(Edit->Focused());
}

TEST_F(WindowTest, SetFocusOnAHiddenWindowIsRefused) {
  TProbe* P = Add(0, 0, 50, 50);
  ShowForm();
  P->Hide();
  EXPECT_FALSE(P->CanFocus());
  EXPECT_THROW(P->SetFocus(), EInvalidOperation);
}

TEST_F(WindowTest, MouseInputArrivesInClientCoordinates) {
  struct TCall {
    std::string What;
    int Button;
    TShiftState Shift;
    int X, Y;
  };
  std::vector<TCall> Calls;
  // The control lies at 30, 40, yet the press is expected at 7, 9: neither its position nor its
  // scroll bars may shift the coordinates.
  TProbe* P = Add(30, 40, 100, 80, nullptr, true);  // scroll bars shown at creation
  P->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, int X, int Y) { Calls.push_back({"down", B, S, X, Y}); };
  P->OnMouseMove = [&](TObject*, TShiftState S, int X, int Y) { Calls.push_back({"move", -1, S, X, Y}); };
  P->OnMouseUp = [&](TObject*, TMouseButton B, TShiftState S, int X, int Y) { Calls.push_back({"up", B, S, X, Y}); };
  P->OnClick = [&](TObject*) { Calls.push_back({"click", -1, {}, 0, 0}); };
  P->OnDblClick = [&](TObject*) { Calls.push_back({"dblclick", -1, {}, 0, 0}); };
  ShowForm();
  QWidget* W = P->ClientWidget();
  QTest::mousePress(W, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
  // No button is named here; the handler should still see ssLeft because the press has not been
  // released.
  QTest::mouseMove(W, QPoint(12, 14));
  QTest::mouseRelease(W, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 14));
  // A double click as the platform delivers it: press, release, double click, release.
  QTest::mousePress(W, Qt::LeftButton, {}, QPoint(3, 4));
  QTest::mouseRelease(W, Qt::LeftButton, {}, QPoint(3, 4));
  QMouseEvent Double(QEvent::MouseButtonDblClick, QPointF(3, 4), W->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(W, &Double);
  QTest::mouseRelease(W, Qt::LeftButton, {}, QPoint(3, 4));
  QTest::mouseClick(W, Qt::RightButton, {}, QPoint(1, 2));
  // The checks below index this list: 0 is the first press, 7 the second press of the double click
  // and 10 the right press. The release that ends a double click adds no further click, and the
  // right button gives none at all.
  const std::vector<std::string> Expected = {"down", "move", "up", "click", "down", "up", "click",
                                             "down", "dblclick", "up", "down", "up"};
  std::vector<std::string> Got;
  for (const TCall& C : Calls) Got.push_back(C.What);
  // Stops the test on a mismatch, since the lines below index into Calls.
  ASSERT_EQ(Got, Expected);
  EXPECT_EQ(Calls[0].Button, mbLeft);
  EXPECT_EQ(Calls[0].Shift, (TShiftState{ssShift, ssLeft}));
  EXPECT_EQ(Calls[0].X, 7);
  EXPECT_EQ(Calls[0].Y, 9);
  EXPECT_TRUE(Calls[1].Shift.Contains(ssLeft));
  EXPECT_EQ(Calls[1].X, 12);
  EXPECT_FALSE(Calls[2].Shift.Contains(ssLeft));  // released
  EXPECT_EQ(Calls[7].Shift, (TShiftState{ssLeft, ssDouble}));
  EXPECT_EQ(Calls[10].Button, mbRight);
  EXPECT_EQ(Calls[10].Shift, TShiftState{ssRight});
}

TEST_F(WindowTest, TheWheelGivesOneHundredAndTwentyANotch) {
  TProbe* P = Add(0, 0, 100, 80);
  ShowForm();
  QWidget* W = P->ClientWidget();
  QWheelEvent Notch(QPointF(10, 20), W->mapToGlobal(QPointF(10, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(W, &Notch);
  // Only pixels are given here, no angle, and they pass through unscaled as 45.
  QWheelEvent Pixels(QPointF(1, 2), W->mapToGlobal(QPointF(1, 2)), QPoint(0, 45), QPoint(), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(W, &Pixels);
  EXPECT_EQ(P->WheelDeltas, (std::vector<int>{-120, 45}));
  EXPECT_EQ(P->WheelPositions[0], Point(10, 20));
}

// What a wheel event becomes: a message for each axis it moves, from the
// touchpad's pixels where it reports them, else from the wheel's angle.
TEST_F(WindowTest, EachAxisOfAWheelOrSwipeIsAMessageOfItsOwn) {
  struct TCase {
    const char* Name;
    QPoint Pixels, Angle;
    std::vector<int> Vertical, Horizontal;
  };
  // Qt counts a move to the left as positive, the horizontal message counts right as positive, so
  // that axis changes sign: the swipe's -30 pixels arrive as 30. The vertical sign is kept. An
  // axis that did not move sends no message.
  const TCase Cases[] = {
      {"notch towards the user", {}, {0, -120}, {-120}, {}},
      {"eighth of a notch", {}, {0, 15}, {15}, {}},
      {"tilt to the left", {}, {120, 0}, {}, {-120}},
      {"tilt to the right", {}, {-120, 0}, {}, {120}},
      {"touchpad, pixels preferred", {0, -7}, {0, -56}, {-7}, {}},
      {"diagonal swipe", {-30, 12}, {-240, 96}, {12}, {30}},
      {"nothing moved", {}, {}, {}, {}},
  };
  TProbe* Parent = Add(0, 0, 200, 150);
  auto* Plain = Add<TCustomControl>(20, 30, 100, 80, Parent);  // leaves the wheel to its parent
  ShowForm();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Parent->WheelDeltas.clear();
    Parent->HWheelDeltas.clear();
    QWidget* W = Plain->ClientWidget();
    QWheelEvent E(QPointF(5, 6), W->mapToGlobal(QPointF(5, 6)), C.Pixels, C.Angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &E);
    EXPECT_EQ(Parent->WheelDeltas, C.Vertical);
    EXPECT_EQ(Parent->HWheelDeltas, C.Horizontal);
  }
  // The positions are not cleared between cases, so the last one comes from the diagonal swipe.
  // The event at 5, 6 in a child placed at 20, 30 gives 25, 36.
  ASSERT_FALSE(Parent->HWheelPositions.empty());
  EXPECT_EQ(Parent->HWheelPositions.back(), Point(25, 36));  // in the parent's client coordinates
}

TEST_F(WindowTest, MouseCaptureIsTheMouseGrab) {
  TProbe* P = Add(0, 0, 100, 80);
  ShowForm();
  EXPECT_FALSE(P->MouseCapture());
  P->SetMouseCapture(true);
  EXPECT_TRUE(P->MouseCapture());
  EXPECT_EQ(QWidget::mouseGrabber(), P->ClientWidget());
  // The grab is application-wide, so it has to be released here or it would hold on to the mouse.
  P->SetMouseCapture(false);
  EXPECT_FALSE(P->MouseCapture());
}

TEST_F(WindowTest, CursorsComeFromTheScreensTable) {
  TProbe* P = Add(0, 0, 100, 80);
  ShowForm();
  P->SetCursor(crHSplit);
  EXPECT_EQ(P->ClientWidget()->cursor().shape(), Qt::SplitHCursor);
  P->SetCursor(crDefault);
  EXPECT_EQ(P->ClientWidget()->cursor().shape(), Qt::ArrowCursor);
  // The header reads 2 wide, 2 high, 2 colours, 1 character per pixel, then the hot spot 1, 0 that
  // is checked below.
  const char* Xpm = "\"2 2 2 1 1 0\",\". c #000000\",\"  c None\",\". \",\" .\"";
  Screen->SetCursors(120, LoadCursorFromXpm(Xpm, "TEST"));
  P->SetCursor(120);
  EXPECT_EQ(P->ClientWidget()->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(P->ClientWidget()->cursor().hotSpot(), QPoint(1, 0));
  // The cursor table outlives this test, so the entry is emptied again.
  Screen->SetCursors(120, nullptr);
}

TEST_F(WindowTest, ClientAreasOfFormGroupBoxAndFrame) {
  Form->SetBounds(501, 256, 496, 439);
  auto* Box = Add<TGroupBox>(80, 312, 380, 105);
  auto* Button = Add<TButton>(106, 26, 75, 25, Box);
  auto* Frame = Add<TFrame>(0, 0, 466, 330);
  ShowForm();
  EXPECT_EQ(Form->ClientRect(), Rect(0, 0, 496, 439));
  EXPECT_EQ(Form->ClientWidget()->size(), QSize(496, 439));
  // The group box keeps 2 pixels at the left, right and bottom and 18 at the top: 380 - 4 = 376
  // and 105 - 20 = 85. Setting a client height of 50 adds the same 20 back and gives 70.
  EXPECT_EQ(Box->ClientWidth(), 376);
  EXPECT_EQ(Box->ClientHeight(), 85);
  EXPECT_EQ(Box->ClientWidget()->geometry(), QRect(2, 18, 376, 85));
  EXPECT_EQ(Button->Widget()->parentWidget(), Box->ClientWidget());
  EXPECT_EQ(Button->Widget()->geometry(), QRect(106, 26, 75, 25));
  EXPECT_EQ(Frame->ClientRect(), Rect(0, 0, 466, 330));
  Form->SetClientWidth(300);
  Form->SetClientHeight(200);
  EXPECT_EQ(Form->Width(), 300);
  EXPECT_EQ(Form->ClientWidget()->size(), QSize(300, 200));
  Box->SetClientHeight(50);
  EXPECT_EQ(Box->Height(), 70);
}

// A frame parented to the form covers the form's earlier children.
TEST_F(WindowTest, AFrameParentedLaterLiesAboveEarlierSiblings) {
  // Wider than the frame, 200 against 150, so x = 10 tests the overlap and x = 180 the part left
  // uncovered.
  TProbe* Below = Add(0, 0, 200, 100);
  ShowForm();
  auto* Frame = new TFrame(Form.get());
  Frame->SetBounds(0, 0, 150, 80);
  EXPECT_FALSE(Frame->HandleAllocated());
  Frame->SetParent(Form.get());
  EXPECT_TRUE(Frame->HandleAllocated());
  EXPECT_EQ(Form->ClientWidget()->childAt(QPoint(10, 10)), Frame->Widget());
  EXPECT_EQ(Form->ClientWidget()->childAt(QPoint(180, 10)), Below->ClientWidget());
  const QImage Shot = Form->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Shot.pixel(10, 10), Rgb(clBtnFace));  // the frame's colour, the form's by inheritance
  EXPECT_EQ(Shot.pixel(180, 10), Rgb(clRed));
}

TEST_F(WindowTest, ColourAndFontAreInheritedUntilSetOwn) {
  auto* Frame = Add<TFrame>(0, 0, 100, 100);
  TProbe* P = Add(0, 0, 10, 10, Frame);
  EXPECT_EQ(Frame->Color(), clBtnFace);
  EXPECT_TRUE(P->ParentColor());
  EXPECT_EQ(P->Color(), clBtnFace);
  Form->SetColor(clYellow);
  EXPECT_EQ(P->Color(), clYellow);
  // Setting a colour ends the inheritance, so the form's next change reaches the frame but passes
  // this control by.
  P->SetColor(clLime);
  EXPECT_FALSE(P->ParentColor());
  Form->SetColor(clAqua);
  EXPECT_EQ(Frame->Color(), clAqua);
  EXPECT_EQ(P->Color(), clLime);

  Form->Font().SetHeight(-20);
  EXPECT_EQ(P->Font().Height(), -20);
  EXPECT_TRUE(P->ParentFont());
  // Changing one attribute detaches the whole font: the height stays at the inherited -20 when the
  // form moves to -9. Returning to the parent's font replaces everything, so the bold style is
  // lost too.
  P->Font().SetStyle({fsBold});
  EXPECT_FALSE(P->ParentFont());
  Form->Font().SetHeight(-9);
  EXPECT_EQ(P->Font().Height(), -20);
  EXPECT_EQ(Frame->Font().Height(), -9);
  P->SetParentFont(true);
  EXPECT_EQ(P->Font().Height(), -9);
  EXPECT_FALSE(P->Font().Style().Contains(fsBold));
}

TEST_F(WindowTest, AnExceptionFromAClickHandlerIsReportedAndTheLoopGoesOn) {
  TCaughtExceptions Caught;
  auto* Button = Add<TButton>(10, 10, 75, 25);
  int Clicks = 0;
  Button->OnClick = [&](TObject*) {
    // The first click throws the library's exception type and the second a plain int, which has no
    // message and is reported as unknown. The third throws nothing and proves that clicks still
    // arrive.
    if (++Clicks == 1) throw Exception("click failed");
    if (Clicks == 2) throw 42;
  };
  ShowForm();
  for (int I = 0; I < 3; ++I) {
    QTest::mouseClick(Button->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    Flush();
  }
  EXPECT_EQ(Clicks, 3);
  ASSERT_EQ(Caught.Messages.size(), 2u);
  EXPECT_EQ(Caught.Messages[0], "click failed");
  EXPECT_NE(Caught.Messages[1].find("unknown"), std::string::npos) << Caught.Messages[1];
  EXPECT_EQ(Caught.Senders[0], Button);
}

// A click handler that frees the window it came from (the demo's frame) is
// safe: the widget goes once Qt is done with it.
TEST_F(WindowTest, AClickHandlerMayFreeItsOwnControl) {
  auto* Button = Add<TButton>(10, 10, 75, 25);
  Button->OnClick = [](TObject* Sender) { delete Sender; };
  ShowForm();
  QPointer<QWidget> W(Button->Widget());
  QTest::mouseClick(W, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Form->ControlCount(), 0);
  // The control leaves the form at once, but its widget is still handling the click and is only
  // scheduled for deletion. Delivering the pending deletion here is what turns W null.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(W.isNull());
}

}  // namespace
