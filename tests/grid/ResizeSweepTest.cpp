// Resizing over every size around the content's own: whatever size the grid
// is given, and from a larger or a smaller size, the layout settles with the
// bars the content needs (both, one, or none), each shown bar has a range,
// everything is reachable, and the footer and cell area follow the final bars.
#include <QApplication>
#include <QSize>
#include <QStyle>

#include "GridInvariants.h"
#include "GridTestSupport.h"

namespace {

struct TSweepCase {
  const char* Name;
  int Cols, Rows;
  bool Footer;
  bool Fit;
  TGutterKind Gutter;
};

// Test names and failure messages show the case by its name.
void PrintTo(const TSweepCase& C, std::ostream* Out) { *Out << C.Name; }

class ResizeSweep : public GridTest, public ::testing::WithParamInterface<TSweepCase> {
protected:
  // The content's size in the client area: gutter and columns, header and
  // rows and footer.
  int ContentWidth() const { return Grid->GutterPixels() + Grid->ColumnsWidth(); }
  int ContentHeight() const {
    return Grid->HeaderHeight() + Grid->RowsHeight() + (Grid->ShowFooter() ? Grid->DefRowHeight() : 0);
  }
};

TEST_P(ResizeSweep, EverySizeSettlesConsistently) {
  const TSweepCase& C = GetParam();
  MakeGrid(C.Cols, 400, 400);
  Grid->SetRowCount(C.Rows);
  Grid->SetShowFooter(C.Footer);
  Grid->SetGutterKind(C.Gutter);
  Grid->SetFitToWidth(C.Fit);
  Flush();
  const int W0 = ContentWidth(), H0 = ContentHeight();
  const int Bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ASSERT_GT(Bar, 0);

  // Each size is reached from sizes that show no bar, both bars, and each
  // bar alone: which bars a layout starts with must not decide where it ends.
  const QSize Starts[] = {{W0 + 100, H0 + 100}, {W0 / 2, H0 / 2}, {W0 / 2, H0 + 100}, {W0 + 100, H0 / 2}};
  int Sizes = 0;
  std::vector<std::string> Wrong;
  for (int W = W0 - Bar - 3; W <= W0 + 3; ++W)
    for (int H = H0 - Bar - 3; H <= H0 + 3; ++H)
      for (const QSize From : Starts) {
        Grid->SetBounds(0, 0, From.width(), From.height());
        Grid->SetBounds(0, 0, W, H);
        ++Sizes;
        const ::testing::AssertionResult Holds = GridInvariantsHold(*Grid);
        if (!Holds)
          Wrong.push_back(std::to_string(W) + " x " + std::to_string(H) + " from " + std::to_string(From.width()) +
                          " x " + std::to_string(From.height()) + ": " + Holds.message());
      }
  EXPECT_TRUE(Wrong.empty()) << Wrong.size() << " of " << Sizes << " resizes end inconsistent, among them:\n"
                             << (Wrong.empty() ? "" : Wrong.front()) << "\n"
                             << (Wrong.size() > 1 ? Wrong[Wrong.size() / 2] : "") << "\n"
                             << (Wrong.size() > 2 ? Wrong.back() : "");
}

INSTANTIATE_TEST_SUITE_P(
    Content, ResizeSweep,
    ::testing::Values(TSweepCase{"ColumnsAndRows", 3, 10, false, false, gkBlank},
                      TSweepCase{"WithFooter", 3, 10, true, false, gkNumber},
                      TSweepCase{"NoGutter", 4, 7, false, false, gkNone},
                      TSweepCase{"FitToWidth", 3, 10, true, true, gkBlank}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Resizes where one bar calls for the other and hiding it calls for
// neither, and one where both bars come with a width change and the footer
// must follow the vertical one.
TEST_F(GridTest, ResizesAtTheEdgeOfNeedingABarSettle) {
  struct TCase {
    const char* Name;
    bool Footer;
    QSize From, To;
  };
  const TCase Cases[] = {{"HorizontalBarWithoutARange", false, {130, 298}, {260, 198}},
                         {"VerticalBarWithoutARange", false, {360, 99}, {263, 201}},
                         {"FooterAboveTheHorizontalBar", true, {360, 316}, {243, 216}}};
  MakeGrid(3, 400, 400);
  Grid->SetRowCount(10);
  for (const TCase& C : Cases) {
    Grid->SetShowFooter(C.Footer);
    Grid->SetBounds(0, 0, C.From.width(), C.From.height());
    Grid->SetBounds(0, 0, C.To.width(), C.To.height());
    EXPECT_TRUE(GridInvariantsHold(*Grid)) << C.Name;
  }
}

}  // namespace
