// engine/serial/NrbfBytes.h
#pragma once

#include "engine/serial/NrbfGraph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte-level encoding shared by the record writer and reader. Everything is little-endian; strings
// are UTF-8 behind a 7-bit variable-length byte count.
namespace engine::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Appends to one buffer that grows by doubling; a caller that knows about how much it will
// write reserves that once. Multi-byte values go out as whole words, not byte by byte.
class ByteWriter {
public:
    void Reserve(std::size_t bytes) {
        if (bytes > bytes_.size() - size_) bytes_.resize(size_ + bytes);
    }
    void U8(std::uint8_t v) {
        Room(1);
        bytes_[size_++] = v;
    }
    void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
    void I32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
    void Fixed(std::uint64_t v, int size) {
        Room(8);
        for (int i = 0; i < 8; ++i) bytes_[size_ + i] = static_cast<std::uint8_t>(v >> (8 * i));
        size_ += static_cast<std::size_t>(size);
    }
    void Raw(std::span<const std::uint8_t> bytes);
    void String(std::string_view utf8);
    // One UTF-16 code unit as UTF-8; a surrogate half cannot stand alone and throws
    // std::invalid_argument.
    void Char(char16_t c);
    // A whole char array: surrogate pairs become one 4-byte sequence, as the runtime's encoder
    // does.
    void Chars(std::span<const char16_t> chars);
    // Raw payload of a primitive value (no type byte).
    void Primitive(const PrimitiveValue& value);

    std::size_t Size() const { return size_; }
    // The bytes written; the writer is empty afterwards.
    std::vector<std::uint8_t> Take();

private:
    void Room(std::size_t bytes) {
        if (bytes > bytes_.size() - size_) Grow(bytes);
    }
    void Grow(std::size_t bytes);
    void CodePoint(std::uint32_t cp);

    std::vector<std::uint8_t> bytes_; // its size is the room; size_ is what is written
    std::size_t size_ = 0;
};

// Every read is bounds-checked and failures throw FormatError at the offending byte.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::uint8_t U8();
    std::int32_t I32();
    // The next count bytes as they are.
    std::span<const std::uint8_t> Take(std::size_t count);
    std::uint64_t Fixed(int size);
    std::string String();
    // One UTF-8 sequence of one to four bytes; returns the code point.
    std::uint32_t CodePoint();
    // Raw payload of a primitive value of the given type.
    PrimitiveValue Primitive(PrimitiveType type);

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(std::size_t offset, const std::string& message) const;

private:
    void Need(std::size_t count) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The fewest bytes a raw value of this type can take, for bounding counts against the input.
std::size_t MinimumSize(PrimitiveType type);

} // namespace engine::nrbf
