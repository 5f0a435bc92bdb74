// tests/fuzz/AssetFuzzSupport.h
// What the scene, template and data-asset fuzz targets share: a world with the engine's and
// the game's types and a database on the shipped assets (references and template instances
// in an input load the real files), and the input read as the database reads a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonText.h"
#include "engine/core/World.h"
#include "engine/platform/EngineTypes.h"
#include "game/GameTypes.h"

namespace fuzzsupport {

// Made once per process: what the database loads through references stays loaded, as in a
// running game.
inline engine::AssetDatabase& Database() {
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        Veltrane::Marlowick::RegisterGameTypes();
        return true;
    }();
    static engine::World world;
    static engine::ScopedWorld scope(world);
    static engine::AssetDatabase database(world);
    static engine::ScopedAssetDatabase current(database);
    static_cast<void>(registered);
    return database;
}

// The input as a document, or nothing when the reader refuses it as JSON.
inline std::optional<engine::JsonDocument> Document(const std::uint8_t* data, std::size_t size) {
    try {
        engine::Json document =
            engine::ParseJson({reinterpret_cast<const char*>(data), size}, "Fuzz.json");
        if (document.is_object()) return engine::MakeJsonDocument(std::move(document));
    } catch (const engine::LoadError&) {
    }
    return std::nullopt;
}

} // namespace fuzzsupport
