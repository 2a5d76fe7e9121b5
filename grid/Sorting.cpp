// Sorting the rows: by the program (SortRows) or by a click on a column's own
// header block (SortOnHeaderClick). The order comes from RowOrder.h, or from
// OnSortRows; the store moves the rows, and what moves with them beside the
// cells (the gutter's strings, the program's write marks, the current cell
// and the selection) follows in the store's notice. A sort is one action of
// the user's: its undo step holds the order that takes it back and the keys
// the header showed before.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "RowOrder.h"
#include "SmartGridPrivate.h"

using TSortKeyOf = TvxSmartGridPrivate::TSortKeyOf;

namespace {

// The reorder step's text: the number of keys, each key's column ID and
// direction, then the order, all as ints.
std::string EncodeReorder(const std::vector<int>& Order, const std::vector<TSortKeyOf>& Keys) {
  std::vector<int> Head{int(Keys.size())};
  for (const TSortKeyOf& K : Keys) {
    Head.push_back(K.ColumnID);
    Head.push_back(K.Ascending ? 1 : 0);
  }
  std::string Text((Head.size() + Order.size()) * sizeof(int), '\0');
  std::memcpy(Text.data(), Head.data(), Head.size() * sizeof(int));
  if (!Order.empty()) std::memcpy(Text.data() + Head.size() * sizeof(int), Order.data(), Order.size() * sizeof(int));
  return Text;
}

bool DecodeReorder(const std::string& Text, std::vector<int>& Order, std::vector<TSortKeyOf>& Keys) {
  if (Text.size() % sizeof(int) != 0 || Text.empty()) return false;
  std::vector<int> Ints(Text.size() / sizeof(int));
  std::memcpy(Ints.data(), Text.data(), Text.size());
  const std::size_t KeyCount = std::size_t(std::max(Ints[0], 0));
  if (Ints[0] < 0 || 1 + 2 * KeyCount > Ints.size()) return false;
  for (std::size_t K = 0; K < KeyCount; ++K) Keys.push_back({Ints[1 + 2 * K], Ints[2 + 2 * K] != 0});
  Order.assign(Ints.begin() + std::ptrdiff_t(1 + 2 * KeyCount), Ints.end());
  return true;
}

bool MovesAnyRow(const std::vector<int>& Order) {
  for (std::size_t I = 0; I < Order.size(); ++I)
    if (Order[I] != int(I)) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The program's sort

bool TvxSmartGrid::SortRows(int Col, bool Ascending) { return SortRows(std::vector<TSortColumn>{{Col, Ascending}}); }

// A column named twice counts once, at its first place.
bool TvxSmartGrid::SortRows(const std::vector<TSortColumn>& Keys) {
  std::vector<TSortKeyOf> ByID;
  for (const TSortColumn& K : Keys) {
    if (K.Col < 0 || K.Col >= D->ColCount()) return false;
    const int ID = D->FColumns->Items(K.Col)->ID();
    if (std::none_of(ByID.begin(), ByID.end(), [ID](const TSortKeyOf& Key) { return Key.ColumnID == ID; }))
      ByID.push_back({ID, K.Ascending});
  }
  return D->SortBy(std::move(ByID));
}

std::vector<TSortColumn> TvxSmartGrid::SortColumns() const { return D->SortColumnsOf(D->FSortKeys); }

std::vector<TSortColumn> TvxSmartGridPrivate::SortColumnsOf(const std::vector<TSortKeyOf>& Keys) const {
  std::vector<TSortColumn> Columns;
  for (const TSortKeyOf& K : Keys)
    if (const int Col = ColumnIndexOf(K.ColumnID); Col >= 0) Columns.push_back({Col, K.Ascending});
  return Columns;
}

// The editor's last text is stored first. OnSortRows may veto, give its own
// order, or change the grid: the keys are looked up again after it, and a
// key whose column went ends the sort.
bool TvxSmartGridPrivate::SortBy(std::vector<TSortKeyOf> Keys) {
  if (Keys.empty()) return false;
  if (!FCells->CanReorderRows()) return SortInStore(std::move(Keys));
  if (RowsToSort() > GridLimits::MaxSortedRows) return false;
  Q.HideCaretAndEditor();
  std::vector<int> Order;
  if (Q.OnSortRows) {
    bool Allowed = true;
    Raise(Q.OnSortRows, SortColumnsOf(Keys), Order, Allowed);
    if (!Allowed || FRetired || !FCells->CanReorderRows()) return false;
    Q.HideCaretAndEditor();
  }
  const std::vector<TSortColumn> Columns = SortColumnsOf(Keys);
  if (Columns.size() != Keys.size()) return false;
  if (Order.empty()) {
    if (RowsToSort() > GridLimits::MaxSortedRows) return false;
    Order = SortedOrder(Columns);
  } else if (Order.size() > std::size_t(std::max(RowCount(), 0)) || Order.size() > std::size_t(GridLimits::MaxSortedRows) ||
             RowPositions(Order).empty()) {
    return false;
  }
  TUndoAction Action(FUndo, Place());
  ReorderRowsAsUser(Order, std::move(Keys));
  return true;
}

// A store whose rows live elsewhere (a data source) sorts them there and
// tells how they moved, as of any rearrangement made there: the current cell
// and the selection follow their rows, and the history is forgotten (such a
// sort cannot be undone). OnSortRows may veto it; an Order it fills in is
// refused, since only the source can put its rows in order.
bool TvxSmartGridPrivate::SortInStore(std::vector<TSortKeyOf> Keys) {
  if (!FCells->CanSortRows()) return false;
  Q.HideCaretAndEditor();
  if (Q.OnSortRows) {
    std::vector<int> Order;
    bool Allowed = true;
    Raise(Q.OnSortRows, SortColumnsOf(Keys), Order, Allowed);
    if (!Allowed || !Order.empty() || FRetired || !FCells->CanSortRows()) return false;
    Q.HideCaretAndEditor();
  }
  const std::vector<TSortColumn> Columns = SortColumnsOf(Keys);
  if (Columns.size() != Keys.size()) return false;
  std::vector<TSourceSortKey> SourceKeys;
  for (const TSortColumn& K : Columns) SourceKeys.push_back({K.Col, K.Ascending});
  if (!FCells->SortRows(SourceKeys) || FRetired) return false;
  FSortKeys = std::move(Keys);
  Q.InvalidateHeader();
  return true;
}

// Rows past the last one that holds anything (a text, a gutter string) are
// empty in every column: they sort last and stay where they are, so the sort
// costs what the grid holds, not its row count.
int TvxSmartGridPrivate::RowsToSort() const {
  if (RowCount() <= 0) return 0;
  int Last = std::min(FGutterStrings->Count(), RowCount()) - 1;
  for (int C = 0; C < ColCount() && Last < RowCount() - 1; ++C)
    Last = std::max(Last, std::min(FCells->PrevStoredRow(C, RowCount() - 1), RowCount() - 1));
  return Last + 1;
}

std::vector<int> TvxSmartGridPrivate::SortedOrder(const std::vector<TSortColumn>& Keys) const {
  std::vector<TSortKey> RowKeys;
  for (const TSortColumn& K : Keys)
    RowKeys.push_back({[this, Col = K.Col](int Row) { return std::string_view(FCells->Text(Col, Row)); }, K.Ascending});
  return SortedRowOrder(RowsToSort(), RowKeys, TSortLocale());
}

// Recorded first as the order that takes it back, with the keys shown
// before; an order that moves nothing records nothing and changes only the
// keys.
void TvxSmartGridPrivate::ReorderRowsAsUser(const std::vector<int>& Order, std::vector<TSortKeyOf> Keys) {
  if (MovesAnyRow(Order)) {
    FUndo.Record(TUndoStep::ReorderRows, -1, -1, EncodeReorder(RowPositions(Order), FSortKeys));
    FCells->ReorderRows(Order);
  }
  FSortKeys = std::move(Keys);
  Q.InvalidateHeader();
}

// An undo or redo of a sort. False when the order no longer fits the rows.
bool TvxSmartGridPrivate::ReplayReorder(const std::string& Recorded) {
  std::vector<int> Order;
  std::vector<TSortKeyOf> Keys;
  if (!DecodeReorder(Recorded, Order, Keys) || !FCells->CanReorderRows()) return false;
  if (Order.size() > std::size_t(std::max(RowCount(), 0))) return false;
  std::vector<int> Positions = RowPositions(Order);
  if (Positions.empty()) return false;
  ReorderRowsAsUser(Order, std::move(Keys));
  FReplayedPositions = std::move(Positions);
  return true;
}

// ---------------------------------------------------------------------------
// What moves with the rows

// The store's notice: the gutter's strings and the program's write marks go
// with their rows, and so do the current cell and the selection.
void TvxSmartGridPrivate::RowsReordered(const std::vector<int>& Order) {
  const std::vector<int> Positions = RowPositions(Order);
  if (FGutterStrings->Count() > 0) FGutterStrings->Reorder(Order);
  FUndo.RowsReordered(Positions);
  AccessibleTableReset(&Q);
  Q.Invalidate();
  FollowRows(Positions);
}

void TvxSmartGridPrivate::FollowRows(const std::vector<int>& Positions) {
  const TUndoPlace Now = Place();
  const TUndoPlace Then = FollowedPlace(Now, Positions);
  if (Then.Row == Now.Row && Then.EndRow == Now.EndRow && Then.EndCol == Now.EndCol && Then.Selection == Now.Selection)
    return;
  MoveCurrentCell(Then.Col, Then.Row, TSelect::FollowRows, Then.Selection, Point(Then.EndCol, Then.EndRow));
}

// Each row index of P where its row went. A selection whose rows stay
// together follows them as a block; one whose rows the order scattered
// shrinks to the current cell. Rows past the reordered ones stay.
TUndoPlace TvxSmartGridPrivate::FollowedPlace(const TUndoPlace& P, const std::vector<int>& Positions) const {
  if (P.Col < 0 || P.Row < 0) return P;
  const int N = int(Positions.size());
  auto Moved = [&](int R) { return R >= 0 && R < N ? Positions[std::size_t(R)] : R; };
  TUndoPlace F = P;
  F.Row = Moved(P.Row);
  F.EndRow = Moved(P.EndRow);
  const TRect& S = P.Selection;
  if (S.Top < 0 || S.Bottom < S.Top) return F;
  int Lo = S.Top, Hi = S.Bottom;
  if (S.Top < N && !(S.Top == 0 && S.Bottom >= N - 1)) {
    Lo = INT_MAX;
    Hi = INT_MIN;
    for (int R = S.Top; R <= std::min(S.Bottom, N - 1); ++R) {
      Lo = std::min(Lo, Positions[std::size_t(R)]);
      Hi = std::max(Hi, Positions[std::size_t(R)]);
    }
    if (S.Bottom >= N) {
      Lo = std::min(Lo, N);
      Hi = S.Bottom;
    }
  }
  if (Hi - Lo == S.Bottom - S.Top) {
    F.Selection = Rect(S.Left, Lo, S.Right, Hi);
  } else {
    F.Selection = Rect(F.Col, F.Row, F.Col, F.Row);
    F.EndCol = F.Col;
    F.EndRow = F.Row;
  }
  return F;
}

// ---------------------------------------------------------------------------
// The header click

// A plain click sorts by the column alone: ascending, or the other way when
// it is the first key already. Shift adds it as a further key, or turns a
// key it is already.
std::vector<TSortKeyOf> TvxSmartGridPrivate::ClickedSortKeys(int Col, bool Further) const {
  const int ID = FColumns->Items(Col)->ID();
  std::vector<TSortKeyOf> Keys;
  for (const TSortKeyOf& K : FSortKeys)
    if (ColumnIndexOf(K.ColumnID) >= 0) Keys.push_back(K);
  if (!Further) return {{ID, Keys.empty() || Keys.front().ColumnID != ID || !Keys.front().Ascending}};
  const auto Found = std::find_if(Keys.begin(), Keys.end(), [ID](const TSortKeyOf& K) { return K.ColumnID == ID; });
  if (Found != Keys.end())
    Found->Ascending = !Found->Ascending;
  else
    Keys.push_back({ID, true});
  return Keys;
}

// The left button went down in the header: the column whose own block is
// under it, if any, is the one a release over that block sorts by.
void TvxSmartGridPrivate::PressHeaderForSort(TMouseButton Button, int X, int Y) {
  FSortPressColumnID = -1;
  if (!FSortOnHeaderClick || Button != mbLeft) return;
  if (const THeaderInfo* B = HeaderBlockAt(X, Y); B && B->Rc.Left == B->Rc.Right)
    FSortPressColumnID = FColumns->Items(B->Rc.Left)->ID();
}

// The release of a header press over the same block is a click; one over
// another block (a drag along the header) is none.
void TvxSmartGridPrivate::ReleaseHeaderForSort(TShiftState Shift, int X, int Y) {
  const int ID = std::exchange(FSortPressColumnID, -1);
  if (ID < 0 || !FSortOnHeaderClick || !ActsEnabled()) return;
  const THeaderInfo* B = HeaderBlockAt(X, Y);
  if (!B || B->Rc.Left != B->Rc.Right || !ColumnIs(B->Rc.Left, ID)) return;
  SortBy(ClickedSortKeys(B->Rc.Left, Shift.Contains(ssShift)));
}

// The marks the header shows: each key's column's own block, numbered when
// there are several keys.
std::vector<TvxSmartGridPrivate::TSortMarkOf> TvxSmartGridPrivate::SortMarks() const {
  std::vector<TSortMarkOf> Marks;
  if (!FSortOnHeaderClick) return Marks;
  const std::vector<TSortColumn> Keys = SortColumnsOf(FSortKeys);
  for (std::size_t I = 0; I < Keys.size(); ++I)
    if (const THeaderInfo* B = SortBlockOf(Keys[I].Col))
      Marks.push_back({B, {Keys[I].Ascending, Keys.size() > 1 ? int(I) + 1 : 0}});
  return Marks;
}
