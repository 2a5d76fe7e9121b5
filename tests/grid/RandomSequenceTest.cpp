// Random sequences that interleave program calls (counts, rows, the column
// collection, properties, sizes) with user input through real Qt events
// (keys, typing, clicks and drags anywhere, the wheel, the in-place editor)
// and with event handlers that veto, rewrite, throw or change the grid. After
// every step the grid paints, no exception but the handlers' deliberate ones
// reaches the application, the grid's invariants hold, and what it shows is
// what a fresh paint of the whole grid shows (nothing drawn outside its
// place, nothing left stale).
//
// Each seed gives the same sequence on every run. A failure names the seed
// and the step and lists the steps that led there; --gtest_filter='*Seed7'
// replays seed 7 alone. To look further:
//   GRID_SEQUENCE_SEEDS=1-500 (or 7,9)  runs other seeds,
//   GRID_SEQUENCE_STEPS=2000            runs longer sequences,
//   GRID_SEQUENCE_SHRINK=1              shrinks a failing sequence to the
//                                       steps it needs before reporting it,
//   GRID_SEQUENCE_TRACE=1               prints each step before it runs (for
//                                       a sequence that crashes).
#include <QLineEdit>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "GridInvariants.h"
#include "InputTestSupport.h"
#include "IntRange.h"
#include "RandomSupport.h"

namespace {

const char* const DeliberateFailure = "a handler failed on purpose";

struct TStep {
  TStep(std::string Name, std::function<void()> Run, bool Bulk = false, std::string Typed = {})
      : Name(std::move(Name)), Run(std::move(Run)), Bulk(Bulk), Typed(std::move(Typed)) {}
  std::string Name;
  std::function<void()> Run;
  // Cell events during the step come from one bulk operation (clearing,
  // cutting, pasting, a fill), which holds Updating for all of them.
  bool Bulk;
  // The characters the step types into the grid.
  std::string Typed;
};

// The events a handler can be armed on, and what it does once, when next raised.
enum class TEvent { CellChanging, CellChange, ColRowChanged, CellAssignment, InsertRow, DeleteRow, HeaderClick,
                    GutterClick, DrawCell };
const char* const EventNames[] = {"OnCellChanging", "OnCellChange", "OnColRowChanged", "OnCellAssignment",
                                  "OnInsertRow",    "OnDeleteRow",  "OnHeaderClick",   "OnGutterClick",
                                  "OnDrawCell"};
enum class TAction { Veto, Rewrite, ColCountZero, ColCountOne, RowCountZero, RowsBeforeIt, DeleteItsColumn,
                     DeleteItsRow, ClearColumns, HideColumns, Throw, NestedPaste, NestedCut };

struct TTrap {
  TEvent Event;
  TAction Action;
  std::string Text;  // the replacement text of a Rewrite
};

int EnvInt(const char* Name, int Default) {
  const char* Env = std::getenv(Name);
  return Env && *Env ? std::atoi(Env) : Default;
}

// What a failure is, without its numbers: its first line and first broken
// rule. A shrunk sequence must fail the same way.
std::string Signature(const std::string& Failure) {
  const std::string FirstLine = Failure.substr(0, Failure.find('\n', Failure.find('\n') + 1));
  return std::regex_replace(FirstLine, std::regex("-?[0-9]+"), "#");
}

class RandomSequence : public InputTest, public ::testing::WithParamInterface<unsigned> {
protected:
  void SetUp() override {
    InputTest::SetUp();
    Start();
  }

  // Every sequence starts here: three columns, eight rows with some text,
  // 300 x 200 pixels, focused, the handlers installed but unarmed.
  void Start() {
    MakeFocusedGrid(3, 8, 300, 200);
    for (int R = 0; R < 8; R += 2) Grid->SetCells(R % 3, R, "r" + std::to_string(R));
    Clipboard()->SetAsText("a\tb\r\nc\td\r\n");
    Trap.reset();
    VetoOddRows = RefuseQ = DrawOddColumns = false;
    InstallHandlers();
    OtherControl();
    Focus();
  }

  // A fresh form and grid for replaying a sequence.
  void Restart() {
    Form.reset();
    FOther = nullptr;
    GridTest::SetUp();
    Start();
  }

  // --- Handlers ----------------------------------------------------------------

  void InstallHandlers() {
    Grid->OnCellChanging = [this](TObject*, int C, int R, bool& CanChange) {
      SeeCellEvent("OnCellChanging");
      if (VetoOddRows && R % 2 == 1) CanChange = false;
      Spring(TEvent::CellChanging, C, R, &CanChange, nullptr);
    };
    Grid->OnCellChange = [this](TObject*, int C, int R, std::string& Str) {
      SeeCellEvent("OnCellChange");
      Spring(TEvent::CellChange, C, R, nullptr, &Str);
    };
    Grid->OnColRowChanged = [this](TObject*, int C, int R) { Spring(TEvent::ColRowChanged, C, R); };
    Grid->OnCellAssignment = [this](TObject*, int C, int R, std::string& Str) {
      Spring(TEvent::CellAssignment, C, R, nullptr, &Str);
    };
    Grid->OnInsertRow = [this](TObject*, int R) { Spring(TEvent::InsertRow, -1, R); };
    Grid->OnDeleteRow = [this](TObject*, int R) { Spring(TEvent::DeleteRow, -1, R); };
    Grid->OnHeaderClick = [this](TObject*, int C, TMouseButton, TShiftState) { Spring(TEvent::HeaderClick, C, -1); };
    Grid->OnGutterClick = [this](TObject*, int R, TMouseButton, TShiftState) { Spring(TEvent::GutterClick, -1, R); };
    Grid->OnDrawCell = [this](TObject*, TCanvas*, int C, int R, TRect, bool& Handled) {
      if (DrawOddColumns && C % 2 == 1) Handled = true;
      Spring(TEvent::DrawCell, C, R);
    };
    Grid->OnFilterChar = [this](TObject*, int, int, TUTF8Char Chr, bool& Allowed) {
      if (RefuseQ && Chr == "q") Allowed = false;
    };
  }

  void SeeCellEvent(const char* Name) {
    if (InBulkStep && !Grid->Updating())
      Break(std::string(Name) + " raised inside a bulk operation with Updating cleared");
  }

  // Records the first thing a step found wrong while it ran.
  void Break(const std::string& What) {
    if (Broken.empty()) Broken = What;
  }

  // Runs the armed action if it waits for this event; it runs once.
  void Spring(TEvent E, int Col, int Row, bool* CanChange = nullptr, std::string* Str = nullptr) {
    if (!Trap || Trap->Event != E) return;
    const TTrap T = *Trap;
    Trap.reset();
    if (E == TEvent::DrawCell) PaintChanged = true;
    switch (T.Action) {
      case TAction::Veto:
        if (CanChange) *CanChange = false;
        break;
      case TAction::Rewrite:
        if (Str) *Str = T.Text;
        break;
      case TAction::ColCountZero: Grid->SetColCount(0); break;
      case TAction::ColCountOne: Grid->SetColCount(1); break;
      case TAction::RowCountZero: Grid->SetRowCount(0); break;
      case TAction::RowsBeforeIt: Grid->SetRowCount(std::max(0, Row)); break;
      case TAction::DeleteItsColumn:
        if (Col >= 0 && Col < Grid->ColCount()) Grid->Columns().Delete(Col);
        break;
      case TAction::DeleteItsRow: Grid->DeleteRow(Row); break;
      case TAction::ClearColumns: Grid->Columns().Clear(); break;
      case TAction::HideColumns:
        for (int I = 0; I < Grid->ColCount(); ++I) Grid->Columns()[I]->SetVisible(false);
        break;
      case TAction::Throw: throw Exception(DeliberateFailure);
      case TAction::NestedPaste: Grid->PasteFromClipboard(); break;
      case TAction::NestedCut: Grid->CutToClipboard(); break;
    }
  }

  // --- Where the pointer goes -----------------------------------------------------

  int CW() const { return Grid->ClientWidth(); }
  int CH() const { return Grid->ClientHeight(); }

  // A point of the client area in one of the places that behave differently.
  // A point of a zone as the screen shows it (turned round in a mirrored grid).
  QPoint PointInside(TRandom& R, std::string& Where) {
    const QPoint P = LogicalPointInside(R, Where);
    return Grid->MirroredLayout() ? QPoint(CW() - 1 - P.x(), P.y()) : P;
  }

  QPoint LogicalPointInside(TRandom& R, std::string& Where) {
    const int W = std::max(1, CW()), H = std::max(1, CH());
    const int G = Grid->GutterPixels(), Head = Grid->HeaderHeight();
    const int Row = std::max(1, Grid->DefRowHeight());
    switch (R.Below(9)) {
      case 0:
      case 1:
        if (Grid->ColCount() > 0 && Grid->RowCount() > 0) {
          const int C = R.Below(Grid->ColCount());
          const int Rw = std::min(Grid->RowCount() - 1, Grid->ScrollY() / Row + R.Below(std::max(1, H / Row)));
          Where = "cell " + std::to_string(C) + "," + std::to_string(Rw);
          const TRect Rc = Grid->ContentToClient(Grid->CellRect(C, Rw));
          return QPoint((Rc.Left + Rc.Right) / 2, (Rc.Top + Rc.Bottom) / 2);
        }
        break;
      case 2:
        if (Grid->ColCount() > 0) {
          const int I = R.Between(1, Grid->ColCount());
          Where = "border of column " + std::to_string(I - 1);
          return QPoint(Grid->ColumnLeft(I) + G - Grid->ScrollX() + R.Between(-1, 1), R.Below(H));
        }
        break;
      case 3:
        if (Grid->HandleRect().Left != -1) {
          const TRect Rc = Grid->HandleRect();
          Where = "fill handle";
          return QPoint((Rc.Left + Rc.Right) / 2, (Rc.Top + Rc.Bottom) / 2);
        }
        break;
      case 4: Where = "gutter"; return QPoint(R.Below(std::max(1, G)), Head + R.Below(std::max(1, H - Head)));
      case 5: Where = "header"; return QPoint(G + R.Below(std::max(1, W - G)), R.Below(std::max(1, Head)));
      case 6: Where = "corner"; return QPoint(R.Below(G + 1), R.Below(Head + 1));
      case 7:
        if (Grid->ShowFooter()) {
          Where = "footer";
          return QPoint(R.Below(W), Grid->FooterTop() + R.Below(Row));
        }
        break;
      default: break;
    }
    Where = "anywhere";
    return QPoint(R.Below(W), R.Below(H));
  }

  static std::string At(QPoint P) { return "(" + std::to_string(P.x()) + ", " + std::to_string(P.y()) + ")"; }

  QWidget* EditorWidget() const { return Grid->Inplace().Widget(); }

  // --- Steps ------------------------------------------------------------------------

  static std::string Modifiers(Qt::KeyboardModifiers M) {
    std::string S;
    if (M & Qt::ControlModifier) S += "Ctrl+";
    if (M & Qt::ShiftModifier) S += "Shift+";
    if (M & Qt::AltModifier) S += "Alt+";
    return S;
  }

  TStep KeyStep(TRandom& R) {
    struct TKey {
      Qt::Key Key;
      const char* Name;
    };
    static const TKey Keys[] = {
        {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},
        {Qt::Key_Down, "Down"},     {Qt::Key_Home, "Home"},     {Qt::Key_End, "End"},
        {Qt::Key_PageUp, "PgUp"},   {Qt::Key_PageDown, "PgDn"}, {Qt::Key_Return, "Enter"},
        {Qt::Key_Delete, "Delete"}, {Qt::Key_Insert, "Insert"}, {Qt::Key_Backspace, "Backspace"},
        {Qt::Key_Escape, "Escape"}, {Qt::Key_C, "C"},           {Qt::Key_X, "X"},
        {Qt::Key_V, "V"},           {Qt::Key_Z, "Z"},           {Qt::Key_Y, "Y"}};
    const TKey K = Keys[R.Below(int(std::size(Keys)))];
    const bool Letter = K.Key == Qt::Key_C || K.Key == Qt::Key_X || K.Key == Qt::Key_V;
    const bool History = K.Key == Qt::Key_Z || K.Key == Qt::Key_Y;
    Qt::KeyboardModifiers M =
        Letter    ? Qt::KeyboardModifiers(Qt::ControlModifier)
        : History ? R.Of<Qt::KeyboardModifiers>({Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier})
                  : R.Of<Qt::KeyboardModifiers>({Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                              Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                              Qt::ControlModifier | Qt::ShiftModifier});
    const bool Bulk = (K.Key == Qt::Key_Delete && !(M & (Qt::ControlModifier | Qt::ShiftModifier))) ||
                      K.Key == Qt::Key_X || K.Key == Qt::Key_V || History;
    return {"key " + Modifiers(M) + K.Name, [this, K, M] { Key(K.Key, M); }, Bulk};
  }

  TStep TypeStep(TRandom& R) {
    std::string Text;
    for (int I = R.Between(1, 3); I > 0; --I)
      Text += R.Of<const char*>({"a", "b", "q", "Z", "0", " ", "*", ">", "'", "\xC3\xA9", "\xE2\x82\xAC",
                                 "\xF0\x9D\x84\x9E"});
    return {"type \"" + Text + "\"", [this, Text] { Type(Text.c_str()); }, false, Text};
  }

  TStep ClickStep(TRandom& R) {
    std::string Where;
    const QPoint P = PointInside(R, Where);
    const bool Hovered = R.Chance(85);
    const Qt::MouseButton B = R.Chance(85) ? Qt::LeftButton : Qt::RightButton;
    return {std::string(B == Qt::LeftButton ? "click" : "right click") + (Hovered ? "" : " without moving") + " " +
                Where + " " + At(P),
            [this, P, Hovered, B] {
              if (Hovered) Hover(P);
              Press(P, B);
              Release(P, B);
            },
            true};
  }

  TStep DragStep(TRandom& R) {
    std::string Where, Ignored;
    const QPoint From = PointInside(R, Where);
    std::vector<QPoint> Through;
    std::string Name = "drag from " + Where + " " + At(From) + " through";
    for (int I = R.Between(1, 4); I > 0; --I) {
      QPoint P = PointInside(R, Ignored);
      if (R.Chance(25)) P += QPoint(R.Between(-60, 60), R.Between(-60, 60));  // past the edges too
      Through.push_back(P);
      Name += " " + At(P);
    }
    return {Name, [this, From, Through] { Drag(From, Through); }, true};
  }

  TStep WheelStep(TRandom& R) {
    std::string Where;
    const QPoint P = PointInside(R, Where);
    const int Delta = R.Of({120, -120, 240, -240, 60});
    return {"wheel " + std::to_string(Delta) + " at " + At(P), [this, P, Delta] { Wheel(P, Delta); }};
  }

  // The in-place editor, when it is open: clicked into, typed into, closed by a key.
  TStep EditorStep(TRandom& R) {
    switch (R.Below(3)) {
      case 0:
        return {"click into the editor", [this] {
                  if (Grid->Inplace().Visible()) QTest::mouseClick(EditorWidget(), Qt::LeftButton, {}, QPoint(2, 2));
                }};
      case 1: {
        const std::string Text = R.Of<const char*>({"x", "yz", "q", "\xC3\xA9"});
        return {"type \"" + Text + "\" into the editor", [this, Text] {
                  if (Grid->Inplace().Visible()) TypeOn(EditorWidget(), QString::fromUtf8(Text.c_str()));
                }};
      }
      default: {
        const auto K = R.Of<std::pair<Qt::Key, const char*>>({{Qt::Key_Return, "Enter"},
                                                               {Qt::Key_Escape, "Escape"},
                                                               {Qt::Key_Up, "Up"},
                                                               {Qt::Key_Down, "Down"},
                                                               {Qt::Key_Backspace, "Backspace"},
                                                               {Qt::Key_Left, "Left"}});
        return {std::string("key ") + K.second + " in the editor", [this, K] {
                  if (Grid->Inplace().Visible()) KeyOn(EditorWidget(), K.first);
                }};
      }
    }
  }

  TStep CountStep(TRandom& R) {
    switch (R.Below(4)) {
      case 0: {
        const int N = R.Of({-2, 0, 1, 2, 3, 3, 5, 8});
        return {"ColCount = " + std::to_string(N), [this, N] { Grid->SetColCount(N); }};
      }
      case 1: {
        const int N = R.Of({-3, 0, 1, 2, 5, 8, 12, 40, 300});
        return {"RowCount = " + std::to_string(N), [this, N] { Grid->SetRowCount(N); }};
      }
      case 2: {
        const int Row = R.Of({-1, 0, Grid->CurRow(), Grid->RowCount() - 1, Grid->RowCount()});
        return {"InsertRow(" + std::to_string(Row) + ")", [this, Row] { Grid->InsertRow(Row); }};
      }
      default: {
        const int Row = R.Of({-1, 0, Grid->CurRow(), Grid->RowCount() - 1, Grid->RowCount() - 1, Grid->RowCount()});
        return {"DeleteRow(" + std::to_string(Row) + ")", [this, Row] { Grid->DeleteRow(Row); }};
      }
    }
  }

  // The column collection and single columns. An index is taken when the
  // step is made and checked again when it runs (a shrunk sequence may have
  // fewer columns).
  TStep ColumnStep(TRandom& R) {
    const int N = Grid->ColCount();
    const int I = R.Below(std::max(1, N));
    const std::string Col = "Columns[" + std::to_string(I) + "]";
    auto Guarded = [this, I](std::function<void(TvxSmartColumn*)> F) {
      return [this, I, F] {
        if (I < Grid->ColCount()) F(Grid->Columns()[I]);
      };
    };
    switch (R.Below(9)) {
      case 0: return {"Columns.Delete(" + std::to_string(I) + ")", [this, I] {
                        if (I < Grid->ColCount()) Grid->Columns().Delete(I);
                      }};
      case 1: return {"Columns.Add", [this] { Grid->Columns().Add(); }};
      case 2: return {"Columns.Clear", [this] { Grid->Columns().Clear(); }};
      case 3: {
        const int To = R.Below(std::max(1, N));
        return {Col + ".Index = " + std::to_string(To), Guarded([this, To](TvxSmartColumn* C) {
                  if (To < Grid->ColCount()) C->SetIndex(To);
                })};
      }
      case 4:
      case 5: {
        const bool V = R.Chance(50);
        return {Col + ".Visible = " + (V ? "True" : "False"), Guarded([V](TvxSmartColumn* C) { C->SetVisible(V); })};
      }
      case 6: {
        const int W = R.Of({0, 5, 30, 80, 150, 400, -20});
        return {Col + ".Width = " + std::to_string(W), Guarded([W](TvxSmartColumn* C) { C->SetWidth(W); })};
      }
      case 7: {
        const std::string T = R.Of<const char*>({"", "A", "Group|A", "Group|B", "x;y"});
        return {Col + ".Title = '" + T + "'", Guarded([T](TvxSmartColumn* C) { C->SetTitle(T); })};
      }
      default: {
        const bool V = R.Chance(30);
        return {Col + ".ReadOnly = " + (V ? "True" : "False"), Guarded([V](TvxSmartColumn* C) { C->SetReadOnly(V); })};
      }
    }
  }

  TStep Flag(TRandom& R, const char* Name, void (TvxSmartGrid::*Set)(bool), int PercentTrue) {
    const bool V = R.Chance(PercentTrue);
    return {std::string(Name) + " = " + (V ? "True" : "False"), [this, Set, V] { std::invoke(Set, *Grid, V); }};
  }

  TStep Number(TRandom& R, const char* Name, void (TvxSmartGrid::*Set)(int), std::initializer_list<int> Values) {
    const int V = R.Of(Values);
    return {std::string(Name) + " = " + std::to_string(V), [this, Set, V] { std::invoke(Set, *Grid, V); }};
  }

  TStep PropertyStep(TRandom& R) {
    switch (R.Below(17)) {
      case 0: return Number(R, "DefRowHeight", &TvxSmartGrid::SetDefRowHeight, {1, 8, 12, 18, 18, 25, 40});
      case 1: return Number(R, "DefColWidth", &TvxSmartGrid::SetDefColWidth, {10, 40, 80, 120});
      case 2: {
        const auto K = R.Of<std::pair<TGutterKind, const char*>>(
            {{gkNone, "gkNone"}, {gkBlank, "gkBlank"}, {gkPointer, "gkPointer"}, {gkNumber, "gkNumber"},
             {gkString, "gkString"}});
        return {std::string("GutterKind = ") + K.second, [this, K] { Grid->SetGutterKind(K.first); }};
      }
      // Not narrower than the pointer glyph, which may reach past the gutter.
      case 3: return Number(R, "GutterWidth", &TvxSmartGrid::SetGutterWidth, {9, 20, 45});
      case 4: return Flag(R, "ShowFooter", &TvxSmartGrid::SetShowFooter, 50);
      case 5: return Flag(R, "FitToWidth", &TvxSmartGrid::SetFitToWidth, 40);
      case 6: return Flag(R, "AutoColWidth", &TvxSmartGrid::SetAutoColWidth, 30);
      case 7: return Number(R, "HeaderLine", &TvxSmartGrid::SetHeaderLine, {0, 1, 1, 2, 3});
      case 8: return Flag(R, "Enabled", &TvxSmartGrid::SetEnabled, 80);
      case 9: return Flag(R, "ReadOnly", &TvxSmartGrid::SetReadOnly, 20);
      case 10: return Flag(R, "AutoAddRow", &TvxSmartGrid::SetAutoAddRow, 50);
      case 11: return Flag(R, "AutoFillDown", &TvxSmartGrid::SetAutoFillDown, 50);
      case 12: return Flag(R, "AutoFillRight", &TvxSmartGrid::SetAutoFillRight, 50);
      case 13: return Number(R, "FixedCols", &TvxSmartGrid::SetFixedCols, {0, 0, 1, 2, 5, -1, INT_MAX});
      case 14: return Number(R, "FixedRows", &TvxSmartGrid::SetFixedRows, {0, 0, 1, 3, 8, INT_MIN, INT_MAX});
      case 15: {
        const bool Mirrored = R.Chance(50);
        return {std::string("BiDiMode = ") + (Mirrored ? "bdRightToLeft" : "bdLeftToRight"),
                [this, Mirrored] { Grid->SetBiDiMode(Mirrored ? bdRightToLeft : bdLeftToRight); }};
      }
      default: {
        const int Size = R.Of({7, 9, 14});
        return {"Font.Size = " + std::to_string(Size), [this, Size] { Grid->Font().SetSize(Size); }};
      }
    }
  }

  // Sizes around the content's own, where the bars decide most.
  TStep SizeStep(TRandom& R) {
    const int ContentW = Grid->GutterPixels() + Grid->ColumnsWidth();
    const int ContentH = Grid->HeaderHeight() + Grid->RowsHeight();
    const bool Near = R.Chance(60);
    const int W = Near ? std::max(10, ContentW + R.Between(-24, 6)) : R.Between(30, 520);
    const int H = Near ? std::max(10, ContentH + R.Between(-24, 6)) : R.Between(30, 420);
    return {"size " + std::to_string(W) + " x " + std::to_string(H), [this, W, H] { Grid->SetBounds(0, 0, W, H); }};
  }

  TStep HandlerStep(TRandom& R) {
    if (R.Chance(25)) {
      switch (R.Below(3)) {
        case 0: {
          const bool V = R.Chance(50);
          return {std::string("OnCellChanging vetoes odd rows: ") + (V ? "on" : "off"), [this, V] { VetoOddRows = V; }};
        }
        case 1: {
          const bool V = R.Chance(50);
          return {std::string("OnFilterChar refuses q: ") + (V ? "on" : "off"), [this, V] { RefuseQ = V; }};
        }
        default: {
          const bool V = R.Chance(50);
          // The program changes what it draws, so it asks for a repaint.
          return {std::string("OnDrawCell draws odd columns: ") + (V ? "on" : "off"), [this, V] {
                    DrawOddColumns = V;
                    Grid->Invalidate();
                  }};
        }
      }
    }
    TTrap T;
    T.Event = R.Of({TEvent::CellChanging, TEvent::CellChange, TEvent::CellChange, TEvent::CellChange,
                    TEvent::ColRowChanged, TEvent::CellAssignment, TEvent::InsertRow, TEvent::DeleteRow,
                    TEvent::HeaderClick, TEvent::GutterClick, TEvent::DrawCell});
    T.Action = R.Of({TAction::Veto, TAction::Rewrite, TAction::ColCountZero, TAction::ColCountOne,
                     TAction::RowCountZero, TAction::RowsBeforeIt, TAction::DeleteItsColumn, TAction::DeleteItsRow,
                     TAction::ClearColumns, TAction::HideColumns, TAction::Throw, TAction::NestedPaste,
                     TAction::NestedCut});
    T.Text = R.Of<const char*>({"", "new", "fill*", "right>", "\xE2\x82\xAC"});
    static const char* const ActionNames[] = {"vetoes",
                                              "rewrites to '",
                                              "sets ColCount = 0",
                                              "sets ColCount = 1",
                                              "sets RowCount = 0",
                                              "removes its row and those below",
                                              "deletes its column",
                                              "deletes its row",
                                              "clears the columns",
                                              "hides every column",
                                              "throws",
                                              "pastes",
                                              "cuts"};
    std::string Name = std::string("next ") + EventNames[int(T.Event)] + " " + ActionNames[int(T.Action)];
    if (T.Action == TAction::Rewrite) Name += T.Text + "'";
    return {Name, [this, T] { Trap = T; }};
  }

  TStep OtherStep(TRandom& R) {
    switch (R.Below(7)) {
      case 0: return {"focus the other control", [this] { OtherControl()->SetFocus(); }};
      case 1: return {"focus the grid", [this] { Grid->SetFocus(); }};
      case 2: {
        const int X = R.Below(Grid->MaxScrollX() + 40), Y = R.Below(Grid->MaxScrollY() + 40);
        return {"ScrollX = " + std::to_string(X) + ", ScrollY = " + std::to_string(Y), [this, X, Y] {
                  Grid->SetScrollX(X);
                  Grid->SetScrollY(Y);
                }};
      }
      case 3: {
        const std::string T =
            R.Of<const char*>({"", "x", "a\tb\r\nc\td\r\n", "1\t2\t3", "l1\nl2\nl3\n", "\xC3\xA9\t\xE2\x82\xAC"});
        return {"clipboard '" + T + "'", [T] { Clipboard()->SetAsText(T); }};
      }
      case 4: return {"ScrollIntoView of the current cell, twice", [this] { ScrollCurrentCellIntoView(); }};
      default: {
        if (Grid->ColCount() == 0 || Grid->RowCount() <= 0) return {"nothing", [] {}};
        const int C = R.Below(Grid->ColCount()), Row = R.Below(std::min(Grid->RowCount(), 50));
        const std::string T = R.Of<const char*>({"", "text", "a rather longer text than a column shows", "end*"});
        return {"Cells[" + std::to_string(C) + ", " + std::to_string(Row) + "] = '" + T + "'", [this, C, Row, T] {
                  if (C < Grid->ColCount() && Row < Grid->RowCount()) Grid->SetCells(C, Row, T);
                }};
      }
    }
  }

  // Bringing a cell into view twice moves the view once, and a cell that fits
  // its pane ends wholly inside it: below the header and the frozen rows,
  // right of the gutter and the frozen columns, above the footer (a frozen
  // cell is in its pane always).
  void ScrollCurrentCellIntoView() {
    const int C = Grid->CurCol(), Row = Grid->CurRow();
    if (C < 0 || Row < 0) return;
    Grid->ScrollIntoView(C, Row);
    const int X = Grid->ScrollX(), Y = Grid->ScrollY();
    Grid->ScrollIntoView(C, Row);
    if (Grid->ScrollX() != X || Grid->ScrollY() != Y)
      Break("a second ScrollIntoView(" + std::to_string(C) + ", " + std::to_string(Row) + ") moved the view from (" +
            std::to_string(X) + ", " + std::to_string(Y) + ") to (" + std::to_string(Grid->ScrollX()) + ", " +
            std::to_string(Grid->ScrollY()) + ")");
    const TRect Area = Grid->CellArea();
    const int H = Grid->DefRowHeight(), W = Grid->Columns()[C]->Width();
    if (!Grid->Columns()[C]->Visible() || H < 1 || W < 1) return;
    const TGridGeometry G = Grid->Geometry();
    const TRect Pane = G.PaneOf(C, Row);
    if (Pane.IsEmpty()) return;  // nothing of the cell can show
    const TRect Cell = G.CellClientRect(C, Row);  // with the grid lines left of and above it
    const std::int64_t Left = std::int64_t(Cell.Left) + 1, Top = std::int64_t(Cell.Top) + 1;
    const std::int64_t ContentLeft = Grid->ColumnLeft(C);
    const std::int64_t AreaWidth = std::int64_t(Area.Right) - Area.Left;
    // Columns of negative width can leave a column partly left of the
    // content's start or right of its end, where no scroll position reaches.
    const bool Reachable = ContentLeft >= 0 && ContentLeft + W <= std::int64_t(Grid->MaxScrollX()) + AreaWidth;
    // The right edge's rule leaves one pixel free: a column exactly as wide
    // as the pane may keep its first pixel under the gutter.
    const bool FitsAcross = Reachable && W < std::int64_t(Pane.Right) - Pane.Left;
    const bool FitsDown = H <= std::int64_t(Pane.Bottom) - Pane.Top + 1;
    if ((FitsAcross && (Left < Pane.Left || Left + W > Pane.Right)) ||
        (FitsDown && (Top < Pane.Top || Top + H - 1 > Pane.Bottom)))
      Break("cell (" + std::to_string(C) + ", " + std::to_string(Row) + ") at " +
            ToString(SaturatedRect(Left, Top, Left + W, Top + H)) + " after ScrollIntoView, not inside its pane " +
            ToString(Pane));
  }

  TStep NextStep(TRandom& R) {
    using TMaker = TStep (RandomSequence::*)(TRandom&);
    static const std::pair<int, TMaker> Makers[] = {
        {30, &RandomSequence::KeyStep},   {12, &RandomSequence::TypeStep},     {14, &RandomSequence::ClickStep},
        {10, &RandomSequence::DragStep},  {4, &RandomSequence::WheelStep},     {8, &RandomSequence::CountStep},
        {7, &RandomSequence::ColumnStep}, {9, &RandomSequence::PropertyStep},  {5, &RandomSequence::SizeStep},
        {6, &RandomSequence::HandlerStep}, {5, &RandomSequence::OtherStep}};
    if (Grid->Inplace().Visible() && R.Chance(40)) return EditorStep(R);
    int Total = 0;
    for (const auto& M : Makers) Total += M.first;
    int Pick = R.Below(Total);
    for (const auto& M : Makers) {
      if (Pick < M.first) return (this->*M.second)(R);
      Pick -= M.first;
    }
    return KeyStep(R);
  }

  // --- Running and checking ------------------------------------------------------------

  // Runs one step, paints, and says what went wrong, if anything.
  std::string RunAndCheck(const TStep& S, TCaughtExceptions& Errors) {
    const TPoint Before = Point(Grid->CurCol(), Grid->CurRow());
    InBulkStep = S.Bulk;
    Broken.clear();
    PaintChanged = false;
    std::string Failure;
    try {
      S.Run();
    } catch (const std::exception& E) {
      if (std::string(E.what()) != DeliberateFailure) Failure = std::string("the call raised: ") + E.what();
    }
    InBulkStep = false;
    Flush();
    const std::string Stale = ShownDiffersFromFreshPaint();
    for (const std::string& M : Errors.Messages)
      if (M != DeliberateFailure && Failure.empty()) Failure = "the application's handler caught: " + M;
    Errors.Messages.clear();
    if (!Failure.empty()) return Failure;
    if (!Broken.empty()) return Broken;
    if (!Stale.empty()) return Stale;
    if (const ::testing::AssertionResult Holds = GridInvariantsHold(*Grid); !Holds) return Holds.message();
    // After a move only what was typed since can be in TypedText: the end of
    // what the step typed (and the filter let through) after a handler
    // moved the cell.
    const TPoint After = Point(Grid->CurCol(), Grid->CurRow());
    const std::string& Kept = Grid->TypedText();
    std::string Taken = S.Typed;
    if (RefuseQ) std::erase(Taken, 'q');
    if (!(After == Before) && !Kept.empty() && !(Kept.size() < Taken.size() && Taken.ends_with(Kept)))
      return "TypedText '" + Kept + "' kept while the current cell moved from (" + std::to_string(Before.X) + ", " +
             std::to_string(Before.Y) + ") to (" + std::to_string(After.X) + ", " + std::to_string(After.Y) + ")";
    return std::string();
  }

  // What the grid shows is what a fresh paint shows. While the editor is
  // open the cell area is left as it was on purpose (the frame keeps its
  // focused look), and after a trap that sprang inside a paint the grid may
  // show half a paint or have changed under the fresh one: then the fresh
  // paint is made, not compared.
  std::string ShownDiffersFromFreshPaint() {
    if (Grid->Inplace().Visible() || PaintChanged) {
      Grid->Invalidate();
      Grid->Update();
      return std::string();
    }
    const ::testing::AssertionResult Same = ShowsWhatAFreshPaintShows();
    return Same || PaintChanged ? std::string() : Same.message();
  }

  // The failure of running Steps on a fresh grid, or empty.
  std::string Replay(const std::vector<TStep>& Steps) {
    Restart();
    TCaughtExceptions Errors;
    for (const TStep& S : Steps)
      if (std::string F = RunAndCheck(S, Errors); !F.empty()) return F;
    return std::string();
  }

  // Leaves out whatever steps the failure does not need, largest pieces first.
  std::vector<TStep> Shrink(std::vector<TStep> Steps, const std::string& Failure) {
    const std::string Wanted = Signature(Failure);
    for (std::size_t Chunk = Steps.size() / 2; Chunk >= 1; Chunk /= 2) {
      for (std::size_t At = 0; At < Steps.size();) {
        std::vector<TStep> Fewer(Steps.begin(), Steps.begin() + std::ptrdiff_t(At));
        Fewer.insert(Fewer.end(), Steps.begin() + std::ptrdiff_t(std::min(At + Chunk, Steps.size())), Steps.end());
        if (!Fewer.empty() && Signature(Replay(Fewer)) == Wanted)
          Steps = std::move(Fewer);
        else
          At += Chunk;
      }
    }
    return Steps;
  }

  static std::string Listing(const std::vector<TStep>& Steps) {
    std::string S;
    for (std::size_t I = 0; I < Steps.size(); ++I) S += "\n  " + std::to_string(I + 1) + ". " + Steps[I].Name;
    return S;
  }

  std::optional<TTrap> Trap;
  bool VetoOddRows = false, RefuseQ = false, DrawOddColumns = false;
  bool InBulkStep = false;
  // A trap sprang inside a paint: what is shown may be half a paint, or the
  // grid changed under the fresh one, so the two are not compared.
  bool PaintChanged = false;
  std::string Broken;
};

TEST_P(RandomSequence, InvariantsHoldAfterEveryStep) {
  const unsigned Seed = GetParam();
  TRandom R(Seed);
  TCaughtExceptions Errors;
  std::vector<TStep> Steps;
  const int Count = EnvInt("GRID_SEQUENCE_STEPS", 300);
  const bool Trace = EnvInt("GRID_SEQUENCE_TRACE", 0);
  for (int I = 0; I < Count; ++I) {
    Steps.push_back(NextStep(R));
    if (Trace) std::fprintf(stderr, "step %d: %s\n", I + 1, Steps.back().Name.c_str());
    const std::string Failure = RunAndCheck(Steps.back(), Errors);
    if (Failure.empty()) continue;
    std::string Message = "seed " + std::to_string(Seed) + ", step " + std::to_string(I + 1) + " (" +
                          Steps.back().Name + "): " + Failure + "\nsteps:" + Listing(Steps);
    if (EnvInt("GRID_SEQUENCE_SHRINK", 0)) {
      const std::vector<TStep> Needed = Shrink(Steps, Failure);
      Message += "\nshrunk to:" + Listing(Needed) + "\nwhich fails with: " + Replay(Needed);
    }
    FAIL() << Message;
  }
}

// Named by seed: --gtest_filter='*Seed7' replays seed 7.
INSTANTIATE_TEST_SUITE_P(
    Seeds, RandomSequence, ::testing::ValuesIn(SeedsToRun("GRID_SEQUENCE_SEEDS", "1-12")),
    [](const auto& Info) { return "Seed" + std::to_string(Info.param); });

}  // namespace
