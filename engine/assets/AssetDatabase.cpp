/*
 * Turns asset paths into loaded objects, reading a file on first use and answering later requests
 * from two maps. Paths are normalized through Key, so different spellings of one path share an
 * entry. Load tries the maps, then the circle test, then parses the file and hands it to an
 * AssetLoader, which may call back into Load for the assets and templates the file refers to;
 * loading_ links those nested calls. A result enters its map once its file has been read in full.
 * Scenes go through ReadDocument and BuildScene and leave no entry of their own.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/assets/JsonText.h"

namespace engine {

namespace {

AssetDatabase* currentDatabase = nullptr;

// Pops the file off the loading chain however its read ends.
class LoadingScope final {
public:
    LoadingScope(std::vector<std::string>& chain, std::string key) : chain_(chain) {
        chain_.push_back(std::move(key));
    }
    ~LoadingScope() { chain_.pop_back(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::vector<std::string>& chain_;
};

std::string StemOf(const std::string& key) {
    const auto slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

} // namespace

AssetDatabase::AssetDatabase(World& world, std::filesystem::path root)
    : world_(world), root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() {
    // Another database may have been made current since; that one must stay installed.
    if (currentDatabase == this) currentDatabase = nullptr;
}

AssetDatabase& AssetDatabase::Current() {
    if (!currentDatabase) throw std::logic_error("no current asset database");
    return *currentDatabase;
}
bool AssetDatabase::HasCurrent() {
    return currentDatabase != nullptr;
}
void AssetDatabase::SetCurrent(AssetDatabase* database) {
    currentDatabase = database;
}

std::filesystem::path AssetDatabase::DefaultRoot() {
    const char* env = std::getenv("MARLOWICK_ASSETS");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

// Gives the one spelling used in both maps and in loading_, without touching the disk:
// "Resources/./Products/Milk/" and "Resources/Shop/../Products/Milk" both become
// "Resources/Products/Milk".
std::string AssetDatabase::Key(std::string_view path) const {
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    std::string key = normal.generic_string();
    while (!key.empty() && key.back() == '/') key.pop_back();
    // Normalizing first moves a climb to the front, where the prefix test finds it: "Shop/../../x"
    // has become "../x" by now.
    if (key.empty() || key == "." || normal.is_absolute() || key.starts_with(".."))
        throw LoadError(fmt::format("\"{}\" is not a path inside the asset root", path));
    return key;
}

bool AssetDatabase::Exists(std::string_view path) const {
    try {
        std::error_code ec;
        return std::filesystem::is_regular_file(FileOf(Key(path)), ec);
    } catch (const LoadError&) {
        return false;
    }
}

bool AssetDatabase::IsLoaded(std::string_view path) const {
    // A malformed path throws here, while Exists answers false for it.
    const std::string key = Key(path);
    return dataAssets_.contains(key) || templates_.contains(key);
}

JsonDocument AssetDatabase::ReadDocument(std::string_view path) const {
    const std::string key = Key(path);
    const std::string file = FileName(key);
    std::error_code ec;
    if (!std::filesystem::exists(FileOf(key), ec))
        throw LoadError(fmt::format("{}: missing file (looked in {})", file, root_.string()));
    Json document = ParseJson(ReadTextFile(FileOf(key), file), file);
    if (!document.is_object())
        throw LoadError(fmt::format("{}: expected a JSON object at the top", file));
    return MakeJsonDocument(std::move(document));
}

Object* AssetDatabase::Load(std::string_view path) {
    const std::string key = Key(path);
    // A file still being read is in neither map, so a repeated request for it falls through to the
    // circle test below.
    if (const auto it = dataAssets_.find(key); it != dataAssets_.end()) return it->second.get();
    if (const auto it = templates_.find(key); it != templates_.end()) return it->second;
    const std::string file = FileName(key);
    // If A refers to B and B back to A, loading_ holds A and B when A is asked for again, and the
    // message reads "A.json: circular reference: A.json -> B.json -> A.json".
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        std::string chain;
        for (const std::string& k : loading_) chain += FileName(k) + " -> ";
        throw LoadError(fmt::format("{}: circular reference: {}{}", file, chain, file));
    }
    LoadingScope scope(loading_, key);
    const JsonDocument parsed = ReadDocument(key);
    const Json& document = JsonOf(parsed);
    AssetLoader loader(*this, file);
    if (document.contains("type")) {
        std::unique_ptr<DataAsset> asset = loader.ReadDataAsset(parsed, StemOf(key));
        DataAsset* raw = asset.get();
        // An exception above leaves no entry, so a later Load reads the file again. The unique_ptr
        // keeps the asset at its address when the map grows, so pointers already handed out stay
        // valid.
        dataAssets_.emplace(key, std::move(asset));
        return raw;
    }
    if (document.contains("template")) {
        const ObjectBatch batch = loader.ReadTemplate(parsed, StemOf(key));
        // ReadTemplate adds exactly one root, so front() is the template. The staged original is
        // destroyed with the batch.
        GameObject* root = batch.CopyInto(world_, true).front();
        templates_.emplace(key, root);
        return root;
    }
    if (document.contains("objects"))
        throw LoadError(fmt::format("{}: a scene, not an asset", file));
    throw LoadError(fmt::format(R"({}: expected "type", "template" or "objects")", file));
}

DataAsset* AssetDatabase::LoadDataAsset(std::string_view path) {
    Object* object = Load(path);
    if (auto* asset = dynamic_cast<DataAsset*>(object)) return asset;
    throw LoadError(fmt::format("{}: a template, not a data asset", FileName(Key(path))));
}

GameObject* AssetDatabase::LoadTemplate(std::string_view path) {
    Object* object = Load(path);
    if (auto* root = dynamic_cast<GameObject*>(object)) return root;
    throw LoadError(fmt::format("{}: a data asset, not a template", FileName(Key(path))));
}

// The content comes from the document; the path just names the file in errors. Nothing is pushed
// on loading_, because Load refuses a file that holds a scene, so a scene cannot be part of a
// circle.
ObjectBatch AssetDatabase::BuildScene(std::string_view path, const JsonDocument& document) {
    const std::string key = Key(path);
    const std::string file = FileName(key);
    if (!JsonOf(document).contains("objects"))
        throw LoadError(fmt::format(R"({}: not a scene: expected "objects")", file));
    return AssetLoader(*this, file).ReadScene(document);
}

std::vector<std::string> AssetDatabase::List(std::string_view folder) const {
    // Key refuses an empty path, so the root folder itself is handled apart.
    const std::string key = folder.empty() ? std::string() : Key(folder);
    const std::filesystem::path directory = key.empty() ? root_ : root_ / key;
    std::vector<std::string> paths;
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) return paths;
    // With the error_code forms, a failed step ends the walk without an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(directory, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // With the root "assets", "assets/Scenes/Store.json" becomes "Scenes/Store.json" and then
        // "Scenes/Store".
        std::filesystem::path relative = it->path().lexically_relative(root_);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    // std::string compares as unsigned bytes, so "Dairy-Free" sorts before "Dairy/Cheese"
    // and "Zest" before "apple", whatever the file system's own order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace engine
