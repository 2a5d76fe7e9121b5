// Accessibility of a control that shows a table of cells: what it tells
// assistive technology (screen readers, magnifiers) through a plain
// interface it implements, and the notices it gives when what they see
// changes. The platform turns both into the desktop's accessible table: the
// control's client area is the table, each cell a child with its text, the
// column and row headers the cells' headers, the current cell the focused
// child, and an open editor a child of its own.
//
// Rows and columns are the table's as assistive technology counts them
// (a control may leave hidden columns out). Notices cost next to nothing
// while no assistive technology listens.
#pragma once

#include <string>

#include "Types.h"

class TWinControl;

class TAccessibleTable {
public:
  virtual ~TAccessibleTable() = default;

  virtual int AccessibleRowCount() const = 0;
  virtual int AccessibleColumnCount() const = 0;
  virtual std::string AccessibleCellText(int Row, int Column) const = 0;
  // A header's text; empty when the column or row has none.
  virtual std::string AccessibleColumnHeader(int Column) const = 0;
  virtual std::string AccessibleRowHeader(int Row) const = 0;
  // Where a cell lies in client coordinates, an empty rectangle while it is
  // out of view; and the cell at a client point, (-1, -1) for none. X is the
  // column, Y the row.
  virtual TRect AccessibleCellRect(int Row, int Column) const = 0;
  virtual TPoint AccessibleCellAt(TPoint ClientPos) const = 0;
  // The selected cells, an inclusive range (Left and Right the columns, Top
  // and Bottom the rows); all -1 when nothing is selected.
  virtual TRect AccessibleSelection() const = 0;
  // The current cell (X the column, Y the row); (-1, -1) when there is none.
  virtual TPoint AccessibleCurrentCell() const = 0;
  virtual bool AccessibleCellEditable(int Row, int Column) const = 0;
  // The in-place editor while it is open, else null.
  virtual TWinControl* AccessibleEditor() const = 0;
};

// Whether assistive technology listens: a notice that costs something to
// prepare can be left out while it does not.
bool AccessibilityListening();

// The notices; Table is the control that implements TAccessibleTable.
// The current cell moved: its cell becomes the focused child.
void AccessibleCurrentCellMoved(TWinControl* Table);
// The selection changed.
void AccessibleSelectionChanged(TWinControl* Table);
// A cell's text changed. Changes made together (a paste of many cells) are
// told as one change of the cells they cover, once the event that made them
// is over.
void AccessibleCellChanged(TWinControl* Table, int Row, int Column);
// Rows or columns came or went: everything is to be asked again.
void AccessibleTableReset(TWinControl* Table);
