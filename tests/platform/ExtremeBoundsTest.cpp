// Every control of the library with bounds at the int range's ends: the
// client area and its size, the client size setters, children aligned and
// anchored inside, the window, painting, the wheel passed on to the parent
// and the caret keep every sum in the int range. The suites run under
// UndefinedBehaviorSanitizer, which stops at any overflow.
#include <QWheelEvent>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "WindowTestSupport.h"

namespace {

struct TKind {
  const char* Name;
  std::function<TControl*(TComponent*)> Make;
};

const TKind Kinds[] = {
    {"TWinControl", [](TComponent* O) -> TControl* { return new TWinControl(O); }},
    {"TCustomControl", [](TComponent* O) -> TControl* { return new TProbe(O); }},
    {"TCustomControl with scroll bars", [](TComponent* O) -> TControl* { return new TProbe(O, true); }},
    {"TCustomPanel with a border",
     [](TComponent* O) -> TControl* {
       auto* P = new TCustomPanel(O);
       P->SetBorderStyle(bsSingle);
       P->SetBevelInner(bvLowered);
       P->SetCaption("Panel");
       return P;
     }},
    {"TEdit", [](TComponent* O) -> TControl* { return new TEdit(O); }},
    {"TLabel",
     [](TComponent* O) -> TControl* {
       auto* L = new TLabel(O);
       L->SetAutoSize(false);
       L->SetCaption("Label");
       return L;
     }},
    {"TButton", [](TComponent* O) -> TControl* { return new TButton(O); }},
    {"TGroupBox",
     [](TComponent* O) -> TControl* {
       auto* B = new TGroupBox(O);
       B->SetCaption("Group");
       return B;
     }},
    {"TFrame", [](TComponent* O) -> TControl* { return new TFrame(O); }},
};

constexpr int Ends[] = {INT_MIN, INT_MIN + 1, -19, -1, 0, 1, 17, INT_MAX - 1, INT_MAX};

struct TBounds {
  int Left, Top, Width, Height;
};

// Each extreme in every place, and the corners where they meet.
std::vector<TBounds> ExtremeBounds() {
  std::vector<TBounds> Out;
  for (int V : Ends) {
    Out.push_back({10, 10, V, V});
    Out.push_back({V, V, 100, 60});
    Out.push_back({V, V, V, V});
    Out.push_back({10, 10, V, 60});
    Out.push_back({10, 10, 100, V});
  }
  Out.push_back({INT_MAX, INT_MIN, INT_MAX, INT_MIN});
  Out.push_back({INT_MIN, INT_MAX, INT_MIN, INT_MAX});
  Out.push_back({INT_MAX, INT_MAX, INT_MAX, INT_MAX});
  return Out;
}

class ExtremeBoundsTest : public FormTest {
protected:
  // Children that follow a window's client area: one filling it, one
  // anchored to every side.
  void AddFollowers(TControl* C) {
    auto* W = dynamic_cast<TWinControl*>(C);
    if (!W || dynamic_cast<TEdit*>(C) || dynamic_cast<TButton*>(C)) return;
    Add(0, 0, 10, 10, W)->SetAlign(alClient);
    Add(5, 5, 30, 20, W)->SetAnchors({akLeft, akTop, akRight, akBottom});
  }

  // A wheel notch over the control's widget, as a user would turn it there.
  static void WheelOver(const TControl* C) {
    QWidget* W = C->Widget();
    if (!W) return;
    QWheelEvent E(QPointF(3, 4), W->mapToGlobal(QPointF(3, 4)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &E);
  }
};

std::string CaseName(const TKind& K, const TBounds& B) {
  return std::string(K.Name) + " at (" + std::to_string(B.Left) + ", " + std::to_string(B.Top) + ") sized " +
         std::to_string(B.Width) + " x " + std::to_string(B.Height);
}

// The arithmetic alone, without windows: bounds kept as given, the client
// area inside them, the client size setters, the children's alignment.
TEST_F(ExtremeBoundsTest, EveryControlsBoundsAndClientAreaStayInTheIntRange) {
  TWinControl Container(nullptr);  // no window: nothing is drawn
  Container.SetBounds(0, 0, 400, 300);
  for (const TKind& K : Kinds) {
    for (const TBounds& B : ExtremeBounds()) {
      SCOPED_TRACE(CaseName(K, B));
      TControl* C = K.Make(Form.get());
      C->SetParent(&Container);
      AddFollowers(C);
      C->SetBounds(B.Left, B.Top, B.Width, B.Height);
      EXPECT_EQ(C->Left(), B.Left) << "bounds are kept as given";
      EXPECT_EQ(C->Width(), B.Width);
      const TRect R = C->BoundsRect();
      EXPECT_EQ(R.Left, B.Left);
      EXPECT_EQ(std::int64_t(R.Right), std::clamp<std::int64_t>(std::int64_t(B.Left) + B.Width, INT_MIN, INT_MAX));
      if (auto* W = dynamic_cast<TWinControl*>(C)) {
        const TRect Area = W->ClientArea();
        EXPECT_GE(W->ClientWidth(), 0);
        EXPECT_GE(W->ClientHeight(), 0);
        EXPECT_EQ(W->ClientWidth(), Area.Width());
        EXPECT_EQ(W->ClientRect(), Rect(0, 0, W->ClientWidth(), W->ClientHeight()));
        for (int V : Ends) {
          W->SetClientWidth(V);
          W->SetClientHeight(V);
          EXPECT_GE(W->ClientWidth(), 0);
          EXPECT_GE(W->ClientHeight(), 0);
        }
      }
      delete C;
    }
  }
}

// A group box's client lies inside its frame, 2 pixels in from the sides and
// the bottom and 18 from the top, and never turns inside out.
TEST_F(ExtremeBoundsTest, AGroupBoxsClientAreaAtTheIntRangesEnds) {
  struct {
    int Width, Height;
    TRect Area;
  } Cases[] = {
      {100, 60, Rect(2, 18, 98, 58)},
      {3, 19, Rect(2, 18, 2, 18)},
      {0, 0, Rect(2, 18, 2, 18)},
      {INT_MIN, INT_MIN, Rect(2, 18, 2, 18)},
      {INT_MAX, INT_MAX, Rect(2, 18, INT_MAX - 2, INT_MAX - 2)},
      {INT_MIN, INT_MAX, Rect(2, 18, 2, INT_MAX - 2)},
  };
  TGroupBox Box(nullptr);
  for (const auto& C : Cases) {
    Box.SetBounds(INT_MAX, INT_MIN, C.Width, C.Height);
    EXPECT_EQ(Box.ClientArea(), C.Area) << C.Width << " x " << C.Height;
    EXPECT_EQ(Box.ClientWidth(), C.Area.Width());
    EXPECT_EQ(Box.ClientHeight(), C.Area.Height());
  }
}

// The client size asked for, from ordinary bounds: the bounds grow by what
// lies outside the client, as far as the int range lets them.
TEST_F(ExtremeBoundsTest, TheClientSizeSettersReachAsFarAsTheIntRange) {
  TWinControl Container(nullptr);
  for (const TKind& K : Kinds) {
    auto* W = dynamic_cast<TWinControl*>(K.Make(Form.get()));
    if (!W) continue;
    SCOPED_TRACE(K.Name);
    W->SetParent(&Container);
    W->SetBounds(10, 10, 100, 60);
    const int OutsideW = 100 - W->ClientWidth(), OutsideH = 60 - W->ClientHeight();
    for (int V : Ends) {
      SCOPED_TRACE(V);
      W->SetBounds(10, 10, 100, 60);
      W->SetClientWidth(V);
      W->SetClientHeight(V);
      EXPECT_EQ(W->Width(), int(std::min<std::int64_t>(INT_MAX, std::int64_t(V) + OutsideW)));
      EXPECT_EQ(W->Height(), int(std::min<std::int64_t>(INT_MAX, std::int64_t(V) + OutsideH)));
      EXPECT_EQ(W->ClientWidth(), std::clamp(V, 0, INT_MAX - OutsideW));
      EXPECT_EQ(W->ClientHeight(), std::clamp(V, 0, INT_MAX - OutsideH));
    }
    delete W;
  }
}

// The same controls in a shown form: their windows, a paint, the wheel
// passed on to the parent, and a caret at the far end of the range.
TEST_F(ExtremeBoundsTest, EveryControlShowsPaintsAndPassesTheWheelOn) {
  TProbe* Host = Add(0, 0, 400, 300);  // receives what the controls pass on to their parent
  ShowForm();
  const TBounds Corners[] = {{10, 10, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                             {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
                             {INT_MAX - 1, 10, 100, 60}, {10, 10, -1, -1}};
  for (const TKind& K : Kinds) {
    for (const TBounds& B : Corners) {
      SCOPED_TRACE(CaseName(K, B));
      TCaughtExceptions Errors;
      TControl* C = K.Make(Form.get());
      C->SetParent(Host);
      AddFollowers(C);
      C->SetBounds(B.Left, B.Top, B.Width, B.Height);
      if (auto* Probe = dynamic_cast<TProbe*>(C)) {
        if (Probe->CanFocus()) Probe->SetFocus();
        Probe->CreateCaret(INT_MAX, INT_MAX);
        Probe->SetCaretPos(INT_MAX, INT_MAX);
        Probe->ShowCaret();
        const TRect Caret = Probe->ImeCursorRect();
        EXPECT_EQ(Caret, Rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
        Probe->ClientWidget()->inputMethodQuery(Qt::ImCursorRectangle);
      }
      Host->WheelPositions.clear();
      WheelOver(C);
      if (!dynamic_cast<TProbe*>(C)) {
        ASSERT_EQ(Host->WheelPositions.size(), 1u) << "the wheel goes on to the parent";
        EXPECT_EQ(Host->WheelPositions[0], Point(int(std::min<std::int64_t>(INT_MAX, std::int64_t(B.Left) + 3)),
                                                 int(std::min<std::int64_t>(INT_MAX, std::int64_t(B.Top) + 4))))
            << "in the parent's client coordinates";
      }
      Flush();
      EXPECT_FALSE(Form->ClientWidget()->grab().isNull());
      EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
      if (auto* Probe = dynamic_cast<TProbe*>(C)) Probe->DestroyCaret();
      delete C;
    }
  }
}

// A form is a window of its own: placed anywhere in the range, it shows, and
// at most as large as the image a window is drawn into, which its bounds then
// take as the window's size.
TEST_F(ExtremeBoundsTest, AFormAtTheIntRangesEndsShowsAsLargeAsAWindowCanBe) {
  const TBounds Cases[] = {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                           {INT_MIN, INT_MAX, 300, 200}, {0, 0, 20000, 100}};
  for (const TBounds& B : Cases) {
    SCOPED_TRACE(testing::Message() << "(" << B.Left << ", " << B.Top << ") sized " << B.Width << " x " << B.Height);
    TForm F(nullptr);
    auto* Fill = new TProbe(&F);
    Fill->SetParent(&F);
    Fill->SetAlign(alClient);
    F.SetBounds(B.Left, B.Top, B.Width, B.Height);
    F.Show();
    Flush();
    const QSize Window = F.Widget()->size();
    EXPECT_EQ(Window.width(), std::clamp(B.Width, 0, 8192));
    EXPECT_EQ(Window.height(), std::clamp(B.Height, 0, 8192));
    EXPECT_EQ(F.Width(), Window.width());
    EXPECT_EQ(F.Height(), Window.height());
    EXPECT_EQ(Fill->BoundsRect(), F.ClientRect());
    if (!Window.isEmpty()) {
      EXPECT_FALSE(F.ClientWidget()->grab().isNull());
    }
  }
}

}  // namespace
