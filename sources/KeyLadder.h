// A sparse ladder of keys: the key of every so many rows, learnt while the
// source walks the table, so that a jump far into the table seeks from a
// known row nearby rather than from the first one. Its rungs lie at least
// half a stride apart: a table of N rows holds at most 2N / Stride of them.
#pragma once

#include <QVariant>

#include <map>
#include <optional>

struct TRung {
  qint64 Row = 0;
  QVariantList Key;
};

class TKeyLadder {
public:
  void SetStride(qint64 Rows) { FStride = Rows; }
  qint64 Stride() const { return FStride; }

  // Keeps the key of Row unless a rung lies within half a stride of it.
  void Learn(qint64 Row, const QVariantList& Key);
  // The nearest rung at or before Row, and the nearest after it.
  std::optional<TRung> AtOrBefore(qint64 Row) const;
  std::optional<TRung> After(qint64 Row) const;
  // Rows moved by an insert (Rows = 1) or a removal (Rows = -1) at Row.
  void Shift(qint64 Row, int Rows);
  void Clear() { FRungs.clear(); }
  std::size_t Size() const { return FRungs.size(); }

private:
  std::map<qint64, QVariantList> FRungs;
  qint64 FStride = 16384;
};
