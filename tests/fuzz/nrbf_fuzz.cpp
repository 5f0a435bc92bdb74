// libFuzzer target for the record reader. Built as a fuzzer only with clang (see
// tests/fuzz/CMakeLists.txt, which also gives it a short CTest run); run longer by hand:
//   build/tests/fuzz/nrbf_fuzz -max_len=4096 new_inputs/ tests/fuzz/corpus/save/
// fuzz_smoke_main.cpp drives the same entry point over the seeds and fixed mutations of them in
// every build.
//
// Beyond "no crash", it checks that whatever the reader accepts and the writer agrees to write
// comes back unchanged through a second read and write.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::nrbf;
    Graph graph;
    try {
        graph = Read({data, size});
    } catch (const FormatError&) {
        return 0;
    }
    std::vector<std::uint8_t> written;
    try {
        written = Write(graph);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    // The writer's own output must always be readable and stable.
    const std::vector<std::uint8_t> again = Write(Read(written));
    if (again != written) std::abort();
    return 0;
}
