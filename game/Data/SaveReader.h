// game/Data/SaveReader.h
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "game/Data/GameData.h"

namespace Veltrane::Marlowick {

// Reads a save laid out the way the formatter lays out our graph (and SaveWriter writes it)
// straight into a GameData, with no object graph in between and no hash map per object: the
// ids are dense, so a vector holds what each one names.
//
// It only takes what the general path (nrbf::Read, then SaveSchema::FromGraph) would read to
// the same game: records in the order they were queued, every class record exactly as ours,
// values checked as the general path checks them. Anything else, damaged or merely laid out
// another way, gives nullopt, and the general path then reads the file or says what is wrong
// with it.
class SaveReader {
public:
    static std::optional<GameData> TryRead(std::span<const std::uint8_t> bytes);
};

} // namespace Veltrane::Marlowick
