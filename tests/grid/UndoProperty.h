// The undo history's property, as one run over a real grid: random user
// actions of every kind sent as real key and mouse events, random runs of
// Ctrl+Z and Ctrl+Y, and program writes between. The run keeps its own model
// of what must be there: a snapshot of the cells before and after every
// action that changed something, each row known by an identity of its own,
// and the program's last write of each cell. After undoing k actions every
// cell is as the snapshot before them shows it, except the cells the
// program wrote since, which keep the program's text; a redo gives the
// snapshot after. The model knows what the user did and what the grid
// shows, never how the grid keeps its history.
//
// The choices come from a function, so that a seeded generator (the suite)
// and a fuzzer's input (tests/fuzz) drive the same run.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "GridInvariants.h"
#include "SmartGrid.h"

class TUndoProperty {
public:
  // Below(N): a choice in 0 .. N - 1 (N above 0).
  using TBelow = std::function<int(int N)>;

  // The grid is shown, and empty of columns; the run gives it its columns.
  TUndoProperty(TvxSmartGrid& Grid, TBelow Below) : G(Grid), FBelow(std::move(Below)) {}

  // Runs at most Steps steps, or until Done says so; the failure, with the
  // steps that led to it, or nothing when every check held.
  std::optional<std::string> Run(int Steps, const std::function<bool()>& Done = [] { return false; }) {
    SetUp();
    if (auto Failure = Check("the start")) return Failure;
    for (int Step = 0; Step < Steps && !Done(); ++Step) {
      if (BeforeEachStep) BeforeEachStep();
      const std::string What = DoStep();
      FLog.push_back(What);
      if (auto Failure = Check(What)) return Failure;
    }
    return std::nullopt;
  }

  // Called as each step begins (a shrinker marks where its choices start).
  std::function<void()> BeforeEachStep;

private:
  // What the grid shows: its rows' cells, visible and hidden columns alike.
  using TCells = std::vector<std::vector<std::string>>;  // [row][column]
  struct TSnapshot {
    std::vector<int> Rows;  // the identities of the rows, top to bottom
    TCells Cells;
    long Time = 0;
  };
  struct TProgramWrite {
    std::string Text;
    long Time = 0;
  };

  static constexpr int MaxRows = 12;

  // --- Choices ---------------------------------------------------------------
  int Below(int N) { return N <= 1 ? 0 : FBelow(N); }
  bool Chance(int Percent) { return Below(100) < Percent; }
  template <class T>
  const T& Of(const std::vector<T>& Choices) {
    return Choices[std::size_t(Below(int(Choices.size())))];
  }

  // --- The grid and what it shows ----------------------------------------------
  QWidget* Client() const { return G.ClientWidget(); }
  int Rows() const { return G.RowCount(); }
  int Cols() const { return G.ColCount(); }

  TCells Shown() const {
    TCells C(std::size_t(std::max(Rows(), 0)));
    for (int R = 0; R < Rows(); ++R)
      for (int Col = 0; Col < Cols(); ++Col) C[std::size_t(R)].push_back(G.ReadCell(Col, R));
    return C;
  }

  void SetUp() {
    const int Cols = 2 + Below(4);
    G.SetDefColWidth(60);
    G.SetColCount(Cols);
    G.SetRowCount(1 + Below(6));
    G.SetAutoAddRow(true);
    G.SetAutoFillDown(Chance(70));
    G.SetAutoFillRight(Chance(70));
    G.SetUndoLimit(Chance(25) ? 1 + Below(4) : 100);
    FLimit = G.UndoLimit();
    if (Chance(60)) G.Columns()[Below(Cols)]->SetVisible(false);
    if (Chance(60)) G.Columns()[Below(Cols)]->SetReadOnly(true);
    if (G.Columns().FirstVisible() < 0) G.Columns()[0]->SetVisible(true);
    // Two lines more than there are rows: texts kept past the rows.
    for (int C = 0; C < Cols; ++C)
      for (int R = 0; R < Rows() + 2; ++R) G.Columns()[C]->Strings().Add(Chance(50) ? Of(Texts()) : "");
    for (int R = 0; R < Rows(); ++R) FRows.push_back(FNextRow++);
    G.SetFocus();
    QApplication::processEvents();
    FSnapshots = {Now()};
  }

  TSnapshot Now() { return {FRows, Shown(), ++FClock}; }

  static const std::vector<std::string>& Texts() {
    static const std::vector<std::string> T = {"", "a", "bb", "c d", "\xc3\xa9", "f*", "g>", "x\ty", "1\n2", "\"q"};
    return T;
  }

  // --- Events ------------------------------------------------------------------
  static void Send(QWidget* W, QEvent::Type Type, int Key, Qt::KeyboardModifiers M, const QString& Text = {}) {
    QKeyEvent E(Type, Key, M, Text);
    QApplication::sendEvent(W, &E);
  }
  void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier, QWidget* W = nullptr) {
    Send(W ? W : Client(), QEvent::KeyPress, K, M);
    Send(W ? W : Client(), QEvent::KeyRelease, K, M);
  }
  void Type(const std::string& Utf8, QWidget* W = nullptr) {
    if (Utf8 == "\b") {
      Key(Qt::Key_Backspace, Qt::NoModifier, W);
      return;
    }
    const QString Ch = QString::fromUtf8(Utf8.c_str());
    Send(W ? W : Client(), QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Ch);
    Send(W ? W : Client(), QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, Ch);
  }
  void Mouse(QEvent::Type Type, QPoint P, Qt::MouseButtons Held) {
    const Qt::MouseButton Button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent E(Type, QPointF(P), QPointF(Client()->mapToGlobal(P)), Button, Held, Qt::NoModifier);
    QApplication::sendEvent(Client(), &E);
  }
  QPoint CellPoint(int C, int R) const {
    const TRect Rc = G.CellClientRect(C, R);
    return QPoint((Rc.Left + Rc.Right) / 2, (Rc.Top + Rc.Bottom) / 2);
  }

  // The visible columns, left to right.
  std::vector<int> Visible() const {
    std::vector<int> V;
    for (int C = 0; C < Cols(); ++C)
      if (G.Columns()[C]->Visible()) V.push_back(C);
    return V;
  }

  // To the cell of the visible column at position V and row R, by the keys:
  // Ctrl+Home, then Right and Down (never Down on the last row, which would
  // append one).
  void GoTo(int V, int R) {
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int I = 0; I < V; ++I) Key(Qt::Key_Right);
    for (int I = 0; I < R; ++I) Key(Qt::Key_Down);
  }
  // A random visible cell, gone to: its description.
  std::string GoSomewhere() {
    const std::vector<int> V = Visible();
    const int At = Below(int(V.size()));
    const int R = Below(Rows());
    GoTo(At, R);
    return "(" + std::to_string(V[std::size_t(At)]) + ", " + std::to_string(R) + ")";
  }
  // The moving end of the selection by Shift and the arrows, up to two cells each way.
  void SelectAround() {
    for (int I = Below(3); I > 0; --I) Key(Chance(50) ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
    for (int I = Below(3); I > 0; --I) Key(Chance(50) ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
  }

  // --- One step --------------------------------------------------------------------
  std::string DoStep() {
    switch (Below(20)) {
      case 0:
      case 1:
      case 2: return Act("type", [this] { return TypeIntoACell(); }, true);
      case 3: return Act("type on", [this] { return TypeOn(); }, true);
      case 4: return Act("editor", [this] { return EditorSession(); });
      case 5: return Act("Delete", [this] { return ClearOrCut(false); });
      case 6: return Act("cut", [this] { return ClearOrCut(true); });
      case 7: return Act("paste", [this] { return Paste(); });
      case 8: return Act("fill drag", [this] { return FillDrag(); });
      case 9: return Act("Enter", [this] { return Enter(); });
      case 10: return Act("row", [this] { return RowCommand(); });
      case 11:
      case 12:
      case 13: return UndoRedoRun();
      case 14:
      case 15:
      case 16: return ProgramWrite();
      case 17: return Chance(20) ? ProgramChange() : ProgramWrite();
      case 18: return Chance(30) ? Act("sort", [this] { return Sort(); }) : UndoRedoRun();
      default: return UndoRedoRun();
    }
  }

  // A user action: the steps Do takes, the events sent one at a time with
  // what the grid shows looked at after each (a change that a later event
  // of the same action takes back still makes an action); the rows it adds
  // or takes away go into the model of the rows. Typing more into the cell
  // of the typing before (FJoin) joins its action, when that one changed
  // something and nothing but program writes of other cells came between.
  template <class F>
  std::string Act(const char* Kind, F&& Do, bool Typing = false) {
    const TSnapshot Before = Now();
    FChanged = false;
    FSeen = Before.Cells;
    FRowChange = {};
    FJoin = false;
    FIdle = false;
    const bool WasTyping = std::exchange(FTyping, false);
    const bool MayJoin = WasTyping && FTypingChanged;
    std::string What = std::string(Kind) + ": " + Do();
    if (FIdle) {
      FTyping = WasTyping;  // no key was pressed
      return What;
    }
    Observe();
    if (FRowChange.Rows != 0) ApplyRowChange();
    const bool Joins = MayJoin && FJoin;
    if (Typing) {
      FTyping = true;
      FTypingChanged = FChanged || Joins;
      FLastTyped = std::pair(G.CurCol(), G.CurRow());
    }
    if (!FChanged) return What + (Joins ? " (joins the typing before, changing nothing)" : " (nothing changed)");
    FSnapshots.resize(std::size_t(FPos + 1));
    if (Joins) {
      FSnapshots[std::size_t(FPos)] = Now();
      return What + " (joins the typing before)";
    }
    FSnapshots[std::size_t(FPos)] = Before;
    FSnapshots.push_back(Now());
    ++FPos;
    FBase = std::max(FBase, FPos - FLimit);
    return What;
  }

  // After each event of an action: whether anything changed so far.
  void Observe() {
    QApplication::processEvents();
    TCells S = Shown();
    if (S != FSeen) FChanged = true;
    FSeen = std::move(S);
  }

  std::string TypeIntoACell() {
    const std::string Where = GoSomewhere();
    return Where + " " + Keystrokes();
  }

  // More keys into the cell of the last typing, without moving.
  std::string TypeOn() {
    if (!FLastTyped || *FLastTyped != std::pair(G.CurCol(), G.CurRow())) return TypeIntoACell();
    FJoin = true;
    return "into the same cell " + Keystrokes();
  }

  std::string Keystrokes() {
    static const std::vector<std::string> Keys = {"a", "b", "\xc3\xa9", "*", ">", " ", "\b"};
    std::string Typed;
    for (int I = 1 + Below(3); I > 0; --I) {
      const std::string& K = Of(Keys);
      Type(K);
      Observe();
      Typed += K == "\b" ? "<BS>" : K;
    }
    return "'" + Typed + "'";
  }

  std::string EditorSession() {
    std::string What = GoSomewhere();
    const bool ByClick = Chance(50);
    if (ByClick) {
      const QPoint P = CellPoint(G.CurCol(), G.CurRow());
      Mouse(QEvent::MouseMove, P, Qt::NoButton);
      Mouse(QEvent::MouseButtonPress, P, Qt::LeftButton);
      Mouse(QEvent::MouseButtonRelease, P, Qt::NoButton);
    } else {
      Key(Qt::Key_F2);
    }
    What += ByClick ? " click" : " F2";
    if (!G.Editing()) return What + ", no editor";
    QWidget* Editor = G.Inplace().Widget();
    static const std::vector<std::string> Keys = {"e", "f", "*", "\b", "\b"};
    What += " '";
    for (int I = 1 + Below(4); I > 0; --I) {
      const std::string& K = Of(Keys);
      Type(K, Editor);
      Observe();
      What += K == "\b" ? "<BS>" : K;
    }
    Key(Qt::Key_Return, Qt::NoModifier, Editor);
    return What + "' Enter";
  }

  std::string ClearOrCut(bool Cut) {
    GoSomewhere();
    SelectAround();
    const TRect S = G.Selection();
    Key(Cut ? Qt::Key_X : Qt::Key_Delete, Cut ? Qt::ControlModifier : Qt::NoModifier);
    return Range(S);
  }

  std::string Paste() {
    static const std::vector<std::string> Parts = {"", "p", "q r", "\"two\r\nlines\"", "\"a\tb\"", "\xc3\xa9", "s*"};
    std::string Text;
    for (int L = 1 + Below(3); L > 0; --L) {
      for (int P = 1 + Below(3); P > 0; --P) Text += Of(Parts) + (P > 1 ? "\t" : "");
      Text += Chance(80) ? "\r\n" : "\n";
    }
    Clipboard()->SetAsText(Text);
    GoSomewhere();
    if (Chance(50)) SelectAround();
    const TRect S = G.Selection();
    Key(Qt::Key_V, Qt::ControlModifier);
    return Range(S) + " of " + Quoted(Text);
  }

  // A block of one or two cells each way, its handle dragged down, right, up
  // or left; the block repeats over the range on release.
  std::string FillDrag() {
    GoSomewhere();
    if (Chance(50)) Key(Qt::Key_Down, Qt::ShiftModifier);
    if (Chance(50)) Key(Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
    Client()->grab();  // the paint places the handle
    const TRect H = G.HandleRect();
    const TRect S = G.Selection();
    if (H.Left < 0) return Range(S) + ", no handle";
    const std::vector<int> Vis = Visible();
    int C = G.CurCol(), Row = G.CurRow();
    const int Direction = Below(4);
    const int Far = 1 + Below(2);
    auto VisIndex = [&](int Col) { return int(std::find(Vis.begin(), Vis.end(), Col) - Vis.begin()); };
    switch (Direction) {
      case 0: Row = std::min(S.Bottom + Far, Rows() - 1); break;
      case 1: C = Vis[std::size_t(std::min(VisIndex(S.Right) + Far, int(Vis.size()) - 1))]; break;
      case 2: Row = std::max(S.Top - Far, 0); break;
      default: C = Vis[std::size_t(std::max(VisIndex(S.Left) - Far, 0))]; break;
    }
    const QPoint From((H.Left + H.Right) / 2, (H.Top + H.Bottom) / 2);
    Mouse(QEvent::MouseMove, From, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, From, Qt::LeftButton);
    Mouse(QEvent::MouseMove, CellPoint(C, Row), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, CellPoint(C, Row), Qt::NoButton);
    static const char* const Ways[] = {"down", "right", "up", "left"};
    return Range(S) + " " + Ways[Direction] + " to (" + std::to_string(C) + ", " + std::to_string(Row) + ")";
  }

  std::string Enter() {
    const std::string Where = GoSomewhere();
    if (Chance(30)) SelectAround();
    const std::string What = Where + " in " + Range(G.Selection()) + " on " + Quoted(G.ReadCell(G.CurCol(), G.CurRow()));
    Key(Qt::Key_Return);
    return What;
  }

  // Insert, Ctrl+Delete, Down on the last row and Up on the last row, at the
  // first, a middle or the last row (the only one too). What each does to
  // the rows is what the keys' table says, checked; the row model follows.
  std::string RowCommand() {
    const int Kind = Below(4);
    if ((Kind == 0 || Kind == 2) && Rows() >= MaxRows) {
      FIdle = true;
      return "none: the grid is tall enough";
    }
    const int Count = Rows();
    const int R = Kind >= 2 ? Count - 1 : Of(std::vector<int>{0, Count / 2, Count - 1});
    const auto& Last = FSeen.back();
    const bool LastEmpty = std::all_of(Last.begin(), Last.end(), [](const std::string& T) { return T.empty(); });
    GoTo(Below(int(Visible().size())), R);
    static const int Keys[] = {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Down, Qt::Key_Up};
    Key(Keys[Kind], Kind == 1 ? Qt::ControlModifier : Qt::NoModifier);
    const int Expected[] = {1, Count >= 2 ? -1 : 0, 1, R > 0 && LastEmpty ? -1 : 0};
    const int At[] = {R, R, Count, Count - 1};
    FRowChange.Rows = Rows() - Count;
    FRowChange.Row = At[Kind];
    static const char* const Names[] = {"Insert", "Ctrl+Delete", "Down on the last row", "Up on the last row"};
    const std::string What = std::string(Names[Kind]) + " at row " + std::to_string(R) + " of " + std::to_string(Count);
    if (FRowChange.Rows != Expected[Kind])
      FRowChange.Unexpected = "the row count went from " + std::to_string(Count) + " to " + std::to_string(Rows());
    return What;
  }

  // The rows' identities after a row command: a new one for an inserted or
  // appended row, the one of a deleted row gone.
  void ApplyRowChange() {
    if (!FRowChange.Unexpected.empty()) return;
    if (FRowChange.Rows > 0)
      FRows.insert(FRows.begin() + FRowChange.Row, FNextRow++);
    else
      FRows.erase(FRows.begin() + FRowChange.Row);
    FChanged = true;
  }

  // A sort of the first rows in an order OnSortRows gives, so that the model
  // knows where each row goes: whole rows move, read-only and hidden columns
  // too, and an order that moves a row is an action even when the rows it
  // swaps read the same.
  std::string Sort() {
    const int K = Rows() <= 0 ? 0 : 1 + Below(Rows());
    std::vector<int> Order(static_cast<std::size_t>(K));
    for (int I = 0; I < K; ++I) Order[std::size_t(I)] = I;
    for (int I = K - 1; I > 0; --I) std::swap(Order[std::size_t(I)], Order[std::size_t(Below(I + 1))]);
    G.OnSortRows = [&Order](TObject*, const std::vector<TSortColumn>&, std::vector<int>& Given, bool&) { Given = Order; };
    const int Col = Below(Cols());
    const bool Sorted = G.SortRows(Col, Chance(50));
    G.OnSortRows = nullptr;
    std::string What = "by column " + std::to_string(Col) + " into";
    for (const int Row : Order) What += " " + std::to_string(Row);
    if (!Sorted || K == 0) {
      FIdle = true;
      return What + " (refused)";
    }
    const std::vector<int> Was = FRows;
    for (int I = 0; I < K; ++I) {
      FRows[std::size_t(I)] = Was[std::size_t(Order[std::size_t(I)])];
      if (Order[std::size_t(I)] != I) FChanged = true;
    }
    return What;
  }

  // Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, each a step back or forth while there
  // is one; one that takes a step ends the typing before (a key with
  // nothing to do leaves it going on).
  std::string UndoRedoRun() {
    std::string What = "keys";
    for (int I = 1 + Below(4); I > 0; --I) {
      const int K = Below(5);
      const int From = FPos;
      if (K < 3) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        What += " Ctrl+Z";
        if (FPos > FBase) --FPos;
      } else {
        K == 3 ? Key(Qt::Key_Y, Qt::ControlModifier) : Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        What += K == 3 ? " Ctrl+Y" : " Ctrl+Shift+Z";
        if (FPos + 1 < int(FSnapshots.size())) ++FPos;
      }
      if (FPos != From) FTyping = false;
      FRows = FSnapshots[std::size_t(FPos)].Rows;
      QApplication::processEvents();
      if ((FPending = Mismatch(What))) break;
    }
    return What;
  }

  // The program writes a cell, any column; a write of the text the cell
  // holds changes nothing and is no write.
  std::string ProgramWrite() {
    static const std::vector<std::string> Written = {"P", "Q", "", "f*", "long program text", "P\tQ"};
    const int C = Below(Cols()), R = Below(Rows());
    const std::string& Text = Of(Written);
    const bool Changes = G.ReadCell(C, R) != Text;
    G.SetCells(C, R, Text);
    if (Changes) FProgramWrites[{FRows[std::size_t(R)], C}] = {Text, ++FClock};
    // The program's write of the cell being typed into ends that typing's action.
    if (Changes && FLastTyped == std::pair(C, R)) FTyping = false;
    return "program writes (" + std::to_string(C) + ", " + std::to_string(R) + ") " + Quoted(Text) +
           (Changes ? "" : " (no change)");
  }

  // A change the history cannot follow: the row count set, or a column's
  // strings written behind the grid's back. Everything before is forgotten.
  std::string ProgramChange() {
    std::string What;
    FTyping = false;
    if (Chance(50)) {
      int N = 1 + Below(MaxRows);
      if (N == Rows()) N = N % MaxRows + 1;  // a change of the count
      G.SetRowCount(N);
      FRows.resize(std::size_t(std::min(int(FRows.size()), N)));
      while (int(FRows.size()) < N) FRows.push_back(FNextRow++);
      What = "program sets RowCount " + std::to_string(N);
    } else {
      const int C = Below(Cols());
      TStrings& S = G.Columns()[C]->Strings();
      if (S.Count() == 0) S.Add("");
      S.Put(Below(S.Count()), "behind the back");
      What = "program puts a line into column " + std::to_string(C) + "'s Strings";
    }
    FSnapshots = {Now()};
    FPos = FBase = 0;
    return What;
  }

  // --- Checks ----------------------------------------------------------------------
  // What the snapshot at Pos gives, with the program's later writes over it.
  TCells Expected() const {
    const TSnapshot& S = FSnapshots[std::size_t(FPos)];
    TCells E = S.Cells;
    for (std::size_t R = 0; R < E.size(); ++R)
      for (std::size_t C = 0; C < E[R].size(); ++C) {
        const auto W = FProgramWrites.find({S.Rows[R], int(C)});
        if (W != FProgramWrites.end() && W->second.Time > S.Time) E[R][C] = W->second.Text;
      }
    return E;
  }

  std::optional<std::string> Check(const std::string& What) {
    if (FPending) return Fail(*std::exchange(FPending, std::nullopt));
    if (auto M = Mismatch(What)) return Fail(*M);
    return std::nullopt;
  }

  // How the grid differs from the model, if it does.
  std::optional<std::string> Mismatch(const std::string& What) const {
    if (!FRowChange.Unexpected.empty()) return What + ": " + FRowChange.Unexpected;
    const TCells Is = Shown(), Should = Expected();
    if (Is != Should) return What + ": the cells are\n" + Table(Is) + "where they should be\n" + Table(Should);
    const bool CanUndo = FPos > FBase, CanRedo = FPos + 1 < int(FSnapshots.size());
    if (G.CanUndo() != CanUndo || G.CanRedo() != CanRedo)
      return What + ": undo " + (G.CanUndo() ? "possible" : "impossible") + " and redo " +
             (G.CanRedo() ? "possible" : "impossible") + ", where " + std::to_string(FPos - FBase) +
             " actions are undoable and " + std::to_string(int(FSnapshots.size()) - 1 - FPos) + " redoable";
    if (::testing::AssertionResult Holds = GridInvariantsHold(G); !Holds) return What + ": " + Holds.message();
    return std::nullopt;
  }

  std::string Fail(const std::string& Why) const {
    std::ostringstream Out;
    Out << Why << "\nsteps:";
    for (const std::string& L : FLog) Out << "\n  " << L;
    return Out.str();
  }

  static std::string Table(const TCells& C) {
    std::string Out;
    for (const auto& Row : C) {
      Out += " ";
      for (const std::string& T : Row) Out += " [" + Quoted(T, false) + "]";
      Out += "\n";
    }
    return Out;
  }
  static std::string Quoted(const std::string& T, bool Marks = true) {
    std::string Out = Marks ? "'" : "";
    for (char Ch : T) {
      switch (Ch) {
        case '\t': Out += "\\t"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        default: Out += Ch;
      }
    }
    return Out + (Marks ? "'" : "");
  }
  static std::string Range(const TRect& S) {
    return "(" + std::to_string(S.Left) + ", " + std::to_string(S.Top) + ")-(" + std::to_string(S.Right) + ", " +
           std::to_string(S.Bottom) + ")";
  }

  TvxSmartGrid& G;
  TBelow FBelow;
  int FLimit = 100;
  std::vector<TSnapshot> FSnapshots;  // before and after each undoable action
  int FPos = 0;                       // the snapshot the grid stands at
  int FBase = 0;                      // the oldest snapshot undo still reaches
  std::vector<int> FRows;             // the current rows' identities
  int FNextRow = 0;
  long FClock = 0;
  std::map<std::pair<int, int>, TProgramWrite> FProgramWrites;  // (row identity, column) -> last write
  std::vector<std::string> FLog;
  std::optional<std::string> FPending;  // a failure found inside a run of keys

  // The action under way.
  bool FChanged = false;
  TCells FSeen;
  struct {
    int Rows = 0;
    int Row = 0;
    std::string Unexpected;
  } FRowChange;
  bool FJoin = false;
  bool FIdle = false;  // the action sent nothing
  // The last user action was typing into FLastTyped, and with FTypingChanged
  // it made an action (its own, or the one it joined).
  bool FTyping = false;
  bool FTypingChanged = false;
  std::optional<std::pair<int, int>> FLastTyped;
};
