// engine/prefs/PlayerPrefs.h
#pragma once

#include "engine/prefs/PreferencesStore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The static face of the preferences the game code calls, e.g. PlayerPrefs::GetFloat("BGM Volume",
// 1.0f), so gameplay code need not thread a store through every system. It only forwards: the
// application owns the PreferencesStore and installs it with SetStore; tests install their own.
//
// The installed pointer, and the in-memory store used while none is installed, are the one piece
// of global state in the preferences code. Main thread only, like the store itself.
class PlayerPrefs final {
public:
    PlayerPrefs() = delete;

    // Does not take ownership; the store must outlive its installation. nullptr returns to the
    // facade's own in-memory store, which keeps whatever was written to it earlier.
    static void SetStore(PreferencesStore* store);
    // The store calls currently go to.
    static PreferencesStore& Store();

    static bool Load() { return Store().Load(); }
    static bool Save() { return Store().Save(); }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }

    static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }

    static std::int32_t GetInt(std::string_view key, std::int32_t def = 0) {
        return Store().GetInt(key, def);
    }
    static float GetFloat(std::string_view key, float def = 0.0f) {
        return Store().GetFloat(key, def);
    }
    static std::string GetString(std::string_view key, std::string def = {}) {
        return Store().GetString(key, std::move(def));
    }
};

} // namespace engine
