// What must hold between any two operations on a grid, by program or by
// user: the navigation state inside the grid, no bulk update left running,
// the editing flag matching the editor, the open editor within the cell
// area and over its cell's columns, the scroll positions within their
// ranges, and a settled layout (the bars the content needs and no others,
// the bands taken from the final bars).
// Reads only the grid's public getters, so any test or fuzz target can ask.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "SmartGrid.h"

namespace GridInvariantsDetail {

inline int Saturated(std::int64_t V) { return int(std::clamp<std::int64_t>(V, INT_MIN, INT_MAX)); }

// Collects every broken rule with the values that break it.
class TReport {
public:
  template <class... T>
  void Expect(bool Holds, const T&... What) {
    if (Holds) return;
    std::ostringstream Out;
    ((Out << What), ...);
    FBroken.push_back(Out.str());
  }
  bool Empty() const { return FBroken.empty(); }
  std::string Text() const {
    std::string S;
    for (const std::string& B : FBroken) S += "\n  " + B;
    return S;
  }

private:
  std::vector<std::string> FBroken;
};

inline void CheckNavigation(const TvxSmartGrid& G, TReport& Out) {
  const int Cols = G.ColCount(), Rows = G.RowCount();
  const int C = G.CurCol(), R = G.CurRow();
  const TRect S = G.Selection();
  const bool None = C == -1 && R == -1;
  const bool Inside = C >= 0 && C < Cols && R >= 0 && R < Rows;
  Out.Expect(None || Inside, "current cell (", C, ", ", R, ") is neither (-1, -1) nor inside ", Cols, " x ", Rows);
  Out.Expect(!(Cols <= 0 || Rows <= 0) || None, "current cell (", C, ", ", R, ") in a grid without cells (", Cols,
             " x ", Rows, ")");

  if (None) {
    Out.Expect(S == Rect(-1, -1, -1, -1), "Selection ", ToString(S), " without a current cell");
    Out.Expect(G.SelEndCol() == -1 && G.SelEndRow() == -1, "moving end (", G.SelEndCol(), ", ", G.SelEndRow(),
               ") without a current cell");
    return;
  }
  Out.Expect(S.Left <= S.Right && S.Top <= S.Bottom, "Selection ", ToString(S), " is not normalised");
  Out.Expect(S.Left >= 0 && S.Right < Cols && S.Top >= 0 && S.Bottom < Rows, "Selection ", ToString(S), " leaves ", Cols,
             " x ", Rows);
  Out.Expect(S.Left <= C && C <= S.Right && S.Top <= R && R <= S.Bottom, "current cell (", C, ", ", R,
             ") outside Selection ", ToString(S));
  const int EC = G.SelEndCol(), ER = G.SelEndRow();
  Out.Expect(EC >= 0 && EC < Cols && ER >= 0 && ER < Rows, "moving end (", EC, ", ", ER, ") outside ", Cols, " x ",
             Rows);
}

inline void CheckScrolling(const TvxSmartGrid& G, TReport& Out) {
  Out.Expect(G.ScrollX() >= 0 && G.ScrollX() <= G.MaxScrollX(), "ScrollX ", G.ScrollX(), " outside 0 .. ",
             G.MaxScrollX());
  Out.Expect(G.ScrollY() >= 0 && G.ScrollY() <= G.MaxScrollY(), "ScrollY ", G.ScrollY(), " outside 0 .. ",
             G.MaxScrollY());
}

// The layout of the client size the grid has now. Without a visible column
// only the bands and the bars are defined (everything else keeps its value).
inline void CheckLayout(const TvxSmartGrid& G, TReport& Out) {
  const bool ShownH = G.ScrollBarVisible(SB_HORZ), ShownV = G.ScrollBarVisible(SB_VERT);
  if (G.Columns().FirstVisible() < 0) {
    Out.Expect(!ShownH && !ShownV, ShownH ? "horizontal" : "vertical", " scroll bar shown without a visible column");
    Out.Expect(G.HeaderHeight() == 0 && G.GutterPixels() == 0 && G.ColumnsWidth() == 0 && G.RowsHeight() == 0,
               "bands without a visible column: header ", G.HeaderHeight(), ", gutter ", G.GutterPixels(),
               ", columns ", G.ColumnsWidth(), ", rows ", G.RowsHeight());
    return;
  }

  // A row height below 1 lays out as 1.
  const int H = std::max(1, G.DefRowHeight());
  const int Footer = G.ShowFooter() ? H : 0;
  const int CW = G.ClientWidth(), CH = G.ClientHeight();
  Out.Expect(G.ColumnsWidth() == G.VisibleColumnsWidth(), "ColumnsWidth ", G.ColumnsWidth(),
             " is not the visible columns' width ", G.VisibleColumnsWidth());
  const int Rows = Saturated(std::int64_t(std::max(0, G.RowCount())) * H);
  Out.Expect(G.RowsHeight() == Rows, "RowsHeight ", G.RowsHeight(), " is not ", Rows);

  // The visible columns' widths summed wide: ColumnsWidth saturates, but the
  // content reaches as far as the true sum, which may pass the int range.
  std::int64_t Columns = 0;
  for (int I = 0; I < G.ColCount(); ++I)
    if (G.Columns()[I]->Visible()) Columns += G.Columns()[I]->Width();
  Out.Expect(G.ColumnsWidth() == Saturated(Columns), "ColumnsWidth ", G.ColumnsWidth(),
             " is not the visible columns' widths, ", Columns, ", saturated");

  // The bars the content needs in the client area they leave, no more and no less.
  const std::int64_t ContentW = std::int64_t(G.GutterPixels()) + Columns;
  const std::int64_t ContentH = std::int64_t(G.HeaderHeight()) + G.RowsHeight() + Footer;
  Out.Expect(ShownH == (ContentW > CW), "horizontal bar ", ShownH ? "shown though" : "hidden though", " the content, ",
             ContentW, " wide, ", ShownH ? "fits" : "is wider than", " the client area, ", CW, " wide");
  Out.Expect(ShownV == (ContentH > CH), "vertical bar ", ShownV ? "shown though" : "hidden though", " the content, ",
             ContentH, " high, ", ShownV ? "fits" : "is higher than", " the client area, ", CH, " high");

  // Every part of the content can be scrolled to, in whole rows vertically,
  // as far as int positions reach.
  const int MaxX = Saturated(std::max<std::int64_t>(0, ContentW - CW));
  const std::int64_t OverY = std::max<std::int64_t>(0, ContentH - CH);
  const std::int64_t MaxY = std::min<std::int64_t>(OverY / H + (OverY % H > 0 ? 1 : 0), INT_MAX / H) * H;
  Out.Expect(G.MaxScrollX() == MaxX, "MaxScrollX ", G.MaxScrollX(), " is not ", MaxX);
  Out.Expect(G.MaxScrollY() == MaxY, "MaxScrollY ", G.MaxScrollY(), " is not ", MaxY);
  auto CheckBar = [&](int Bar, bool Shown, int Max, int Pos, const char* Name) {
    if (!Shown) return;
    const TScrollInfo Info = G.GetScrollInfo(Bar);
    Out.Expect(Info.nMax > 0, Name, " bar shown with range ", Info.nMin, " .. ", Info.nMax);
    Out.Expect(Info.nMax == Max && Info.nPos == Pos, Name, " bar at ", Info.nPos, " of ", Info.nMax, ", grid at ", Pos,
               " of ", Max);
  };
  CheckBar(SB_HORZ, ShownH, G.MaxScrollX(), G.ScrollX(), "horizontal");
  CheckBar(SB_VERT, ShownV, G.MaxScrollY(), G.ScrollY(), "vertical");

  // The bands come from the bars the layout ended with.
  if (G.ShowFooter()) {
    const int Top = ShownV ? Saturated((std::int64_t(CH / H) - 1) * H - 1)
                           : Saturated(std::int64_t(G.HeaderHeight()) + G.RowsHeight() - 1);
    Out.Expect(G.FooterTop() == Top, "FooterTop ", G.FooterTop(), " is not ", Top, " (vertical bar ",
               ShownV ? "shown" : "hidden", ", client height ", CH, ")");
  }
  const TRect Area = Rect(G.GutterPixels(), G.HeaderHeight(), CW, G.ShowFooter() ? G.FooterTop() : CH);
  Out.Expect(G.CellArea() == Area, "CellArea ", ToString(G.CellArea()), " is not ", ToString(Area));
  Out.Expect(G.UsedWidth() == Saturated(std::min<std::int64_t>(CW, ContentW)), "UsedWidth ", G.UsedWidth(),
             " for content ", ContentW, " wide in ", CW);
  Out.Expect(G.UsedHeight() == Saturated(std::min<std::int64_t>(CH, ContentH)), "UsedHeight ", G.UsedHeight(),
             " for content ", ContentH, " high in ", CH);
}

// The open editor shows only inside the cell area, and over its own cell:
// between the cell's left and right edges (one pixel further for right
// alignment), wherever layout and scrolling have moved the cell.
inline void CheckEditorPlace(const TvxSmartGrid& G, TReport& Out) {
  if (!G.Editing()) return;
  const TvxSmartInplace& E = G.Inplace();
  const TRect B = E.BoundsRect();
  if (B.IsEmpty() || E.EditCol() < 0 || E.EditCol() >= G.ColCount() || E.EditRow() < 0 || E.EditRow() >= G.RowCount())
    return;
  const TRect A = G.CellArea();
  Out.Expect(B.Left >= A.Left && B.Top >= A.Top && B.Right <= A.Right && B.Bottom <= A.Bottom, "the editor ",
             ToString(B), " reaches past the cell area ", ToString(A));
  const TRect Cell = G.CellClientRect(E.EditCol(), E.EditRow());
  Out.Expect(B.Left >= Cell.Left && std::int64_t(B.Right) <= std::int64_t(Cell.Right) + 1, "the editor ",
             ToString(B), " is not over its cell ", ToString(Cell));
}

}  // namespace GridInvariantsDetail

// Every rule that G breaks now, with its values; success when none.
inline ::testing::AssertionResult GridInvariantsHold(const TvxSmartGrid& G) {
  GridInvariantsDetail::TReport Out;
  GridInvariantsDetail::CheckNavigation(G, Out);
  Out.Expect(!G.Updating(), "Updating is still set");
  Out.Expect(G.Editing() == G.Inplace().Visible(),
             G.Editing() ? "Editing set while the editor is closed" : "the editor open while Editing is clear");
  GridInvariantsDetail::CheckEditorPlace(G, Out);
  GridInvariantsDetail::CheckScrolling(G, Out);
  GridInvariantsDetail::CheckLayout(G, Out);
  if (Out.Empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "grid invariants broken:" << Out.Text();
}
