// Fuzz target: Ctrl+V. The input decodes to the clipboard text, a small grid
// (hidden and read-only columns, prefilled cells, a read-only grid now and
// then), a selection made with the keyboard, and handlers that veto and
// rewrite cell changes. The cells after the paste, and the order in which the
// handlers were asked, must be what the paste rules give, computed here from
// those rules alone.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "FuzzSupport.h"
#include "SmartGrid.h"

namespace {

// The clipboard text's lines: they end at CR LF, LF or CR, and a final break
// adds no line.
std::vector<std::string> LinesOf(const std::string& Text) {
  std::vector<std::string> Lines;
  std::string Line;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (C != '\r' && C != '\n') {
      Line += C;
      continue;
    }
    if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Lines.push_back(std::move(Line));
    Line.clear();
  }
  if (!Line.empty()) Lines.push_back(std::move(Line));
  return Lines;
}

// A line cut at every TAB and filled up with empty parts to Width.
std::vector<std::string> PartsOf(const std::string& Line, std::size_t Width) {
  std::vector<std::string> Parts(1);
  for (char C : Line) {
    if (C == '\t')
      Parts.emplace_back();
    else
      Parts.back() += C;
  }
  Parts.resize(std::max(Width, Parts.size()));
  return Parts;
}

struct TColumnPlan {
  bool Visible = true;
  bool ReadOnly = false;
};

// What the handlers do, decided by the input; the model and the grid's
// handlers ask the same rules.
struct THandlerRules {
  std::uint8_t VetoSalt = 0;
  std::uint8_t RewriteSalt = 0;
  bool Vetoes(int C, int R) const { return (VetoSalt & 1) && (C * 31 + R * 17 + VetoSalt) % 5 == 0; }
  bool Rewrites(int C, int R) const { return (RewriteSalt & 3) && (C + R + RewriteSalt) % 3 == 0; }
  void Rewrite(std::string& S) const {
    switch (RewriteSalt & 3) {
      case 1: S += "*"; break;
      case 2: S.clear(); break;
      case 3: S = std::string(S.rbegin(), S.rend()); break;  // may well not be UTF-8 any more
    }
  }
};

// The cells as the paste rules leave them, with the cells offered to
// OnCellChanging in order.
struct TModel {
  std::vector<std::vector<std::string>> Cells;  // [column][row]
  std::vector<TColumnPlan> Columns;
  THandlerRules Rules;
  std::vector<std::pair<int, int>> Asked;

  void UserWrite(int C, int R, const std::string& Value) {
    if (Columns[std::size_t(C)].ReadOnly) return;
    std::string& Cell = Cells[std::size_t(C)][std::size_t(R)];
    if (Cell == Value) return;
    Asked.push_back({C, R});
    if (Rules.Vetoes(C, R)) return;
    std::string New = Value;
    if (Rules.Rewrites(C, R)) Rules.Rewrite(New);
    Cell = New;
  }

  void Paste(const std::string& Text, TRect Sel, int CurCol, int CurRow) {
    const std::vector<std::string> Lines = LinesOf(Text);
    if (Lines.empty()) return;
    std::size_t Width = 1;
    for (const std::string& L : Lines) Width = std::max(Width, PartsOf(L, 0).size());
    const int Cols = int(Columns.size()), Rows = int(Cells[0].size());
    if (Sel.Left == Sel.Right && Sel.Top == Sel.Bottom) {
      for (std::size_t I = 0; I < Lines.size() && CurRow + int(I) < Rows; ++I) {
        const std::vector<std::string> Parts = PartsOf(Lines[I], Width);
        std::size_t P = 0;
        for (int C = CurCol; C < Cols && P < Width; ++C)
          if (Columns[std::size_t(C)].Visible) UserWrite(C, CurRow + int(I), Parts[P++]);
      }
      return;
    }
    for (int R = Sel.Top; R <= Sel.Bottom; ++R) {
      const std::vector<std::string> Parts = PartsOf(Lines[std::size_t(R - Sel.Top) % Lines.size()], Width);
      std::size_t P = 0;
      for (int C = Sel.Left; C <= Sel.Right; ++C) {
        if (!Columns[std::size_t(C)].Visible) continue;
        UserWrite(C, R, Parts[P]);
        P = (P + 1) % Width;
      }
    }
  }
};

const char* const Fillings[] = {"", "a", "b", "text", "x\ty", "\xc3\xa9t\xc3\xa9", "*"};

TForm* Host() {
  static TForm* Form = [] {
    auto* F = new TForm(nullptr);
    F->SetBounds(0, 0, 640, 480);
    F->Show();
    return F;
  }();
  return Form;
}

std::string Describe(const std::vector<std::pair<int, int>>& Cells) {
  std::string S;
  for (auto [C, R] : Cells) S += " (" + std::to_string(C) + ", " + std::to_string(R) + ")";
  return S.empty() ? " none" : S;
}

void Press(TvxSmartGrid& Grid, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  SendKey(Grid.ClientWidget(), Key, Modifiers);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TFuzzInput In(Data, Size);
  // The text first, behind its length (two bytes, high first), so that a
  // hand-made input is easy to write; the plan of the grid follows.
  const std::string ClipboardText = In.Bytes(4096);
  std::unique_ptr<TvxSmartGrid> Grid = std::make_unique<TvxSmartGrid>(nullptr);
  Grid->SetParent(Host());
  Grid->SetBounds(0, 0, 400, 300);

  TModel Model;
  const int Cols = In.Range(1, 6), Rows = In.Range(1, 8);
  Grid->SetColCount(Cols);
  Grid->SetRowCount(Rows);
  Model.Cells.assign(std::size_t(Cols), std::vector<std::string>(std::size_t(Rows)));
  for (int C = 0; C < Cols; ++C) {
    TColumnPlan Plan;
    const std::uint8_t B = In.Byte();
    Plan.ReadOnly = B % 5 == 1;
    Grid->Columns()[C]->SetReadOnly(Plan.ReadOnly);
    for (int R = 0; R < Rows; ++R) {
      if (In.Byte() % 3) continue;
      const std::string Text = In.PickFrom(Fillings);
      Grid->SetCells(C, R, Text);
      Model.Cells[std::size_t(C)][std::size_t(R)] = Text;
    }
    Model.Columns.push_back(Plan);
  }
  const bool GridReadOnly = In.Byte() % 16 == 0;
  Grid->SetReadOnly(GridReadOnly);

  // Hidden columns, before the selection is made or after it.
  auto HideColumns = [&] {
    for (int C = 0; C < Cols; ++C)
      if (In.Byte() % 4 == 0) {
        Grid->Columns()[C]->SetVisible(false);
        Model.Columns[std::size_t(C)].Visible = false;
      }
  };
  const bool HideFirst = In.Bool();
  if (HideFirst) HideColumns();
  Press(*Grid, Qt::Key_Home, Qt::ControlModifier);
  for (int I = In.Range(0, 7); I > 0; --I) Press(*Grid, Qt::Key_Right);
  for (int I = In.Range(0, 9); I > 0; --I) Press(*Grid, Qt::Key_Down);
  const std::uint8_t Extend = In.Byte();
  for (int I = In.Range(0, 7); I > 0; --I) Press(*Grid, Extend & 1 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
  for (int I = In.Range(0, 9); I > 0; --I) Press(*Grid, Extend & 2 ? Qt::Key_Up : Qt::Key_Down, Qt::ShiftModifier);
  if (!HideFirst) HideColumns();

  Model.Rules.VetoSalt = In.Byte();
  Model.Rules.RewriteSalt = In.Byte();
  std::vector<std::pair<int, int>> Asked;
  Grid->OnCellChanging = [&](TObject*, int C, int R, bool& CanChange) {
    Asked.push_back({C, R});
    if (Model.Rules.Vetoes(C, R)) CanChange = false;
  };
  Grid->OnCellChange = [&](TObject*, int C, int R, std::string& S) {
    if (Model.Rules.Rewrites(C, R)) Model.Rules.Rewrite(S);
  };

  Clipboard()->SetAsText(ClipboardText);
  // What the clipboard holds (text that is not UTF-8 is held with
  // replacement characters) is the text the rules are applied to.
  const std::string Text = Clipboard()->AsText();
  const TRect Sel = Grid->Selection();
  const int CurCol = Grid->CurCol(), CurRow = Grid->CurRow();
  FUZZ_CHECK((CurCol == -1) == (CurRow == -1), "the current cell is both -1 or inside the grid");
  // Without a current cell (every column hidden) nothing is pasted.
  if (!GridReadOnly && CurCol >= 0 && Clipboard()->HasText()) Model.Paste(Text, Sel, CurCol, CurRow);

  Press(*Grid, Qt::Key_V, Qt::ControlModifier);

  FUZZ_CHECK(!Grid->Updating(), "the paste is over");
  FUZZ_CHECK(Grid->CurCol() == CurCol && Grid->CurRow() == CurRow, "the current cell stays");
  FUZZ_CHECK(Grid->Selection() == Sel, "the selection stays");
  FUZZ_CHECK(Asked == Model.Asked, "OnCellChanging is asked for the cells the rules write, in their order; asked:" +
                                        Describe(Asked) + "; the rules write:" + Describe(Model.Asked) +
                                        "; selection " + ToString(Sel));
  for (int C = 0; C < Cols; ++C)
    for (int R = 0; R < Rows; ++R)
      FUZZ_CHECK(Grid->ReadCell(C, R) == Model.Cells[std::size_t(C)][std::size_t(R)],
                 "cell (" + std::to_string(C) + ", " + std::to_string(R) + ") holds '" + Grid->ReadCell(C, R) +
                     "', the rules give '" + Model.Cells[std::size_t(C)][std::size_t(R)] + "'");
  Grid.reset();
  ProcessPendingEvents();
  return 0;
}
