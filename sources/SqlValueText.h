// Database values as the texts a user expects, and the texts a user types as
// the values a statement binds.
#pragma once

#include <QSqlField>
#include <QVariant>

#include <string>

// NULL as empty; integers in decimal; floating-point numbers in the fewest
// digits that read back the same, fixed from 1e-7 up to 1e21 and scientific
// beyond (NaN, Infinity, -Infinity); true and false; dates, times and
// timestamps in ISO order with a space between date and time, milliseconds
// when there are some and the offset when the value has one; a binary value
// as \x and the hex of its first 64 bytes, with the size when it is longer.
std::string SqlValueText(const QVariant& Value);

// The value bound for a text written into Field: NULL for an empty text where
// the column accepts NULL, otherwise the text, which the database converts
// to the column's type (or refuses).
QVariant SqlBoundValue(const std::string& Text, const QSqlField& Field);
