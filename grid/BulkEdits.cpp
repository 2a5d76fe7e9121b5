// Bulk edits: clearing the selection, the tab-separated clipboard (copy,
// cut, paste) and the fills (the fill handle's, and Enter's fill of a marked
// text). Each writes every cell once without its own repaint (Updating is
// set as a scoped change, so nested operations restore it), then repaints
// the cells once, also when an event handler throws half-way: the cells
// written so far must show. The range is taken when the operation starts;
// a handler may change the grid, and a cell it took away is skipped.
#include <algorithm>
#include <string_view>

#include "Forms.h"
#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

// Clearing an empty cell changes nothing and raises no event: the walk
// visits only the cells that can hold a text (padding and the rows past a
// column's strings are empty), then pads the list as far as the range
// reaches, as the write of each cell would have (a read-only column refuses
// the writes before they pad).
void TvxSmartGrid::ClearSelection() {
  if (!HasCurrentCell()) return;
  TAtScopeEnd Repaint([this] { InvalidateCells(); });
  TScopedChange<bool> Bulk(FUpdating, true);
  const TRect S = FSelection;
  for (int C = S.Left; C <= S.Right && C < ColCount(); ++C) {
    const int Last = std::min(S.Bottom, FRowCount - 1);
    for (int R = S.Top; C < ColCount(); ++R) {
      const TvxSmartColumn* Column = FColumns->Items(C);
      R = Column->NextStoredRow(R);
      if (R > Last || R >= Column->Strings().Count() || !CellExists(C, R)) break;
      WriteCell(C, R, std::string(), true);
    }
    if (C < ColCount() && Last >= S.Top && !FColumns->Items(C)->ReadOnly()) FColumns->Items(C)->PadTo(Last + 1);
  }
}

// One line per selected row, the visible columns' texts joined by TAB. The
// range's first column starts the line, so when it is hidden every line
// begins with a TAB.
std::string TvxSmartGrid::SelectionText() const {
  std::string Text;
  for (int R = FSelection.Top; R <= FSelection.Bottom; ++R) {
    for (int C = FSelection.Left; C <= FSelection.Right; ++C) {
      if (!FColumns->Items(C)->Visible()) continue;
      if (C != FSelection.Left) Text += '\t';
      Text += ReadCell(C, R);
    }
    Text += "\r\n";
  }
  return Text;
}

void TvxSmartGrid::ClearVisibleSelection() {
  const TRect S = FSelection;
  for (int R = S.Top; R <= S.Bottom; ++R)
    for (int C = S.Left; C <= S.Right; ++C)
      if (CellExists(C, R) && FColumns->Items(C)->Visible()) WriteCell(C, R, std::string(), true);
}

void TvxSmartGrid::CopyToClipboard() {
  if (!HasCurrentCell()) return;
  Clipboard()->SetAsText(SelectionText());
}

// The text is on the clipboard before the first cell is emptied, so a
// handler that throws half-way through loses no text: what was cleared can
// be pasted back.
void TvxSmartGrid::CutToClipboard() {
  if (!HasCurrentCell()) return;
  TAtScopeEnd Repaint([this] { InvalidateCells(); });
  TScopedChange<bool> Bulk(FUpdating, true);
  Clipboard()->SetAsText(SelectionText());
  ClearVisibleSelection();
}

namespace {

// The lines of a pasted text as a string list reads them (ending at CR LF, LF
// or CR; a final line break adds no line), as views into the text.
std::vector<std::string_view> PastedLines(std::string_view Text) {
  std::vector<std::string_view> Lines;
  std::size_t Start = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    const char Ch = Text[I];
    if (Ch != '\r' && Ch != '\n') continue;
    Lines.push_back(Text.substr(Start, I - Start));
    if (Ch == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Start = I + 1;
  }
  if (Start < Text.size()) Lines.push_back(Text.substr(Start));
  return Lines;
}

// The TAB-separated parts of a pasted line, read one after the other and only
// as far as they are used: a line is never split up or padded in memory, and
// the parts past its end read as empty.
class TLineParts {
public:
  explicit TLineParts(std::string_view Line) : FLine(Line) {}
  std::string_view Next() {
    if (FPos > FLine.size()) return {};
    std::size_t End = FLine.find('\t', FPos);
    if (End == std::string_view::npos) End = FLine.size();
    const std::string_view Part = FLine.substr(FPos, End - FPos);
    FPos = End + 1;
    return Part;
  }
  void Restart() { FPos = 0; }

private:
  std::string_view FLine;
  std::size_t FPos = 0;
};

// The widest line's number of parts: 1 + its TAB characters.
std::size_t BlockWidth(const std::vector<std::string_view>& Lines) {
  std::size_t Width = 1;
  for (std::string_view L : Lines) Width = std::max(Width, std::size_t(std::count(L.begin(), L.end(), '\t')) + 1);
  return Width;
}

}  // namespace

void TvxSmartGrid::PasteFromClipboard() {
  if (!HasCurrentCell() || !Clipboard()->HasText()) return;
  HideCaretAndEditor();
  TAtScopeEnd Repaint([this] { InvalidateCells(); });
  TScopedChange<bool> Bulk(FUpdating, true);
  const std::string Text = Clipboard()->AsText();
  const std::vector<std::string_view> Lines = PastedLines(Text);
  if (Lines.empty()) return;
  const std::size_t Width = BlockWidth(Lines);
  const TRect S = FSelection;
  const int Col = FCurCol;
  const int Row = FCurRow;
  auto Writable = [&](int C, int R) { return CellExists(C, R) && FColumns->Items(C)->Visible(); };
  std::string Part;
  auto Write = [&](int C, int R, std::string_view Value) {
    Part.assign(Value);
    WriteCell(C, R, Part, true);
  };

  if (IsSingleCell(S)) {
    // The block from the current cell on; what falls outside the grid is dropped.
    for (std::size_t I = 0; I < Lines.size() && TWide(Row) + TWide(I) < FRowCount; ++I) {
      TLineParts Parts(Lines[I]);
      std::size_t P = 0;
      for (int C = Col; C < ColCount() && P < Width; ++C) {
        if (!Writable(C, Row + int(I))) continue;
        Write(C, Row + int(I), Parts.Next());
        ++P;
      }
    }
  } else {
    // The block repeated across and down the whole range.
    for (int R = S.Top; R <= S.Bottom; ++R) {
      TLineParts Parts(Lines[std::size_t(R - S.Top) % Lines.size()]);
      std::size_t P = 0;
      for (int C = S.Left; C <= S.Right; ++C) {
        if (!Writable(C, R)) continue;
        Write(C, R, Parts.Next());
        if (++P == Width) {
          P = 0;
          Parts.Restart();
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Fills

namespace {

// Index into a period of Length starting at Base, for a position that may lie
// before Base: the block repeats in both directions, aligned on itself.
int Periodic(int Position, int Base, int Length) {
  TWide Offset = (TWide(Position) - Base) % Length;
  if (Offset < 0) Offset += Length;
  return Saturate(TWide(Base) + Offset);
}

}  // namespace

// Repeats the source block across the whole selection. Positions count the
// visible columns only, the period every column of the source block; a
// source position that falls outside the visible columns is left unwritten,
// and so is a cell that a handler took away meanwhile. However the writes
// end (an event handler may throw), the drag is over and the cells are
// repainted once.
void TvxSmartGrid::FillFromSource() {
  TAtScopeEnd End([this] {
    FFillSource = NoRange;
    InvalidateCells();
  });
  TScopedChange<bool> Bulk(FUpdating, true);
  const TRect Target = FSelection;
  const TRect Source = FFillSource;
  std::vector<int> Cols;
  for (int C = std::max(0, Target.Left); C <= Target.Right && C < ColCount(); ++C)
    if (FColumns->Items(C)->Visible()) Cols.push_back(C);
  const auto SourceAt = std::find(Cols.begin(), Cols.end(), Source.Left);
  const int K = SourceAt == Cols.end() ? 0 : int(SourceAt - Cols.begin());
  const int W = Saturate(std::max<TWide>(1, TWide(Source.Right) - Source.Left + 1));
  const int H = Saturate(std::max<TWide>(1, TWide(Source.Bottom) - Source.Top + 1));
  const int Top = std::max(0, Target.Top);
  const int Bottom = std::min(Target.Bottom, FRowCount - 1);
  for (int P = 0; P < int(Cols.size()); ++P) {
    const int S = Periodic(P, K, W);
    if (S >= int(Cols.size())) continue;
    for (int R = Top; R <= Bottom; ++R) {
      const int T = Periodic(R, Source.Top, H);
      const int From = Cols[std::size_t(S)], To = Cols[std::size_t(P)];
      if (CellExists(From, T) && CellExists(To, R)) WriteCell(To, R, ReadCell(From, T), true);
    }
  }
  FTypedText.clear();
}

// Enter on a text marked with "*" (down) or ">" (right): the text without
// its mark goes through Cells into the current cell and on down its column,
// or right along its row, to the end of the range, or of the grid for a
// single cell. No read-only test, no events, each cell redrawn at once;
// nothing moves.
void TvxSmartGrid::FillFromCurrentCell(std::string Text, bool Down) {
  FTypedText.clear();
  HideCaretAndEditor();
  const bool Single = IsSingleCell(FSelection);
  const int Col = FCurCol;
  const int Row = FCurRow;
  if (Down) {
    const int Last = std::min(Single ? FRowCount - 1 : FSelection.Bottom, FRowCount - 1);
    for (int R = Row; R <= Last && CellExists(Col, R); ++R) SetCells(Col, R, Text);
  } else {
    const int Last = std::min(Single ? ColCount() - 1 : FSelection.Right, ColCount() - 1);
    for (int C = Col; C <= Last && CellExists(C, Row); ++C) SetCells(C, Row, Text);
  }
}
