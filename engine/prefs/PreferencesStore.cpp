/*
 * Holds typed preference values in a map and keeps them in step with one file. Construction loads
 * the file; the typed setters all go through Set, which raises dirty_ only on a real change, and
 * Save writes the whole map only while that flag is up. When a load fails, the file is either
 * renamed out of the way, so later saves can create a new one, or left in place with saveBlocked_
 * set, which makes Save refuse to write. The getters fall back to the caller's default.
 */
#include "engine/prefs/PreferencesStore.h"

#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "engine/prefs/PreferencesFile.h"
#include "engine/text/Utf8.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Bitwise, so that -0.0 replacing 0.0 counts as a change and NaN replacing NaN does not.
bool SameValue(const PreferencesStore::Value& a, const PreferencesStore::Value& b) {
    // A change of type alone counts as a change, so int 1 is not float 1.0. Equal indices also
    // mean that std::get<float>(b) below cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

} // namespace

// The result of Load is dropped because the store is usable either way: after a failure it is
// simply empty.
PreferencesStore::PreferencesStore(fs::path path) : path_(std::move(path)) {
    Load();
}

// State is reset before the file is looked at, so every early return leaves an empty, clean store.
// Unsaved changes are discarded by a reload, except in memory mode, where nothing is touched.
bool PreferencesStore::Load() {
    if (IsInMemory()) return true;
    entries_.clear();
    dirty_ = false;
    saveBlocked_ = false;

    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    // Tested before ec, because the library may report a missing file through the error code as
    // well, and a first run must not block saving.
    if (status.type() == fs::file_type::not_found) return true;
    if (ec) {
        // Cannot even tell whether a file is there; writing could destroy one.
        Debug::LogErrorFormat("Preferences: cannot access {}: {}; changes will not be saved",
                              path_.string(), ec.message());
        saveBlocked_ = true;
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        // A folder (or a device) is the player's, not a damaged file to move out of the way.
        Debug::LogErrorFormat("Preferences: {} is not a file; changes will not be saved",
                              path_.string());
        saveBlocked_ = true;
        return false;
    }

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        MoveAsideUnreadable("the file cannot be opened");
        return false;
    }
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before parsing, since a parse error leads to renaming this same path.
    in.close();

    // Parsed into a local map, so a file that fails halfway leaves none of its entries in the
    // store.
    EntryMap loaded;
    const std::string error = ParsePreferences(text, loaded);
    if (!error.empty()) {
        MoveAsideUnreadable(error);
        return false;
    }
    entries_ = std::move(loaded);
    return true;
}

// Tries numbered names until one is free: if "prefs.corrupt-1" exists, the rename fails with
// EEXIST and "prefs.corrupt-2" is tried. Success leaves the original path vacant and saveBlocked_
// false, so the next Save can write there.
void PreferencesStore::MoveAsideUnreadable(std::string_view reason) {
    for (int n = 1; n <= 10000; ++n) {
        fs::path aside = path_;
        aside += fmt::format(".corrupt-{}", n);
        if (RenameNoReplace(path_, aside)) {
            Debug::LogErrorFormat("Preferences: {} is unreadable ({}); kept as {}, starting empty",
                                  path_.string(), reason, aside.string());
            return;
        }
        // Only a taken name is worth another number; a different error ends the search.
        if (errno != EEXIST) break;
    }
    Debug::LogErrorFormat(
        "Preferences: {} is unreadable ({}) and could not be moved aside ({}); starting empty, "
        "changes will not be saved so the file is not overwritten",
        path_.string(), reason, std::strerror(errno));
    saveBlocked_ = true;
}

// True means nothing is left to write, which includes the case where nothing had changed. That
// test comes before the saveBlocked_ one, so a blocked store reports failure only once it holds
// changes.
bool PreferencesStore::Save() {
    if (IsInMemory()) {
        dirty_ = false;
        return true;
    }
    if (!dirty_) return true;
    if (saveBlocked_) {
        Debug::LogErrorFormat("Preferences: not saving over unreadable {}", path_.string());
        return false;
    }
    const std::string text = SerializePreferences(entries_);
    // Write failures arrive as exceptions and become a false result here. dirty_ is cleared only
    // after the write has returned, which is what lets a later Save retry.
    try {
        WriteFileAtomically(
            path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Preferences: save failed, values kept in memory: {}", e.what());
        return false;
    }
    dirty_ = false;
    return true;
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return entries_.contains(key);
}

void PreferencesStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

// The single path by which setters change the map. Refused input returns before anything is
// modified, so the old value and dirty_ stay as they were.
void PreferencesStore::Set(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Debug::LogError("Preferences: key is not valid UTF-8; value not stored");
        return;
    }
    const std::string* text = std::get_if<std::string>(&value);
    if (text && !IsValidUtf8(*text)) {
        Debug::LogErrorFormat("Preferences: value for \"{}\" is not valid UTF-8; not stored", key);
        return;
    }
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else {
        // Storing 0.8 over 0.8 returns here and causes no disk write at the next Save.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void PreferencesStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// get_if yields null when the key holds another type, so a key stored as float 0.8 reads as def
// here, just like an absent key.
std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const std::int32_t* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PreferencesStore::GetFloat(std::string_view key, float def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PreferencesStore::GetString(std::string_view key, std::string def) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

} // namespace engine
