// The in-place editor: opened over the current cell's text area with the
// cell's text, colour, font and alignment; every change of its text is a
// user edit of the cell. Also the one place that closes it together with the
// typing caret (HideCaretAndEditor), which every move, scroll and edit of
// the grid calls first.
#include "SmartInplace.h"

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGridPrivate.h"

TvxSmartInplace::TvxSmartInplace(TvxSmartGrid* AGrid, TWriteBack WriteBack)
    : TEdit(nullptr), FGrid(AGrid), FWriteBack(std::move(WriteBack)) {
  // No owner: the grid frees the editor itself.
  SetParent(AGrid);
  SetParentColor(false);
  SetBorderStyle(bsNone);
  SetBounds(-200, -200, Width(), Height());
  SetVisible(false);
}

void TvxSmartInplace::SetTextAlign(THorzAlign Value) {
  if (Value == FTextAlign) return;
  FTextAlign = Value;
  if (HandleAllocated()) RecreateWnd();  // the alignment style is fixed at window creation
}

void TvxSmartInplace::CreateParams(TCreateParams& Params) {
  TEdit::CreateParams(Params);
  static constexpr std::uint32_t AlignStyle[] = {ES_LEFT, ES_CENTER, ES_RIGHT};
  Params.Style |= AlignStyle[FTextAlign >= haLeft && FTextAlign <= haRight ? FTextAlign : haLeft];
}

void TvxSmartInplace::ShowEditor(int Col, int Row) {
  FEditing = true;
  if (CaretShown) FGrid->HideCaret();
  CaretShown = false;
  FEditCol = Col;
  FEditRow = Row;

  TvxSmartColumn* Column = FGrid->Columns()[Col];
  SetColor(FGrid->CellColor(Col, Row));
  SetTextAlign(Column->HorzAlign());
  LoadText(FGrid->ReadCell(Col, Row));
  Font().Assign(&Column->Font());

  // The line's height in whatever font the grid's canvas holds now (the one
  // its last drawing left), not the column's.
  FVertAlign = Column->VertAlign();
  FLineHeight = FGrid->Canvas().TextHeight("gM");
  PlaceOverCell();
  Show();
}

// The editor covers only the part of its line inside the cell area. Cut at
// a side, it is the visible part, and scrolls its text as any line edit does,
// so the caret stays in view; cut at the top or bottom, its text stays on the
// cell's line, cut with it.
void TvxSmartInplace::PlaceOverCell() {
  if (!CellStillThere()) return;
  const TEditorPlace P = FGrid->Geometry().EditorPlace(FEditCol, FEditRow, FTextAlign, FVertAlign, FLineHeight);
  const TRect& S = P.Shown;
  SetBounds(S.Left, S.Top, S.Width(), S.Height());
  if (S.IsEmpty()) return;
  SetTextMargins({0, Saturate(TWide(P.Line.Top) - S.Top), 0, Saturate(TWide(S.Bottom) - P.Line.Bottom)});
}

void TvxSmartInplace::EndEdit() {
  if (Visible()) Hide();
  FEditing = false;
}

// Enter, Escape, Up and Down close the editor and give the focus back to the
// grid; they go no further (the grid's current cell does not move).
void TvxSmartInplace::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_UP || Key == VK_DOWN) {
    EndEdit();
    FGrid->SetFocus();
    Key = 0;
    return;
  }
  TEdit::KeyDown(Key, Shift);
}

// Every character is offered to OnFilterChar, with the editor as Sender; a
// refused one is dropped, except Backspace, which cannot be refused.
void TvxSmartInplace::KeyPress(TUTF8Char& Key) {
  bool Allowed = true;
  if (FGrid->OnFilterChar) FGrid->OnFilterChar(this, FEditCol, FEditRow, Key, Allowed);
  if (!Allowed && Key != "\b") Key.clear();
  TEdit::KeyPress(Key);
}

// The edit may not hold the cell's text exactly (bytes that are no UTF-8, a
// text longer than an edit takes): loading it must not write the edit's
// version back over the cell.
void TvxSmartInplace::LoadText(const std::string& Value) {
  TScopedChange<bool> Loading(FLoading, true);
  SetText(Value);
}

void TvxSmartInplace::Change() {
  TEdit::Change();
  if (FLoading) return;
  // The edit of a cell that is gone has nowhere to go.
  if (CellStillThere()) FWriteBack(FEditCol, FEditRow, Text());
}

bool TvxSmartInplace::CellStillThere() const {
  return FEditCol >= 0 && FEditCol < FGrid->ColCount() && FEditRow >= 0 && FEditRow < FGrid->RowCount();
}

// ---------------------------------------------------------------------------
// The grid's side: caret and editor end together.

bool CaretShown = false;

void TvxSmartGrid::HideCaretAndEditor() {
  if (Destroying()) return;
  if (CaretShown) HideCaret();
  CaretShown = false;
  if (D->FInplace) D->FInplace->EndEdit();
}

void TvxSmartGrid::ShowTypingCaret() {
  if (!CaretShown) ShowCaret();
  CaretShown = true;
}

// The editor's text into its cell as the user's edit; the edits of one
// session of the editor are one action.
void TvxSmartGridPrivate::EditorTextChanged(int Col, int Row, const std::string& Text) {
  TUndoAction Action(FUndo, Place(), {TUndoMerge::Editor, FEditColumnID, Row, FEditSession});
  Q.WriteCell(Col, Row, Text, true);
}

void TvxSmartGridPrivate::PlaceEditor() {
  if (FInplace->Editing()) FInplace->PlaceOverCell();
}
