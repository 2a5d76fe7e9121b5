// The in-place editor: opened over the current cell's text area with the
// cell's text, colour, font and alignment; every change of its text is a
// user edit of the cell.
#include "SmartInplace.h"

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
  if (CaretShown) FGrid->HideCaret();
  CaretShown = false;
  FEditCol = Col;
  FEditRow = Row;

  TvxSmartColumn* Column = FGrid->Columns()[Col];
  SetColor(FGrid->CellColor(Col, Row));
  SetTextAlign(Column->HorzAlign());
  LoadText(FGrid->ReadCell(Col, Row));
  Font().Assign(&Column->Font());

  TRect R = FGrid->ContentToClient(FGrid->CellRect(Col, Row));
  if (FTextAlign == haRight) R.Right += 1;
  R = Rect(R.Left + 4, R.Top + 3, R.Right - 4, R.Bottom - 3);

  // Measured in whatever font the grid's canvas holds now, as the editor's
  // line height has always been.
  const int TH = FGrid->Canvas().TextHeight("gM");
  int EditTop = R.Top + (R.Height() - TH) / 2;
  if (Column->VertAlign() == vaTop) EditTop = R.Top - 1;
  if (Column->VertAlign() == vaBottom) EditTop = R.Bottom - TH + 1;
  SetBounds(R.Left, EditTop, R.Width(), TH);
  Show();
}

void TvxSmartInplace::EndEdit() {
  if (Visible()) Hide();
  FGrid->FEditing = false;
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
  FLoading = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } Reset{FLoading};
  SetText(Value);
}

void TvxSmartInplace::Change() {
  TEdit::Change();
  if (FLoading) return;
  // The editor can outlive its cell (rows or columns taken away by code
  // while it is open); the edit of a cell that is gone has nowhere to go.
  if (FEditCol < 0 || FEditCol >= FGrid->ColCount() || FEditRow < 0 || FEditRow >= FGrid->RowCount()) return;
  FGrid->WriteCell(FEditCol, FEditRow, Text(), true);
}
