// The grid's small vocabulary: the enumerations stored in descriptions, the
// scroll bars shown, the mouse modes and hit zones by name, the fill handle's
// corners, and ranges of cells (inclusive rectangles of column and row
// indices).
#pragma once

#include <algorithm>

#include "Types.h"

enum TGutterKind { gkNone, gkBlank, gkPointer, gkNumber, gkString };
enum THorzAlign { haLeft, haCenter, haRight };
enum TVertAlign { vaTop, vaCenter, vaBottom };

// One merged header block: its text and the columns (Left..Right) and header
// lines (Top..Bottom) it covers, all inclusive.
struct THeaderInfo {
  std::string Str;
  TRect Rc;
};

// Which of the window's two scroll bars are shown.
struct TScrollBars {
  bool Horz = false;
  bool Vert = false;
  friend bool operator==(const TScrollBars&, const TScrollBars&) = default;
};

// ---------------------------------------------------------------------------
// Mouse modes. The zone under a pointer that moves without the left button
// picks the grid's Cursor; a press acts by it and begins the drag it names
// (TDragMode), which the drag and the release then act by. The values are the
// cursor numbers (the grid's own cursors are registered as screen cursors 101
// to 105).

namespace MouseMode {
constexpr TCursor None = crDefault;    // nothing to do here
constexpr TCursor Cells = 101;         // select a cell, drag a range, open the editor
constexpr TCursor FillHandle = 102;    // drag the fill handle
constexpr TCursor Rows = 103;          // the gutter: select and drag whole rows
constexpr TCursor Columns = 104;       // the header: select and drag whole columns
constexpr TCursor All = 105;           // the corner: select every cell
constexpr TCursor Border = crHSplit;   // resize a column by its right border
}  // namespace MouseMode

// Where a client point lies; each zone has its mouse mode.
enum class THitZone { None, Corner, Gutter, Header, Cell, Border, FillHandle };

constexpr TCursor ModeOfZone(THitZone Zone) {
  constexpr TCursor Modes[] = {MouseMode::None, MouseMode::All,    MouseMode::Rows,      MouseMode::Columns,
                               MouseMode::Cells, MouseMode::Border, MouseMode::FillHandle};
  return Modes[int(Zone)];
}

// The corner of the selection where the next paint draws the fill handle.
namespace HandleCorner {
constexpr unsigned char BottomRight = 0;
constexpr unsigned char TopRight = 1;     // after selecting whole columns
constexpr unsigned char BottomLeft = 2;   // after selecting whole rows
}  // namespace HandleCorner

// ---------------------------------------------------------------------------
// Ranges of cells: inclusive on all four sides, -1 in every field for none.

constexpr TRect NoRange{-1, -1, -1, -1};

// The range spanned by two cells, whichever corners they are.
inline TRect Span(int Col1, int Row1, int Col2, int Row2) {
  return TRect{std::min(Col1, Col2), std::min(Row1, Row2), std::max(Col1, Col2), std::max(Row1, Row2)};
}

inline TRect CellRange(int Col, int Row) { return TRect{Col, Row, Col, Row}; }

inline bool IsSingleCell(const TRect& Range) { return Range.Left == Range.Right && Range.Top == Range.Bottom; }

inline bool InRange(const TRect& Range, int Col, int Row) {
  return Col >= Range.Left && Col <= Range.Right && Row >= Range.Top && Row <= Range.Bottom;
}
