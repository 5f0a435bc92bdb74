// game/Data/SaveSchema.h
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/serial/NrbfGraph.h"
#include "game/Data/GameData.h"

namespace Veltrane::Marlowick {

// A save file that cannot be a saved game: cut short, damaged, edited, or not ours. The data
// manager catches this one type to move the file aside and start a new game.
class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& message);
};

// Binds GameData to the object graph the runtime's binary formatter makes of it, both ways.
// Saves written by the runtime's formatter must load here and ours must load there, so the
// class names, member names, member order and member types are fixed, as are the libraries below.
class SaveSchema {
public:
    // The library every Veltrane.Marlowick class is written in. Any fixed name serves as long as
    // both sides agree; a peer program that reads or writes our saves must name its library so.
    static constexpr std::string_view kGameLibrary =
        "Marlowick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // The hash set's library; reading accepts System.Core with any version and token.
    static constexpr std::string_view kSetLibrary =
        "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e";
    // Named only inside generic type names: the list and the comparer are system classes.
    static constexpr std::string_view kCoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    static engine::nrbf::Graph ToGraph(const GameData& data);

    // Knows exactly the save's classes and members and never goes by a type name to anything
    // else; game classes may come from any library, so saves that named it otherwise load.
    // sourceSize is the size of the stream the graph was read from: it bounds how much text
    // repeated references to one string may copy. Throws SaveFormatError.
    static GameData FromGraph(const engine::nrbf::Graph& graph, std::size_t sourceSize);
};

} // namespace Veltrane::Marlowick
