// The grid's geometry as one value: the layout (bands, scroll positions and
// their limits, the cell area), the row step, the row count and the column
// positions. Every rectangle, visible range and hit test of the grid is a
// pure function of it, so painting, scrolling and the mouse ask the same
// place, and it can be worked out without a window.
//
// Coordinates: client coordinates count from the client area's top-left
// corner; content coordinates from the left edge of the first visible column
// and the top of row 0. Client x = content x + GutterPixels - ScrollX, client
// y = content y + HeaderHeight - ScrollY. Everything is computed in 64 bits and
// brought back saturating, so no value of any property overflows.
//
// Frozen parts: the first columns and rows may stay where they are while the
// rest scrolls (client x = content x + GutterPixels for a frozen column,
// client y = content y + HeaderHeight for a frozen row). Their edges cut the
// cell area into four panes; the cells of each show only in their own pane,
// and a point in a pane finds that pane's cell, whatever lies scrolled under
// it. Without frozen parts there is one pane, the cell area, and every answer
// is the one above.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "ColumnPositions.h"
#include "GridTypes.h"
#include "Types.h"

// The derived layout values, as the layout pass leaves them.
struct TGridLayout {
  int GutterPixels = 0;  // the gutter's width: GutterWidth while shown, else 0
  int HeaderHeight = 0;  // HeaderLine x the row step
  int ColumnsWidth = 0;  // the visible columns' widths, after the width policies
  int RowsHeight = 0;    // RowCount x the row step, saturated
  int UsedWidth = 200;   // the client width covered by gutter and columns
  int UsedHeight = 200;  // the client height covered by header, rows and footer
  int FooterTop = 0;     // client y of the footer row's top edge, while shown
  TRect CellArea{0, 0, 0, 0};
  int ScrollX = 0;
  int ScrollY = 0;
  int MaxScrollX = 0;
  int MaxScrollY = 0;
  // The frozen parts: columns 0 .. FrozenCols-1 (the first FixedCols visible
  // ones, and the hidden ones among them) stay as the view scrolls sideways,
  // rows 0 .. FrozenRows-1 as it scrolls down. Their extents in content
  // pixels: where the frozen edges lie.
  int FrozenCols = 0;
  int FrozenWidth = 0;
  int FrozenRows = 0;
  int FrozenHeight = 0;

  friend bool operator==(const TGridLayout&, const TGridLayout&) = default;
};

// The two parts along each axis: the frozen columns or rows, which stay, and
// the rest, which scroll.
enum class TPart { Scrolling, Frozen };

// What a hit test found: the zone, and for a point on a column's right border
// the column (-1 when the point is on no border).
struct THit {
  THitZone Zone = THitZone::None;
  int BorderColumn = -1;
};

// Where the in-place editor goes over a cell: its line, and the part of it
// inside the cell area, which is all of it that shows.
struct TEditorPlace {
  TRect Line;
  TRect Shown;  // empty when no part of the line lies in the cell area
};

// Where the view must scroll to show a cell wholly.
struct TScrollTarget {
  bool Horz = false;  // the horizontal position must change, to X
  bool Vert = false;  // the vertical position must change, to Y
  std::int64_t X = 0;
  std::int64_t Y = 0;
};

// Where a text TW wide starts in R by its alignment; with KeepEndVisible an
// overflowing left-aligned text shows its end, its beginning cut.
std::int64_t AlignedTextX(const TRect& R, std::int64_t TW, THorzAlign Align, bool KeepEndVisible = false);
// Where line Index of Count lines, each TH high, starts in R by its alignment.
std::int64_t AlignedTextY(const TRect& R, std::int64_t TH, TVertAlign Align, int Index = 0, int Count = 1);

// Whether row Row lies wholly outside its pane, above or below, as most
// written cells do, whose redraw then needs nothing more: inline and without
// the rest of the geometry, as every write asks.
inline bool RowOutsideView(const TGridLayout& L, int RowStep, int Row) {
  const bool Frozen = Row >= 0 && Row < L.FrozenRows;
  const std::int64_t Top = std::int64_t(Row) * RowStep + L.HeaderHeight - (Frozen ? 0 : L.ScrollY);
  const std::int64_t PaneTop = Frozen ? L.CellArea.Top : std::max<std::int64_t>(L.CellArea.Top, std::int64_t(L.HeaderHeight) + L.FrozenHeight);
  return Top - 1 >= L.CellArea.Bottom || Top + RowStep <= PaneTop;
}

class TGridGeometry {
public:
  TGridGeometry(const TGridLayout& Layout, const TColumnPositions& Columns, int RowCount, int RowStep,
                int GutterWidth, bool ShowFooter)
      : L(Layout), FColumns(Columns), FRowCount(RowCount), FRowStep(RowStep), FGutterWidth(GutterWidth),
        FShowFooter(ShowFooter) {}

  const TGridLayout& Layout() const { return L; }
  int RowStep() const { return FRowStep; }

  // --- Positions -------------------------------------------------------------
  int ColumnLeft(int Index) const { return FColumns.Left(Index); }
  // The content position under a client point, in the pane the point lies in.
  std::int64_t ContentX(int ClientX) const;
  std::int64_t ContentY(int ClientY) const;
  std::int64_t ContentHeight() const;  // all rows, in 64 bits
  // Client x of content x ContentX in the part column Col lies in.
  std::int64_t ClientX(int Col, std::int64_t ContentX) const { return ContentX + DXOf(Col); }

  // --- The frozen parts ----------------------------------------------------------
  TPart ColumnPart(int Col) const { return Col >= 0 && Col < L.FrozenCols ? TPart::Frozen : TPart::Scrolling; }
  TPart RowPart(int Row) const { return Row >= 0 && Row < L.FrozenRows ? TPart::Frozen : TPart::Scrolling; }
  // The part a client x or y lies in: left of or above the frozen edge is
  // the frozen part, wherever there is one.
  TPart PartAtX(int X) const { return L.FrozenCols > 0 && X < FrozenEdgeX() ? TPart::Frozen : TPart::Scrolling; }
  TPart PartAtY(int Y) const { return L.FrozenRows > 0 && Y < FrozenEdgeY() ? TPart::Frozen : TPart::Scrolling; }
  // Client x where the scrolling columns' pane begins, and client y where the
  // scrolling rows' pane does: the gutter's and the header's edge without
  // frozen parts.
  int FrozenEdgeX() const;
  int FrozenEdgeY() const;
  // The pane of the cell area where cells of the two parts show.
  TRect PaneRect(TPart Cols, TPart Rows) const;
  // The pane cell (Col, Row) shows in.
  TRect PaneOf(int Col, int Row) const { return PaneRect(ColumnPart(Col), RowPart(Row)); }
  // The part of the cell area where the cells of Range show: the panes it
  // reaches, together.
  TRect RangeArea(const TRect& Range) const;
  // Where the gutter blocks of a part's rows show: its rows' band of the
  // cell area, gutter included.
  TRect GutterBand(TPart Rows) const;
  // Where the header and footer blocks of a part's columns show in Client:
  // left of the frozen edge for the frozen part, right of it for the rest
  // (all of Client without frozen columns).
  TRect ColumnsBand(TPart Cols, const TRect& Client) const;
  // R cut at the frozen edges Range does not reach across: what of R lies in
  // the panes of Range, the gutter and the header left as they are.
  TRect CutAtFrozenEdges(const TRect& R, const TRect& Range) const;
  // The lines that mark the frozen edges, over the grid line at each, across
  // the cells; empty (TRect{}) where nothing is frozen.
  TRect ColumnsDivider() const;
  TRect RowsDivider() const;

  // --- Rectangles (each includes the grid line on every side) ---------------
  TRect CellRect(int Col, int Row) const;  // content coordinates; (0, 0, 0, 0) for -1
  // R moved by the scrolling part's offset (GutterPixels - ScrollX,
  // HeaderHeight - ScrollY).
  TRect ContentToClient(const TRect& R) const;
  TRect CellClientRect(int Col, int Row) const;  // in the client, computed wide
  // The frame of a range: from its top-left cell to its bottom-right one. A
  // range across a frozen edge reaches at least to that edge, also while its
  // cells beyond the edge lie scrolled under the frozen part.
  TRect RangeClientRect(const TRect& Range) const;
  // The far sides of a range's frame, the right one and the bottom one, with
  // the handle that may sit on them: what of the frame changes as the view
  // scrolls across a frozen edge the range reaches across.
  TRect FrameRightSide(const TRect& Range) const;
  TRect FrameBottomSide(const TRect& Range) const;
  // What the cells of Range and its frame cover in the client, the right way
  // round (a column of negative width has its edges the other way).
  TRect RangeSpan(const TRect& Range) const;
  // Block: columns and header lines. Header blocks move with ScrollX only. A
  // block across the frozen columns' edge is drawn as two blocks, one in each
  // part (HeaderBlockPart, none where the block has no column); this is the
  // part of its first column.
  TRect HeaderBlockRect(const TRect& Block) const;
  std::optional<TRect> HeaderBlockPart(const TRect& Block, TPart Part) const;
  TRect HeaderCornerRect() const;
  TRect GutterBlockRect(int Row) const;
  TRect FooterCellRect(int Col) const;
  TRect FooterCornerRect() const;
  TRect FooterFillerRect(int ClientWidth, int ClientHeight) const;
  // The bottom of the last row slot that fits the client height whole.
  int LastWholeSlotBottom(int ClientHeight) const;
  // The fill handle of the selection Range drawn at Corner (HandleCorner::...)
  // of its frame, RangeClientRect(Range).
  TRect FillHandleRect(const TRect& Range, unsigned char Corner) const;
  // Where the text of a cell whose rectangle is R goes.
  static TRect CellTextArea(const TRect& R);
  // The in-place editor over cell (Col, Row): a line TextHeight high within
  // the cell's text area (one pixel in at top and bottom, one pixel wider on
  // the right for right alignment), placed as the cell's text is placed.
  TEditorPlace EditorPlace(int Col, int Row, THorzAlign HAlign, TVertAlign VAlign, int TextHeight) const;

  bool RowOutsideView(int Row) const { return ::RowOutsideView(L, FRowStep, Row); }

  // --- Visible ranges ----------------------------------------------------------
  // The rows of one part whose rectangles can overlap the client rectangle
  // Area.
  void VisibleRows(const TRect& Area, int& First, int& Last, TPart Part = TPart::Scrolling) const;
  // The columns First .. End-1 of one part whose rectangles can reach client
  // x Left .. Right-1 (every column of the part while a visible width is
  // negative).
  void ColumnsReaching(int Left, int Right, int& First, int& End, TPart Part = TPart::Scrolling) const;

  // --- Hit tests (client coordinates) ---------------------------------------
  TPoint CellAtPos(int X, int Y) const;  // always a cell, clamped into range
  int ColumnAtX(int X) const;            // -1 outside the columns
  int RowAtY(int Y) const;               // -1 above or below the rows
  // The cell a drag whose moving end lies at End reaches at (X, Y): the cell
  // under the point, but along an axis where End lies in the scrolling part
  // a point over the frozen part (the gutter or the header included) reaches
  // the scrolling cells scrolled under it, as a point over the gutter does
  // without frozen parts. So a drag out of the scrolling part scrolls it
  // back before it crosses the edge into the frozen cells.
  TPoint DragCellAt(int X, int Y, TPoint End) const;
  // The zone under (X, Y). Column borders count only while Borders is set
  // (not under automatic widths); the fill handle is Handle.
  THit HitZone(int X, int Y, const TRect& Handle, bool Borders) const;

  // --- Scrolling ---------------------------------------------------------------
  // Where to scroll so that the cell lies wholly in its pane: below the
  // header and the frozen rows (and above the footer), right of the gutter
  // and the frozen columns. A frozen column or row is always in view. A
  // column wider than its pane is in view while it fills it. ColumnWidth
  // counts whether or not the column is visible.
  TScrollTarget IntoView(int Col, int Row, int ColumnWidth, int ClientWidth, int ClientHeight) const;

private:
  // The offsets from content to client: the scrolling part's, and those of
  // the part a column or row lies in.
  std::int64_t DX() const { return std::int64_t(L.GutterPixels) - L.ScrollX; }
  std::int64_t DY() const { return std::int64_t(L.HeaderHeight) - L.ScrollY; }
  std::int64_t DXOf(int Col) const { return ColumnPart(Col) == TPart::Frozen ? L.GutterPixels : DX(); }
  std::int64_t DYOf(int Row) const { return RowPart(Row) == TPart::Frozen ? L.HeaderHeight : DY(); }
  TRect AreaOf(TPart LeftCols, TPart TopRows, TPart RightCols, TPart BottomRows) const;
  TRect BlockRect(int First, int Last, const TRect& Block, std::int64_t D) const;
  std::int64_t FrameRight(const TRect& Range, std::int64_t Right) const;
  std::int64_t FrameBottom(const TRect& Range, std::int64_t Bottom) const;
  int BorderAt(int X) const;
  int BorderAmong(std::int64_t CX, int FirstEdge, int LastEdge, std::int64_t AfterX) const;

  const TGridLayout& L;
  const TColumnPositions& FColumns;
  int FRowCount;
  int FRowStep;
  int FGutterWidth;
  bool FShowFooter;
};
