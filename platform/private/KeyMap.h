// Platform-internal: Qt's keys, modifiers and typed text in the library's
// terms (virtual-key codes, shift states, one UTF-8 character at a time).
#pragma once

#include <vector>

#include <Qt>

#include "Types.h"

class QKeyEvent;
class QString;

// The virtual-key code of the event's key; 0 for a key that has none (the
// key is then not reported to the key-down hooks).
Word VirtualKeyOf(const QKeyEvent* E);

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

// The characters the key types, as the keyboard driver would send them:
// Ctrl+letter as its control code, nothing for Alt combinations (menu keys)
// or for X11's DEL from the Delete key, Enter always as CR.
std::vector<TUTF8Char> TypedCharacters(const QKeyEvent* E);

// The characters of a text, one code point each (a lone surrogate is none).
std::vector<TUTF8Char> CharactersOf(const QString& Text);

// Tab and Shift+Tab without Ctrl or Alt: Qt's focus navigation.
bool IsFocusNavigationKey(const QKeyEvent* E);
