// SmartGridWidget: a TvxSmartGrid as an ordinary Qt widget, for layouts,
// splitters, dock and tab widgets, scroll areas and dialogs.
//
//   auto* Table = new SmartGridWidget(splitter);
//   Table->grid()->SetColCount(3);
//   connect(Table, &SmartGridWidget::currentCellChanged, this, &MainWindow::showCell);
//
// The widget owns its grid and frees it with itself (also when Qt deletes a
// parent first). A program may free the grid first: grid() is then null and
// the widget stays empty (the grid owns one component of the widget's, which
// tells it so). As with any Qt widget, a slot of the widget's own signals
// that wants it gone uses deleteLater(). Everything else is the grid's own API, reached
// through grid(); its texts are UTF-8 byte strings, and text()/setText()
// convert for programs that speak QString.
//
// Keys: the grid gets the keys it answers (its navigation, editing and
// clipboard keys, and typing) before the shortcuts of the window and keeps
// them from the widgets above it (a dialog's default button does not also
// fire on Enter). Other keys travel on as from any Qt widget: Tab and
// Shift+Tab move the focus, Escape closes a dialog, Ctrl+Tab switches tabs.
#pragma once

#include <QString>
#include <QWidget>

#include "SmartGrid.h"

class SmartGridWidget : public QWidget {
  Q_OBJECT

public:
  explicit SmartGridWidget(QWidget* parent = nullptr);
  ~SmartGridWidget() override;

  // The grid, for everything the widget does not wrap; null once the
  // program has freed it.
  TvxSmartGrid* grid() const;

  // A cell's text, decoded from UTF-8 (bytes that are not UTF-8 read as
  // U+FFFD); empty for a cell outside the grid.
  QString text(int col, int row) const;
  // Writes a cell as program code does (Cells: no user-edit events);
  // nothing happens for a cell outside the grid.
  void setText(int col, int row, const QString& text);

  // Room for the grid's columns and up to ten rows, within 800 x 600; at
  // least the minimum: the header, one row and both scroll bars.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Signals from the grid's events of the same meaning. A std::function the
  // program assigns to one of these events still runs, just before the
  // signal: the widget takes it into its relay the next time the grid is
  // reached through grid() or through input.
Q_SIGNALS:
  // The current cell moved (OnColRowChanged): by the user, or by a change
  // of the column or row count.
  void currentCellChanged(int col, int row);
  // A user edit stores text in the cell (OnCellChange, after its handler):
  // typing, the in-place editor, Delete, cut, paste, a fill.
  void cellChanged(int col, int row, const QString& text);
  // Enter offered the current cell's text (OnCellAssignment, after its handler).
  void cellAssigned(int col, int row, const QString& text);
  // The user inserted or appended a row (OnInsertRow), or removed one (OnDeleteRow).
  void rowInserted(int row);
  void rowDeleted(int row);
  // A mouse button went down on a column's header or a row's gutter, which
  // then became the selection (OnHeaderClick, OnGutterClick).
  void headerClicked(int col, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void gutterClicked(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  class TGridWatch;
  bool hasCell(int col, int row) const;
  void relayEvents() const;
  void gridFreed();
  void followGridWindow();

  TvxSmartGrid* FGrid;
};
