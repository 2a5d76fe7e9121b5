// Tooltips for clipped texts, asked for by real tooltip events on the grid's
// widget: cells, header blocks and footer blocks whose texts do not fit
// show them whole, as plain text; ClippedTextHints turns this off (its
// description: GridPropertiesTest).
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include <optional>

#include "InputTestSupport.h"

namespace {

const std::string Long = "a text far wider than its cell";

class ClippedTextHintsTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeGrid(3);
    Grid->SetShowFooter(true);
    Grid->SetCells(0, 0, "short");
    Grid->SetCells(1, 0, Long);
    Grid->SetCells(2, 2, "<b>bold?</b> & more than fits");
    Col(0)->SetTitle("Name");
    Col(1)->SetTitle("A title much too long for it");
    Col(2)->SetTitle("one;two");  // two lines in a block one line high
    Col(0)->SetFooter("Sum");
    Col(1)->SetFooter("A footer much too long as well");
    Flush();
  }
  void TearDown() override {
    QToolTip::hideText();
    InputTest::TearDown();
  }

  // What a tooltip event at P shows, as the user reads it; nothing when the
  // grid turns the event down.
  std::optional<std::string> TipAt(QPoint P) {
    QHelpEvent E(QEvent::ToolTip, P, Client()->mapToGlobal(P));
    QApplication::sendEvent(Client(), &E);
    if (!E.isAccepted() || !QToolTip::isVisible()) return std::nullopt;
    QTextDocument Shown;
    Shown.setHtml(QToolTip::text());
    return Shown.toPlainText().toStdString();
  }

  QPoint HeaderPoint(int C) const { return QPoint(CellPoint(C, 0).x(), 9); }
  QPoint FooterPoint(int C) const { return QPoint(CellPoint(C, 0).x(), Grid->FooterTop() + 9); }
};

TEST_F(ClippedTextHintsTest, TextsThatDoNotFitShowWholeAndOthersShowNothing) {
  struct TCase {
    const char* Name;
    QPoint At;
    std::optional<std::string> Tip;
  };
  const TCase Cases[] = {
      {"cell that fits", CellPoint(0, 0), std::nullopt},
      {"cell too narrow", CellPoint(1, 0), Long},
      {"markup shown as typed", CellPoint(2, 2), "<b>bold?</b> & more than fits"},
      {"empty cell", CellPoint(1, 1), std::nullopt},
      {"header that fits", HeaderPoint(0), std::nullopt},
      {"header too narrow", HeaderPoint(1), "A title much too long for it"},
      {"header lines too many", HeaderPoint(2), "one\ntwo"},
      {"footer that fits", FooterPoint(0), std::nullopt},
      {"footer too narrow", FooterPoint(1), "A footer much too long as well"},
      {"gutter", QPoint(8, CellPoint(0, 1).y()), std::nullopt},
      {"below the rows", QPoint(150, Grid->FooterTop() - 2), std::nullopt},
  };
  for (const TCase& C : Cases) EXPECT_EQ(TipAt(C.At), C.Tip) << C.Name;
}

TEST_F(ClippedTextHintsTest, TheTipLastsWhileThePointerStaysOnTheCell) {
  THintInfo Info;
  Info.CursorPos = Point(CellPoint(1, 0).x(), CellPoint(1, 0).y());
  ASSERT_TRUE(Grid->CMHintShow(Info));
  EXPECT_EQ(Info.CursorRect, Intersection(Grid->ContentToClient(Grid->CellRect(1, 0)), Grid->CellArea()));
}

TEST_F(ClippedTextHintsTest, AHugeTextGivesALimitedTip) {
  Grid->SetCells(1, 3, std::string(100000, 'x'));
  const std::optional<std::string> Tip = TipAt(CellPoint(1, 3));
  ASSERT_TRUE(Tip);
  EXPECT_LT(Tip->size(), 3000u);
  EXPECT_EQ(Tip->substr(0, 100), std::string(100, 'x'));
}

TEST_F(ClippedTextHintsTest, TurnedOffNothingShows) {
  Grid->SetClippedTextHints(false);
  EXPECT_EQ(TipAt(CellPoint(1, 0)), std::nullopt);
  EXPECT_EQ(TipAt(HeaderPoint(1)), std::nullopt);
  EXPECT_EQ(TipAt(FooterPoint(1)), std::nullopt);
}

}  // namespace
