/*
 * Turns paths relative to the Resources folder into asset database paths and loads them through
 * the current database. The functions differ in what a LoadError does: LoadObject and
 * LoadAllObjects log it and return what they have, while LoadAllObjectsOrThrow lets it through to
 * the caller.
 */
#include "engine/assets/Resources.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {

std::string InResources(std::string_view path) {
    std::string full(Resources::Folder);
    // An empty path gives "Resources" without a trailing slash, so the whole folder can be listed.
    if (!path.empty()) {
        full += '/';
        full += path;
    }
    return full;
}

} // namespace

Object* Resources::LoadObject(std::string_view path) {
    AssetDatabase& database = AssetDatabase::Current();
    const std::string full = InResources(path);
    // Asked first so that an absent file is a warning, not a load error.
    if (!database.Exists(full)) {
        Debug::LogWarningFormat("Resources.Load: nothing at \"{}\"", full);
        return nullptr;
    }
    try {
        return database.Load(full);
    } catch (const LoadError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view folder) {
    AssetDatabase& database = AssetDatabase::Current();
    std::vector<Object*> out;
    std::vector<std::string> paths;
    try {
        paths = database.List(InResources(folder));
    } catch (const LoadError& e) {
        Debug::LogError(e.what());
        return out;
    }
    for (const std::string& path : paths) {
        // Inside the loop, so a bad file costs only its own entry.
        try {
            out.push_back(database.Load(path));
        } catch (const LoadError& e) {
            Debug::LogError(e.what());
        }
    }
    return out;
}

std::vector<Object*> Resources::LoadAllObjectsOrThrow(std::string_view folder) {
    AssetDatabase& database = AssetDatabase::Current();
    std::vector<Object*> out;
    for (const std::string& path : database.List(InResources(folder)))
        out.push_back(database.Load(path));
    return out;
}

} // namespace engine
