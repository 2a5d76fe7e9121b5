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

// The clipboard text's rows of parts. Rows end at CR LF, LF or CR, and a
// final break adds no row; parts end at a TAB. A part that begins with a
// quote is quoted when its closing quote (the first one not doubled) is
// followed by a TAB, a line end or the end of the text: its text is what lies
// between, each doubled quote made one, TABs and line breaks included. Every
// other part is taken as it stands.
using TPastedRows = std::vector<std::vector<std::string>>;

bool EndsPart(const std::string& Text, std::size_t I) {
  return I >= Text.size() || Text[I] == '\t' || Text[I] == '\r' || Text[I] == '\n';
}

// The quoted part at Text[I] into Part, I moved past its closing quote;
// false when the quote at I opens no quoted part.
bool QuotedPart(const std::string& Text, std::size_t& I, std::string& Part) {
  std::string Inside;
  for (std::size_t J = I + 1; J < Text.size(); ++J) {
    if (Text[J] != '"') {
      Inside += Text[J];
    } else if (J + 1 < Text.size() && Text[J + 1] == '"') {
      Inside += '"';
      ++J;
    } else {
      if (!EndsPart(Text, J + 1)) return false;
      Part = Inside;
      I = J + 1;
      return true;
    }
  }
  return false;
}

TPastedRows RowsOf(const std::string& Text) {
  TPastedRows Rows;
  std::size_t I = 0;
  while (I < Text.size()) {
    std::vector<std::string>& Row = Rows.emplace_back();
    for (;;) {
      std::string Part;
      if (I >= Text.size() || Text[I] != '"' || !QuotedPart(Text, I, Part))
        for (; !EndsPart(Text, I); ++I) Part += Text[I];
      Row.push_back(Part);
      if (I < Text.size() && Text[I] == '\t') {
        ++I;
        continue;
      }
      // One line end: CR LF, CR or LF.
      if (I < Text.size() && Text[I] == '\r') ++I;
      if (I < Text.size() && Text[I] == '\n') ++I;
      break;
    }
  }
  return Rows;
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
    TPastedRows Lines = RowsOf(Text);
    if (Lines.empty()) return;
    std::size_t Width = 1;
    for (const std::vector<std::string>& L : Lines) Width = std::max(Width, L.size());
    for (std::vector<std::string>& L : Lines) L.resize(Width);
    const int Cols = int(Columns.size()), Rows = int(Cells[0].size());
    if (Sel.Left == Sel.Right && Sel.Top == Sel.Bottom) {
      for (std::size_t I = 0; I < Lines.size() && CurRow + int(I) < Rows; ++I) {
        std::size_t P = 0;
        for (int C = CurCol; C < Cols && P < Width; ++C)
          if (Columns[std::size_t(C)].Visible) UserWrite(C, CurRow + int(I), Lines[I][P++]);
      }
      return;
    }
    for (int R = Sel.Top; R <= Sel.Bottom; ++R) {
      const std::vector<std::string>& Parts = Lines[std::size_t(R - Sel.Top) % Lines.size()];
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
  Grid->SetParent(FuzzHostForm());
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
