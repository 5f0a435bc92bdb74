/*
 * Directs preference calls to the installed store or an in-memory fallback; function-local statics
 * make both ready at first use, whatever the order of static initialisation.
 */
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

namespace {

PreferencesStore*& InstalledStore() {
    static PreferencesStore* installed = nullptr;
    return installed;
}

PreferencesStore& FallbackStore() {
    static PreferencesStore fallback; // empty path: memory only
    return fallback;
}

} // namespace

void PlayerPrefs::SetStore(PreferencesStore* store) {
    InstalledStore() = store;
}

PreferencesStore& PlayerPrefs::Store() {
    PreferencesStore* installed = InstalledStore();
    return installed ? *installed : FallbackStore();
}

} // namespace engine
