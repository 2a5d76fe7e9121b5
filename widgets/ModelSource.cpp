// A QAbstractItemModel as the grid's data source: the model's top-level
// cells read as a view shows them and written as a view's delegate writes
// them, its signals told to the grid's store as the source's notices.
#include "ModelSource.h"

#include <QDate>
#include <QDateTime>
#include <QSqlTableModel>
#include <QTime>

#include <algorithm>
#include <climits>

namespace {

// A row's cells with every role they held, to put the row back.
struct TModelRemovedRow final : TRemovedRow {
  int Row = -1;
  std::vector<QMap<int, QVariant>> Cells;
  std::size_t Bytes() const override { return sizeof(*this) + Cells.size() * 64; }
};

// The most values the source keeps to write back exactly.
constexpr std::size_t MaxReplacedValues = 1024;

bool IsTopLevel(const QModelIndex& Parent) { return !Parent.isValid(); }

bool IsTopLevelLayout(const QList<QPersistentModelIndex>& Parents) {
  return Parents.isEmpty() || std::any_of(Parents.begin(), Parents.end(), [](const auto& P) { return !P.isValid(); });
}

int Clamped(qint64 Value) { return int(std::clamp<qint64>(Value, 0, INT_MAX)); }

}  // namespace

ModelSource::ModelSource(QAbstractItemModel* model, QObject* parent) : QObject(parent), FModel(model) {
  if (FModel) follow();
}

ModelSource::~ModelSource() {
  if (FModel) FModel->disconnect(this);
}

void ModelSource::setLocale(const QLocale& locale) {
  FLocale = locale;
  if (TCellSourceListener* L = Listener()) L->Reset();
}

// ---------------------------------------------------------------------------
// The model's signals

void ModelSource::follow() {
  QAbstractItemModel* M = FModel;
  connect(M, &QAbstractItemModel::dataChanged, this, &ModelSource::onDataChanged);
  connect(M, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation O, int First, int Last) {
    if (TCellSourceListener* L = Listener(); L && O == Qt::Horizontal) L->TitlesChanged(First, Last);
  });
  connect(M, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& P, int First, int Last) {
    if (TCellSourceListener* L = Listener(); L && IsTopLevel(P)) L->RowsInserted(First, Last - First + 1);
  });
  connect(M, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& P, int First, int Last) {
    if (TCellSourceListener* L = Listener(); L && IsTopLevel(P)) L->RowsRemoved(First, Last - First + 1);
  });
  connect(M, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex& From, int First, int Last, const QModelIndex& To, int Row) {
            tellMove(From, First, Last, To, Row,
                     {&TCellSourceListener::RowsMoved, &TCellSourceListener::RowsRemoved,
                      &TCellSourceListener::RowsInserted});
          });
  connect(M, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex& P, int First, int Last) {
    if (TCellSourceListener* L = Listener(); L && IsTopLevel(P)) L->ColumnsInserted(First, Last - First + 1);
  });
  connect(M, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex& P, int First, int Last) {
    if (TCellSourceListener* L = Listener(); L && IsTopLevel(P)) L->ColumnsRemoved(First, Last - First + 1);
  });
  connect(M, &QAbstractItemModel::columnsMoved, this,
          [this](const QModelIndex& From, int First, int Last, const QModelIndex& To, int Column) {
            tellMove(From, First, Last, To, Column,
                     {&TCellSourceListener::ColumnsMoved, &TCellSourceListener::ColumnsRemoved,
                      &TCellSourceListener::ColumnsInserted});
          });
  connect(M, &QAbstractItemModel::modelReset, this, [this] {
    FReplaced.clear();
    FReplacedOrder.clear();
    if (TCellSourceListener* L = Listener()) L->Reset();
  });
  connect(M, &QAbstractItemModel::layoutAboutToBeChanged, this, &ModelSource::onLayoutAboutToBeChanged);
  connect(M, &QAbstractItemModel::layoutChanged, this, &ModelSource::onLayoutChanged);
  connect(M, &QObject::destroyed, this, &ModelSource::modelGone);
}

// Changes of other roles (a colour, a check state) show nothing the grid reads.
void ModelSource::onDataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight, const QList<int>& Roles) {
  TCellSourceListener* L = Listener();
  if (!L || !TopLeft.isValid() || !BottomRight.isValid() || !IsTopLevel(TopLeft.parent())) return;
  if (!Roles.isEmpty() && !Roles.contains(Qt::DisplayRole)) return;
  L->CellsChanged(TopLeft.column(), TopLeft.row(), BottomRight.column(), BottomRight.row());
}

// Rows or columns moved to or from another parent come or go as far as the
// top level goes.
void ModelSource::tellMove(const QModelIndex& From, int First, int Last, const QModelIndex& To, int Where,
                           const TMoveNotices& Tell) {
  TCellSourceListener* L = Listener();
  if (!L) return;
  const int Count = Last - First + 1;
  if (IsTopLevel(From) && IsTopLevel(To))
    (L->*Tell.Moved)(First, Count, Where);
  else if (IsTopLevel(From))
    (L->*Tell.Removed)(First, Count);
  else if (IsTopLevel(To))
    (L->*Tell.Inserted)(Where, Count);
}

// The rows the grid follows are held as persistent indexes, which the model
// moves with their rows; a change of the columns' order is followed by
// reading everything afresh.
void ModelSource::onLayoutAboutToBeChanged(const QList<QPersistentModelIndex>& Parents,
                                           QAbstractItemModel::LayoutChangeHint Hint) {
  FFollowed.clear();
  FLayoutChanging = false;
  TCellSourceListener* L = Listener();
  if (!L || !IsTopLevelLayout(Parents) || Hint == QAbstractItemModel::HorizontalSortHint) return;
  FLayoutChanging = true;
  for (int Row : L->RowsToFollow()) FFollowed.emplace_back(Row >= 0 ? FModel->index(Row, 0) : QModelIndex());
}

void ModelSource::onLayoutChanged(const QList<QPersistentModelIndex>& Parents,
                                  QAbstractItemModel::LayoutChangeHint Hint) {
  TCellSourceListener* L = Listener();
  if (!L || !IsTopLevelLayout(Parents)) return;
  if (!std::exchange(FLayoutChanging, false) || Hint == QAbstractItemModel::HorizontalSortHint) {
    L->Reset();
    return;
  }
  std::vector<int> NewRows;
  NewRows.reserve(FFollowed.size());
  for (const QPersistentModelIndex& I : FFollowed) NewRows.push_back(I.isValid() && IsTopLevel(I.parent()) ? I.row() : -1);
  FFollowed.clear();
  L->RowsRearranged(NewRows);
}

// The grid goes back to its own cells; this source shows nothing from now on.
void ModelSource::modelGone() {
  FModel = nullptr;
  FFollowed.clear();
  FReplaced.clear();
  FReplacedOrder.clear();
  if (TCellSourceListener* L = Listener()) {
    SetListener(nullptr);
    L->SourceGone();
  }
}

// ---------------------------------------------------------------------------
// Reading

int ModelSource::RowCount() const { return FModel ? Clamped(FModel->rowCount()) : 0; }

int ModelSource::ColumnCount() const { return FModel ? Clamped(FModel->columnCount()) : 0; }

std::optional<std::string> ModelSource::ColumnTitle(int Col) const {
  if (!FModel) return std::nullopt;
  const QVariant Title = FModel->headerData(Col, Qt::Horizontal, Qt::DisplayRole);
  if (!Title.isValid()) return std::nullopt;
  return shown(Title).toStdString();
}

// As the view's delegate shows it, a string as it stands.
QString ModelSource::shown(const QVariant& Value) const {
  if (Value.typeId() == QMetaType::QString) return Value.toString();
  return FDelegate.displayText(Value, FLocale);
}

// Into the buffer, without a QByteArray between.
void ModelSource::storeShown(const QVariant& Value, std::string& Out) {
  const QString S = shown(Value);
  Out.resize(std::size_t(FEncoder.requiredSpace(S.size())));
  char* End = FEncoder.appendToBuffer(Out.data(), S);
  Out.resize(std::size_t(End - Out.data()));
}

const std::string& ModelSource::Text(int Col, int Row) {
  if (!FModel) {
    FText.clear();
    return FText;
  }
  storeShown(FModel->data(FModel->index(Row, Col), Qt::DisplayRole), FText);
  return FText;
}

// The rows about to be shown reach the model's last page: it is asked for
// more once the paint is over.
void ModelSource::Prefetch(int FirstRow, int LastRow) {
  if (!FModel || FFetchQueued) return;
  const qint64 Page = qint64(LastRow) - FirstRow + 1;
  if (qint64(LastRow) + Page >= RowCount() - 1 && FModel->canFetchMore(QModelIndex())) fetchMoreLater();
}

void ModelSource::fetchMoreLater() {
  FFetchQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FFetchQueued = false;
        if (FModel && FModel->canFetchMore(QModelIndex())) FModel->fetchMore(QModelIndex());
      },
      Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------
// Writing

bool ModelSource::CanWrite(int Col, int Row) const {
  if (!FModel) return false;
  const Qt::ItemFlags F = FModel->flags(FModel->index(Row, Col));
  return F.testFlag(Qt::ItemIsEditable) && F.testFlag(Qt::ItemIsEnabled);
}

// What the cell's editor would have made of the text: a value of the kind
// the cell holds, read in the locale or in C's forms; text otherwise.
QVariant ModelSource::valueFor(const QModelIndex& Index, const QString& Text) const {
  const QVariant Current = FModel->data(Index, Qt::EditRole);
  const int Type = Current.typeId();
  if (Type == QMetaType::QString || !Current.isValid()) return Text;
  if (Text.isEmpty()) return QVariant();
  const QLocale C = QLocale::c();
  bool Ok = false;
  auto Either = [&](auto Read) {
    QVariant V = Read(FLocale);
    if (!Ok) V = Read(C);
    return Ok ? V : QVariant(Text);
  };
  switch (Type) {
    case QMetaType::Int: return Either([&](const QLocale& L) { return QVariant(L.toInt(Text, &Ok)); });
    case QMetaType::UInt: return Either([&](const QLocale& L) { return QVariant(L.toUInt(Text, &Ok)); });
    case QMetaType::LongLong: return Either([&](const QLocale& L) { return QVariant(L.toLongLong(Text, &Ok)); });
    case QMetaType::ULongLong: return Either([&](const QLocale& L) { return QVariant(L.toULongLong(Text, &Ok)); });
    case QMetaType::Double: return Either([&](const QLocale& L) { return QVariant(L.toDouble(Text, &Ok)); });
    case QMetaType::Float: return Either([&](const QLocale& L) { return QVariant(L.toFloat(Text, &Ok)); });
    case QMetaType::Bool: {
      const QString T = Text.trimmed().toLower();
      if (T == u"true" || T == u"1") return true;
      if (T == u"false" || T == u"0") return false;
      return Text;
    }
    case QMetaType::QDate: {
      QDate D = FLocale.toDate(Text, QLocale::ShortFormat);
      if (!D.isValid()) D = QDate::fromString(Text, Qt::ISODate);
      return D.isValid() ? QVariant(D) : QVariant(Text);
    }
    case QMetaType::QTime: {
      QTime T = FLocale.toTime(Text, QLocale::ShortFormat);
      if (!T.isValid()) T = QTime::fromString(Text, Qt::ISODateWithMs);
      return T.isValid() ? QVariant(T) : QVariant(Text);
    }
    case QMetaType::QDateTime: {
      QDateTime D = FLocale.toDateTime(Text, QLocale::ShortFormat);
      if (!D.isValid()) D = QDateTime::fromString(Text, Qt::ISODateWithMs);
      return D.isValid() ? QVariant(D) : QVariant(Text);
    }
    default: return Text;
  }
}

// A value whose text shows it only in part is kept, so that writing that
// text back (an undo) writes the value itself.
void ModelSource::rememberReplaced(const QModelIndex& Index) {
  const QVariant Value = FModel->data(Index, Qt::EditRole);
  if (!Value.isValid() || Value.typeId() == QMetaType::QString) return;
  std::string Shown;
  storeShown(FModel->data(Index, Qt::DisplayRole), Shown);
  const QPersistentModelIndex Key(Index);
  if (!FReplaced.contains(Key)) FReplacedOrder.push_back(Key);
  FReplaced.insert(Key, {Value, std::move(Shown)});
  while (FReplacedOrder.size() > MaxReplacedValues) {
    FReplaced.remove(FReplacedOrder.front());
    FReplacedOrder.pop_front();
  }
}

TSourceResult ModelSource::Write(int Col, int Row, const std::string& Text) {
  if (!FModel) return TSourceResult::Refused("The model is gone.");
  const QModelIndex Index = FModel->index(Row, Col);
  const QPersistentModelIndex Key(Index);
  QVariant Value;
  if (auto Kept = FReplaced.find(Key); Kept != FReplaced.end() && Kept->Shown == Text)
    Value = Kept->Value;
  else
    Value = valueFor(Index, QString::fromUtf8(Text.data(), qsizetype(Text.size())));
  rememberReplaced(Index);
  if (!FModel->setData(Index, Value, Qt::EditRole)) return TSourceResult::Refused("The model did not take the value.");
  return submitUnlessBatched();
}

TSourceResult ModelSource::submitUnlessBatched() {
  if (FBatch || !FModel || FModel->submit()) return TSourceResult::Done();
  if (TCellSourceListener* L = Listener()) L->Error("The model could not store the change.");
  return TSourceResult::Done();
}

TSourceResult ModelSource::BeginWrites() {
  FBatch = true;
  return TSourceResult::Done();
}

TSourceResult ModelSource::CommitWrites() {
  FBatch = false;
  return submitUnlessBatched();
}

// ---------------------------------------------------------------------------
// Rows: whether the model takes them is known once it is asked.

bool ModelSource::CanInsertRow(int Row) const { return FModel && Row >= 0 && Row <= RowCount(); }

TSourceResult ModelSource::InsertRow(int Row) {
  if (!FModel || !FModel->insertRows(Row, 1)) return TSourceResult::Refused("The model does not take a new row here.");
  // A QSqlTableModel cannot store a row without values: it stores it with its first.
  if (qobject_cast<QSqlTableModel*>(FModel.data())) return TSourceResult::Done();
  return submitUnlessBatched();
}

bool ModelSource::CanRemoveRow(int Row) const { return FModel && Row >= 0 && Row < RowCount(); }

TSourceResult ModelSource::RemoveRow(int Row, std::unique_ptr<TRemovedRow>& Removed) {
  if (!FModel) return TSourceResult::Refused("The model is gone.");
  auto Record = std::make_unique<TModelRemovedRow>();
  Record->Row = Row;
  for (int C = 0; C < FModel->columnCount(); ++C) Record->Cells.push_back(FModel->itemData(FModel->index(Row, C)));
  const int Before = FModel->rowCount();
  if (!FModel->removeRows(Row, 1)) return TSourceResult::Refused("The model does not remove this row.");
  Removed = std::move(Record);
  TSourceResult Result = submitUnlessBatched();
  if (FModel && FModel->rowCount() == Before) selectAfresh();
  return Result;
}

// Each role on its own, the edit role first: setItemData stops at the first
// role a model refuses, and a QSqlTableModel takes the edit role alone. A
// display role the edit role has set already is not written again.
void ModelSource::restoreRoles(const QModelIndex& Index, const QMap<int, QVariant>& Roles) {
  const bool Edited = Roles.contains(Qt::EditRole) && FModel->setData(Index, Roles.value(Qt::EditRole), Qt::EditRole);
  for (auto It = Roles.begin(); It != Roles.end(); ++It)
    if (It.key() != Qt::EditRole && !(Edited && It.key() == Qt::DisplayRole))
      FModel->setData(Index, It.value(), It.key());
}

// A QSqlTableModel that stores each change at once keeps a removed row,
// marked, until it reads its table again, which the grid does for it (it
// shows no marked rows); inside a batch, after storing what the batch has
// written so far. One that stores on the program's submitAll keeps the row
// marked, as the program's other edits are pending too.
void ModelSource::selectAfresh() {
  auto* Table = qobject_cast<QSqlTableModel*>(FModel.data());
  if (!Table || Table->editStrategy() == QSqlTableModel::OnManualSubmit) return;
  if (FBatch) Table->submitAll();
  Table->select();
}

TSourceResult ModelSource::RestoreRow(const TRemovedRow& Removed) {
  const auto* Record = dynamic_cast<const TModelRemovedRow*>(&Removed);
  if (!FModel || !Record) return TSourceResult::Refused("The row cannot be brought back.");
  const int Row = std::clamp(Record->Row, 0, RowCount());
  if (!FModel->insertRows(Row, 1)) return TSourceResult::Refused("The model does not take the row back.");
  for (int C = 0; C < int(Record->Cells.size()) && C < FModel->columnCount(); ++C)
    restoreRoles(FModel->index(Row, C), Record->Cells[std::size_t(C)]);
  TSourceResult Result = submitUnlessBatched();
  Result.Row = Row;
  return Result;
}

// ---------------------------------------------------------------------------
// Order

bool ModelSource::CanSortRows() const { return FModel != nullptr; }

TSourceResult ModelSource::SortRows(const std::vector<TSourceSortKey>& Keys) {
  for (auto K = Keys.rbegin(); K != Keys.rend(); ++K) {
    if (!FModel) return TSourceResult::Refused("The model is gone.");
    FModel->sort(K->Col, K->Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
  return TSourceResult::Done();
}
