// A grid aligned to its form's client area: it fills the form through every
// resize, and its layout follows (fitted columns fill the new width).
#include "GridTestSupport.h"

namespace {

using AlignedGridTest = GridTest;

TEST_F(AlignedGridTest, AClientAlignedGridFillsItsFormThroughResizes) {
  Grid->SetBorderStyle(bsNone);
  Grid->SetColCount(3);
  Grid->SetFitToWidth(true);
  Grid->SetAlign(alClient);
  Form->Show();
  Flush();
  for (QSize S : {QSize(640, 480), QSize(500, 300), QSize(900, 200)}) {
    Form->Widget()->resize(S);
    Flush();
    EXPECT_EQ(Grid->BoundsRect(), Rect(0, 0, S.width(), S.height()));
    EXPECT_EQ(Grid->Widget()->geometry(), QRect(0, 0, S.width(), S.height()));
    EXPECT_EQ(Grid->VisibleColumnsWidth(), Grid->ClientWidth() - Grid->GutterPixels()) << S.width();
  }
}

}  // namespace
