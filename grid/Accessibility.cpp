// The grid as assistive technology sees it: a table of the visible columns
// (hidden ones are left out, as they are on the screen) and all rows, with
// each cell's text, the column headers from the header blocks over each
// column (top line first), the gutter's numbers or strings as row headers,
// the selection, the current cell as the focused child and the open editor.
// The notices come from the navigation funnel, the selection, the cell store
// and changes of shape.
#include <algorithm>

#include "IntRange.h"
#include "SmartGridPrivate.h"

// Both directions through the column positions' numbering: O(1) each, so
// that a notice per stored cell costs the same at any number of columns.
int TvxSmartGridPrivate::AccessibleColumnOf(int Col) const { return FPositions.VisibleNumberOf(Col); }

int TvxSmartGridPrivate::GridColumnOf(int AccessibleColumn) const {
  return FPositions.ColumnOfVisibleNumber(AccessibleColumn);
}

int TvxSmartGridPrivate::AccessibleRowCount() const { return ColCount() > 0 ? std::max(0, RowCount()) : 0; }

int TvxSmartGridPrivate::AccessibleColumnCount() const { return FPositions.VisibleCount(); }

std::string TvxSmartGridPrivate::AccessibleCellText(int Row, int Column) const {
  const int Col = GridColumnOf(Column);
  return Col >= 0 && Row >= 0 && Row < RowCount() ? FCells->Text(Col, Row) : std::string();
}

// The blocks over the column, top line first, their ";" lines as words.
std::string TvxSmartGridPrivate::AccessibleColumnHeader(int Column) const {
  const int Col = GridColumnOf(Column);
  if (Col < 0) return std::string();
  std::string Text;
  for (const THeaderInfo* B : HeaderBlocksOver(Col))
    for (const std::string& Line : BlockLines(B->Str)) {
      if (Line.empty()) continue;
      if (!Text.empty()) Text += ' ';
      Text += Line;
    }
  return Text;
}

std::string TvxSmartGridPrivate::AccessibleRowHeader(int Row) const {
  if (Row < 0 || Row >= RowCount()) return std::string();
  if (FGutterKind == gkNumber) return std::to_string(TWide(Row) + 1);
  if (FGutterKind == gkString && Row < FGutterStrings->Count()) return FGutterStrings->Get(Row);
  return std::string();
}

TRect TvxSmartGridPrivate::AccessibleCellRect(int Row, int Column) const {
  const int Col = GridColumnOf(Column);
  if (Col < 0 || Row < 0 || Row >= RowCount()) return TRect{};
  return Intersection(Q.CellClientRect(Col, Row), Geometry().PaneOf(Col, Row));
}

TPoint TvxSmartGridPrivate::AccessibleCellAt(TPoint ClientPos) const {
  if (!FLayout.CellArea.Contains(ClientPos)) return Point(-1, -1);
  const int Column = AccessibleColumnOf(Q.ColumnAtX(ClientPos.X));
  const int Row = Q.RowAtY(ClientPos.Y);
  return Column >= 0 && Row >= 0 ? Point(Column, Row) : Point(-1, -1);
}

// The selected range's visible columns; none when it holds no visible column.
TRect TvxSmartGridPrivate::AccessibleSelection() const {
  const TRect S = FNav.Selection();
  if (!HasCurrentCell() || S.Right < S.Left) return Rect(-1, -1, -1, -1);
  const int First = FPositions.VisibleBefore(S.Left);
  const int End = S.Right >= ColCount() ? FPositions.VisibleCount() : FPositions.VisibleBefore(S.Right + 1);
  if (End <= First) return Rect(-1, -1, -1, -1);
  return Rect(First, S.Top, End - 1, S.Bottom);
}

TPoint TvxSmartGridPrivate::AccessibleCurrentCell() const {
  const int Column = HasCurrentCell() ? AccessibleColumnOf(FNav.CurCol()) : -1;
  return Column >= 0 ? Point(Column, FNav.CurRow()) : Point(-1, -1);
}

bool TvxSmartGridPrivate::AccessibleCellEditable(int Row, int Column) const {
  return Editable(GridColumnOf(Column), Row);
}

TAccessibleTable* TvxSmartGrid::AccessibleTable() { return D.get(); }

TWinControl* TvxSmartGridPrivate::AccessibleEditor() const {
  return FInplace && FInplace->Visible() ? FInplace.get() : nullptr;
}
