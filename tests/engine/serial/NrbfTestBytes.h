// tests/engine/serial/NrbfTestBytes.h
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf::test {

// Spells out an expected stream field by field, so a fixture reads like the record layout it
// checks. Deliberately independent of the code under test.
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
    Bytes& Header() { return U8(0x00).I32(1).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(0x0B); }
    // Remembers where the next byte goes: the offset a test expects an error at.
    Bytes& Mark() {
        mark = data.size();
        return *this;
    }

    std::vector<std::uint8_t> data;
    std::size_t mark = 0;
};

} // namespace engine::nrbf::test
