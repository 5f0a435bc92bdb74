// libFuzzer target for the data-asset reader (catalogues, tuning, sounds, materials): the
// input is an asset file's text, read as the database reads one, without keeping it. Seeded
// with the shipped assets; see tests/fuzz/CMakeLists.txt for the runs. Every failure must be
// a LoadError.
#include "engine/assets/AssetLoader.h"
#include "tests/fuzz/AssetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetDatabase& database = fuzzsupport::Database();
    const auto document = fuzzsupport::Document(data, size);
    if (!document) return 0;
    try {
        engine::AssetLoader(database, "Resources/Fuzz.json").ReadDataAsset(*document, "Fuzz");
    } catch (const engine::LoadError&) {
    }
    return 0;
}
