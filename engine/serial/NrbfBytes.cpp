/*
 * Turns primitive values, strings and raw byte runs into a little-endian byte stream and back. The
 * writer makes room first, then stores at size_ and advances it; Take trims the spare room and
 * hands the buffer over. The reader checks what remains before it advances pos_, and its errors
 * carry a byte offset. Both Primitive methods treat Boolean, Char and Decimal separately, with
 * checks of their own, and move the other types as plain words of the width FixedSize gives.
 */
#include "engine/serial/NrbfBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/text/Utf8.h"

namespace engine::nrbf {

namespace {

// Zero means the type has no fixed width: a Char is UTF-8 of varying length and a Decimal is
// length-prefixed text.
int FixedSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return 0;
    }
    return 0;
}

bool IsSurrogate(std::uint32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// What the runtime prints for a decimal: an optional minus, digits, and a fraction only when
// the scale is not zero. Anything else cannot have come from a formatter and would not parse.
bool IsDecimalText(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    // Advances the shared index i and succeeds only if it passed at least one digit, so "5." and
    // ".5" are both refused. For "-12.50" i goes from 1 to 3, over the point to 4, then to 6, the
    // full length.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    return i == text.size();
}

} // namespace

std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Char:
        return 1;
    case PrimitiveType::Decimal:
        return 2; // length byte and at least one digit
    default:
        return static_cast<std::size_t>(FixedSize(type));
    }
}

// ---- ByteWriter ----

void ByteWriter::Grow(std::size_t bytes) {
    // The vector's size is the available room, hence resize and not reserve. With 64 bytes of room
    // and 60 written, asking for 10 gives max(70, 128) = 128, while asking for 100 gives 160.
    bytes_.resize(std::max(size_ + bytes, std::max<std::size_t>(64, 2 * bytes_.size())));
}

std::vector<std::uint8_t> ByteWriter::Take() {
    // Cuts off the unused room, which would otherwise be returned as data. size_ must then go back
    // to 0 to match the emptied vector, since Room subtracts it from the vector's size.
    bytes_.resize(size_);
    size_ = 0;
    return std::move(bytes_);
}

void ByteWriter::Raw(std::span<const std::uint8_t> bytes) {
    Room(bytes.size());
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void ByteWriter::String(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("nrbf: string too long");
    // Five bytes is the longest prefix: a length of up to 31 bits, seven to a byte.
    Room(5 + utf8.size());
    auto length = static_cast<std::uint32_t>(utf8.size());
    // Low seven bits go first, with the high bit set while more follow: 300 becomes 0xAC, 0x02.
    while (length >= 0x80) {
        bytes_[size_++] = static_cast<std::uint8_t>(length | 0x80);
        length >>= 7;
    }
    bytes_[size_++] = static_cast<std::uint8_t>(length);
    if (!utf8.empty()) std::memcpy(bytes_.data() + size_, utf8.data(), utf8.size());
    size_ += utf8.size();
}

// Picks the shortest UTF-8 form that holds cp; 0x20AC becomes E2 82 AC. Surrogates are not checked
// here, so callers must pair or refuse them beforehand.
void ByteWriter::CodePoint(std::uint32_t cp) {
    if (cp < 0x80) {
        U8(static_cast<std::uint8_t>(cp));
    } else if (cp < 0x800) {
        U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
        U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        U8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
        U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    } else {
        U8(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
        U8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
        U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
    }
}

void ByteWriter::Char(char16_t c) {
    if (IsSurrogate(c)) throw std::invalid_argument("nrbf: a lone surrogate is not a valid Char");
    CodePoint(c);
}

void ByteWriter::Chars(std::span<const char16_t> chars) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char16_t c = chars[i];
        // The index test comes before either look at the next unit, so a high half at the very end
        // is not read past; it goes to Char, which throws.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < chars.size() && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // Each half supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            CodePoint(0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) +
                      (static_cast<std::uint32_t>(chars[i + 1]) - 0xDC00));
            ++i;
        } else {
            Char(c);
        }
    }
}

void ByteWriter::Primitive(const PrimitiveValue& value) {
    switch (value.type) {
    case PrimitiveType::Boolean:
        // Any nonzero bits are written as 1, because the reader rejects other values.
        U8(value.bits != 0 ? 1 : 0);
        break;
    case PrimitiveType::Char:
        Char(static_cast<char16_t>(value.bits));
        break;
    case PrimitiveType::Decimal:
        // Checked before String is called, so refused text leaves nothing in the buffer.
        if (!IsDecimalText(value.AsDecimal()))
            throw std::invalid_argument(
                fmt::format("nrbf: '{}' is not invariant decimal text", value.AsDecimal()));
        String(value.AsDecimal());
        break;
    default:
        // Fixed with a size of 0 would not advance size_, and the value would be lost silently.
        if (FixedSize(value.type) == 0)
            throw std::invalid_argument("nrbf: primitive value of an unknown type");
        Fixed(value.bits, FixedSize(value.type));
        break;
    }
}

// ---- ByteReader ----

void ByteReader::Fail(const std::string& message) const {
    FailAt(pos_, message);
}

void ByteReader::FailAt(std::size_t offset, const std::string& message) const {
    throw FormatError(offset, message);
}

void ByteReader::Need(std::size_t count) const {
    // Comparing with what remains, instead of adding count to pos_, cannot overflow for a huge
    // count.
    if (count > Remaining())
        Fail(fmt::format("unexpected end of data: {} more bytes needed, {} left", count,
                         Remaining()));
}

std::uint8_t ByteReader::U8() {
    Need(1);
    return bytes_[pos_++];
}

std::uint64_t ByteReader::Fixed(int size) {
    Need(static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    // The first byte is the lowest: 2C 01 reads as 0x012C, 300. Unused upper bits stay zero, so a
    // negative Int16 is not sign-extended; I32 gets its sign back by the cast.
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += static_cast<std::size_t>(size);
    return v;
}

std::span<const std::uint8_t> ByteReader::Take(std::size_t count) {
    Need(count);
    // A view into the input, not a copy, so it is valid only as long as the underlying bytes are.
    const std::span<const std::uint8_t> taken = bytes_.subspan(pos_, count);
    pos_ += count;
    return taken;
}

std::int32_t ByteReader::I32() {
    return static_cast<std::int32_t>(Fixed(4));
}

std::string ByteReader::String() {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    // The limit on the fifth byte also rules out its continuation bit, so the loop ends there at
    // the latest and the length is at most 0x7FFFFFFF.
    for (int i = 0;; ++i) {
        const std::uint8_t b = U8();
        // The fifth byte carries the top four bits; anything above makes the length negative.
        if (i == 4 && b > 0x07) FailAt(start, "string length prefix out of range");
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    // Tested before the string is built, so a corrupt length cannot cause a huge allocation. The
    // content is not checked as UTF-8.
    if (length > Remaining())
        FailAt(start,
               fmt::format("string of {} bytes runs past the end ({} left)", length, Remaining()));
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
}

std::uint32_t ByteReader::CodePoint() {
    const std::size_t start = pos_;
    Need(1);
    const std::string_view rest(reinterpret_cast<const char*>(bytes_.data() + pos_), Remaining());
    const Utf8Char c = DecodeUtf8(rest);
    switch (c.fault) {
    case Utf8Fault::None:
        break;
    case Utf8Fault::BadLead:
        // FailAt does not return, so no break is needed here.
        FailAt(start, "invalid UTF-8 lead byte in a char");
    case Utf8Fault::Truncated:
        pos_ += c.length;
        U8(); // reports the end of the data where the character breaks off
        break;
    case Utf8Fault::BadContinuation:
    case Utf8Fault::NotAScalar:
        FailAt(start, "invalid UTF-8 sequence in a char");
    }
    pos_ += c.length;
    return c.codePoint;
}

PrimitiveValue ByteReader::Primitive(PrimitiveType type) {
    // Kept so that a value rejected after it was read is reported at its first byte.
    const std::size_t start = pos_;
    PrimitiveValue value;
    value.type = type;
    switch (type) {
    case PrimitiveType::Boolean:
        value.bits = U8();
        if (value.bits > 1) FailAt(start, "Boolean byte is neither 0 nor 1");
        break;
    case PrimitiveType::Char:
        value.bits = CodePoint();
        // Four-byte sequences decode above 0xFFFF and would need two UTF-16 units.
        if (value.bits > 0xFFFF) FailAt(start, "a Char cannot hold a supplementary code point");
        break;
    case PrimitiveType::Decimal:
        value.text = std::make_shared<const std::string>(String());
        if (!IsDecimalText(*value.text)) FailAt(start, "malformed Decimal text");
        break;
    default:
        // Holds the raw bit pattern, for Single and Double as well.
        value.bits = Fixed(FixedSize(type));
        break;
    }
    return value;
}

} // namespace engine::nrbf
