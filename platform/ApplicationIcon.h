// The window icon of the program's windows.
#pragma once

// Gives every window the icon images compiled into the program under
// ":/icon/" (PNGs, one per size). A program without them keeps the default.
void SetApplicationIcon();
