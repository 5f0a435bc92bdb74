// tests/game/Data/SaveTestSupport.h
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/GameData.h"

namespace Veltrane::Marlowick::test {

// Spells out an expected stream field by field, so a fixture reads like the record layout it
// checks; independent of the code under test.
class Bytes {
public:
    Bytes& U8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& I32(std::int32_t v) { return LE(static_cast<std::uint32_t>(v), 4); }
    Bytes& I64(std::int64_t v) { return LE(static_cast<std::uint64_t>(v), 8); }
    Bytes& F32(float v) { return LE(std::bit_cast<std::uint32_t>(v), 4); }
    Bytes& LE(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // UTF-8 behind its byte count in 7-bit groups, low group first.
    Bytes& Str(std::string_view s) {
        std::size_t n = s.size();
        do {
            const auto group = static_cast<std::uint8_t>(n & 0x7F);
            n >>= 7;
            data.push_back(n ? group | 0x80 : group);
        } while (n);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Strs(std::initializer_list<std::string_view> strings) {
        for (std::string_view s : strings) Str(s);
        return *this;
    }

    std::vector<std::uint8_t> data;
};

// The small store of the golden file: a shelving unit with two shelves, a decoration, one box,
// one custom price, four licensed ids and no mission.
GameData GoldenGame();
// Its stream, written out by hand record by record.
std::vector<std::uint8_t> GoldenBytes();
// Where the same bytes are kept as a file (the fuzz corpus seeds from it too).
std::filesystem::path GoldenFile();

// A new game as GameData::Initialize makes it with the default tuning.
GameData NewGame();

// Every member, with list capacities and change counters, one per line: two games with the same
// dump write the same file.
std::string Dump(const GameData& data);

// A fresh empty folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace Veltrane::Marlowick::test
