// libFuzzer target for the record reader. Not part of the CMake build (it needs clang's
// -fsanitize=fuzzer); build and run by hand, seeding the corpus with a few real streams:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//       tests/fuzz/nrbf_fuzz.cpp engine/serial/*.cpp -lfmt -o nrbf_fuzz
//   ./nrbf_fuzz -max_len=4096 corpus/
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
