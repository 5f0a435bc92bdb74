// tests/peer/PeerDump.h
#pragma once

#include <string>

#include "game/Data/GameData.h"

namespace Veltrane::Marlowick::peer {

// Every member of a saved game, one "path = value" line each, in exactly the text the C# helper
// prints for the runtime's objects (tests/peer/csharp/CanonicalDump.cs): lists with their size,
// change counter and capacity, the set with its count, change counter, bucket count and elements,
// decimals as invariant text with their scale, floats as the runtime's round-trip text, strings
// quoted, absent values as null.
std::string CanonicalDump(const GameData& data);

// A float as the runtime's "R" format prints it: 7 significant digits when they read back to the
// same float, else 9, with ties rounded away from zero; exponent form below 1E-04 and from the
// precision up; "NaN", "Infinity", and negative zero as "0".
std::string RoundTripText(float value);

} // namespace Veltrane::Marlowick::peer
