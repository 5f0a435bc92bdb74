// libFuzzer target for the animator controller reader: the input is a controller file's
// text, parsed and prepared as LoadFile does. See tests/fuzz/CMakeLists.txt for the runs.
// Every failure must be a LoadError.
#include <cstddef>
#include <cstdint>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const engine::JsonDocument document = engine::MakeJsonDocument(
            engine::ParseJson({reinterpret_cast<const char*>(data), size}, "Fuzz.json"));
        engine::AnimatorController::FromJson(document, "Fuzz");
    } catch (const engine::LoadError&) {
    }
    return 0;
}
