// The grid stays whole when the program or an event handler changes it while
// the user works: the current cell, the selection and its moving end stay
// inside the grid, typed text belongs to the cell it was typed into, and no
// key, paint or bulk operation reaches a column or row that is gone.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "GridInvariants.h"
#include "InputTestSupport.h"

namespace {

// Runs Change the first time the returned function is called: a handler
// that changes the grid once.
std::function<void()> Once(std::function<void()> Change) {
  auto Done = std::make_shared<bool>(false);
  return [Done, Change] {
    if (!std::exchange(*Done, true)) Change();
  };
}

// Three columns of 80 and eight rows in a 300 x 200 client area, focused.
// The steps of the cases below drive it from outside.
class ChangesUnderTheUser : public InputTest {
public:
  using InputTest::Click;
  using InputTest::ClickCell;
  using InputTest::Flush;
  using InputTest::Key;
  using InputTest::Type;
  using InputTest::TypeOn;
  using GridTest::Grid;

  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(3, 8, 300, 200);
  }

  void ClickCorner() { Click(QPoint(Grid->GutterPixels() / 2, Grid->HeaderHeight() / 2)); }
  void ClickHeader(int C) { Click(QPoint(CellPoint(C, 0).x(), Grid->HeaderHeight() / 2)); }
  void HideEveryColumn() {
    for (int I = 0; I < Grid->ColCount(); ++I) Col(I)->SetVisible(false);
  }

  // A fill drag from the selection's handle to the centre of cell (C, R).
  void FillTo(int C, int R) {
    Flush();  // the paint places the handle
    const TRect H = Grid->HandleRect();
    Drag(QPoint((H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2), {CellPoint(C, R)});
  }
};

// What a case does to the grid; for handler cases: install a handler that
// changes the grid once, then do what raises it.
struct TChangeCase {
  const char* Name;
  std::function<void(ChangesUnderTheUser&)> Steps;
};

// Test names and failure messages show the case by its name.
void PrintTo(const TChangeCase& C, std::ostream* Out) { *Out << C.Name; }

class ProgramChanges : public ChangesUnderTheUser, public ::testing::WithParamInterface<TChangeCase> {};

// After each sequence the navigation state is whole again, and the next keys
// build no range from a removed row or column.
TEST_P(ProgramChanges, KeepTheNavigationStateInsideTheGrid) {
  TCaughtExceptions Errors;
  GetParam().Steps(*this);
  EXPECT_TRUE(GridInvariantsHold(*Grid));
  Key(Qt::Key_Up, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  EXPECT_TRUE(GridInvariantsHold(*Grid));
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramChanges,
    ::testing::Values(
        TChangeCase{"FewerRowsUnderACellOfTheLastRow",
                    [](ChangesUnderTheUser& T) {
                      T.ClickCell(2, 7);
                      T.Grid->SetRowCount(1);
                    }},
        TChangeCase{"FewerRowsUnderAColumnSelection",
                    [](ChangesUnderTheUser& T) {
                      T.ClickHeader(0);
                      T.Grid->SetRowCount(1);
                    }},
        TChangeCase{"FirstRowDeletedUnderSelectAll",
                    [](ChangesUnderTheUser& T) {
                      T.ClickCorner();
                      T.Grid->DeleteRow(0);
                    }},
        TChangeCase{"NoRows", [](ChangesUnderTheUser& T) { T.Grid->SetRowCount(0); }},
        TChangeCase{"NegativeRowCount", [](ChangesUnderTheUser& T) { T.Grid->SetRowCount(-3); }},
        TChangeCase{"ColumnsClearedThenCounted",
                    [](ChangesUnderTheUser& T) {
                      T.Grid->Columns().Clear();
                      T.Grid->SetColCount(2);
                    }},
        TChangeCase{"ColumnAddedToAGridWithoutColumnsThenLeft",
                    [](ChangesUnderTheUser& T) {
                      T.Grid->SetColCount(0);
                      T.Grid->Columns().Add();
                      T.Key(Qt::Key_Left);
                    }},
        TChangeCase{"ColumnAddedToAGridWithoutColumnsThenShiftRight",
                    [](ChangesUnderTheUser& T) {
                      T.Grid->SetColCount(0);
                      T.Grid->Columns().Add();
                      T.Key(Qt::Key_Right, Qt::ShiftModifier);
                    }},
        TChangeCase{"EveryColumnHiddenThenHome",
                    [](ChangesUnderTheUser& T) {
                      T.HideEveryColumn();
                      T.Key(Qt::Key_Home);
                    }},
        TChangeCase{"EveryColumnHiddenThenShiftRight",
                    [](ChangesUnderTheUser& T) {
                      T.HideEveryColumn();
                      T.Key(Qt::Key_Right, Qt::ShiftModifier);
                    }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class TypedTextAfterChanges : public ChangesUnderTheUser, public ::testing::WithParamInterface<TChangeCase> {};

// Whatever moves the current cell takes the typed text with it: the next
// key types into the new current cell from its start.
TEST_P(TypedTextAfterChanges, IsEmptiedWhenTheCurrentCellMoves) {
  Grid->SetCells(1, 0, "kept");
  GetParam().Steps(*this);
  EXPECT_EQ(Grid->TypedText(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedTextAfterChanges,
                         ::testing::Values(TChangeCase{"ColumnsCleared",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.Type("ab");
                                                         T.Grid->Columns().Clear();
                                                       }},
                                           TChangeCase{"CurrentColumnDeletedThroughTheCollection",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.ClickCell(2, 0);
                                                         T.Type("ab");
                                                         T.Grid->Columns().Delete(2);
                                                       }},
                                           TChangeCase{"NegativeColCount",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.Type("ab");
                                                         T.Grid->SetColCount(-2);
                                                       }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class RowHandlersThatFail : public ChangesUnderTheUser, public ::testing::WithParamInterface<TChangeCase> {};

// A row the user inserts or deletes stays inserted or deleted when its
// handler fails, and the current cell settles as it would have: the typed
// text ends, and the selection is the current cell.
TEST_P(RowHandlersThatFail, StillSettleTheCurrentCell) {
  auto Refuse = [](TObject*, int) { throw Exception("refused"); };
  Grid->OnInsertRow = Refuse;
  Grid->OnDeleteRow = Refuse;
  Key(Qt::Key_End, Qt::ControlModifier);  // the last row
  TCaughtExceptions Errors;
  GetParam().Steps(*this);  // each ends with the row count it leaves checked
  EXPECT_EQ(Errors.Messages, std::vector<std::string>{"refused"});
  EXPECT_EQ(Grid->TypedText(), "");
  EXPECT_TRUE(GridInvariantsHold(*Grid));
  Type("z");
  EXPECT_EQ(Grid->Cells(Grid->CurCol(), Grid->CurRow()), "z");
}

INSTANTIATE_TEST_SUITE_P(Cases, RowHandlersThatFail,
                         ::testing::Values(TChangeCase{"DownAppendsARow",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.Grid->SetAutoAddRow(true);
                                                         T.Type("ab");
                                                         T.Key(Qt::Key_Down);
                                                         EXPECT_EQ(T.Grid->RowCount(), 9);
                                                       }},
                                           TChangeCase{"InsertKey",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.Type("ab");
                                                         T.Key(Qt::Key_Insert);
                                                         EXPECT_EQ(T.Grid->RowCount(), 9);
                                                       }},
                                           TChangeCase{"DeleteRowKey",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.Key(Qt::Key_Up);
                                                         T.Type("ab");
                                                         T.Key(Qt::Key_Delete, Qt::ControlModifier);
                                                         EXPECT_EQ(T.Grid->RowCount(), 7);
                                                       }},
                                           TChangeCase{"UpRemovesTheEmptyLastRow",
                                                       [](ChangesUnderTheUser& T) {
                                                         T.Grid->SetAutoAddRow(true);
                                                         T.Grid->OnInsertRow = nullptr;
                                                         T.Key(Qt::Key_Down);  // appends an empty row
                                                         T.Key(Qt::Key_Up);
                                                         EXPECT_EQ(T.Grid->RowCount(), 8);
                                                       }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class HandlersThatChangeTheGrid : public ChangesUnderTheUser, public ::testing::WithParamInterface<TChangeCase> {};

// However a handler changes the grid, what raised it ends without reaching a
// column or row that is gone, and the grid is whole afterwards.
TEST_P(HandlersThatChangeTheGrid, LeaveTheGridWholeAndRaiseNothing) {
  TCaughtExceptions Errors;
  GetParam().Steps(*this);
  Grid->Invalidate();
  Grid->Update();
  EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
  EXPECT_TRUE(GridInvariantsHold(*Grid));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandlersThatChangeTheGrid,
    ::testing::Values(
        TChangeCase{"TypingWhileTheColumnsAreCleared",
                     [](ChangesUnderTheUser& T) {
                       auto Change = Once([&T] { T.Grid->Columns().Clear(); });
                       T.Grid->OnCellChange = [Change](TObject*, int, int, std::string&) { Change(); };
                       T.Type("q");
                     }},
        TChangeCase{"EditorWhileTheEditedColumnGoes",
                     [](ChangesUnderTheUser& T) {
                       T.ClickCell(2, 0);
                       T.Flush();
                       T.ClickCell(2, 0);  // opens the editor
                       QWidget* Editor = T.Grid->Inplace().Widget();
                       QTest::mouseClick(Editor, Qt::LeftButton, {}, QPoint(2, 2));
                       auto Change = Once([&T] { T.Grid->SetColCount(1); });
                       T.Grid->OnCellChange = [Change](TObject*, int, int, std::string&) { Change(); };
                       T.TypeOn(Editor, "q");
                     }},
        TChangeCase{"PasteWhileTheColumnsGo",
                     [](ChangesUnderTheUser& T) {
                       Clipboard()->SetAsText("a\tb\r\nc\td\r\n");
                       auto Change = Once([&T] { T.Grid->SetColCount(0); });
                       T.Grid->OnCellChange = [Change](TObject*, int, int, std::string&) { Change(); };
                       T.Key(Qt::Key_V, Qt::ControlModifier);
                     }},
        TChangeCase{"CutWhileTheColumnsGo",
                     [](ChangesUnderTheUser& T) {
                       T.Grid->SetCells(0, 0, "x");
                       auto Change = Once([&T] { T.Grid->SetColCount(0); });
                       T.Grid->OnCellChange = [Change](TObject*, int, int, std::string&) { Change(); };
                       T.Key(Qt::Key_X, Qt::ControlModifier);
                     }},
        TChangeCase{"ClearingARangeWhileItsColumnGoes",
                     [](ChangesUnderTheUser& T) {
                       T.Grid->SetCells(2, 3, "x");
                       T.ClickCorner();
                       auto Change = Once([&T] { T.Grid->Columns().Delete(2); });
                       T.Grid->OnCellChanging = [Change](TObject*, int, int, bool&) { Change(); };
                       T.Key(Qt::Key_Delete);
                     }},
        TChangeCase{"PastingARangeWhileItsRowsGo",
                     [](ChangesUnderTheUser& T) {
                       Clipboard()->SetAsText("x");
                       T.ClickCorner();
                       auto Change = Once([&T] { T.Grid->SetRowCount(2); });
                       T.Grid->OnCellChanging = [Change](TObject*, int, int, bool&) { Change(); };
                       T.Key(Qt::Key_V, Qt::ControlModifier);
                     }},
        TChangeCase{"FillWhileTheWrittenColumnGoes",
                     [](ChangesUnderTheUser& T) {
                       T.Grid->SetCells(0, 0, "a");
                       T.ClickCell(0, 0);
                       auto Change = Once([&T] { T.Grid->Columns().Delete(1); });
                       T.Grid->OnCellChange = [Change](TObject*, int, int, std::string&) { Change(); };
                       T.FillTo(2, 3);
                     }},
        TChangeCase{"EnterWhileTheColumnsAreCleared",
                     [](ChangesUnderTheUser& T) {
                       auto Change = Once([&T] { T.Grid->Columns().Clear(); });
                       T.Grid->OnCellAssignment = [Change](TObject*, int, int, std::string&) { Change(); };
                       T.Key(Qt::Key_Return);
                     }},
        TChangeCase{"PaintWhileTheColumnsAreCleared",
                     [](ChangesUnderTheUser& T) {
                       auto Change = Once([&T] { T.Grid->Columns().Clear(); });
                       T.Grid->OnDrawCell = [Change](TObject*, TCanvas*, int, int, TRect, bool&) { Change(); };
                     }},
        TChangeCase{"PaintWhileTheDrawnColumnGoes",
                     [](ChangesUnderTheUser& T) {
                       auto Change = Once([&T] { T.Grid->Columns().Delete(0); });
                       T.Grid->OnDrawCell = [Change](TObject*, TCanvas*, int, int, TRect, bool&) { Change(); };
                     }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A paste started from a handler of a fill leaves Updating set for the rest
// of the fill: every later cell is still written without a redraw of its
// own. (The paste is vetoed cell by cell, so the fill has cells left to
// write.)
TEST_F(ChangesUnderTheUser, APasteInsideAFillKeepsUpdatingForTheFill) {
  Grid->SetCells(0, 0, "source");
  for (int R = 0; R < 8; ++R) Grid->SetCells(1, R, "x" + std::to_string(R));
  Clipboard()->SetAsText("pasted");
  bool Nested = false, Inside = false;
  std::vector<bool> FillSawUpdating;
  Grid->OnCellChanging = [&](TObject*, int, int, bool& CanChange) {
    if (Inside)
      CanChange = false;
    else
      FillSawUpdating.push_back(Grid->Updating());
  };
  Grid->OnCellChange = [&](TObject*, int, int, std::string&) {
    if (std::exchange(Nested, true)) return;
    Inside = true;
    Grid->PasteFromClipboard();
    Inside = false;
  };
  FillTo(2, 4);
  EXPECT_TRUE(Nested);
  EXPECT_GT(FillSawUpdating.size(), 1u);
  EXPECT_EQ(std::count(FillSawUpdating.begin(), FillSawUpdating.end(), false), 0);
  EXPECT_FALSE(Grid->Updating());
}

}  // namespace
