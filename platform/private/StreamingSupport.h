// Helpers shared by the form-description reader, writer and registry (only
// platform .cpp files include this): identifier comparison and the colour
// names of the description format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Types.h"

// ASCII case-insensitive equality, as identifiers of the format compare.
bool SameIdent(const std::string& A, const std::string& B);

// The name of a colour with one (clWindow, clRed, ...), else empty.
std::string ColorToIdent(TColor Color);
// The colour named Ident (case-insensitive), if there is one.
std::optional<TColor> IdentToColor(const std::string& Ident);
