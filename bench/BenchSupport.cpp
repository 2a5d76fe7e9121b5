// The shared pieces of the measurements: the grid on a form, the lazy model
// and its table view, the bare painter, and the heap figure.
#include "BenchSupport.h"

#include <QPaintEvent>
#include <malloc.h>

// uordblks counts the bytes handed out from malloc's arenas and hblkhd those in blocks mapped on
// their own. Large buffers, such as a long vector's, usually land in the second, so leaving it out
// would hide much of the growth. Callers subtract two readings.
std::int64_t HeapInUse() {
  const struct mallinfo2 M = mallinfo2();
  return std::int64_t(M.uordblks) + std::int64_t(M.hblkhd);
}

QFont CellFont() {
  QFont F(QString::fromLatin1(DefaultFontName()));
  // setPixelSize wants a positive size, so this relies on DefaultFontHeight being negative.
  F.setPixelSize(-DefaultFontHeight);
  return F;
}

// ---------------------------------------------------------------------------
// The grid

TBenchGrid::TBenchGrid(int Cols, int Rows, int W, int H) : Form(std::make_unique<TForm>(nullptr)) {
  // The form is 40 pixels larger each way, 1240 x 840 for the default view, so that its edge does
  // not cut the grid.
  Form->SetBounds(0, 0, W + 40, H + 40);
  // The form owns the grid and frees it, so the raw pointer Grid is valid only as long as Form.
  Grid = new TvxSmartGrid(Form.get());
  Grid->SetParent(Form.get());
  Grid->SetBorderStyle(bsNone);
  Grid->SetBounds(0, 0, W, H);
  Grid->SetColCount(Cols);
  Grid->SetRowCount(Rows);
  Form->Show();
  // The first paint happens here, so it does not fall into the caller's measured step.
  FinishPainting();
}

TBenchGrid::~TBenchGrid() = default;

void TBenchGrid::Fill(int To, int From) {
  std::string S;
  for (int C = 0; C < Grid->ColCount(); ++C) {
    TStrings& Lines = Grid->Columns()[C]->Strings();
    Lines.BeginUpdate();
    // Pads a short column with empty lines so that list index and row agree: with 2 lines and From
    // = 5, rows 2 to 4 are added empty and the first text lands on row 5.
    for (int R = Lines.Count(); R < From; ++R) Lines.Add("");
    for (int R = From; R < To; ++R) {
      CellText(C, R, S);
      if (R < Lines.Count())
        Lines.Put(R, S);
      else
        Lines.Add(S);
    }
    Lines.EndUpdate();
  }
}

QScrollBar* VerticalBarOf(const TWinControl* Window) {
  for (QScrollBar* Bar : Window->Widget()->findChildren<QScrollBar*>())
    if (Bar->orientation() == Qt::Vertical) return Bar;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The lazy model and its view

void TVectorModel::Fill(int Rows) {
  std::string S;
  for (std::size_t C = 0; C < FColumns.size(); ++C) {
    auto& Column = FColumns[C];
    // Starts after the stored rows, so a repeated call appends only what is missing and keeps
    // existing texts. FRows is untouched.
    for (int R = int(Column.size()); R < Rows; ++R) {
      CellText(int(C), R, S);
      Column.push_back(S);
    }
  }
}

void TVectorModel::SetRowCount(int Rows) {
  beginResetModel();
  FRows = Rows;
  endResetModel();
}

const std::string& TVectorModel::Text(int Col, int Row) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string Empty;
  const auto& Column = FColumns[std::size_t(Col)];
  return std::size_t(Row) < Column.size() ? Column[std::size_t(Row)] : Empty;
}

QVariant TVectorModel::data(const QModelIndex& I, int Role) const {
  if (Role != Qt::DisplayRole || !I.isValid()) return {};
  const std::string& S = Text(I.column(), I.row());
  if (S.empty()) return {};
  return QString::fromUtf8(S.data(), qsizetype(S.size()));
}

TBenchTableView::TBenchTableView(QAbstractItemModel* Model) {
  View.setFont(CellFont());
  View.setModel(Model);
  // The default section size is held to at least the minimum, which a style may set above 18
  // pixels, so the minimum is lowered first.
  View.verticalHeader()->setMinimumSectionSize(1);
  View.verticalHeader()->setDefaultSectionSize(RowHeight);
  View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  View.horizontalHeader()->setDefaultSectionSize(ColumnWidth);
  View.resize(ViewWidth, ViewHeight);
  View.show();
  FinishPainting();
}

void TBenchTableView::RepaintAll() {
  // update() only queues the header paints; FinishPainting delivers them after the cells'
  // immediate repaint().
  View.horizontalHeader()->viewport()->update();
  View.verticalHeader()->viewport()->update();
  View.viewport()->repaint();
  FinishPainting();
}

// ---------------------------------------------------------------------------
// The bare painter

TBarePainter::TBarePainter(const TVectorModel& Model) : FModel(Model) {
  // Qt no longer erases the background, so paintEvent must cover the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(CellFont());
  resize(ViewWidth, ViewHeight);
  show();
  FinishPainting();
}

void TBarePainter::paintEvent(QPaintEvent* E) {
  QPainter P(this);
  const QRect Area = E->rect();
  // QRect's bottom is inclusive: a full paint covers y 0 to 799, which gives rows 0 to 44.
  const int FirstRow = Area.top() / RowHeight, LastRow = Area.bottom() / RowHeight;
  const int FirstCol = Area.left() / ColumnWidth;
  const int LastCol = std::min(FModel.columnCount() - 1, Area.right() / ColumnWidth);
  P.fillRect(Area, Qt::white);
  for (int R = FirstRow; R <= LastRow && R < FModel.rowCount(); ++R) {
    for (int C = FirstCol; C <= LastCol; ++C) {
      const QRect Cell(C * ColumnWidth, R * RowHeight, ColumnWidth, RowHeight);
      // Leaves the last pixel column and row of the cell to the grid lines: 79 x 17 of 80 x 18.
      P.fillRect(Cell.adjusted(0, 0, -1, -1), Qt::white);
      P.setPen(Qt::lightGray);
      P.drawLine(Cell.topRight(), Cell.bottomRight());
      P.drawLine(Cell.bottomLeft(), Cell.bottomRight());
      const std::string& S = FModel.Text(C, R);
      if (S.empty()) continue;
      P.setPen(Qt::black);
      P.drawText(Cell.adjusted(2, 0, -3, -1), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromUtf8(S.data(), qsizetype(S.size())));
    }
  }
}
