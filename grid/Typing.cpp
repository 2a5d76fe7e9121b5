// Typing into the current cell, the typing caret, and what focus changes do.
#include <algorithm>

#include "SmartGrid.h"

void TvxSmartGrid::ShowTypingCaret() {
  if (!CaretShown) ShowCaret();
  CaretShown = true;
}

// Characters typed while the grid has the focus collect in TypedText; each
// keystroke writes all of it into the current cell as a user edit, redraws the
// cell at once and puts the caret after its text. A handler that takes the
// cell away or moves the current cell ends the keystroke there.
void TvxSmartGrid::KeyPress(TUTF8Char& Key) {
  TCustomPanel::KeyPress(Key);  // the OnKeyPress handler sees the character first
  if (!FEnabled || ColCount() == 0 || FRowCount <= 0 || FReadOnly) return;
  const int Col = FCurCol;
  const int Row = FCurRow;
  auto StillHere = [&] { return FCurCol == Col && FCurRow == Row && CellExists(Col, Row); };
  if (!StillHere()) return;  // no visible column: no cell to type into
  const std::uint32_t Code = CharCode(Key);
  if (Code < 8 || (Code > 8 && Code < 32)) return;
  if (Code == 8) {
    HideCaretAndEditor();
    RemoveLastCharacter(FTypedText);
  } else {
    bool Allowed = true;
    if (OnFilterChar) OnFilterChar(this, Col, Row, Key, Allowed);
    if (!Allowed || !StillHere()) return;
    HideCaretAndEditor();
    FTypedText += Key;
  }
  FTypedColumnID = FColumns->Items(Col)->ID();
  WriteCell(Col, Row, FTypedText, true);
  if (!StillHere()) return;
  ScrollIntoView(Col, Row);
  const TPoint P = RedrawCell(Col, Row);
  SetCaretPos(P.X, P.Y);
  ShowTypingCaret();
}

// Backspace takes off one whole character, never part of one.
void TvxSmartGrid::RemoveLastCharacter(std::string& S) {
  if (S.empty()) return;
  std::size_t End = S.size() - 1;
  while (End > 0 && (static_cast<unsigned char>(S[End]) & 0xC0) == 0x80) --End;
  S.erase(End);
}

void TvxSmartGrid::WMSetFocus() {
  CreateCaret(1, std::max(1, RowStep() - 2));
  CaretShown = false;
  InvalidateCells();  // the selection frame turns black
}

void TvxSmartGrid::WMKillFocus(TWinControl* NewFocus) {
  if (!Destroying() && NewFocus != FInplace.get()) HideCaretAndEditor();
  CaretShown = false;
  DestroyCaret();
  if (!FEditing && !Destroying()) InvalidateCells();  // the frame turns to the grid colour
}
