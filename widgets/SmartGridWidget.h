// SmartGridWidget: a TvxSmartGrid as an ordinary Qt widget, for layouts,
// splitters, dock and tab widgets, scroll areas and dialogs.
//
//   auto* Table = new SmartGridWidget(splitter);
//   Table->grid()->SetColCount(3);
//   connect(Table, &SmartGridWidget::currentCellChanged, this, &MainWindow::showCell);
//
// The widget speaks Qt's language: its own functions and signals take the
// row first, then the column, with QTableWidget's names and meanings
// (currentCellChanged(currentRow, currentColumn, previousRow,
// previousColumn), cellChanged(row, column), text(row, column)). The grid
// itself, reached through grid(), keeps its own (column, row) order and
// UTF-8 byte strings for everything the widget does not wrap.
//
// The widget owns its grid and frees it with itself (also when Qt deletes a
// parent first). A program may free the grid first: grid() is then null and
// the widget stays empty. Either may be deleted anywhere, also in a slot of
// the widget's signals or a handler of the grid's events: a grid deleted
// while its own code runs below the slot is gone for the program at once and
// freed once control is back in the event loop.
//
// Keys: the grid gets the keys it answers (its navigation, editing and
// clipboard keys, and typing) before the shortcuts of the window and keeps
// them from the widgets above it (a dialog's default button does not also
// fire on Enter). Other keys travel on as from any Qt widget: Tab and
// Shift+Tab move the focus, Escape closes a dialog, Ctrl+Tab switches tabs.
#pragma once

#include <QList>
#include <QString>
#include <QTableWidgetSelectionRange>
#include <QWidget>

#include <array>
#include <memory>

#include "SmartGrid.h"

class QAbstractItemModel;
class ModelSource;

class SmartGridWidget : public QWidget, private TGridListener {
  Q_OBJECT

public:
  explicit SmartGridWidget(QWidget* parent = nullptr);
  ~SmartGridWidget() override;

  // The grid, for everything the widget does not wrap; null once the
  // program has freed it.
  TvxSmartGrid* grid() const { return FGrid; }

  int rowCount() const;
  int columnCount() const;

  // A cell's text, decoded from UTF-8 (bytes that are not UTF-8 read as
  // U+FFFD); empty for a cell outside the grid.
  QString text(int row, int column) const;
  // Writes a cell as program code does (the grid's Cells: no user-edit
  // events, no cellChanged); nothing happens for a cell outside the grid.
  void setText(int row, int column, const QString& text);

  // The current cell; -1 when the grid has no cells (or no grid).
  int currentRow() const;
  int currentColumn() const;
  // Makes the cell current and the whole selection, as a click does: it
  // scrolls into view and currentCellChanged follows if it moved. A cell
  // outside the grid changes nothing.
  void setCurrentCell(int row, int column);
  // The grid has one selected range, which always holds the current cell.
  QList<QTableWidgetSelectionRange> selectedRanges() const;
  // select: the range becomes the selection; the current cell stays when it
  // is one of the range's corners, otherwise the top-left corner becomes
  // current (the corner opposite is where Shift and the arrows go on from).
  // Not select: a selection that meets the range shrinks to the current
  // cell. A range that does not lie inside the grid changes nothing.
  void setRangeSelected(const QTableWidgetSelectionRange& range, bool select);

  // The model the grid shows (ModelSource.h says how it reads and writes
  // it), as a Qt view shows one: the widget does not own it. Null: the
  // grid's own cells again, with no rows and no columns; so also once the
  // model is destroyed. What the grid does on a model is README's "Cells
  // from where the data lives".
  void setModel(QAbstractItemModel* model);
  QAbstractItemModel* model() const;

  // Room for the grid's columns and up to ten rows, within 800 x 600; at
  // least the minimum: the header, one row and both scroll bars. A change
  // of either tells the layout (updateGeometry).
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Signals that follow the grid's events. A std::function the program
  // assigns to the grid's event of the same meaning runs first, then the
  // signal. Only connected signals cost anything.
Q_SIGNALS:
  // The current cell is another one: it moved (by the user, the program or
  // a change of the counts), or rows were inserted or deleted above it or
  // at its row, so that it stands on another row's cell. Once per change; a
  // key that leaves it where it was (Up on row 0) emits nothing.
  void currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
  // A user edit stored a new text in the cell (typing, the in-place editor,
  // Delete, cut, paste, a fill, undo and redo): emitted after the store, so
  // text(row, column) is the new text. Writes of the program emit nothing.
  void cellChanged(int row, int column);
  // Enter offered the current cell's text (after OnCellAssignment).
  void cellAssigned(int row, int column, const QString& text);
  // The user inserted or appended a row (OnInsertRow), or removed one (OnDeleteRow).
  void rowInserted(int row);
  void rowDeleted(int row);
  // A mouse button went down on a column's header or a row's gutter, which
  // then became the selection (OnHeaderClick, OnGutterClick).
  void headerClicked(int column, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void gutterClicked(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // The model (or the grid's data source) refused a write of the cell, or
  // failed (column -1: a row it would not insert or remove; row -1 too:
  // nothing the user did), after the grid's OnSourceError.
  void sourceError(int row, int column, const QString& message);

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void connectNotify(const QMetaMethod& signal) override;

private:
  // TGridListener
  void ColRowChanged() override;
  void CurrentCellShifted() override;
  void CellEdited(int Col, int Row) override;
  void CellAssigned(int Col, int Row, const std::string& Text) override;
  void RowInserted(int Row) override;
  void RowDeleted(int Row) override;
  void HeaderClicked(int Col, TMouseButton Button, TShiftState Shift) override;
  void GutterClicked(int Row, TMouseButton Button, TShiftState Shift) override;
  void LayoutChanged() override;
  void SourceError(int Col, int Row, const std::string& Message) override;
  void GridGoing() override;

  bool hasCell(int row, int column) const;
  bool gridAnswers(const QKeyEvent* e) const;
  void followGridWindow();
  void hintMayHaveChanged();
  void followFont();
  void modelGone();

  TvxSmartGrid* FGrid;
  // The current cell last reported, and whether rows moved under it since.
  int FShownRow = 0;
  int FShownColumn = 0;
  bool FShifted = false;
  // cellChanged is connected: a paste asks this for every cell it writes.
  bool FCellChangedHeard = false;
  QSize FHint;
  // What the widget last gave the grid's font, header, gutter and footer
  // fonts: each follows the widget's font while it still holds that.
  std::array<TFont, 4> FGivenFonts;
  // The source over the model setModel was given.
  std::unique_ptr<ModelSource> FModelSource;
};
