// libFuzzer target for the scene reader: the input is a scene file's text, built as the game
// builds a scene (in a private world it then drops). Seeded with the shipped scenes; see
// tests/fuzz/CMakeLists.txt for the runs. Every failure must be a LoadError.
#include "tests/fuzz/AssetFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetDatabase& database = fuzzsupport::Database();
    const auto document = fuzzsupport::Document(data, size);
    if (!document) return 0;
    try {
        database.BuildScene("Scenes/Fuzz", *document);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
