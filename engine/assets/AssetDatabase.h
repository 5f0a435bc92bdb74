// engine/assets/AssetDatabase.h
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonDocument.h"
#include "engine/core/World.h"

namespace engine {

// Loads the files under one asset root and keeps what it loaded: data assets (owned
// here) and templates (built as template objects of the world, never woken, kept for
// the world's life). A path is relative to the root, '/'-separated, without ".json":
// "Resources/Products/Milk", "Templates/Shelf", "Scenes/Store". The format is described
// in AssetLoader.h. Every failure is a LoadError; a file that fails is not kept, and
// what it had built so far never reaches the world. Main thread only.
class AssetDatabase final {
public:
    explicit AssetDatabase(World& world, std::filesystem::path root = DefaultRoot());
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    static AssetDatabase& Current();
    static bool HasCurrent();
    static void SetCurrent(AssetDatabase* database);
    // $MARLOWICK_ASSETS when set, else "assets" (relative to the working directory).
    static std::filesystem::path DefaultRoot();

    World& world() const { return world_; }
    const std::filesystem::path& root() const { return root_; }

    bool Exists(std::string_view path) const;
    // A data asset or a template's root, loaded on first use.
    Object* Load(std::string_view path);
    DataAsset* LoadDataAsset(std::string_view path);
    GameObject* LoadTemplate(std::string_view path);
    bool IsLoaded(std::string_view path) const;
    std::size_t LoadedCount() const { return dataAssets_.size() + templates_.size(); }

    // Scenes are not kept: each load builds a fresh batch the caller moves into the world.
    JsonDocument ReadDocument(std::string_view path) const;
    ObjectBatch BuildScene(std::string_view path, const JsonDocument& document);
    ObjectBatch BuildScene(std::string_view path) { return BuildScene(path, ReadDocument(path)); }

    // Every .json file under the folder and its subfolders, as asset paths, sorted
    // byte-wise by path; empty when the folder does not exist.
    std::vector<std::string> List(std::string_view folder) const;

    // The name errors show for a path: the file relative to the root.
    static std::string FileName(std::string_view key) { return std::string(key) + ".json"; }

private:
    std::string Key(std::string_view path) const;
    std::filesystem::path FileOf(const std::string& key) const { return root_ / (key + ".json"); }

    World& world_;
    std::filesystem::path root_;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> dataAssets_;
    std::unordered_map<std::string, GameObject*> templates_;
    std::vector<std::string> loading_; // the chain of files being read, to catch circles
};

// Installs a database as current for a scope (tests, the app's run).
class ScopedAssetDatabase final {
public:
    explicit ScopedAssetDatabase(AssetDatabase& database)
        : previous_(AssetDatabase::HasCurrent() ? &AssetDatabase::Current() : nullptr) {
        AssetDatabase::SetCurrent(&database);
    }
    ~ScopedAssetDatabase() { AssetDatabase::SetCurrent(previous_); }
    ScopedAssetDatabase(const ScopedAssetDatabase&) = delete;
    ScopedAssetDatabase& operator=(const ScopedAssetDatabase&) = delete;

private:
    AssetDatabase* previous_;
};

} // namespace engine
