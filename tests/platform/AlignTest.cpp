// Align and Anchors on real windows: aligned children sharing the client
// area through resizes, anchored children keeping their distances, holding
// alignment, and both read from a form description.
#include <QWidget>

#include <climits>

#include "Streaming.h"
#include "WindowTestSupport.h"

namespace {

class AlignTest : public FormTest {
protected:
  template <class T = TProbe>
  T* Aligned(TAlign A, int W, int H, TWinControl* Parent = nullptr) {
    T* C = Add<T>(0, 0, W, H, Parent);
    C->SetAlign(A);
    return C;
  }

  // Resizes the form's client area as the user does, through its widget.
  void ResizeClient(int W, int H) {
    Form->Widget()->resize(W, H);
    Flush();
    ASSERT_EQ(Form->ClientWidth(), W);
    ASSERT_EQ(Form->ClientHeight(), H);
  }

  // The control's bounds, and its widget where it shows them.
  static ::testing::AssertionResult At(const TControl* C, TRect Expected) {
    if (C->BoundsRect() != Expected)
      return ::testing::AssertionFailure() << C->Name() << " at " << ToString(C->BoundsRect()) << ", expected "
                                           << ToString(Expected);
    if (const QWidget* W = C->Widget(); W && W->isVisible()) {
      const QRect G = W->geometry();
      const TRect Shown = Rect(G.left(), G.top(), G.left() + G.width(), G.top() + G.height());
      if (Shown != Expected)
        return ::testing::AssertionFailure() << C->Name() << "'s widget at " << ToString(Shown);
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(AlignTest, AlignedControlsShareTheClientAreaAndFollowEveryResize) {
  // Added in an order other than the one they are laid out in.
  TProbe* Client = Aligned(alClient, 10, 10);
  TProbe* Right = Aligned(alRight, 40, 10);
  TProbe* Left = Aligned(alLeft, 50, 10);
  TProbe* Bottom = Aligned(alBottom, 10, 20);
  TProbe* Top = Aligned(alTop, 10, 30);
  for (auto [C, N] : {std::pair{Client, "Client"}, {Right, "Right"}, {Left, "Left"}, {Bottom, "Bottom"}, {Top, "Top"}})
    C->SetName(N);
  ShowForm();
  EXPECT_TRUE(At(Top, Rect(0, 0, 400, 30)));
  EXPECT_TRUE(At(Bottom, Rect(0, 280, 400, 300)));
  EXPECT_TRUE(At(Left, Rect(0, 30, 50, 280)));
  EXPECT_TRUE(At(Right, Rect(360, 30, 400, 280)));
  EXPECT_TRUE(At(Client, Rect(50, 30, 360, 280)));

  ResizeClient(500, 410);
  EXPECT_TRUE(At(Top, Rect(0, 0, 500, 30)));
  EXPECT_TRUE(At(Bottom, Rect(0, 390, 500, 410)));
  EXPECT_TRUE(At(Left, Rect(0, 30, 50, 390)));
  EXPECT_TRUE(At(Right, Rect(460, 30, 500, 390)));
  EXPECT_TRUE(At(Client, Rect(50, 30, 460, 390)));
  ASSERT_FALSE(Client->Sizes.empty());
  EXPECT_EQ(Client->Sizes.back(), QSize(410, 360));

  // Smaller than the aligned edges need: what is left has no size, never a negative one.
  ResizeClient(60, 40);
  EXPECT_TRUE(At(Client, Rect(50, 30, 50, 30)));
  EXPECT_TRUE(At(Right, Rect(20, 30, 60, 30)));
}

TEST_F(AlignTest, ControlsOfOneKindStackByPositionAndAMovedOneTakesItsPlace) {
  TProbe* A = Aligned(alTop, 10, 30);
  TProbe* B = Aligned(alTop, 10, 20);
  TProbe* Fill = Aligned(alClient, 10, 10);
  ShowForm();
  EXPECT_TRUE(At(A, Rect(0, 0, 400, 30)));
  EXPECT_TRUE(At(B, Rect(0, 30, 400, 50)));

  B->SetTop(0);  // moved to the edge: it goes first
  EXPECT_TRUE(At(B, Rect(0, 0, 400, 20)));
  EXPECT_TRUE(At(A, Rect(0, 20, 400, 50)));

  A->SetHeight(60);  // a new height keeps its place and moves what follows
  EXPECT_TRUE(At(A, Rect(0, 20, 400, 80)));
  EXPECT_TRUE(At(Fill, Rect(0, 80, 400, 300)));

  A->SetWidth(5);  // the aligned width is not the control's to choose
  EXPECT_TRUE(At(A, Rect(0, 20, 400, 80)));
}

TEST_F(AlignTest, HiddenRemovedAndUnalignedControlsGiveUpTheirRoom) {
  TProbe* Top = Aligned(alTop, 10, 30);
  TProbe* Fill = Aligned(alClient, 10, 10);
  ShowForm();
  Top->Hide();
  EXPECT_TRUE(At(Fill, Rect(0, 0, 400, 300)));
  Top->Show();
  EXPECT_TRUE(At(Fill, Rect(0, 30, 400, 300)));

  Top->SetAlign(alNone);  // stays where it was put; the others take the room
  EXPECT_TRUE(At(Top, Rect(0, 0, 400, 30)));
  EXPECT_TRUE(At(Fill, Rect(0, 0, 400, 300)));
  Top->SetAlign(alBottom);
  EXPECT_TRUE(At(Top, Rect(0, 270, 400, 300)));
  EXPECT_TRUE(At(Fill, Rect(0, 0, 400, 270)));

  delete Top;
  EXPECT_TRUE(At(Fill, Rect(0, 0, 400, 300)));
}

struct TAnchorCase {
  const char* Name;
  TAnchors Anchors;
  TRect Before;  // on a 400 x 300 client area
  TRect After;   // on 500 x 420
};

class AnchorRule : public AlignTest, public ::testing::WithParamInterface<TAnchorCase> {};

TEST_P(AnchorRule, KeepsTheDistancesToTheAnchoredEdgesThroughResizes) {
  const TAnchorCase& C = GetParam();
  TProbe* P = Add(C.Before.Left, C.Before.Top, C.Before.Width(), C.Before.Height());
  P->SetAnchors(C.Anchors);
  ShowForm();
  ResizeClient(500, 420);
  EXPECT_TRUE(At(P, C.After));
  // Many odd sizes on the way back do not make it drift.
  for (QSize S : {QSize(333, 251), QSize(401, 299), QSize(97, 61), QSize(400, 300)}) ResizeClient(S.width(), S.height());
  EXPECT_TRUE(At(P, C.Before));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorRule,
    ::testing::Values(TAnchorCase{"TopLeft", {akLeft, akTop}, Rect(10, 20, 110, 50), Rect(10, 20, 110, 50)},
                      TAnchorCase{"BottomRight", {akRight, akBottom}, Rect(300, 250, 380, 280), Rect(400, 370, 480, 400)},
                      TAnchorCase{"Stretched", {akLeft, akTop, akRight}, Rect(10, 10, 390, 34), Rect(10, 10, 490, 34)},
                      TAnchorCase{"AllFour", {akLeft, akTop, akRight, akBottom}, Rect(10, 10, 390, 290),
                                  Rect(10, 10, 490, 410)},
                      // Anchored to neither side of an axis: the centre keeps its fraction.
                      TAnchorCase{"Centred", {}, Rect(150, 100, 250, 200), Rect(200, 160, 300, 260)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(AlignTest, BoundsGivenByTheProgramBecomeTheNewDistances) {
  TProbe* P = Add(300, 250, 80, 30);
  P->SetAnchors({akRight, akBottom});
  ShowForm();
  P->SetBounds(200, 100, 80, 30);  // 120 from the right, 170 from the bottom
  ResizeClient(500, 400);
  EXPECT_TRUE(At(P, Rect(300, 200, 380, 230)));
}

// Bounds at the int range's ends: every sum of a position and a size is
// kept in the range, anchored and aligned, through resizes.
TEST_F(AlignTest, BoundsAtTheIntRangesEndsStayInTheRange) {
  TProbe* Stretched = Add(INT_MAX - 5, INT_MIN, INT_MAX, INT_MAX);
  Stretched->SetAnchors({akLeft, akTop, akRight, akBottom});
  TProbe* Far = Add(INT_MAX, INT_MAX, 100, 100);
  Far->SetAnchors({akRight, akBottom});
  TProbe* Centred = Add(INT_MIN, INT_MAX, INT_MAX, 100);
  Centred->SetAnchors({});
  ShowForm();
  EXPECT_EQ(Stretched->BoundsRect(), Rect(INT_MAX - 5, INT_MIN, INT_MAX, -1));
  EXPECT_EQ(Far->BoundsRect(), Rect(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
  ResizeClient(500, 420);
  EXPECT_EQ(Stretched->Width(), INT_MAX);  // grown, and kept in the range
  EXPECT_EQ(Far->Left(), INT_MAX);
  ResizeClient(400, 300);
  EXPECT_EQ(Stretched->BoundsRect(), Rect(INT_MAX - 5, INT_MIN, INT_MAX, -1));  // Qt's widget cannot be this large

  // Aligned controls far wider than the client take what there is.
  TProbe* Left = Aligned(alLeft, INT_MAX, 10);
  TProbe* Right = Aligned(alRight, INT_MAX, 10);
  TProbe* Rest = Aligned(alClient, 10, 10);
  EXPECT_EQ(Left->BoundsRect(), Rect(0, 0, INT_MAX, 300));
  EXPECT_EQ(Right->BoundsRect(), Rect(400 - INT_MAX, 0, 400, 300));
  EXPECT_EQ(Rest->Width(), 0);
}

TEST_F(AlignTest, ChildrenOfAnAlignedGroupBoxFollowItsClientArea) {
  auto* Box = Aligned<TGroupBox>(alClient, 10, 10);
  auto* Ok = Add<TButton>(0, 0, 75, 25, Box);
  Ok->SetAnchors({akRight, akBottom});
  ShowForm();
  Ok->SetBounds(Box->ClientWidth() - 85, Box->ClientHeight() - 35, 75, 25);
  ResizeClient(480, 360);
  EXPECT_TRUE(At(Box, Rect(0, 0, 480, 360)));
  EXPECT_TRUE(At(Ok, Rect(Box->ClientWidth() - 85, Box->ClientHeight() - 35, Box->ClientWidth() - 10,
                         Box->ClientHeight() - 10)));
}

// What a scaled form does while its stored bounds are multiplied: nothing
// moves on its own until alignment is enabled again, and the bounds then
// held are the design.
TEST_F(AlignTest, HeldAlignmentLeavesChildrenUntilEnabled) {
  TProbe* Fill = Aligned(alClient, 10, 10);
  TProbe* Corner = Add(300, 250, 80, 30);
  Corner->SetAnchors({akRight, akBottom});
  Form->DisableAlign();
  Form->SetBounds(Form->Left(), Form->Top(), 600, 450);
  EXPECT_TRUE(At(Fill, Rect(0, 0, 400, 300)));
  EXPECT_TRUE(At(Corner, Rect(300, 250, 380, 280)));
  Corner->SetBounds(450, 375, 120, 45);
  Form->EnableAlign();
  EXPECT_TRUE(At(Fill, Rect(0, 0, 600, 450)));
  EXPECT_TRUE(At(Corner, Rect(450, 375, 570, 420)));
  Form->SetBounds(Form->Left(), Form->Top(), 700, 450);
  EXPECT_TRUE(At(Corner, Rect(550, 375, 670, 420)));
}

TEST_F(AlignTest, AlignAndAnchorsAreReadFromADescriptionAndStoredOnlyWhenSet) {
  RegisterPlatformClasses();
  const std::string Text =
      "object AlignForm: TForm\n"
      "  Left = 0\n"
      "  Height = 200\n"
      "  Top = 0\n"
      "  Width = 300\n"
      "  ClientHeight = 200\n"
      "  ClientWidth = 300\n"
      "  object Bar: TGroupBox\n"
      "    Left = 0\n"
      "    Height = 40\n"
      "    Top = 160\n"
      "    Width = 300\n"
      "    Align = alBottom\n"
      "    ClientHeight = 20\n"
      "    ClientWidth = 296\n"
      "    TabOrder = 0\n"
      "    object Ok: TButton\n"
      "      Left = 221\n"
      "      Height = 16\n"
      "      Top = 2\n"
      "      Width = 73\n"
      "      Anchors = [akTop, akRight]\n"
      "      TabOrder = 0\n"
      "    end\n"
      "  end\n"
      "  object Name1: TEdit\n"
      "    Left = 8\n"
      "    Height = 23\n"
      "    Top = 8\n"
      "    Width = 100\n"
      "    TabOrder = 1\n"
      "  end\n"
      "end\n";
  TForm Loaded(nullptr);
  ReadComponent(Text, &Loaded);
  EXPECT_EQ(WriteComponent(&Loaded), Text);
  auto* Bar = dynamic_cast<TControl*>(Loaded.FindComponent("Bar"));
  auto* Ok = dynamic_cast<TControl*>(Loaded.FindComponent("Ok"));
  ASSERT_TRUE(Bar && Ok);
  Loaded.SetBounds(0, 0, 400, 260);
  EXPECT_TRUE(At(Bar, Rect(0, 220, 400, 260)));
  EXPECT_TRUE(At(Ok, Rect(321, 2, 394, 18)));
}

}  // namespace
