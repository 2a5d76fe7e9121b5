// The grid's stored defaults (the values a new grid starts with and the ones
// a description leaves out) and its limits, the one place that names them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GridTypes.h"
#include "Types.h"

namespace GridDefault {
constexpr int RowCount = 5;
constexpr int DefRowHeight = 18;
constexpr int DefColWidth = 80;
constexpr int HeaderLine = 1;
constexpr int GutterWidth = 20;
constexpr bool Flat = true;
constexpr bool ShowGrid = true;
constexpr bool Enabled = true;
constexpr TColor Color = clWindow;
constexpr TColor AlternateColor = clWindow;
constexpr TColor GridColor = clBtnFace;
constexpr TColor HeaderColor = clBtnFace;
constexpr TColor HeaderLightColor = clBtnHighlight;
constexpr TColor HeaderDarkColor = clBtnShadow;
constexpr TColor SelectionColor = 0x00CAFFFF;  // pale yellow
constexpr TGutterKind GutterKind = gkBlank;
constexpr bool ClippedTextHints = true;
constexpr bool SpreadsheetKeys = true;
constexpr int UndoLimit = 100;
constexpr int FixedCols = 0;
constexpr int FixedRows = 0;
constexpr TCursor Cursor = MouseMode::Cells;
constexpr TBiDiMode BiDiMode = bdLeftToRight;
}  // namespace GridDefault

// What no property, paste or program can push the grid past: each keeps memory
// and time within what a desktop has, and what lies beyond it does the
// documented thing (README's Limits).
namespace GridLimits {
// The most columns ColCount makes (each is an object with its own font and
// list of texts); a larger count makes this many.
constexpr int MaxColumns = 100000;
// The most header lines laid out and built; a larger HeaderLine is laid out
// as this many.
constexpr int MaxHeaderLines = 1024;
// The most text a copy puts on the clipboard, in bytes: a selection whose
// text would be larger is neither copied nor cut.
constexpr std::size_t MaxCopiedText = std::size_t(1) << 28;
// The most cells a paste repeats its block over (into a larger range it
// writes the block once, from the current cell) and an automatic fill
// writes (a larger one writes nothing): beyond it, a range of a grid of
// billions of rows, the texts would not fit in memory.
constexpr std::int64_t MaxRepeatedCells = std::int64_t(1) << 24;
// The most rows a sort moves: the rows down to the last one that holds
// anything (a text in any column, a gutter string). A sort costs some 24
// bytes a row and the texts' collation keys; a grid holding texts further
// down is not sorted.
constexpr int MaxSortedRows = 1 << 25;
// The memory the undo history may hold over all its entries, in bytes: the
// oldest go first, but the latest action always stays undoable.
constexpr std::size_t UndoMemory = std::size_t(256) << 20;
// The cells a program may write outside the user's actions while there is
// something to undo; past them the history is forgotten.
constexpr std::size_t UndoProgramWrites = std::size_t(1) << 16;
// The rows a copy asks a data source for at once: it never reads the whole
// table in one go.
constexpr int SourceBand = 256;
}  // namespace GridLimits
