// The demo's main form and frame: what their descriptions build, the two
// buttons' handlers driven by real clicks, the frame's place over the form,
// and the descriptions written back exactly as committed.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <memory>
#include <ostream>
#include <string>

#include "Forms.h"
#include "SmartGrid.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// Owned by a component under test; records when its owner frees it.
class TDestroyProbe : public TComponent {
public:
  TDestroyProbe(TComponent* AOwner, bool& Destroyed) : TComponent(AOwner), FDestroyed(Destroyed) {
    FDestroyed = false;
  }
  ~TDestroyProbe() override { FDestroyed = true; }

private:
  bool& FDestroyed;
};

void RegisterDemoClasses() {
  static bool Done = false;
  if (Done) return;
  RegisterPlatformClasses();
  RegisterSmartGridClasses();
  InitializeUnit1();
  InitializeUnit2();
  Done = true;
}

std::string StoredDescription(const std::string& ClassName) {
  std::string Text;
  EXPECT_TRUE(FindFormResource(ClassName, Text)) << "no description for " << ClassName;
  return Text;
}

// The program's state: one shown main form held in Form1, no frame.
class DemoForm : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterDemoClasses();
    RequireDerivedFormResource = true;
    Frame1 = nullptr;
    Form1 = new TForm1(nullptr);
    Form = Form1;
    Form->Show();
    ASSERT_NE(Form->Widget(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Widget()));
  }
  void TearDown() override {
    delete Form;
    RequireDerivedFormResource = false;
  }

  void Click(TButton* Button) {
    ASSERT_NE(Button, nullptr);
    ASSERT_NE(Button->Widget(), nullptr);
    QTest::mouseClick(Button->Widget(), Qt::LeftButton);
  }

  // The widget under a point of the form's client area.
  QWidget* WidgetAt(int X, int Y) const { return Form->ClientWidget()->childAt(X, Y); }

  static bool Within(const QWidget* W, const TControl* Control) {
    return W && Control->Widget() && (W == Control->Widget() || Control->Widget()->isAncestorOf(W));
  }

  TForm1* Form = nullptr;
};

// --- What the descriptions build -------------------------------------------

struct TGridCase {
  const char* Where;
  TRect Bounds;
};
void PrintTo(const TGridCase& C, std::ostream* OS) { *OS << C.Where; }

class LoadedGrid : public DemoForm, public ::testing::WithParamInterface<TGridCase> {
protected:
  TvxSmartGrid* Grid() {
    if (std::string(GetParam().Where) == "form") return Form->vxSmartGrid1;
    Click(Form->Button1);
    return Frame1 ? Frame1->vxSmartGrid1 : nullptr;
  }
};

TEST_P(LoadedGrid, HasTheStoredSettingsAndAnEmptyInitialState) {
  TvxSmartGrid* G = Grid();
  ASSERT_NE(G, nullptr);
  EXPECT_EQ(G->BoundsRect(), GetParam().Bounds) << ToString(G->BoundsRect());
  EXPECT_EQ(G->Cursor(), 101);
  ASSERT_EQ(G->ColCount(), 3);
  for (int C = 0; C < 3; ++C) {
    const TvxSmartColumn* Column = G->Columns()[C];
    EXPECT_EQ(Column->Width(), 80) << "column " << C;
    EXPECT_TRUE(Column->Visible()) << "column " << C;
    EXPECT_EQ(Column->Title(), "") << "column " << C;
    EXPECT_EQ(Column->Footer(), "") << "column " << C;
    for (int R = 0; R < G->RowCount(); ++R) EXPECT_EQ(G->Cells(C, R), "") << "cell " << C << "," << R;
  }
  EXPECT_EQ(G->RowCount(), 5);
  EXPECT_EQ(G->DefRowHeight(), 30);
  EXPECT_EQ(G->LineStep(), 30);
  EXPECT_EQ(G->PageStep(), 150);
  EXPECT_EQ(G->GutterKind(), gkNumber);
  EXPECT_EQ(G->GutterWidth(), 20);
  EXPECT_EQ(G->GutterPixels(), 20);
  EXPECT_EQ(G->HeaderLine(), 1);
  EXPECT_EQ(G->HeaderHeight(), 30);
  EXPECT_FALSE(G->ShowFooter());
  EXPECT_EQ(G->CurCol(), 0);
  EXPECT_EQ(G->CurRow(), 0);
  EXPECT_EQ(G->TabOrder(), 0);
}

// The gutter shows a number in each of the five rows, and nothing below them.
TEST_P(LoadedGrid, GutterShowsTheRowNumbers) {
  TvxSmartGrid* G = Grid();
  ASSERT_NE(G, nullptr);
  ASSERT_NE(G->ClientWidget(), nullptr);
  const QImage Picture = G->ClientWidget()->grab().toImage();
  auto Colours = [&](int Top) {
    QSet<QRgb> Seen;
    for (int Y = Top + 2; Y < Top + 28; ++Y)
      for (int X = 2; X < 18; ++X) Seen.insert(Picture.pixel(X, Y));
    return Seen.size();
  };
  for (int Row = 0; Row < 5; ++Row) EXPECT_GT(Colours(30 + 30 * Row), 1) << "no number in the gutter of row " << Row;
  EXPECT_EQ(Colours(30 + 30 * 5), 1) << "something drawn in the gutter below the last row";
}

INSTANTIATE_TEST_SUITE_P(Demo, LoadedGrid,
                         ::testing::Values(TGridCase{"form", Rect(74, 24, 74 + 350, 24 + 230)},
                                           TGridCase{"frame", Rect(50, 28, 50 + 344, 28 + 252)}),
                         [](const auto& Info) { return std::string(Info.param.Where); });

TEST_F(DemoForm, FieldsAndChildrenFollowTheDescription) {
  ASSERT_NE(Form->vxSmartGrid1, nullptr);
  ASSERT_NE(Form->Label1, nullptr);
  ASSERT_NE(Form->GroupBox1, nullptr);
  ASSERT_NE(Form->Button1, nullptr);
  ASSERT_NE(Form->Button2, nullptr);
  EXPECT_EQ(Form->BoundsRect(), Rect(501, 256, 501 + 496, 256 + 439));
  EXPECT_EQ(Form->Caption(), "Form1");

  ASSERT_EQ(Form->ControlCount(), 3);
  EXPECT_EQ(Form->Controls(0), Form->vxSmartGrid1);
  EXPECT_EQ(Form->Controls(1), Form->Label1);
  EXPECT_EQ(Form->Controls(2), Form->GroupBox1);
  ASSERT_EQ(Form->GroupBox1->ControlCount(), 2);
  EXPECT_EQ(Form->GroupBox1->Controls(0), Form->Button1);
  EXPECT_EQ(Form->GroupBox1->Controls(1), Form->Button2);

  EXPECT_EQ(Form->Label1->Caption(), "It's OK with Form");
  EXPECT_EQ(Form->GroupBox1->Caption(), "Error with Frame");
  EXPECT_EQ(Form->Button1->Caption(), "Call Frame");
  EXPECT_EQ(Form->Button2->Caption(), "CloseFrame");
  EXPECT_EQ(Form->GroupBox1->ClientWidth(), 376);
  EXPECT_EQ(Form->GroupBox1->ClientHeight(), 85);
  EXPECT_TRUE(Form->Button1->OnClick);
  EXPECT_TRUE(Form->Button2->OnClick);
}

// --- The buttons -------------------------------------------------------------

TEST_F(DemoForm, CallFrameTwiceMakesOneFrameAndPlacesItAgain) {
  const int Components = Form->ComponentCount();
  Click(Form->Button1);
  ASSERT_NE(Frame1, nullptr);
  TFrame1* First = Frame1;
  EXPECT_EQ(First->Owner(), Form);
  EXPECT_EQ(First->Parent(), Form);
  EXPECT_EQ(First->BoundsRect(), Rect(0, 0, 466, 330));
  EXPECT_TRUE(First->Visible());
  EXPECT_EQ(Form->ComponentCount(), Components + 1);

  // Moved and hidden meanwhile, the same frame comes back to the corner.
  First->SetBounds(30, 40, 466, 330);
  First->Hide();
  Click(Form->Button1);
  EXPECT_EQ(Frame1, First);
  EXPECT_EQ(Form->ComponentCount(), Components + 1);
  EXPECT_EQ(First->Parent(), Form);
  EXPECT_EQ(First->BoundsRect(), Rect(0, 0, 466, 330));
  EXPECT_TRUE(First->Visible());
}

TEST_F(DemoForm, CloseFrameWithoutAFrameDoesNothing) {
  const int Components = Form->ComponentCount();
  const int Controls = Form->ControlCount();
  Click(Form->Button2);
  EXPECT_EQ(Frame1, nullptr);
  EXPECT_EQ(Form->ComponentCount(), Components);
  EXPECT_EQ(Form->ControlCount(), Controls);
}

TEST_F(DemoForm, CallCloseCallGivesAFreshGrid) {
  const int Components = Form->ComponentCount();
  Click(Form->Button1);
  ASSERT_NE(Frame1, nullptr);
  bool FirstFreed = false;
  new TDestroyProbe(Frame1, FirstFreed);
  Frame1->vxSmartGrid1->SetCells(1, 1, "42");

  Click(Form->Button2);
  EXPECT_EQ(Frame1, nullptr);
  EXPECT_TRUE(FirstFreed);
  EXPECT_EQ(Form->ComponentCount(), Components);
  EXPECT_EQ(Form->ControlCount(), 3);
  // The form's own grid lives on.
  EXPECT_EQ(Form->vxSmartGrid1->ColCount(), 3);

  Click(Form->Button1);
  ASSERT_NE(Frame1, nullptr);
  TvxSmartGrid* Fresh = Frame1->vxSmartGrid1;
  ASSERT_NE(Fresh, nullptr);
  EXPECT_EQ(Fresh->Cells(1, 1), "");
  EXPECT_EQ(Fresh->RowCount(), 5);
  EXPECT_EQ(Fresh->CurCol(), 0);
  EXPECT_EQ(Fresh->CurRow(), 0);
}

TEST_F(DemoForm, FreeingTheFormWithTheFrameShownFreesEverything) {
  Click(Form->Button1);
  ASSERT_NE(Frame1, nullptr);
  bool FrameFreed = false, FrameGridFreed = false, FormGridFreed = false;
  new TDestroyProbe(Frame1, FrameFreed);
  new TDestroyProbe(Frame1->vxSmartGrid1, FrameGridFreed);
  new TDestroyProbe(Form->vxSmartGrid1, FormGridFreed);

  delete Form;
  Form = nullptr;
  EXPECT_TRUE(FrameFreed);
  EXPECT_TRUE(FrameGridFreed);
  EXPECT_TRUE(FormGridFreed);
  EXPECT_EQ(Frame1, nullptr);
  EXPECT_EQ(Form1, nullptr);
}

// The frame lies over the form's top-left 466 x 330 pixels, in front of the
// grid, the label and the group box's caption strip; the buttons stay free.
TEST_F(DemoForm, FrameCoversTheCornerButNotTheButtons) {
  const QImage Before = Form->ClientWidget()->grab().toImage();
  Click(Form->Button1);
  ASSERT_NE(Frame1, nullptr);
  ASSERT_NE(Frame1->Widget(), nullptr);
  EXPECT_EQ(Frame1->Widget()->geometry(), QRect(0, 0, 466, 330));

  struct TPointCase {
    const char* What;
    int X, Y;
    const TControl* Expected;
  } Cases[] = {
      {"the form's grid", 74 + 175, 24 + 115, Frame1},
      {"the label", 206 + 45, 268 + 7, Frame1},
      {"the group box's caption strip", 80 + 190, 312 + 10, Frame1},
      {"Call Frame", 80 + 2 + 106 + 37, 312 + 18 + 26 + 12, Form->Button1},
      {"CloseFrame", 80 + 2 + 202 + 37, 312 + 18 + 26 + 12, Form->Button2},
      {"the group box below the frame", 80 + 190, 312 + 20, Form->GroupBox1},
      {"the form right of the frame", 480, 100, nullptr},
  };
  for (const auto& C : Cases) {
    QWidget* Hit = WidgetAt(C.X, C.Y);
    if (C.Expected) {
      EXPECT_TRUE(Within(Hit, C.Expected)) << C.What << " at " << C.X << "," << C.Y;
      // A frame hit must land on the frame itself, not on what lies under it.
      if (C.Expected == Frame1) {
        EXPECT_FALSE(Within(Hit, Form->vxSmartGrid1)) << C.What;
      }
    } else {
      EXPECT_EQ(Hit, nullptr) << C.What;
    }
  }

  // What the user sees: the label's text is gone, the buttons look as before.
  const QImage After = Form->ClientWidget()->grab().toImage();
  const QRect Label(206, 268, 103, 14), CloseButton(80 + 2 + 202, 312 + 18 + 26, 75, 25);
  EXPECT_NE(Before.copy(Label), After.copy(Label));
  EXPECT_EQ(Before.copy(CloseButton), After.copy(CloseButton));
}

// --- The descriptions written back --------------------------------------------

// Each instance is built by reading its committed description; writing it
// gives that text back byte for byte, so reading the written text again can
// only give the same components and the same text.
//
// The one exception is the label's size: it sizes itself to its caption when
// loaded (AutoSize), so the size written back is its text's size in this
// platform's font, not the designed 91 x 15.
TEST_F(DemoForm, DescriptionsWriteBackAsCommitted) {
  std::string FormText = StoredDescription("TForm1");
  const std::string Designed = "    Height = 15\n    Top = 268\n    Width = 91\n";
  const auto At = FormText.find(Designed);
  ASSERT_NE(At, std::string::npos) << "the label's designed size is stored";
  EXPECT_GT(Form->Label1->Width(), 0);
  EXPECT_GT(Form->Label1->Height(), 0);
  FormText.replace(At, Designed.size(),
                   "    Height = " + std::to_string(Form->Label1->Height()) + "\n    Top = 268\n    Width = " +
                       std::to_string(Form->Label1->Width()) + "\n");
  EXPECT_EQ(WriteComponent(Form), FormText);

  Click(Form->Button1);
  ASSERT_NE(Frame1, nullptr);
  // Placing the frame on the form sets only what its description stores already.
  EXPECT_EQ(WriteComponent(Frame1), StoredDescription("TFrame1"));
}

// A frame's constructor builds what its description holds; reading the
// frame's written description into a new frame reads into those components
// and writes the same text again.
TEST_F(DemoForm, AWrittenFrameReadsBackIntoANewFrame) {
  TFrame1 Frame(nullptr);
  Frame.vxSmartGrid1->SetRowCount(12);
  Frame.vxSmartGrid1->Columns()[0]->SetTitle("changed");
  const std::string Text = WriteComponent(&Frame);
  std::unique_ptr<TComponent> Again(ReadNewComponent(Text, nullptr));
  EXPECT_EQ(Again->ComponentCount(), Frame.ComponentCount());
  EXPECT_EQ(static_cast<TFrame1*>(Again.get())->vxSmartGrid1->RowCount(), 12);
  EXPECT_EQ(WriteComponent(Again.get()), Text);
}

}  // namespace
