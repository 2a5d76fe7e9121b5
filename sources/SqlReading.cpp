// Reading: a cell's text from the cache, bands read on a miss and ahead of a
// paint, and the key of a band's first row sought from the nearest row whose
// key is known.
#include <QSqlQuery>

#include <cstdlib>

#include "SqlTableSourcePrivate.h"
#include "SqlValueText.h"

namespace {

qint64 Distance(const TAnchor& A, qint64 Row) { return std::abs(A.Row - Row); }

}  // namespace

std::string SqlTableSource::text(int row, int column) {
  if (column < 0 || column >= d->Columns() || row < 0 || row >= d->RowCount()) return {};
  const int Index = row / d->BandRows;
  const TBand* B = d->Cache.Find(Index);  // the common case, without an error object to make
  if (!B) {
    QSqlError Error;
    B = d->Band(Index, Error);
    if (!B) {
      if (Error.isValid()) readFailed(ErrorMessage(Error));
      return {};
    }
  }
  const int InBand = row - Index * d->BandRows;
  if (InBand >= B->Rows) return {};
  return B->Cells[std::size_t(InBand) * std::size_t(d->Columns()) + std::size_t(column)];
}

void SqlTableSource::prefetch(int firstRow, int lastRow) {
  d->FailedBands.clear();
  const int Last = std::min(lastRow, d->RowCount() - 1);
  if (firstRow < 0) firstRow = 0;
  if (firstRow > Last) return;
  // No more bands than the cache holds: a range larger than that would only
  // evict what it read first.
  const int FirstBand = firstRow / d->BandRows;
  const int LastBand = int(std::min<qint64>(Last / d->BandRows, qint64(FirstBand) + d->MaxBands - 1));
  for (int Index = FirstBand; Index <= LastBand; ++Index) {
    QSqlError Error;
    if (!d->Band(Index, Error) && Error.isValid()) {
      readFailed(ErrorMessage(Error));
      return;
    }
  }
}

TBand* SqlTableSource::Private::Band(int Index, QSqlError& Error) {
  if (TBand* B = Cache.Find(Index)) return B;
  if (FailedBands.count(Index)) return nullptr;
  TBand Read;
  const qint64 Start = qint64(Index) * BandRows;
  const int Cols = Columns();
  const int Keys = int(Sql.Keys.size());
  QSqlQuery* Q = nullptr;
  if (!HasKeys()) {
    Q = Run(Sql.BandAt(), {BandRows, Start}, Error);
    Stats.rowsSkipped += Start;
  } else if (Start == 0) {
    Q = Run(Sql.FirstBand(), {BandRows + 1}, Error);
  } else {
    const std::optional<QVariantList> From = KeyOfRow(Start, Error);
    if (From && From->isEmpty()) return &Cache.Insert(Index, std::move(Read));  // past the table's end now
    if (From) Q = Run(Sql.BandFrom(), *From + QVariantList{BandRows + 1}, Error);
  }
  if (!Q) {
    FailedBands.insert(Index);
    return nullptr;
  }
  while (Q->next()) {
    if (Read.Rows == BandRows) {  // the row after the band: its key only
      for (int K = 0; K < Keys; ++K) Read.NextKey << Q->value(K);
      break;
    }
    const int First = HasKeys() ? Keys : 0;
    if (HasKeys()) {
      QVariantList Key;
      for (int K = 0; K < Keys; ++K) Key << Q->value(K);
      Read.Keys.push_back(std::move(Key));
    }
    for (int C = 0; C < Cols; ++C) Read.Cells.push_back(SqlValueText(Q->value(First + C)));
    ++Read.Rows;
  }
  if (Q->lastError().isValid()) {
    Error = Q->lastError();
    Q->finish();
    Prepared.Forget();
    FailedBands.insert(Index);
    return nullptr;
  }
  Q->finish();
  ++Stats.bandReads;
  LastReported.clear();
  if (Read.Rows > 0 && HasKeys()) Ladder.Learn(Start, Read.Keys.front());
  return &Cache.Insert(Index, std::move(Read));
}

namespace {

// The key a cached band knows for Row: one of its own rows', or the key of
// the row just after a full band.
std::optional<QVariantList> CachedKey(const TBandCache& Cache, int BandRows, qint64 Row) {
  const int Index = int(Row / BandRows);
  const qint64 InBand = Row - qint64(Index) * BandRows;
  if (const TBand* B = Cache.Peek(Index); B && InBand < qint64(B->Keys.size())) return B->Keys[std::size_t(InBand)];
  if (InBand == 0 && Index > 0)
    if (const TBand* B = Cache.Peek(Index - 1); B && B->Rows == BandRows && !B->NextKey.isEmpty()) return B->NextKey;
  return std::nullopt;
}

// The known row nearest to Row: either end of the table, a rung of the
// ladder, or the first or last row of a cached band.
TAnchor NearestAnchor(const TBandCache& Cache, const TKeyLadder& Ladder, int BandRows, qint64 Rows, qint64 Row) {
  TAnchor Best{TAnchor::Start, 0, {}};
  auto Consider = [&](const TAnchor& A) {
    if (Distance(A, Row) < Distance(Best, Row)) Best = A;
  };
  Consider({TAnchor::End, Rows, {}});
  if (auto R = Ladder.AtOrBefore(Row)) Consider({TAnchor::Keyed, R->Row, R->Key});
  if (auto R = Ladder.After(Row)) Consider({TAnchor::Keyed, R->Row, R->Key});
  Cache.ForEach([&](int Index, const TBand& B) {
    if (B.Keys.empty()) return;
    const qint64 Start = qint64(Index) * BandRows;
    Consider({TAnchor::Keyed, Start, B.Keys.front()});
    Consider({TAnchor::Keyed, Start + B.Rows - 1, B.Keys.back()});
  });
  return Best;
}

}  // namespace

std::optional<QVariantList> SqlTableSource::Private::Seek(const TAnchor& From, qint64 Target, QSqlError& Error) {
  QSqlQuery* Q = nullptr;
  qint64 Skip = 0;
  if (From.Kind == TAnchor::Start) {
    Skip = Target;
    Q = Run(Sql.SeekFromStart(), {Skip}, Error);
  } else if (From.Kind == TAnchor::End) {
    Skip = From.Row - 1 - Target;
    Q = Run(Sql.SeekFromEnd(), {Skip}, Error);
  } else if (Target >= From.Row) {
    Skip = Target - From.Row;
    Q = Run(Sql.SeekForward(), From.Key + QVariantList{Skip}, Error);
  } else {
    Skip = From.Row - 1 - Target;
    Q = Run(Sql.SeekBackward(), From.Key + QVariantList{Skip}, Error);
  }
  if (!Q) return std::nullopt;
  ++Stats.seeks;
  Stats.rowsSkipped += Skip;
  QVariantList Key;
  if (Q->next())
    for (int K = 0; K < Sql.Keys.size(); ++K) Key << Q->value(K);
  else if (Q->lastError().isValid())
    Error = Q->lastError();
  Q->finish();
  if (Error.isValid()) {
    Prepared.Forget();
    return std::nullopt;
  }
  return Key;
}

// Far from anything known, the seek goes a stride at a time and leaves a
// rung at each step: the next jump near here starts close by.
std::optional<QVariantList> SqlTableSource::Private::KeyOfRow(qint64 Row, QSqlError& Error) {
  if (auto Known = CachedKey(Cache, BandRows, Row)) return Known;
  TAnchor From = NearestAnchor(Cache, Ladder, BandRows, Rows, Row);
  const qint64 Stride = Ladder.Stride();
  while (Distance(From, Row) > Stride) {
    const qint64 Step = From.Row + (Row > From.Row ? Stride : -Stride);
    std::optional<QVariantList> Key = Seek(From, Step, Error);
    if (!Key || Key->isEmpty()) return Key;
    Ladder.Learn(Step, *Key);
    From = {TAnchor::Keyed, Step, *Key};
  }
  return Seek(From, Row, Error);
}

// The walk goes on from the row it reached last (or from the first row),
// a stride at a time, taking the rungs it finds on the way for free.
bool SqlTableSource::learnKeys(qint64 maxRows) {
  if (!d->HasKeys()) return false;
  const qint64 Stride = d->Ladder.Stride();
  TAnchor& From = d->Walked;
  for (qint64 Walked = 0; Walked < maxRows;) {
    const qint64 Target = From.Row + Stride;
    if (Target >= d->Rows) return false;
    if (auto Rung = d->Ladder.After(From.Row); Rung && Rung->Row <= Target) {
      From = {TAnchor::Keyed, Rung->Row, Rung->Key};
      continue;
    }
    QSqlError Error;
    const std::optional<QVariantList> Key = d->Seek(From, Target, Error);
    if (!Key) {
      readFailed(ErrorMessage(Error));
      return true;
    }
    if (Key->isEmpty()) return false;  // the table shrank behind the source's back
    d->Ladder.Learn(Target, *Key);
    From = {TAnchor::Keyed, Target, *Key};
    Walked += Stride;
  }
  return From.Row + Stride < d->Rows;
}
