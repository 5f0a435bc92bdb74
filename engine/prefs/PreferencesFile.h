// engine/prefs/PreferencesFile.h
// The text of the preferences file, apart from the store that reads and writes it, so that
// what a hostile or damaged file can do is tested without touching the disk.
#pragma once

#include <string>

#include "engine/prefs/PreferencesStore.h"

namespace engine {

// Fills `out` from the file text, or returns why the text is not a preferences file.
std::string ParsePreferences(const std::string& text, PreferencesStore::EntryMap& out);

std::string SerializePreferences(const PreferencesStore::EntryMap& entries);

} // namespace engine
