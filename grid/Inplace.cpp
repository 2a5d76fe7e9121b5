// The in-place editor: opened over the current cell's text area with the
// cell's text, colour, font and alignment; every change of its text is a
// user edit of the cell. Also the one place that closes it together with the
// typing caret (HideCaretAndEditor), which every move, scroll and edit of
// the grid calls first.
#include "SmartInplace.h"

#include <algorithm>

#include "IntRange.h"
#include "ScopedChange.h"
#include "SmartGrid.h"

TvxSmartInplace::TvxSmartInplace(TvxSmartGrid* AGrid) : TEdit(nullptr), FGrid(AGrid) {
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

  // The editor's line lies where the cell's text lies: its box is the text
  // area one pixel lower and higher, one pixel wider on the right for right
  // alignment, and its line is placed in it as the text is in the text area.
  const TRect Cell = FGrid->CellClientRect(Col, Row);
  const TRect Box = SaturatedRect(TWide(Cell.Left) + 4, TWide(Cell.Top) + 3,
                                  TWide(Cell.Right) + (FTextAlign == haRight ? 1 : 0) - 4, TWide(Cell.Bottom) - 3);
  // Measured in whatever font the grid's canvas holds now, as the editor's
  // line height has always been.
  const TWide TH = FGrid->Canvas().TextHeight("gM");
  const TVertAlign Align = Column->VertAlign();
  const TWide EditTop = AlignedTextY(Box, TH, Align) + (Align == vaTop ? -1 : Align == vaBottom ? 1 : 0);
  // A cell far larger than any window (a column millions of pixels wide)
  // gets an editor that still reaches past the client on every side.
  const TWide Reach = TWide(FGrid->ClientWidth()) + FGrid->ClientHeight() + 65536;
  const TWide EditLeft = std::clamp<TWide>(Box.Left, -Reach, Reach);
  const TWide EditRight = std::clamp<TWide>(Box.Right, -Reach, Reach);
  SetBounds(int(EditLeft), int(std::clamp<TWide>(EditTop, -Reach, Reach)), int(EditRight - EditLeft), int(TH));
  Show();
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
  // The editor can outlive its cell (rows or columns taken away by code
  // while it is open); the edit of a cell that is gone has nowhere to go.
  if (FEditCol < 0 || FEditCol >= FGrid->ColCount() || FEditRow < 0 || FEditRow >= FGrid->RowCount()) return;
  FGrid->EditorTextChanged(FEditCol, FEditRow, Text());
}

// ---------------------------------------------------------------------------
// The grid's side: caret and editor end together.

bool CaretShown = false;

void TvxSmartGrid::HideCaretAndEditor() {
  if (Destroying()) return;
  if (CaretShown) HideCaret();
  CaretShown = false;
  if (FInplace) FInplace->EndEdit();
}

void TvxSmartGrid::ShowTypingCaret() {
  if (!CaretShown) ShowCaret();
  CaretShown = true;
}

// The editor's text into its cell as the user's edit; the edits of one
// session of the editor are one action.
void TvxSmartGrid::EditorTextChanged(int Col, int Row, const std::string& Text) {
  TUndoAction Action(FUndo, Place(), {TUndoMerge::Editor, FEditSession, 0});
  WriteCell(Col, Row, Text, true);
}

// Inserting or deleting rows ends the editor and the caret, wherever they are.
void TvxSmartGrid::RowsMoving() { HideCaretAndEditor(); }
