// engine/prefs/PreferencesStore.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Settings and small bits of player state that outlive a session (volumes, key bindings, last
// save slot). Each key holds exactly one of int32, float or UTF-8 string; reading it as another
// type yields the caller's default, because a silent conversion would hide a renamed or reused key.
//
// On disk it is one JSON file:
//   {"version":1,"entries":{"BGM Volume":{"type":"float","value":0.8}, ...}}
// Floats are written as their shortest round-trip text and read back bit-exact; NaN and the
// infinities, which JSON cannot hold, are written as the strings "nan", "inf" and "-inf".
//
// A file that cannot be understood is never overwritten: it is renamed to "<name>.corrupt-<N>"
// and the store starts empty, so a bad write or a hand edit costs the player their settings but
// never crashes the game and never destroys the evidence.
//
// An empty path gives an in-memory store that never touches the disk (tests, headless runs).
// Not thread-safe: the game reads and writes preferences from the main thread only.
class PreferencesStore final {
public:
    explicit PreferencesStore(std::filesystem::path path = {});
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Replaces the in-memory values with the file's. A missing file is an empty store. Returns
    // false (after logging) when the file existed but could not be used. No-op in memory mode.
    bool Load();

    // Commits to disk atomically (temp file, fsync, rename), creating the directory if needed.
    // Skips the write when nothing changed since the last load or save. On failure logs an error,
    // keeps every value in memory and stays dirty so a later Save can retry.
    bool Save();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Keys and string values must be valid UTF-8; anything else is refused with a logged error,
    // since it could not be written to the file and would be lost at the next start.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string def = {}) const;

    std::size_t Count() const { return entries_.size(); }
    bool IsInMemory() const { return path_.empty(); }
    bool HasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& Path() const { return path_; }

    using Value = std::variant<std::int32_t, float, std::string>;
    using EntryMap = std::map<std::string, Value, std::less<>>;

private:
    void Set(std::string_view key, Value value);
    void MoveAsideUnreadable(std::string_view reason);

    std::filesystem::path path_;
    EntryMap entries_;
    bool dirty_ = false;
    // Set when an unreadable file could not be moved out of the way: saving would destroy it.
    bool saveBlocked_ = false;
};

} // namespace engine
