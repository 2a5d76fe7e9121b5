// What every measurement shares: the data (columns of short texts such as
// "r123c4"), a shown grid with a client area of a given size, Qt's table view
// over a lazy model of the same data, a bare QPainter loop over the visible
// cells, the heap in use, and the step that lets Qt finish painting.
#pragma once

#include <QAbstractTableModel>
#include <QEvent>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "SmartGrid.h"

// The size of every view measured, and the grid's default cell size.
constexpr int ViewWidth = 1200;
constexpr int ViewHeight = 800;
constexpr int RowHeight = 18;
constexpr int ColumnWidth = 80;

// The text of cell (Col, Row) written into Out, reusing its buffer so that
// both sides of a comparison pay the same small price for making it.
inline void CellText(int Col, int Row, std::string& Out, char Tag = 'r') {
  char RowDigits[12], ColDigits[12];
  const char* RowEnd = std::to_chars(RowDigits, RowDigits + sizeof RowDigits, Row).ptr;
  const char* ColEnd = std::to_chars(ColDigits, ColDigits + sizeof ColDigits, Col).ptr;
  Out.assign(1, Tag);
  Out.append(RowDigits, std::size_t(RowEnd - RowDigits));
  Out += 'c';
  Out.append(ColDigits, std::size_t(ColEnd - ColDigits));
}

inline std::string CellText(int Col, int Row, char Tag = 'r') {
  std::string S;
  CellText(Col, Row, S, Tag);
  return S;
}

// Write(Col, Row, Text) for every cell of Cols x Rows, row by row as records
// are written.
template <class F>
void ForEachCellText(int Cols, int Rows, char Tag, F&& Write) {
  std::string S;
  for (int R = 0; R < Rows; ++R)
    for (int C = 0; C < Cols; ++C) {
      CellText(C, R, S, Tag);
      Write(C, R, S);
    }
}

// Lets Qt deliver what is pending, the paint of every invalidated area
// included: the end of a measured step on both sides.
inline void FinishPainting() { QApplication::processEvents(); }

// Counts the paint events a widget receives, to check that a measured step
// really painted.
class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget* W) { W->installEventFilter(this); }
  std::int64_t Count() const { return FCount; }

protected:
  bool eventFilter(QObject*, QEvent* E) override {
    if (E->type() == QEvent::Paint) ++FCount;
    return false;
  }

private:
  std::int64_t FCount = 0;
};

// Bytes the heap holds in use (small blocks and mapped ones).
std::int64_t HeapInUse();

// The vertical scroll bar of a window of ours.
QScrollBar* VerticalBarOf(const TWinControl* Window);

// The font both sides draw with: the grid's default font.
QFont CellFont();

// A shown form holding one grid (no border) with a client area of W x H.
struct TBenchGrid {
  TBenchGrid(int Cols, int Rows, int W = ViewWidth, int H = ViewHeight);
  ~TBenchGrid();

  // Cell texts for rows From .. To-1 of every column, through the list.
  void Fill(int To, int From = 0);
  QWidget* Client() const { return Grid->ClientWidget(); }
  QScrollBar* VerticalBar() const { return VerticalBarOf(Grid); }

  std::unique_ptr<TForm> Form;
  TvxSmartGrid* Grid;
};

// The model a Qt developer writes for large data: columns of std::string,
// read on demand.
class TVectorModel : public QAbstractTableModel {
public:
  TVectorModel(int Cols, int Rows) : FColumns(std::size_t(Cols)), FRows(Rows) {}
  // Cell texts for rows 0 .. Rows-1 of every column, appended.
  void Fill(int Rows);
  std::vector<std::string>& Column(int Col) { return FColumns[std::size_t(Col)]; }
  // The text of a cell; empty past the stored rows.
  const std::string& Text(int Col, int Row) const;
  void SetRowCount(int Rows);
  void ChangedAll() { emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1)); }

  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : int(FColumns.size());
  }
  QVariant data(const QModelIndex& I, int Role) const override;

private:
  std::vector<std::vector<std::string>> FColumns;
  int FRows;
};

// A shown table view over a model, sized and styled like the grid: 1200 x
// 800, rows 18 pixels, columns 80, the grid's font.
struct TBenchTableView {
  explicit TBenchTableView(QAbstractItemModel* Model);
  QScrollBar* VerticalBar() const { return View.verticalScrollBar(); }
  // Paints the cells and both headers now (what the grid's full repaint covers).
  void RepaintAll();

  QTableView View;
};

// The least a custom widget does to show the visible cells: per cell a fill,
// its right and bottom grid lines and one aligned drawText.
class TBarePainter : public QWidget {
public:
  explicit TBarePainter(const TVectorModel& Model);

protected:
  void paintEvent(QPaintEvent* E) override;

private:
  const TVectorModel& FModel;
};
