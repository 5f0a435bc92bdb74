// libFuzzer target for the preferences file reader. See tests/fuzz/CMakeLists.txt for the
// runs. Beyond "no crash", a file the reader accepts must write back to text that reads to
// the same values and writes again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/prefs/PreferencesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::PreferencesStore;
    PreferencesStore::EntryMap entries;
    if (!engine::ParsePreferences({reinterpret_cast<const char*>(data), size}, entries).empty())
        return 0;
    const std::string written = engine::SerializePreferences(entries);
    PreferencesStore::EntryMap again;
    if (!engine::ParsePreferences(written, again).empty()) std::abort();
    if (engine::SerializePreferences(again) != written) std::abort();
    return 0;
}
