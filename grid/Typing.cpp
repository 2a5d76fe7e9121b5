// Typing into the current cell, the typing caret, and what focus changes do.
#include <algorithm>

#include "SmartGrid.h"

void TvxSmartGrid::ShowTypingCaret() {
  if (!CaretShown) ShowCaret();
  CaretShown = true;
}

// Characters typed while the grid has the focus collect in TypedText; each
// keystroke writes all of it into the current cell as a user edit, redraws the
// cell at once and puts the caret after its text.
void TvxSmartGrid::KeyPress(TUTF8Char& Key) {
  TCustomPanel::KeyPress(Key);  // the OnKeyPress handler sees the character first
  if (!FEnabled || ColCount() == 0 || FRowCount <= 0 || FReadOnly) return;
  if (FCurCol < 0 || FCurRow < 0) return;  // no visible column: no cell to type into
  const std::uint32_t Code = CharCode(Key);
  if (Code < 8 || (Code > 8 && Code < 32)) return;
  if (Code == 8) {
    HideCaretAndEditor();
    RemoveLastCharacter(FTypedText);
  } else {
    bool Allowed = true;
    if (OnFilterChar) OnFilterChar(this, FCurCol, FCurRow, Key, Allowed);
    if (!Allowed) return;
    HideCaretAndEditor();
    FTypedText += Key;
  }
  WriteCell(FCurCol, FCurRow, FTypedText, true);
  ScrollIntoView(FCurCol, FCurRow);
  const TPoint P = RedrawCell(FCurCol, FCurRow);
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
