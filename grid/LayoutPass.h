// The layout as a function: from what shapes it (the properties, the
// columns, the client area that each choice of scroll bars leaves, the bars
// shown and the positions now) to what it makes (the bands, the bars to
// show, the scroll limits and positions, and the widths that automatic and
// fitted widths write). It settles the bars itself, so a grid that applies
// the result and is laid out again at the size those bars leave gets the
// same result: the pass the platform runs when a bar comes or goes changes
// nothing. No window, no columns collection, no canvas: a table test asks it
// directly.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ColumnPositions.h"
#include "Geometry.h"
#include "GridDefaults.h"
#include "GridTypes.h"

// The header lines that are laid out and built: HeaderLine, 0 ..
// GridLimits::MaxHeaderLines (a runaway HeaderLine must not exhaust memory).
int LaidOutHeaderLines(int HeaderLine);

struct TClientSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TClientSize&, const TClientSize&) = default;
};

// The client area's size with each choice of scroll bars shown (the
// platform's ClientAreaWith): the vertical bar takes width, the horizontal
// one height.
struct TClientSizes {
  TClientSize None, Both;
  TClientSize With(TScrollBars Bars) const {
    return {Bars.Vert ? Both.Width : None.Width, Bars.Horz ? Both.Height : None.Height};
  }
};

struct TLayoutInput {
  // The properties that shape the layout.
  TGutterKind GutterKind = gkBlank;
  int GutterWidth = 0;
  int HeaderLine = 1;  // as set; laid out limited (LaidOutHeaderLines)
  int RowStep = 1;     // the row height as the formulas use it, at least 1
  int RowCount = 0;
  bool ShowFooter = false;
  bool FitToWidth = false;
  int SizingCol = -1;  // the column just shown or hidden, which the pass's fitting spares; -1: none
  bool AutoColWidth = false;
  int DefColWidth = 0;
  // The first FixedCols visible columns and the first FixedRows rows stay
  // as the view scrolls (0 or less: none).
  int FixedCols = 0;
  int FixedRows = 0;

  // The columns. Their extents are read only when a column's width is
  // rewritten (AutoColWidth, FitToWidth) or to find a visible one; otherwise
  // the pass goes by the total the columns' positions keep.
  const TColumnSource* Columns = nullptr;
  std::int64_t ColumnsTotal = 0;                  // the visible columns' widths summed, as they stand
  std::function<int(int Index)> MeasuredWidth;   // AutoColWidth's measure of a column (MeasureColumnWidth)

  // The window.
  TClientSizes Client;
  TScrollBars Shown;  // the bars shown, or being shown, now

  // The layout so far: the positions the pass starts from, and everything a
  // grid without a visible column keeps.
  TGridLayout Previous;
};

struct TLayoutResult {
  TGridLayout Layout;                  // ScrollX and ScrollY within the new limits
  TScrollBars Bars;                    // the bars to show
  std::vector<TColumnExtent> Columns;  // every column with its new width, in index order; empty: no width changes
  bool Fitted = false;                 // the fitting ran: SizingCol has served and is forgotten
  bool NoVisibleColumn = false;        // only the bands and the bars were laid out; the bars keep their ranges
};

TLayoutResult LayoutPass(const TLayoutInput& In);

// The columns' widths stretched or squeezed until the visible ones sum to
// Avail, as one pixel at a time handed round-robin over the columns that
// take part, always starting again at column 0. Growing uses the visible
// resizable columns; shrinking also spares column Spared, and has no lower
// bound but the int range's end, where a column takes no more. With no
// column taking part nothing changes. Returns the visible widths' new total.
std::int64_t FitWidths(std::vector<TColumnExtent>& Columns, std::int64_t Avail, int Spared);
