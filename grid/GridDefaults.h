// The grid's stored defaults: the values a new grid starts with and the ones
// a description leaves out.
#pragma once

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
constexpr TCursor Cursor = MouseMode::Cells;
}  // namespace GridDefault
