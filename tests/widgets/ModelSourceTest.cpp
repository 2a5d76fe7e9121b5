// A Qt model as a data source, without a grid: its texts as a view's
// delegate shows them, writes as the delegate's editors make them, rows put
// in, taken out and brought back with every role, the model's signals as
// the source's notices, a lazy model fetched outside the paint, and the
// model's destruction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <memory>
#include <string>
#include <vector>

#include "ModelSource.h"

namespace {

using Log = std::vector<std::string>;

struct TListenerLog final : TCellSourceListener {
  Log Lines;
  std::vector<int> Follow;
  void CellsChanged(int C0, int R0, int C1, int R1) override {
    Lines.push_back("cells " + std::to_string(C0) + "," + std::to_string(R0) + "-" + std::to_string(C1) + "," + std::to_string(R1));
  }
  void RowsInserted(int Row, int Count) override { Lines.push_back("rows+ " + std::to_string(Row) + " " + std::to_string(Count)); }
  void RowsRemoved(int Row, int Count) override { Lines.push_back("rows- " + std::to_string(Row) + " " + std::to_string(Count)); }
  void RowsMoved(int Row, int Count, int To) override {
    Lines.push_back("rows> " + std::to_string(Row) + " " + std::to_string(Count) + " " + std::to_string(To));
  }
  std::vector<int> RowsToFollow() override { return Follow; }
  void RowsRearranged(const std::vector<int>& NewRows) override {
    std::string L = "rearranged";
    for (int R : NewRows) L += " " + std::to_string(R);
    Lines.push_back(L);
  }
  void ColumnsInserted(int Col, int Count) override { Lines.push_back("cols+ " + std::to_string(Col) + " " + std::to_string(Count)); }
  void ColumnsRemoved(int Col, int Count) override { Lines.push_back("cols- " + std::to_string(Col) + " " + std::to_string(Count)); }
  void ColumnsMoved(int Col, int Count, int To) override {
    Lines.push_back("cols> " + std::to_string(Col) + " " + std::to_string(Count) + " " + std::to_string(To));
  }
  void TitlesChanged(int First, int Last) override { Lines.push_back("titles " + std::to_string(First) + "-" + std::to_string(Last)); }
  void Reset() override { Lines.push_back("reset"); }
  void Error(const std::string& Message) override { Lines.push_back("error " + Message); }
  void SourceGone() override { Lines.push_back("gone"); }
  Log Take() { return std::exchange(Lines, {}); }
};

class ModelSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    Model.setColumnCount(3);
    for (int R = 0; R < 4; ++R) {
      QList<QStandardItem*> Row;
      for (int C = 0; C < 3; ++C) Row.append(new QStandardItem(QString("r%1c%2").arg(R).arg(C)));
      Model.appendRow(Row);
    }
    Source = std::make_unique<ModelSource>(&Model);
    Source->setLocale(QLocale::c());
    Source->SetListener(&Listener);
  }
  void TearDown() override { Source.reset(); }

  QStandardItemModel Model;
  TListenerLog Listener;
  std::unique_ptr<ModelSource> Source;
};

TEST_F(ModelSourceTest, TextsAreWhatAViewsDelegateShows) {
  const QLocale German(QLocale::German, QLocale::Germany);
  Source->setLocale(German);
  QStyledItemDelegate Delegate;
  const QVariant Values[] = {QVariant(1234567), QVariant(1234.5678), QVariant(qulonglong(18446744073709551615ull)),
                             QVariant(QDate(2027, 1, 2)), QVariant(QDateTime(QDate(2027, 1, 2), QTime(16, 5, 7))),
                             QVariant(true), QVariant(QString("Zürich\nline two")), QVariant()};
  for (const QVariant& V : Values) {
    SCOPED_TRACE(V.typeName() ? V.typeName() : "invalid");
    Model.setData(Model.index(1, 1), V, Qt::DisplayRole);
    const QString Expected = V.typeId() == QMetaType::QString ? V.toString() : Delegate.displayText(V, German);
    EXPECT_EQ(Source->Text(1, 1), Expected.toStdString());
  }
  EXPECT_EQ(Source->Text(1, 1), "");
  EXPECT_EQ(Source->Text(7, 99), "");  // outside the model
  Model.setHorizontalHeaderLabels({"Name", "Amount"});
  EXPECT_EQ(Source->ColumnTitle(0), "Name");
  EXPECT_EQ(Source->ColumnTitle(2), "3");  // the model's own numbering, as a view's header shows it
  EXPECT_EQ(Source->RowCount(), 4);
  EXPECT_EQ(Source->ColumnCount(), 3);
}

TEST_F(ModelSourceTest, WritesGoInAsTheKindOfValueTheCellHolds) {
  struct TCase {
    QVariant Held;
    std::string Typed;
    QVariant Stored;
  } Cases[] = {
      {42, "43", 43},
      {42, "12 apples", QString("12 apples")},  // no number: the text as typed
      {42, "1,234", 1234},                      // C's forms take a group separator
      {1.5, "2.25", 2.25},
      {QDate(2027, 1, 2), "2027-02-03", QDate(2027, 2, 3)},
      {true, "false", false},
      {QString("text"), "007", QString("007")},
      {42, "", QVariant()},  // cleared
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Typed);
    Model.setData(Model.index(0, 0), C.Held, Qt::EditRole);
    ASSERT_TRUE(Source->CanWrite(0, 0));
    ASSERT_TRUE(Source->Write(0, 0, C.Typed));
    const QVariant V = Model.data(Model.index(0, 0), Qt::EditRole);
    EXPECT_EQ(V.typeId(), C.Stored.typeId());
    EXPECT_EQ(V, C.Stored);
  }
  Model.item(1, 1)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  EXPECT_FALSE(Source->CanWrite(1, 1));
  Model.item(1, 2)->setFlags(Qt::ItemIsEditable);  // editable but disabled: a view edits it no more
  EXPECT_FALSE(Source->CanWrite(2, 1));
}

// Undo writes back the text a cell showed: the value behind it comes back
// whole, not what its text reads as.
TEST_F(ModelSourceTest, WritingBackTheTextAValueShowedWritesTheValue) {
  Model.setData(Model.index(2, 1), 1234.56789, Qt::EditRole);
  Model.setData(Model.index(2, 2), QDateTime(QDate(2027, 1, 2), QTime(16, 5, 7, 250)), Qt::EditRole);
  for (int Col : {1, 2}) {
    const std::string Shown = Source->Text(Col, 2);
    const QVariant Before = Model.data(Model.index(2, Col), Qt::EditRole);
    ASSERT_TRUE(Source->Write(Col, 2, Col == 1 ? "5" : "2000-01-01T00:00:00"));
    ASSERT_TRUE(Source->Write(Col, 2, Shown));
    EXPECT_EQ(Model.data(Model.index(2, Col), Qt::EditRole), Before) << Shown;
  }
}

TEST_F(ModelSourceTest, RowsComeAndGoAndARemovedOneComesBackWithEveryRole) {
  Model.item(1, 0)->setToolTip("tip");
  Model.item(1, 2)->setData(7.125, Qt::EditRole);
  Listener.Take();
  ASSERT_TRUE(Source->CanRemoveRow(1));
  std::unique_ptr<TRemovedRow> Removed;
  ASSERT_TRUE(Source->RemoveRow(1, Removed));
  ASSERT_TRUE(Removed);
  EXPECT_EQ(Source->Text(0, 1), "r2c0");
  ASSERT_TRUE(Source->CanInsertRow(3));
  ASSERT_TRUE(Source->InsertRow(3));
  const TSourceResult Back = Source->RestoreRow(*Removed);
  ASSERT_TRUE(Back);
  EXPECT_EQ(Back.Row, 1);
  EXPECT_EQ(Model.item(1, 0)->toolTip(), "tip");
  EXPECT_EQ(Model.data(Model.index(1, 2), Qt::EditRole), QVariant(7.125));
  EXPECT_EQ(Source->RowCount(), 5);
  // The model tells of each: the grid sorts out which it asked for.
  EXPECT_EQ(Listener.Take(), (Log{"rows- 1 1", "rows+ 3 1", "rows+ 1 1", "cells 0,1-0,1", "cells 1,1-1,1",
                                  "cells 2,1-2,1"}));
}

TEST_F(ModelSourceTest, TheModelsSignalsAreToldTopLevelOnly) {
  Model.setData(Model.index(0, 1), "x");
  Model.setData(Model.index(0, 1), QColor(Qt::red), Qt::BackgroundRole);  // nothing the grid shows
  Model.item(0, 0)->appendRow(new QStandardItem("child"));               // below the top level
  Model.item(0, 0)->child(0)->setText("child two");
  Model.insertRows(4, 2);
  Model.removeRows(0, 1);
  Model.insertColumn(1);
  Model.removeColumns(0, 2);
  Model.setHorizontalHeaderItem(0, new QStandardItem("A"));
  Model.setHeaderData(0, Qt::Vertical, "row header");  // no row headers in the grid
  EXPECT_EQ(Listener.Take(), (Log{"cells 1,0-1,0", "rows+ 4 2", "rows- 0 1", "cols+ 1 1", "cols- 0 2", "titles 0-0"}));
  Model.clear();
  EXPECT_EQ(Listener.Take(), Log{"reset"});

  QStringListModel Names({"a", "b", "c", "d"});
  ModelSource Moving(&Names);
  TListenerLog L;
  Moving.SetListener(&L);
  Names.moveRows(QModelIndex(), 0, 2, QModelIndex(), 4);
  EXPECT_EQ(L.Take(), Log{"rows> 0 2 4"});
  EXPECT_EQ(Moving.Text(0, 0), "c");
  Moving.SetListener(nullptr);
}

// A sort moves rows: the rows the grid follows are told where they went.
TEST_F(ModelSourceTest, ASortOfAProxyTellsWhereTheFollowedRowsWent) {
  QSortFilterProxyModel Proxy;
  Proxy.setSourceModel(&Model);
  ModelSource Sorted(&Proxy);
  TListenerLog L;
  Sorted.SetListener(&L);
  L.Follow = {0, 3, -1};
  Proxy.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(L.Take(), Log{"rearranged 3 0 -1"});
  EXPECT_EQ(Sorted.Text(0, 0), "r3c0");
  Proxy.setFilterFixedString("r1");
  EXPECT_EQ(Sorted.RowCount(), 1);
  EXPECT_FALSE(L.Take().empty());
  Sorted.SetListener(nullptr);
}

// A model that fetches on demand: asked while the last page is about to be
// shown, once the caller is back in the event loop.
TEST_F(ModelSourceTest, ALazyModelIsAskedForMoreOutsideThePaint) {
  struct TLazy : QStandardItemModel {
    int Fetched = 0;
    bool canFetchMore(const QModelIndex&) const override { return Fetched < 2; }
    void fetchMore(const QModelIndex&) override {
      ++Fetched;
      for (int I = 0; I < 10; ++I) appendRow(new QStandardItem("more"));
    }
  } Lazy;
  for (int I = 0; I < 30; ++I) Lazy.appendRow(new QStandardItem("row"));
  ModelSource Lazily(&Lazy);
  TListenerLog L;
  Lazily.SetListener(&L);
  Lazily.Prefetch(0, 9);  // far from the end
  QApplication::processEvents();
  EXPECT_EQ(Lazy.Fetched, 0);
  Lazily.Prefetch(15, 24);
  Lazily.Prefetch(15, 24);
  EXPECT_EQ(Lazy.Fetched, 0);  // not while the paint runs
  QApplication::processEvents();
  EXPECT_EQ(Lazy.Fetched, 1);
  EXPECT_EQ(Lazily.RowCount(), 40);
  EXPECT_EQ(L.Take().size(), 10u);  // one notice a row the model appended
  Lazily.SetListener(nullptr);
}

TEST_F(ModelSourceTest, AModelDestroyedLetsTheGridGo) {
  auto* Gone = new QStandardItemModel(2, 2);
  ModelSource Over(Gone);
  TListenerLog L;
  Over.SetListener(&L);
  delete Gone;
  EXPECT_EQ(L.Take(), Log{"gone"});
  EXPECT_EQ(Over.Listener(), nullptr);
  EXPECT_EQ(Over.model(), nullptr);
  EXPECT_EQ(Over.RowCount(), 0);
  EXPECT_EQ(Over.Text(0, 0), "");
  EXPECT_FALSE(Over.Write(0, 0, "x"));
}

}  // namespace
