// Text from input methods (and dead keys and compose sequences, which the
// platform's input method turns into the same): committed characters are
// typed into the current cell as typed keys are, each past OnKeyPress and
// OnFilterChar, and written in one user edit; the text still being composed
// shows in the current cell, after what was typed and underlined, with the
// caret where the input method has its cursor, and is not stored. The
// candidate window goes to the caret.
#include <algorithm>

#include "IntRange.h"
#include "Palette.h"
#include "ScopedChange.h"
#include "SmartGridPrivate.h"

const std::string& TvxSmartGrid::PreEdit() const { return D->FPreEdit; }

void TvxSmartGrid::WMImeComposition(const TImeComposition& Composition) {
  if (!Composition.Commit.empty()) D->TypeCommittedText(Composition.Commit);
  D->ShowPreEdit(Composition.PreEdit, Composition.PreEditCursor);
}

// A handler that moves the current cell or takes it away ends the commit
// there, as it ends a keystroke.
void TvxSmartGridPrivate::TypeCommittedText(const std::vector<TUTF8Char>& Characters) {
  const int Col = FNav.CurCol(), Row = FNav.CurRow();
  bool Taken = false;
  for (TUTF8Char Ch : Characters) {
    Q.TCustomPanel::KeyPress(Ch);  // the OnKeyPress handler sees each character first
    if (!IsCurrentCell(Col, Row)) return;
    Taken = TakeTypedCharacter(Ch) || Taken;
    if (!IsCurrentCell(Col, Row)) return;
  }
  if (Taken) WriteTypedText();
}

// Composing starts as a keystroke does (the editor closes); a cell that
// cannot be typed into (the grid or the column read-only, a cell the store
// cannot write) shows nothing.
void TvxSmartGridPrivate::ShowPreEdit(const std::string& PreEdit, std::size_t Cursor) {
  const std::string Shown = Editable(FNav.CurCol(), FNav.CurRow()) ? PreEdit : std::string();
  if (Shown.empty() && FPreEdit.empty()) return;
  if (FPreEdit.empty()) Q.HideCaretAndEditor();
  FPreEdit = Shown;
  FPreEditCursor = std::min(Cursor, Shown.size());
  if (!FPreEdit.empty()) {
    Q.ScrollIntoView(FNav.CurCol(), FNav.CurRow());
    DrawPreEdit();
    return;
  }
  // Composing ended without a commit: the cell shows what it holds, the
  // caret stays after what was typed, if anything was.
  const TPoint P =
      CellExists(FNav.CurCol(), FNav.CurRow()) ? Q.RedrawCell(FNav.CurCol(), FNav.CurRow()) : Point(-1, -1);
  if (FNav.TypedText().empty()) {
    Q.HideCaretAndEditor();
    return;
  }
  Q.SetCaretPos(P.X, P.Y);
  Q.ShowTypingCaret();
}

void TvxSmartGridPrivate::DrawPreEdit() {
  if (FPreEdit.empty() || !CellExists(FNav.CurCol(), FNav.CurRow())) return;
  const TRect R = Q.CellClientRect(FNav.CurCol(), FNav.CurRow());
  const TRect Pane = Geometry().PaneOf(FNav.CurCol(), FNav.CurRow());
  if (!Overlaps(R, Pane)) return;
  TCanvas& C = Q.Canvas();
  TAtScopeEnd Unclip([&C] { C.RemoveClip(); });
  C.SetClipRegion(TRegion(Pane));
  const TvxSmartColumn* Column = FColumns->Items(FNav.CurCol());
  const TRect T = TGridGeometry::CellTextArea(R);
  C.Brush().SetColor(Q.CellColor(FNav.CurCol(), FNav.CurRow()));
  C.Font().Assign(&Column->Font());
  C.Font().SetColor(ReadableTextColor(C.Font().Color(), C.Brush().Color(), false));
  C.FillRect(T);
  C.Brush().SetStyle(bsClear);
  // The end stays in view, as while editing; the pre-edit part is
  // underlined on the text area's last row.
  const TPoint After = DrawCellText(FNav.TypedText() + FPreEdit, T, Column->HorzAlign(), Column->VertAlign(), true);
  const int End = After.X < T.Right ? After.X - 1 : T.Right;
  const int Start = std::max(T.Left, End - C.TextWidth(FPreEdit));
  C.Brush().SetColor(C.Font().Color());
  C.FillRect(Start, T.Bottom - 1, End, T.Bottom);
  const int CaretX = std::clamp(End - C.TextWidth(FPreEdit.substr(FPreEditCursor)), T.Left, T.Right);
  if (FPainting) return;  // a paint keeps the caret where it is
  Q.SetCaretPos(CaretX, After.Y);
  Q.ShowTypingCaret();
}

// The caret while typing or composing; before that, where it would stand
// at the start of the current cell's text, kept within the cell area.
TRect TvxSmartGrid::ImeCursorRect() const {
  const int H = std::max(1, D->RowStep() - 2);
  const TCaretState& Caret = CaretState();
  if (Caret.Owner == this && CaretShown) return Rect(Caret.X, Caret.Y, Caret.X + Caret.Width, Caret.Y + Caret.Height);
  const TRect& Area = D->FLayout.CellArea;
  if (!D->CellExists(CurCol(), CurRow())) return Rect(Area.Left, Area.Top, Area.Left + 1, Area.Top + H);
  const TRect T = TGridGeometry::CellTextArea(CellClientRect(CurCol(), CurRow()));
  const int X = std::clamp(T.Left, Area.Left, std::max(Area.Left, Area.Right - 1));
  const int Y = std::clamp(T.Top - 1, Area.Top, std::max(Area.Top, Area.Bottom - 1));
  return Rect(X, Y, X + 1, Saturate(TWide(Y) + H));
}
