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
// prepare can be left out while it does not. A plain flag, read on every
// stored cell; Qt's reports keep it once the first window is made (before
// that no accessible table exists to tell).
namespace AccessibilityState {
inline bool Listening = false;
}
inline bool AccessibilityListening() { return AccessibilityState::Listening; }

// The notices; Table is the control that implements TAccessibleTable.
// The current cell moved: its cell becomes the focused child.
void AccessibleCurrentCellMoved(TWinControl* Table);
// The selection changed.
void AccessibleSelectionChanged(TWinControl* Table);
// A cell's text changed. Changes made together (a paste of many cells) are
// told as one change of the cells they cover, once the event that made them
// is over.
void AccessibleCellChanged(TWinControl* Table, int Row, int Column);

// The same notice for a control that changes cells one at a time in great
// numbers (a program's writes in a loop): the control keeps one of these,
// whose Changed costs a few comparisons, and the range of cells it covers is
// told once the event that made the changes is over, as AccessibleCellChanged
// tells its changes. A change made while they are told waits for the next
// telling.
class TAccessibleCellChanges {
public:
  explicit TAccessibleCellChanges(TWinControl* Table) : FTable(Table) {}
  ~TAccessibleCellChanges();  // what is not yet told is dropped
  TAccessibleCellChanges(const TAccessibleCellChanges&) = delete;
  TAccessibleCellChanges& operator=(const TAccessibleCellChanges&) = delete;

  // Cell (Row, Column) of the table changed; negative ones are ignored.
  void Changed(int Row, int Column) {
    if (Row < 0 || Column < 0) return;
    if (FCells.Left < 0) {
      Begin(Row, Column);
      return;
    }
    if (Column < FCells.Left) FCells.Left = Column;
    if (Column > FCells.Right) FCells.Right = Column;
    if (Row < FCells.Top) FCells.Top = Row;
    if (Row > FCells.Bottom) FCells.Bottom = Row;
  }

private:
  friend struct TCellChangesTeller;
  void Begin(int Row, int Column);

  TWinControl* FTable;
  TRect FCells{-1, -1, -1, -1};  // not yet told: inclusive, all -1 for none
  bool FQueued = false;           // in the list of those to tell
};

// Rows or columns came or went: everything is to be asked again, and the
// table's changes not yet told are dropped.
void AccessibleTableReset(TWinControl* Table);
