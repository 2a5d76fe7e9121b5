// ModelSource: any QAbstractItemModel as the grid's data source, its
// top-level rows and columns as the grid's cells. SmartGridWidget::setModel
// makes one; a grid on a form of the platform layer takes one directly:
//
//   ModelSource Orders(&Model);
//   Grid->SetSource(&Orders);
//
// Reading. Titles are the model's horizontal headerData, texts its
// Qt::DisplayRole, as QStyledItemDelegate writes them for a view: numbers
// and dates in the locale's short forms, a string as it is (line breaks
// too). Nothing is copied: each paint asks the model for the cells it shows.
// A lazy model (canFetchMore) is asked for more rows, outside the paint,
// whenever the grid is about to show its last page, as Qt's views ask.
//
// Writing. A cell is written when its flags() hold ItemIsEditable and
// ItemIsEnabled, through setData(..., Qt::EditRole). The text goes in as
// the kind of value the cell holds, read in the locale or in C's forms (an
// int, a double, a date; text that reads as none goes in as text); an empty
// text clears a cell that holds no string. A write the grid takes back (an
// undo) of a value whose text shows less than it holds (a double's digits, a
// time's seconds) writes the value back exactly. After each write outside a
// batch, and at the end of a batch, the model is asked to submit() (a
// QSqlTableModel in OnRowChange or OnFieldChange then stores the row).
// insertRows and removeRows add and remove rows; a removed row comes back
// with every role its cells held (itemData), the edit role first. A
// QSqlTableModel that stores each change at once is read afresh (select)
// once a removed row is gone from its table, rather than showing it marked.
//
// Sorting. The grid's sort calls the model's own sort(column, order), once
// per key from the last to the first: QStandardItemModel's and
// QSortFilterProxyModel's sorts are stable, so the first key counts first.
// A model has no flag saying it sorts: the sort is always tried, and counts
// as done (QAbstractItemModel's own sort does nothing). The model tells the
// new order (layoutChanged), which the grid follows.
//
// The model's signals are followed: dataChanged, headerDataChanged, rows
// and columns inserted, removed and moved, modelReset, layoutChanged (the
// grid's current cell and selection follow their rows through a sort), and
// the model's destruction, after which the grid shows its own cells again.
// The source does not own the model.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringEncoder>
#include <QStyledItemDelegate>

#include <deque>
#include <string>
#include <vector>

#include "CellSource.h"

class ModelSource : public QObject, public TCellSource {
  Q_OBJECT

public:
  explicit ModelSource(QAbstractItemModel* model, QObject* parent = nullptr);
  ~ModelSource() override;

  // Null once the model is destroyed.
  QAbstractItemModel* model() const { return FModel; }

  // The locale the texts are shown and read in (the default locale at first).
  QLocale locale() const { return FLocale; }
  void setLocale(const QLocale& locale);

  // TCellSource
  int RowCount() const override;
  int ColumnCount() const override;
  std::optional<std::string> ColumnTitle(int Col) const override;
  const std::string& Text(int Col, int Row) override;
  void Prefetch(int FirstRow, int LastRow) override;
  bool CanWrite(int Col, int Row) const override;
  TSourceResult Write(int Col, int Row, const std::string& Text) override;
  TSourceResult BeginWrites() override;
  TSourceResult CommitWrites() override;
  bool CanInsertRow(int Row) const override;
  TSourceResult InsertRow(int Row) override;
  bool CanRemoveRow(int Row) const override;
  TSourceResult RemoveRow(int Row, std::unique_ptr<TRemovedRow>& Removed) override;
  TSourceResult RestoreRow(const TRemovedRow& Removed) override;
  bool CanSortRows() const override;
  TSourceResult SortRows(const std::vector<TSourceSortKey>& Keys) override;

private:
  // A value a write replaced, with the text it showed.
  struct TReplacedValue {
    QVariant Value;
    std::string Shown;
  };

  void follow();
  QString shown(const QVariant& Value) const;
  void storeShown(const QVariant& Value, std::string& Out);
  QVariant valueFor(const QModelIndex& Index, const QString& Text) const;
  void rememberReplaced(const QModelIndex& Index);
  TSourceResult submitUnlessBatched();
  void selectAfresh();
  void restoreRoles(const QModelIndex& Index, const QMap<int, QVariant>& Roles);
  void fetchMoreLater();
  void modelGone();

  void onDataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight, const QList<int>& Roles);
  // What a move of rows, or of columns, is told as.
  struct TMoveNotices {
    void (TCellSourceListener::*Moved)(int, int, int);
    void (TCellSourceListener::*Removed)(int, int);
    void (TCellSourceListener::*Inserted)(int, int);
  };
  void tellMove(const QModelIndex& From, int First, int Last, const QModelIndex& To, int Where, const TMoveNotices& Tell);
  void onLayoutAboutToBeChanged(const QList<QPersistentModelIndex>& Parents, QAbstractItemModel::LayoutChangeHint Hint);
  void onLayoutChanged(const QList<QPersistentModelIndex>& Parents, QAbstractItemModel::LayoutChangeHint Hint);

  QPointer<QAbstractItemModel> FModel;
  QLocale FLocale;
  QStyledItemDelegate FDelegate;  // its displayText is what a view shows
  QStringEncoder FEncoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
  std::string FText;  // the text Text handed out last
  bool FBatch = false;
  bool FFetchQueued = false;
  // The rows the grid follows through a layout change, and whether one is under way.
  std::vector<QPersistentModelIndex> FFollowed;
  bool FLayoutChanging = false;
  // The values writes replaced that their texts show only in part, newest last.
  QHash<QPersistentModelIndex, TReplacedValue> FReplaced;
  std::deque<QPersistentModelIndex> FReplacedOrder;
};
