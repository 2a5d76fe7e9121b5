// Platform-internal: which glyphs of a font no OpenType layout lookup can act
// on, so that text made of them alone shapes to its nominal glyphs with their
// own advances. Only platform .cpp files include this header.
#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

// A font table's bytes by its tag ("GSUB"); empty when the font has none.
using TFontTableSource = std::function<QByteArray(const char* Tag)>;

// Glyph ids index the sets: a glyph is in the set when the vector holds true.
using TGlyphSet = std::vector<bool>;

// The subset of Candidates (the nominal glyphs of the characters that may be
// measured by their advances) on which no lookup of the shaper's features can
// fire in a text made only of glyphs of that subset, and that are no marks.
//
// The lookups considered are those of every feature except the ones a
// left-to-right horizontal shaping with kerning off never applies (kerning,
// and the features a text must ask for: small capitals, stylistic sets,
// fractions and the like). A rule can only fire when each of its positions
// (backtrack, input, lookahead) can hold a glyph of the set; for every rule
// that can, the glyphs it starts at leave the set, so that in the end no rule
// can. Nested lookups run only from such rules, so they need no look.
//
// Returns nothing when the font cannot be analysed: a table that does not
// read as it should, or Apple's layout tables, which shape by other rules.
std::optional<TGlyphSet> InertGlyphs(const TFontTableSource& Table, TGlyphSet Candidates);
