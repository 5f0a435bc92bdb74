// Runs a fuzz target's entry point without libFuzzer: over every seed given (files, or folders
// of files, searched recursively) and over a fixed number of deterministic mutations of each, so
// the reader's robustness is checked in every build and every run sees the same inputs. A crash, a
// hang (CTest's timeout) or an exception escaping the target fails the test.
//   fuzz_smoke_<target> [--mutations N] seed...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kinds of damage a reader meets: flipped bits, boundary values where counts, ids and
// lengths sit, and bytes lost, added or repeated.
void Mutate(Bytes& bytes, std::mt19937& random) {
    static constexpr std::uint32_t kInteresting[] = {
        0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const int edits = 1 + int(pick(4));
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = pick(bytes.size() + 1);
        switch (pick(7)) {
        case 0:
            if (at < bytes.size()) bytes[at] ^= std::uint8_t(1u << pick(8));
            break;
        case 1:
            if (at < bytes.size())
                bytes[at] = std::uint8_t(kInteresting[pick(std::size(kInteresting))]);
            break;
        case 2: {
            const std::uint32_t v = kInteresting[pick(std::size(kInteresting))];
            for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = std::uint8_t(v >> (8 * i));
            break;
        }
        case 3: // lose a run of bytes
            bytes.erase(bytes.begin() + std::ptrdiff_t(at),
                        bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), at + 1 + pick(16))));
            break;
        case 4: { // add random bytes
            Bytes extra(1 + pick(8));
            for (std::uint8_t& b : extra) b = std::uint8_t(random());
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), extra.begin(), extra.end());
            break;
        }
        case 5: { // repeat a run somewhere else
            const std::size_t from = pick(bytes.size());
            const std::size_t length = std::min(bytes.size() - from, 1 + pick(64));
            const Bytes run(bytes.begin() + std::ptrdiff_t(from),
                            bytes.begin() + std::ptrdiff_t(from + length));
            bytes.insert(bytes.begin() + std::ptrdiff_t(at), run.begin(), run.end());
            break;
        }
        default:
            bytes.resize(at);
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    int mutations = 1000;
    std::vector<std::filesystem::path> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::atoi(argv[++i]);
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) seeds.push_back(entry.path());
        } else {
            seeds.push_back(arg);
        }
    }
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty()) {
        std::fprintf(stderr, "no seeds given\n");
        return 2;
    }
    std::size_t runs = 0;
    Bytes input;
    try {
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            const Bytes seed = ReadFile(seeds[s]);
            input = seed;
            LLVMFuzzerTestOneInput(input.data(), input.size());
            std::mt19937 random(std::uint32_t(0x5EED0000u + s));
            for (int m = 0; m < mutations; ++m) {
                input = seed;
                Mutate(input, random);
                LLVMFuzzerTestOneInput(input.data(), input.size());
                ++runs;
            }
        }
    } catch (const std::exception& e) {
        std::ofstream("fuzz_smoke_failure.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
        std::fprintf(stderr,
                     "exception escaped the target after %zu runs: %s\n(input kept in "
                     "fuzz_smoke_failure.bin)\n",
                     runs, e.what());
        return 1;
    }
    std::printf("%zu seeds, %zu mutated inputs, no crash\n", seeds.size(), runs);
    return 0;
}
