// game/Data/SaveWriter.h
#pragma once

#include <cstdint>
#include <vector>

#include "game/Data/GameData.h"

namespace Veltrane::Marlowick {

// Writes a saved game straight into one buffer, byte for byte what the runtime's binary
// formatter writes for the same graph: the order objects go out in, the id each takes (the
// formatter's counter also moves for an object met again), where class records and library
// records go and which objects are shared. SaveSchema::ToGraph and nrbf::Write make the same
// bytes through a general object graph; this skips the graph, which cost most of a save.
class SaveWriter {
public:
    static std::vector<std::uint8_t> Write(const GameData& data);
};

} // namespace Veltrane::Marlowick
