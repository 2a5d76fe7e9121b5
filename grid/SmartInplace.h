// The in-place editor: a borderless one-line edit placed exactly over the
// text area of the current cell, and cut to the cell area, writing every
// change of its text into the cell as a user edit.
#pragma once

#include "GridTypes.h"
#include "StdCtrls.h"

class TvxSmartGrid;

class TvxSmartInplace : public TEdit {
public:
  explicit TvxSmartInplace(TvxSmartGrid* AGrid);

  TvxSmartGrid* Grid() const { return FGrid; }
  THorzAlign TextAlign() const { return FTextAlign; }
  void SetTextAlign(THorzAlign Value);  // recreates the edit window for the new alignment
  int EditCol() const { return FEditCol; }
  int EditRow() const { return FEditRow; }
  // From the moment the editor opens until EndEdit.
  bool Editing() const { return FEditing; }

  void ShowEditor(int Col, int Row);
  void EndEdit();
  // Places the editor over its cell as the grid lays it out now; the grid
  // calls it after every change of layout or scroll position.
  void PlaceOverCell();

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(TUTF8Char& Key) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Change() override;

private:
  void LoadText(const std::string& Value);

  TvxSmartGrid* FGrid;
  THorzAlign FTextAlign = haLeft;
  int FEditCol = 0;
  int FEditRow = 0;
  TVertAlign FVertAlign = vaCenter;  // the column's, when the editor opened
  int FLineHeight = 0;               // the line's height, measured when it opened
  bool FEditing = false;
  bool FLoading = false;  // ShowEditor is putting the cell's own text in
};
