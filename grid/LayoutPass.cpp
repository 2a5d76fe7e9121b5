// The layout pass: the bands, the automatic and fitted widths, the bars
// settled against the client size they leave, the scroll limits and the
// positions within them.
#include "LayoutPass.h"

#include <algorithm>
#include <climits>

#include "IntRange.h"

int LaidOutHeaderLines(int HeaderLine) { return std::clamp(HeaderLine, 0, GridLimits::MaxHeaderLines); }

namespace {

bool TakesPart(const TColumnExtent& C, std::size_t Index, bool Grow, int Spared) {
  return C.Visible && C.CanResize && (Grow || int(Index) != Spared);
}

// How far a column can grow or shrink before it reaches the int range's end.
TWide RoomOf(const TColumnExtent& C, bool Grow) { return Grow ? TWide(INT_MAX) - C.Width : TWide(C.Width) - INT_MIN; }

// Grows or shrinks the columns that take part by Amount (at least 0) in
// all, handed one pixel at a time round-robin, one round after another from
// the first column; a column at the int range's end leaves the rounds.
// Returns the pixels handed out.
TWide HandRoundRobin(std::vector<TColumnExtent>& Columns, TWide Amount, bool Grow, int Spared) {
  TWide Taking = 0, LeastRoom = TWide(UINT_MAX), MostRoom = 0;
  for (std::size_t I = 0; I < Columns.size(); ++I) {
    if (!TakesPart(Columns[I], I, Grow, Spared)) continue;
    ++Taking;
    LeastRoom = std::min(LeastRoom, RoomOf(Columns[I], Grow));
    MostRoom = std::max(MostRoom, RoomOf(Columns[I], Grow));
  }
  if (Taking == 0 || Amount <= 0) return 0;
  // Usually no column reaches the end: each gets the same share, the first
  // ones a pixel more.
  TWide Rounds = Amount / Taking;
  TWide Rest = Amount % Taking;
  if (Rounds + (Rest > 0) > LeastRoom) {
    // Some do: the whole rounds that fit, each column taking no more than
    // its room, and what is left for the first columns with room for one
    // more.
    auto Handed = [&](TWide R) {
      TWide Sum = 0;
      for (std::size_t I = 0; I < Columns.size(); ++I)
        if (TakesPart(Columns[I], I, Grow, Spared)) Sum += std::min(R, RoomOf(Columns[I], Grow));
      return Sum;
    };
    TWide Low = 0, High = MostRoom;
    while (Low < High) {
      const TWide Mid = Low + (High - Low + 1) / 2;
      if (Handed(Mid) <= Amount)
        Low = Mid;
      else
        High = Mid - 1;
    }
    Rounds = Low;
    Rest = Amount - Handed(Rounds);
  }
  TWide Moved = 0;
  for (std::size_t I = 0; I < Columns.size(); ++I) {
    if (!TakesPart(Columns[I], I, Grow, Spared)) continue;
    const TWide Room = RoomOf(Columns[I], Grow);
    TWide Share = std::min(Rounds, Room);
    if (Rest > 0 && Room > Rounds) {
      ++Share;
      --Rest;
    }
    Columns[I].Width = int(Grow ? Columns[I].Width + Share : Columns[I].Width - Share);
    Moved += Share;
  }
  return Moved;
}

TWide VisibleTotal(const std::vector<TColumnExtent>& Columns) {
  TWide Total = 0;
  for (const TColumnExtent& C : Columns)
    if (C.Visible) Total += C.Width;
  return Total;
}

// The columns' extents with the widths a pass writes, and their fitting at
// each available width the bars can leave (two at most: with and without
// the vertical bar).
class TColumnWidths {
public:
  explicit TColumnWidths(const TLayoutInput& In) : FIn(In) {
    if (!Written()) {
      FTotal = In.ColumnsTotal;
      return;
    }
    const int N = In.Columns->ColumnCount();
    FColumns.resize(std::size_t(N));
    for (int I = 0; I < N; ++I) {
      TColumnExtent& C = FColumns[std::size_t(I)];
      C = In.Columns->ColumnExtent(I);
      if (In.AutoColWidth && In.MeasuredWidth) C.Width = std::max(In.DefColWidth, In.MeasuredWidth(I));
    }
    FTotal = VisibleTotal(FColumns);
  }

  bool Written() const { return FIn.AutoColWidth || FIn.FitToWidth; }
  TWide Total() const { return FTotal; }
  std::vector<TColumnExtent>& Columns() { return FColumns; }

  // Widths the columns keep from pass to pass are fitted first to the
  // width the pass starts from; measured ones owe nothing to it.
  void FitToStart(TWide Avail) {
    if (FIn.FitToWidth && !FIn.AutoColWidth) FTotal = FitWidths(FColumns, Avail, FIn.SizingCol);
  }

  // The total the columns have once fitted to Avail (the same as they are
  // without FitToWidth; columns that fill it already stay as they are).
  TWide TotalFittedTo(TWide Avail) { return FIn.FitToWidth && FTotal != Avail ? FittedTo(Avail).Total : FTotal; }
  void FitTo(TWide Avail) {
    if (!FIn.FitToWidth || FTotal == Avail) return;
    TFit& F = FittedTo(Avail);
    FColumns = std::move(F.Columns);
    FTotal = F.Total;
    FFits.clear();
  }

private:
  struct TFit {
    TWide Avail;
    std::vector<TColumnExtent> Columns;
    TWide Total;
  };
  TFit& FittedTo(TWide Avail) {
    for (TFit& F : FFits)
      if (F.Avail == Avail) return F;
    TFit F{Avail, FColumns, 0};
    F.Total = FitWidths(F.Columns, Avail, FIn.SizingCol);
    FFits.push_back(std::move(F));
    return FFits.back();
  }

  const TLayoutInput& FIn;
  std::vector<TColumnExtent> FColumns;
  TWide FTotal = 0;
  std::vector<TFit> FFits;
};

bool HasVisibleColumn(const TColumnSource* Columns) {
  if (!Columns) return false;
  for (int I = 0; I < Columns->ColumnCount(); ++I)
    if (Columns->ColumnExtent(I).Visible) return true;
  return false;
}

// M rounded up to a whole multiple of the row height (down, when the
// rounded value would not fit the scroll range).
int RoundUpToRow(TWide M, int H) {
  const TWide Rows = M / H + (M % H > 0 ? 1 : 0);
  return int(std::min<TWide>(Rows, INT_MAX / H) * H);
}

// The bars to show, starting from those shown. Which bars are needed
// depends on which are shown: the horizontal bar's need on the vertical
// bar (it takes width), the vertical bar's on the horizontal one. Followed
// from the bars shown, the needs lead to bars that need themselves,
// usually at once. But where the content fits the client only without any
// bar, one bar calls for the other and that one calls for neither: one bar
// against the other, for ever. Then both are shown, which is consistent
// (each is needed once the other is there). From no bars there, no bar is
// needed and none comes.
template <class Needs>
TScrollBars SettledBars(TScrollBars Shown, Needs NeededWith) {
  TScrollBars Previous = Shown;
  TScrollBars Bars = NeededWith(Shown);
  for (int Step = 0; Step < 4; ++Step) {
    const TScrollBars Next = NeededWith(Bars);
    if (Next == Bars) return Bars;
    if (Next == Previous) return {Bars.Horz || Next.Horz, Bars.Vert || Next.Vert};
    Previous = Bars;
    Bars = Next;
  }
  return {true, true};
}

// The first FixedCols visible columns stay, as many of them as leave part
// of the cell area to the rest while the columns scroll (all while they do
// not); a frozen part of negative width does not freeze.
void FreezeColumns(TGridLayout& L, const TLayoutInput& In, const std::vector<TColumnExtent>& Written) {
  const TWide Avail = TWide(L.CellArea.Right) - L.CellArea.Left;
  const bool Scrolls = L.MaxScrollX > 0;
  const int Count = In.Columns->ColumnCount();
  int Visible = 0;
  TWide Width = 0;
  for (int I = 0; I < Count && Visible < In.FixedCols; ++I) {
    const TColumnExtent C = Written.empty() ? In.Columns->ColumnExtent(I) : Written[std::size_t(I)];
    if (!C.Visible) continue;
    ++Visible;
    Width += C.Width;
    if (Width >= 0 && (Width < Avail || (!Scrolls && Width <= Avail))) {
      L.FrozenCols = I + 1;
      L.FrozenWidth = int(Width);
    }
  }
}

// Rows are alike: the most of the first FixedRows that leave a pixel of the
// cell area to the rest while the rows scroll.
void FreezeRows(TGridLayout& L, const TLayoutInput& In, int H) {
  const TWide Avail = TWide(L.CellArea.Bottom) - L.CellArea.Top;
  TWide Rows = std::clamp<TWide>(In.FixedRows, 0, std::max(0, In.RowCount));
  if (L.MaxScrollY > 0 && Rows * H >= Avail) Rows = Avail > 0 ? (Avail - 1) / H : 0;
  L.FrozenRows = int(Rows);
  L.FrozenHeight = Saturate(Rows * H);
}

}  // namespace

TWide FitWidths(std::vector<TColumnExtent>& Columns, TWide Avail, int Spared) {
  TWide Total = VisibleTotal(Columns);
  if (Total < Avail) Total += HandRoundRobin(Columns, Avail - Total, true, Spared);
  if (Total > Avail) Total -= HandRoundRobin(Columns, Total - Avail, false, Spared);
  return Total;
}

TLayoutResult LayoutPass(const TLayoutInput& In) {
  TLayoutResult R;
  TGridLayout& L = R.Layout;
  L = In.Previous;
  if (!HasVisibleColumn(In.Columns)) {
    L.HeaderHeight = L.GutterPixels = L.ColumnsWidth = L.RowsHeight = 0;
    L.FrozenCols = L.FrozenWidth = L.FrozenRows = L.FrozenHeight = 0;
    R.NoVisibleColumn = true;
    return R;
  }

  const int H = std::max(1, In.RowStep);
  const int Lines = LaidOutHeaderLines(In.HeaderLine);
  const TWide Rows = std::max(0, In.RowCount);
  const TWide FooterRow = In.ShowFooter ? H : 0;
  L.GutterPixels = In.GutterKind != gkNone ? std::max(0, In.GutterWidth) : 0;
  L.HeaderHeight = Saturate(TWide(Lines) * H);
  L.RowsHeight = Saturate(Rows * H);
  auto AvailWidth = [&](TScrollBars B) { return TWide(In.Client.With(B).Width) - L.GutterPixels; };
  auto AvailHeight = [&](TScrollBars B) { return TWide(In.Client.With(B).Height) - L.HeaderHeight - FooterRow; };

  // The positions go home along an axis whose content fits the client the
  // pass starts from.
  TColumnWidths Columns(In);
  Columns.FitToStart(AvailWidth(In.Shown));
  if (Columns.Total() < AvailWidth(In.Shown)) L.ScrollX = 0;
  if (L.RowsHeight < AvailHeight(In.Shown)) L.ScrollY = 0;

  // The columns are fitted to the width the settled bars leave, and the
  // bars' needs go by the widths each bar would leave them. Every fitting
  // of the pass spares SizingCol, the column just shown or hidden.
  R.Bars = SettledBars(In.Shown, [&](TScrollBars B) {
    return TScrollBars{Columns.TotalFittedTo(AvailWidth(B)) > AvailWidth(B), L.RowsHeight > AvailHeight(B)};
  });
  Columns.FitTo(AvailWidth(R.Bars));
  R.Fitted = In.FitToWidth;
  if (Columns.Written()) R.Columns = std::move(Columns.Columns());

  const TWide Total = Columns.Total();
  const TClientSize Client = In.Client.With(R.Bars);
  const TWide CW = Client.Width, CH = Client.Height;
  L.ColumnsWidth = Saturate(Total);
  L.MaxScrollX = Saturate(std::max<TWide>(0, Total - CW + L.GutterPixels));
  L.MaxScrollY = RoundUpToRow(std::max<TWide>(0, L.RowsHeight - CH + L.HeaderHeight + FooterRow), H);
  // The footer goes into the last whole row slot while the rows scroll,
  // else right below the last row.
  if (In.ShowFooter)
    L.FooterTop = R.Bars.Vert ? Saturate((CH / H - 1) * H - 1) : Saturate((TWide(Lines) + Rows) * H - 1);
  L.ScrollX = std::clamp(L.ScrollX, 0, L.MaxScrollX);
  L.ScrollY = std::clamp(L.ScrollY, 0, L.MaxScrollY);
  L.UsedWidth = Saturate(std::min<TWide>(CW, Total + L.GutterPixels));
  L.UsedHeight = Saturate(std::min<TWide>(CH, TWide(L.RowsHeight) + L.HeaderHeight + FooterRow));
  L.CellArea = Rect(L.GutterPixels, L.HeaderHeight, int(CW), In.ShowFooter ? L.FooterTop : int(CH));
  L.FrozenCols = L.FrozenWidth = L.FrozenRows = L.FrozenHeight = 0;
  FreezeColumns(L, In, R.Columns);
  FreezeRows(L, In, H);
  return R;
}
