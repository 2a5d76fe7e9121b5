// Fuzz target: sequences. The input decodes to a run of what a program and a
// user can do to one grid: property writes over a table of extreme values,
// counts, inserted and deleted rows, columns added, deleted, moved and hidden,
// size changes, keys with modifiers, typed characters, presses, moves and
// releases anywhere, wheel turns, clipboard texts, and handlers that veto,
// rewrite, change the grid or throw. After every step the grid's invariants
// must hold and a paint must raise nothing.
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "FuzzSupport.h"
#include "GridInvariants.h"
#include "SmartGrid.h"

namespace {

const int Values[] = {0, 1, -1, 2, 3, 5, 18, 80, 1000, 100000, INT_MAX, INT_MIN, 2000000000, -2000000000};
// Column counts stay small: a hundred thousand columns (the most the grid
// makes) cost seconds a step; the reader's target and a limits test try them.
const int ColumnCounts[] = {0, 1, 2, 3, 7, -1, INT_MIN};
const int Sizes[] = {0, 1, 37, 150, 300, 640, 2000};
const char* const Characters[] = {"a", "Z", "7", "*", ">", " ", "\xc3\xa9", "\xe2\x98\xba", "\xe4\xb8\xad", "\x7f"};
const char* const Texts[] = {"", "x", "a\tb\r\nc\td\r\n", "word*", "right>", "\xe4\xb8\xad\t\xe2\x98\xba", "\t\t\n\n"};
const int Keys[] = {Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Home,
                    Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Escape,
                    Qt::Key_Tab,    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert, Qt::Key_F2,
                    Qt::Key_C,      Qt::Key_V,      Qt::Key_X,      Qt::Key_A,     Qt::Key_Space,
                    Qt::Key_Z,      Qt::Key_Y};
const Qt::KeyboardModifiers Modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                           Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier};
const int WheelTurns[] = {120, -120, 360, -1200, 1, -7, 24000};
const char* const HandlerMessage = "a handler failed";

// What the handlers do; chosen by the input, changed by it as it goes.
enum THandlerAction { haNothing, haVeto, haRewrite, haThrow, haFewerRows, haNoColumns, haDeleteRow, haDeleteColumn };

class TSequence {
public:
  TSequence(const std::uint8_t* Data, std::size_t Size) : In(Data, Size) {
    Grid = std::make_unique<TvxSmartGrid>(nullptr);
    Grid->SetParent(FuzzHostForm());
    Grid->SetBounds(0, 0, 300, 200);
    Grid->SetColCount(3);
    InstallHandlers();
  }

  ~TSequence() {
    Grid.reset();
    ProcessPendingEvents();
  }

  void Run() {
    Check("start");
    for (int Step = 0; Step < 300 && !In.Empty(); ++Step) {
      const std::string What = DoStep();
      Log.push_back(What);
      ProcessPendingEvents();
      Check(What);
    }
  }

private:
  QWidget* Client() const { return Grid->ClientWidget(); }
  int Value() { return In.PickFrom(Values); }
  int Column() { return Grid->ColCount() > 0 ? int(In.Pick(std::size_t(Grid->ColCount()))) : 0; }
  // A row: near the current one, at the ends, or any value of the table.
  int Row() {
    switch (In.Byte() % 4) {
      case 0: return Grid->CurRow();
      case 1: return Grid->RowCount() == INT_MIN ? INT_MIN : Grid->RowCount() - 1;
      case 2: return In.Range(-1, 4);
      default: return Value();
    }
  }
  QPointF Anywhere() {
    return QPointF(In.Range(-40, Client()->width() + 40), In.Range(-40, Client()->height() + 40));
  }

  std::string DoStep() {
    switch (In.Byte() % 12) {
      case 0: return SetProperty();
      case 1: return ChangeCounts();
      case 2: return ChangeColumns();
      case 3: {
        const int W = In.PickFrom(Sizes), H = In.PickFrom(Sizes);
        Program([&] { Grid->SetBounds(0, 0, W, H); });
        return "size " + std::to_string(W) + " x " + std::to_string(H);
      }
      case 4:
      case 5: {
        const int K = In.PickFrom(Keys);
        const Qt::KeyboardModifiers M = In.PickFrom(Modifiers);
        SendKey(Client(), K, M);
        return "key " + std::to_string(K) + " modifiers " + std::to_string(int(M));
      }
      case 6: {
        const char* C = In.PickFrom(Characters);
        SendKey(Client(), Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(C));
        return std::string("type '") + C + "'";
      }
      case 7:
      case 8: return Mouse();
      case 9: {
        const int Delta = In.PickFrom(WheelTurns);
        const bool Horizontal = In.Bool();
        const QPointF P = Anywhere();
        QWheelEvent E(P, Client()->mapToGlobal(P), QPoint(), Horizontal ? QPoint(Delta, 0) : QPoint(0, Delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Client(), &E);
        return "wheel " + std::to_string(Delta) + (Horizontal ? " across" : " down");
      }
      case 10: {
        const char* T = In.PickFrom(Texts);
        Clipboard()->SetAsText(T);
        return std::string("clipboard '") + T + "'";
      }
      default: {
        Action = THandlerAction(In.Byte() % 8);
        Target = In.Byte() % 4;
        return "handlers " + std::to_string(int(Action)) + " on " + std::to_string(Target);
      }
    }
  }

  std::string SetProperty() {
    const int V = Value();
    const int P = In.Byte() % 18;
    Program([&] {
      switch (P) {
        case 0: Grid->SetRowCount(V); break;
        case 1: Grid->SetDefRowHeight(V); break;
        case 2: Grid->SetDefColWidth(V); break;
        case 3: Grid->SetHeaderLine(V); break;
        case 4: Grid->SetGutterWidth(V); break;
        case 5: Grid->SetGutterKind(TGutterKind(unsigned(V) % 5)); break;
        case 6: Grid->SetFitToWidth(V & 1); break;
        case 7: Grid->SetAutoColWidth(V & 1); break;
        case 8: Grid->SetShowFooter(V & 1); break;
        case 9: Grid->SetReadOnly(V & 1); break;
        case 10: Grid->SetAutoAddRow(V & 1), Grid->SetAutoFillDown(V & 2), Grid->SetAutoFillRight(V & 4); break;
        case 11:
          if (Grid->ColCount() > 0) Grid->Columns()[Column()]->SetWidth(V);
          break;
        case 12: Grid->Font().SetHeight(V % 200); break;
        case 13: Grid->SetFixedCols(V); break;
        case 14: Grid->SetFixedRows(V); break;
        case 15: Grid->SetBiDiMode(TBiDiMode(V)); break;  // any int: the two modes and what is none
        case 16:  // header clicks sort from here on; the program sorts by a column or by V
          Grid->SetSortOnHeaderClick(V & 1);
          Grid->SortRows({{V & 2 ? Column() : V, V >= 0}, {Column(), (V & 4) != 0}});
          break;
        default: Grid->SetEnabled(V != 0); break;
      }
    });
    return "property " + std::to_string(P) + " = " + std::to_string(V);
  }

  std::string ChangeCounts() {
    const int Kind = In.Byte() % 3;
    const int N = Kind == 0 ? In.PickFrom(ColumnCounts) : Row();
    Program([&] {
      if (Kind == 0) Grid->SetColCount(N);
      if (Kind == 1) Grid->InsertRow(N);
      if (Kind == 2) Grid->DeleteRow(N);
    });
    return std::string(Kind == 0 ? "ColCount " : Kind == 1 ? "InsertRow " : "DeleteRow ") + std::to_string(N);
  }

  std::string ChangeColumns() {
    const int Kind = In.Byte() % 5;
    if (Grid->ColCount() == 0 && Kind != 0) return "no column to change";
    const int C = Column(), To = Column();
    Program([&] {
      switch (Kind) {
        case 0: Grid->Columns().Add(); break;
        case 1: Grid->Columns().Delete(C); break;
        case 2: Grid->Columns()[C]->SetIndex(To); break;
        case 3: Grid->Columns()[C]->SetVisible(!Grid->Columns()[C]->Visible()); break;
        default: Grid->Columns()[C]->SetTitle(In.Bool() ? "T" : "U"); break;
      }
    });
    return "column " + std::to_string(C) + " change " + std::to_string(Kind) + " to " + std::to_string(To);
  }

  std::string Mouse() {
    static const QEvent::Type Types[] = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease,
                                         QEvent::MouseButtonDblClick};
    const QEvent::Type Type = In.PickFrom(Types);
    const Qt::MouseButton Button = In.Bool() ? Qt::LeftButton : Qt::RightButton;
    const Qt::KeyboardModifiers M = In.PickFrom(Modifiers);
    const QPointF P = Anywhere();
    if (Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick) Held |= Button;
    if (Type == QEvent::MouseButtonRelease) Held &= ~Button;
    QMouseEvent E(Type, P, Client()->mapToGlobal(P), Type == QEvent::MouseMove ? Qt::NoButton : Button, Held, M);
    QApplication::sendEvent(Client(), &E);
    return "mouse " + std::to_string(int(Type)) + " button " + std::to_string(int(Button)) + " at " +
           std::to_string(int(P.x())) + ", " + std::to_string(int(P.y()));
  }

  // A call a program makes: only the handlers' own failure may come out.
  template <class F>
  void Program(F&& Call) {
    try {
      Call();
    } catch (const Exception& E) {
      FUZZ_CHECK(E.Message() == HandlerMessage, "a program call raised: " + E.Message() + History());
    }
  }

  // What a handler does when its turn comes; never while another runs, so a
  // handler that changes the grid cannot call itself without end.
  void Act(int Which, bool* CanChange, std::string* Text) {
    if (Which != Target || InHandler) return;
    InHandler = true;
    TAtEnd Done{[this] { InHandler = false; }};
    switch (Action) {
      case haVeto:
        if (CanChange) *CanChange = false;
        break;
      case haRewrite:
        if (Text) *Text += "!";
        break;
      case haThrow: throw Exception(HandlerMessage);
      case haFewerRows: Grid->SetRowCount(Grid->RowCount() / 2); break;
      case haNoColumns: Grid->SetColCount(0); break;
      case haDeleteRow: Grid->DeleteRow(Grid->CurRow()); break;
      case haDeleteColumn:
        if (Grid->ColCount() > 0) Grid->Columns().Delete(Grid->ColCount() - 1);
        break;
      default: break;
    }
  }

  struct TAtEnd {
    std::function<void()> Run;
    ~TAtEnd() { Run(); }
  };

  void InstallHandlers() {
    Grid->OnCellChanging = [this](TObject*, int, int, bool& CanChange) { Act(0, &CanChange, nullptr); };
    Grid->OnCellChange = [this](TObject*, int, int, std::string& S) { Act(1, nullptr, &S); };
    Grid->OnColRowChanged = [this](TObject*, int, int) { Act(2, nullptr, nullptr); };
    Grid->OnCellAssignment = [this](TObject*, int, int, std::string& S) { Act(3, nullptr, &S); };
    Grid->OnInsertRow = [this](TObject*, int) { Act(2, nullptr, nullptr); };
    Grid->OnDeleteRow = [this](TObject*, int) { Act(3, nullptr, nullptr); };
    Grid->OnSortRows = [this](TObject*, const std::vector<TSortColumn>&, std::vector<int>&, bool& Allowed) {
      Act(0, &Allowed, nullptr);
    };
  }

  void Check(const std::string& What) {
    const ::testing::AssertionResult Holds = GridInvariantsHold(*Grid);
    FUZZ_CHECK(Holds, "after " + What + ": " + Holds.message() + History());
    // A paint of everything: what escapes from it reaches the application's handler.
    Client()->grab();
  }

  std::string History() const {
    std::string S = "\nsteps:";
    for (const std::string& L : Log) S += "\n  " + L;
    return S;
  }

  TFuzzInput In;
  std::unique_ptr<TvxSmartGrid> Grid;
  std::vector<std::string> Log;
  Qt::MouseButtons Held;
  THandlerAction Action = haNothing;
  int Target = 0;
  bool InHandler = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzApplication(argc, argv);
  // The handlers' own failure reaches the application's handler through the
  // event dispatch; anything else is a finding.
  Application->OnException = [](TObject*, const std::exception& E) {
    FUZZ_CHECK(std::string(E.what()) == HandlerMessage, std::string("an exception reached the application: ") + E.what());
  };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TSequence(Data, Size).Run();
  return 0;
}
