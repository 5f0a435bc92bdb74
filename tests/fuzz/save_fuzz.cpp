// libFuzzer target for the save-file reader. Built as a fuzzer only with clang (see
// tests/fuzz/CMakeLists.txt); run it by hand with the seed corpus:
//   build/tests/fuzz/save_fuzz -max_len=8192 new_inputs/ tests/fuzz/corpus/save/
// fuzz_smoke_main.cpp drives the same entry point over the seeds and fixed mutations of them in
// every build, so g++ builds run it too.
//
// Beyond "no crash", it checks that a file the reader accepts writes back to a stream that reads
// to the same game and writes again to the same bytes.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/Data/SaveSchema.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Veltrane::Marlowick;
    GameData game;
    try {
        game = SaveSchema::FromGraph(engine::nrbf::Read({data, size}), size);
    } catch (const engine::nrbf::FormatError&) {
        return 0;
    } catch (const SaveFormatError&) {
        return 0;
    }
    const std::vector<std::uint8_t> written = engine::nrbf::Write(SaveSchema::ToGraph(game));
    const GameData again = SaveSchema::FromGraph(engine::nrbf::Read(written), written.size());
    if (engine::nrbf::Write(SaveSchema::ToGraph(again)) != written) std::abort();
    return 0;
}
