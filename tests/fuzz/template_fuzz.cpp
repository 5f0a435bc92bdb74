// libFuzzer target for the template reader: the input is a template file's text, read as the
// database reads one, without keeping it. Seeded with the shipped templates; see
// tests/fuzz/CMakeLists.txt for the runs. Every failure must be a LoadError.
#include "engine/assets/AssetLoader.h"
#include "tests/fuzz/AssetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetDatabase& database = fuzzsupport::Database();
    const auto document = fuzzsupport::Document(data, size);
    if (!document) return 0;
    try {
        engine::AssetLoader(database, "Templates/Fuzz.json").ReadTemplate(*document, "Fuzz");
    } catch (const engine::LoadError&) {
    }
    return 0;
}
