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
#pragma once

#include <cstdint>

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

  friend bool operator==(const TGridLayout&, const TGridLayout&) = default;
};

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
  std::int64_t ContentX(int ClientX) const;
  std::int64_t ContentY(int ClientY) const;
  std::int64_t ContentHeight() const;  // all rows, in 64 bits

  // --- Rectangles (each includes the grid line on every side) ---------------
  TRect CellRect(int Col, int Row) const;  // content coordinates; (0, 0, 0, 0) for -1
  TRect ContentToClient(const TRect& R) const;
  TRect CellClientRect(int Col, int Row) const;  // the same, computed wide
  TRect RangeClientRect(const TRect& Range) const;
  TRect HeaderBlockRect(const TRect& Block) const;  // Block: columns and header lines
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

  // --- Visible ranges ----------------------------------------------------------
  // The rows whose rectangles can overlap the client rectangle Area.
  void VisibleRows(const TRect& Area, int& First, int& Last) const;
  // The columns First .. End-1 whose rectangles can reach client x Left ..
  // Right-1 (every column while a visible width is negative).
  void ColumnsReaching(int Left, int Right, int& First, int& End) const;

  // --- Hit tests (client coordinates) ---------------------------------------
  TPoint CellAtPos(int X, int Y) const;  // always a cell, clamped into range
  int ColumnAtX(int X) const;            // -1 outside the columns
  int RowAtY(int Y) const;               // -1 above or below the rows
  // The zone under (X, Y). Column borders count only while Borders is set
  // (not under automatic widths); the fill handle is Handle.
  THit HitZone(int X, int Y, const TRect& Handle, bool Borders) const;

  // --- Scrolling ---------------------------------------------------------------
  // Where to scroll so that the cell lies wholly in the cell area: below the
  // header (and above the footer), right of the gutter. A column wider than
  // the cell area is in view while it fills it. ColumnWidth counts whether
  // or not the column is visible.
  TScrollTarget IntoView(int Col, int Row, int ColumnWidth, int ClientWidth, int ClientHeight) const;

private:
  std::int64_t DX() const { return std::int64_t(L.GutterPixels) - L.ScrollX; }
  std::int64_t DY() const { return std::int64_t(L.HeaderHeight) - L.ScrollY; }
  int BorderAt(std::int64_t CX) const;

  const TGridLayout& L;
  const TColumnPositions& FColumns;
  int FRowCount;
  int FRowStep;
  int FGutterWidth;
  bool FShowFooter;
};
