// game/Data/SaveSystem.h
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/Data/GameData.h"
#include "game/Data/SaveSchema.h"

namespace Veltrane::Marlowick {

// The saved game on disk: one MS-NRBF stream, byte for byte what the runtime's binary formatter
// writes for the GameData graph, with no header, version or checksum of our own.
//
// Library names: every Veltrane.Marlowick class is written in the library
//   "Marlowick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"   (SaveSchema::kGameLibrary)
// and the hash set in
//   "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=7cec85d7bea7798e".
// Reading accepts any library name for the game's classes (older saves name another one) and
// System.Core with any token for the set.
//
// Strings: the name of a furniture piece is written once per furniture kind and referred back
// to by every further piece of that kind; box names and the store name are always strings of
// their own. See SaveSchema.cpp for why.
//
// Errors: a damaged or foreign file throws SaveFormatError; a failing file operation throws
// std::system_error (std::filesystem::filesystem_error) naming the path.
class SaveSystem {
public:
    // Largest file LoadFile reads: some 25 times a very large store (1,000 furniture pieces and
    // 5,000 boxes make 0.7 MB), small enough that what the reader builds from it stays in memory.
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(16) << 20;

    // persistentDataPath + "/" + fileName + ".dat"
    static std::filesystem::path PathFor(std::string_view fileName);

    static void SaveData(const GameData& data, std::string_view fileName);
    // nullopt when there is no such file.
    static std::optional<GameData> LoadData(std::string_view fileName);

    // Replaces the file atomically: the stream goes to a new temporary file in the folder, is
    // flushed to the disk and renamed over the old file, so a save cut short at any point
    // leaves the previous one whole. rename is the last step and can be replaced by tests.
    using RenameFunction =
        std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
    static void SaveFile(const GameData& data, const std::filesystem::path& path,
                         const RenameFunction& rename = {});
    static std::optional<GameData> LoadFile(const std::filesystem::path& path);

    static std::vector<std::uint8_t> Serialize(const GameData& data);
    static GameData Deserialize(std::span<const std::uint8_t> bytes);

    // Renames an unreadable save out of the way, keeping it for the player, to
    // "<path>.bad-<UTC yyyyMMddTHHmmss>", with "-2", "-3", ... added when that name is taken.
    // Returns the new path.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);
    static std::filesystem::path MoveAside(const std::filesystem::path& path,
                                           std::chrono::system_clock::time_point now);
};

} // namespace Veltrane::Marlowick
