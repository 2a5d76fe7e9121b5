// The in-place editor: a borderless one-line edit placed exactly over the
// text area of the current cell, and cut to the cell area, writing every
// change of its text into the cell as a user edit.
#pragma once

#include <functional>
#include <string>

#include "GridTypes.h"
#include "StdCtrls.h"

class TvxSmartGrid;

// Whether the typing caret is shown: one flag for every grid of the program,
// as the platform has one caret. The editor hides the caret as it opens.
extern bool CaretShown;

class TvxSmartInplace : public TEdit {
public:
  // Where each change of the text goes, as the user's edit of the cell.
  using TWriteBack = std::function<void(int Col, int Row, const std::string& Text)>;
  TvxSmartInplace(TvxSmartGrid* AGrid, TWriteBack WriteBack);

  TvxSmartGrid* Grid() const { return FGrid; }
  THorzAlign TextAlign() const { return FTextAlign; }
  void SetTextAlign(THorzAlign Value);  // recreates the edit window for the new alignment
  int EditCol() const { return FEditCol; }
  int EditRow() const { return FEditRow; }
  // From the moment the editor opens until EndEdit.
  bool Editing() const { return FEditing; }

  void ShowEditor(int Col, int Row);
  void EndEdit();
  // Its cell's row moved under it (a data source's rows changed elsewhere):
  // the edit goes on in the same cell, placed there by the next layout.
  void FollowRow(int Row) { FEditRow = Row; }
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
  bool CellStillThere() const;  // code may take rows or columns away while the editor is open

  TvxSmartGrid* FGrid;
  TWriteBack FWriteBack;
  THorzAlign FTextAlign = haLeft;
  int FEditCol = 0;
  int FEditRow = 0;
  TVertAlign FVertAlign = vaCenter;  // the column's, when the editor opened
  int FLineHeight = 0;               // the line's height, measured when it opened
  bool FEditing = false;
  bool FLoading = false;  // ShowEditor is putting the cell's own text in
};
