// The grid's colours under the desktop's palette. Under a light palette (a
// window background lighter than its text) every colour is drawn as given.
// Under a dark one the colours the grid fixes itself turn to their dark
// counterparts, and a text that would not stand out from its background is
// drawn in black or white, whichever reads better.
#pragma once

#include "Types.h"

// Whether the desktop palette is dark: its window background darker than
// its window text.
bool DarkPalette();

// The focused selection frame, the fill handle and the fill source's dotted
// frame: black, or the palette's text colour on a dark palette.
TColor FrameInk();
// The fill handle's outline: white, or the window colour on a dark palette.
TColor HandleOutline();
// The frame of a grid without the focus: GridColor, raised on a dark
// palette until it shows against the window.
TColor UnfocusedFrameInk(TColor GridColor);
// The selection as shown: the default pale yellow becomes the selection
// colour a program or style sheet set on the widget's palette, or on a dark
// palette a dark yellow that light text reads on; other colours stay.
TColor ShownSelectionColor(TColor Selection);
// The odd rows' colour as shown: the default (the window colour) becomes the
// alternate colour a program or style sheet set on the widget's palette.
TColor ShownAlternateColor(TColor Alternate);
// The colour to draw text of colour Text on Background in: Text itself on a
// light palette, and on a dark one wherever it reads; Dimmed (a disabled
// grid) draws a dark palette's text halfway to the background, dim but
// readable.
TColor ReadableTextColor(TColor Text, TColor Background, bool Dimmed);
