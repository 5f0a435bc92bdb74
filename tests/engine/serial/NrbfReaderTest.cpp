/*
 * Feeds hand-built byte streams to Read and checks what it accepts and where it gives up.
 * Table-driven cases pair a damaged stream with the message and the byte offset that the
 * FormatError has to carry, the offset being the place the builder marked. Fixture streams are
 * also cut short and corrupted byte by byte, and graphs that survive go on to Write. The remaining
 * tests cover the nesting limit, forward references and library records among member values.
 */
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfFixtures.h"
#include "engine/serial/NrbfTestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::Fixture;

// A stream with one class record "C" (system class) of one member of the given type byte and
// additional info, whose value bytes follow. Leaves the mark on the value.
Bytes OneMember(std::uint8_t binaryType, std::initializer_list<std::uint8_t> info) {
    // The record takes object id 1, which Header names as the root, so a case needs to append
    // little more than a value and End. Raw(info) comes before the mark; type info that should
    // itself be marked has to be appended by the caller.
    Bytes b;
    b.Header().U8(0x04).I32(1).Str("C").I32(1).Str("m").U8(binaryType).Raw(info).Mark();
    return b;
}

struct Damaged {
    const char* name;
    std::function<Bytes()> make;
    const char* message; // expected inside what()
};

// Message and offset are checked together, so an error raised for the right reason but reported
// from a later field still fails its row.
TEST(NrbfReader, DamagedInputsFailCleanlyAtTheRightByte) {
    const std::vector<Damaged> cases = {
        {"empty", [] { return Bytes().Mark(); }, "no stream header"},
        {"no header", [] { return Bytes().Mark().U8(0x06).I32(1).Str("a").End(); },
         "missing stream header"},
        {"version 2.0",
         [] {
             // The header is spelled out because the mark has to land inside it, on the major
             // version at offset 1 + 4 + 4 = 9.
             Bytes b;
             b.U8(0x00).I32(1).I32(-1).Mark().I32(2).I32(0).End();
             return b;
         },
         "unsupported stream version 2.0"},
        {"root never defined",
         [] {
             // The header promises root 5 while the one string has id 1. That is certain only at
             // the end of the stream, yet the error points back at the root id field, offset 1.
             Bytes b;
             b.U8(0x00).Mark().I32(5).I32(-1).I32(1).I32(0).U8(0x06).I32(1).Str("a").End();
             return b;
         },
         "root object 5"},
        {"unknown record type", [] { return Bytes().Header().Mark().U8(0x12).End(); },
         "unknown record type 18"},
        {"method call record", [] { return Bytes().Header().Mark().U8(0x15).End(); },
         "unknown record type 21"},
        {"null at top level", [] { return Bytes().Header().Mark().U8(0x0A).End(); },
         "unexpected ObjectNull at the top level"},
        {"second header", [] { return Bytes().Header().Mark().Header().End(); },
         "unexpected SerializedStreamHeader"},
        {"untyped class record",
         [] { return Bytes().Header().Mark().U8(0x02).I32(1).Str("C").I32(0).End(); },
         "not supported"},
        {"missing message end", [] { return Bytes().Header().U8(0x06).I32(1).Str("a").Mark(); },
         "missing message end"},
        {"trailing bytes",
         [] { return Bytes().Header().U8(0x06).I32(1).Str("a").End().Mark().U8(0x00); },
         "1 bytes after message end"},
        {"string longer than the input",
         [] {
             // Four groups of 0x7F and a last one of 0x07 give 28 + 3 set bits, 2147483647: a
             // legal length with no bytes behind it.
             return Bytes().Header().U8(0x06).I32(1).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         },
         "runs past the end"},
        {"string length prefix over 31 bits",
         [] {
             // The fifth byte adds a fourth bit above the 28, so the prefix itself is at fault.
             return Bytes().Header().U8(0x06).I32(1).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
         },
         "length prefix out of range"},
        {"huge member count",
         [] { return Bytes().Header().U8(0x04).I32(1).Str("C").Mark().I32(0x7FFFFFFF); },
         "member count 2147483647 cannot fit"},
        {"negative member count",
         [] { return Bytes().Header().U8(0x04).I32(1).Str("C").Mark().I32(-1); },
         "negative member count"},
        {"huge primitive array",
         [] { return Bytes().Header().U8(0x0F).I32(1).Mark().I32(0x7FFFFFFF).U8(0x08); },
         "array length 2147483647 cannot fit"},
        {"negative array length",
         [] { return Bytes().Header().U8(0x10).I32(1).Mark().I32(-1).End(); },
         "negative array length"},
        {"single array of rank 2",
         [] { return Bytes().Header().U8(0x07).I32(1).U8(0x00).Mark().I32(2).I32(1).I32(1); },
         "invalid array rank 2"},
        {"array element count overflows",
         [] {
             // Either dimension is fine alone, but 0x10000 * 0x10000 is 4294967296 elements. The
             // mark is on the second length, which takes the product too far.
             Bytes b;
             b.Header().U8(0x07).I32(1).U8(0x02).I32(2).I32(0x10000).Mark().I32(0x10000);
             return b;
         },
         "too many elements"},
        {"null run longer than the array",
         [] {
             return Bytes().Header().U8(0x10).I32(1).I32(2).Mark().Raw({0x0D, 0x03}).End();
         },
         "null run of 3 in an array with 2 slots left"},
        {"null run as a member value",
         [] {
             return OneMember(0x02, {}).Raw({0x0D, 0x02}).End();
         },
         "unexpected ObjectNullMultiple256 as a member value"},
        {"more nulls than the input justifies",
         [] {
             Bytes b;
             // The counts add up: 0x7FFFFFFE nulls and one more fill 0x7FFFFFFF slots exactly. A
             // few bytes claiming two billion slots are refused because of the input's size.
             b.Header().U8(0x10).I32(1).I32(0x7FFFFFFF).Mark().U8(0x0E).I32(0x7FFFFFFE).U8(0x0A);
             b.End();
             return b;
         },
         "more nulls than an input of this size can hold"},
        {"duplicate object id",
         [] {
             return Bytes().Header().U8(0x06).I32(1).Str("a").U8(0x06).Mark().I32(1).Str("b").End();
         },
         "duplicate id 1"},
        {"library id reusing an object id",
         [] {
             // Objects and libraries draw on one set of ids, so library 1 clashes with string 1.
             return Bytes().Header().U8(0x06).I32(1).Str("a").U8(0x0C).Mark().I32(1).Str("L").End();
         },
         "duplicate id 1"},
        {"empty library name", [] { return Bytes().Header().U8(0x0C).I32(2).Mark().Str("").End(); },
         "empty library name"},
        {"dangling reference",
         [] { return Bytes().Header().U8(0x10).I32(1).I32(1).Mark().U8(0x09).I32(5).End(); },
         "reference to missing object 5"},
        {"reference to an inline struct",
         [] {
             // Member a holds struct -2 inline and member b then refers to it. The id is known by
             // then; the error is about its kind, a value inside its owner that cannot be shared.
             Bytes b;
             b.Header().U8(0x04).I32(1).Str("C").I32(2).Str("a").Str("b").Raw({0x02, 0x02});
             b.U8(0x04).I32(-2).Str("S").I32(0).Mark().U8(0x09).I32(-2).End();
             return b;
         },
         "reference to inline struct -2"},
        {"ClassWithId without a class record",
         [] { return Bytes().Header().U8(0x01).I32(1).Mark().I32(7).End(); },
         "unknown class record 7"},
        {"class record with an unknown library",
         [] { return Bytes().Header().U8(0x05).I32(1).Str("C").I32(0).Mark().I32(9).End(); },
         "unknown library id 9"},
        {"member type with an unknown library",
         [] {
             return OneMember(0x04, {0x01, 'T'}).I32(3).End();
         },
         "unknown library id 3"},
        {"top-level record with a negative id",
         [] { return Bytes().Header().U8(0x04).Mark().I32(-1).Str("C").I32(0).End(); },
         "invalid id -1"},
        {"string with id 0", [] { return Bytes().Header().U8(0x06).Mark().I32(0).Str("a").End(); },
         "invalid id 0"},
        {"Boolean byte 2", [] { return OneMember(0x00, {0x01}).U8(0x02).End(); },
         "Boolean byte is neither 0 nor 1"},
        {"malformed decimal text", [] { return OneMember(0x00, {0x05}).Str("1e5").End(); },
         "malformed Decimal text"},
        {"supplementary char in a Char",
         [] {
             // The four bytes encode U+1F600, which takes two UTF-16 units, 0xD83D and 0xDE00; a
             // Char has room for one.
             return OneMember(0x00, {0x03}).Raw({0xF0, 0x9F, 0x98, 0x80}).End();
         },
         "supplementary"},
        {"invalid UTF-8 char",
         [] {
             return OneMember(0x00, {0x03}).Raw({0xC3, 0x28}).End();
         },
         "invalid UTF-8"},
        {"overlong UTF-8 char",
         [] {
             // These bytes would decode to U+0000, which has a one-byte form, and UTF-8 forbids
             // the longer spelling.
             return OneMember(0x00, {0x03}).Raw({0xC0, 0x80}).End();
         },
         "invalid UTF-8"},
        {"surrogate pair past the end of a char array",
         [] {
             // The array length counts UTF-16 units, not encoded characters: there is one slot and
             // the four bytes need two.
             Bytes b;
             b.Header().U8(0x0F).I32(1).I32(1).U8(0x03).Mark().Raw({0xF0, 0x9F, 0x98, 0x80});
             return b.End();
         },
         "surrogate pair runs past the end"},
        {"invalid primitive type in member info",
         [] {
             Bytes b;
             b.Header().U8(0x04).I32(1).Str("C").I32(1).Str("m").U8(0x00).Mark().U8(0x04);
             return b.I32(0).End();
         },
         "invalid primitive type 4"},
        {"typed primitive of type String",
         [] {
             // 18 is the number for String, but strings have a record of their own, so a typed
             // primitive may not use it.
             return Bytes().Header().U8(0x10).I32(1).I32(1).U8(0x08).Mark().U8(0x12).Str("a").End();
         },
         "invalid primitive type 18"},
        {"invalid binary type",
         [] {
             Bytes b;
             b.Header().U8(0x04).I32(1).Str("C").I32(1).Str("m").Mark().U8(0x09);
             return b.End();
         },
         "invalid binary type 9"},
        {"typed primitive in a string slot",
         [] {
             return OneMember(0x01, {}).Raw({0x08, 0x08}).I32(1).End();
         },
         "unexpected MemberPrimitiveTyped in a non-object slot"},
        {"class record in a string slot",
         [] { return OneMember(0x01, {}).U8(0x04).I32(-2).Str("S").I32(0).End(); },
         "in a string or array slot"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes b = c.make();
        try {
            Read(b.data);
            // ADD_FAILURE records without throwing, so control leaves the try normally and the
            // later rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The offset is optional. ASSERT leaves the whole test here, before the dereference
            // below, while a failed EXPECT lets later rows run.
            ASSERT_TRUE(e.Offset().has_value());
            EXPECT_EQ(*e.Offset(), b.mark) << e.what();
        }
    }
}

// `levels` inline structs below a root class, all sharing the root's layout through ClassWithId.
Bytes NestedStream(int levels) {
    // The root has id 1 and one Object member n. The struct at step i has id -2 - i and names
    // class record 1 as its layout, so it has one member too, which the next struct fills; the
    // closing null fills the innermost. NestedStream(2) writes ids 1, -2 and -3.
    Bytes b;
    b.Header().U8(0x04).I32(1).Str("N").I32(1).Str("n").U8(0x02);
    for (int i = 0; i < levels; ++i) {
        if (i == levels - 1) b.Mark();
        b.U8(0x01).I32(-2 - i).I32(1);
    }
    return b.U8(0x0A).End();
}

// The limit counts structs below the root, not the root itself: 64 pass, and the 65th, id -66, is
// refused at its own record.
TEST(NrbfReader, NestingDeeperThan64IsRefused) {
    EXPECT_NO_THROW(Read(NestedStream(64).data));
    const Bytes tooDeep = NestedStream(65);
    try {
        Read(tooDeep.data);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_EQ(*e.Offset(), tooDeep.mark) << e.what();
    }
}

TEST(NrbfReader, ForwardReferencesResolve) {
    // The array refers to the string before the string's record appears.
    Bytes b;
    // Id 2 is unknown when the first element is read, so a missing target cannot be reported on
    // sight.
    b.Header().U8(0x10).I32(1).I32(2).U8(0x09).I32(2).U8(0x06).I32(2).Str("later").End();
    const Graph g = Read(b.data);
    const ArrayObject& array = g.ArrayAt(g.root);
    EXPECT_EQ(array.elements[0].AsRef(), array.elements[1].AsRef());
    EXPECT_EQ(g.StringAt(array.elements[0].AsRef()), "later");
}

TEST(NrbfReader, EveryTruncationFails) {
    for (const Fixture& f : test::AllFixtures()) {
        SCOPED_TRACE(f.name);
        // The full length is left out. The longest prefix lacks just the final byte and must still
        // fail.
        for (std::size_t n = 0; n < f.bytes.size(); ++n) {
            const std::vector<std::uint8_t> cut(f.bytes.begin(), f.bytes.begin() + n);
            EXPECT_THROW(Read(cut), FormatError) << "prefix of " << n << " bytes";
        }
    }
}

// Corrupting any single byte must end in a graph or a FormatError, and a graph that was read
// must either write or be refused by the writer's own checks, never anything worse.
TEST(NrbfReader, CorruptedBytesNeverEscapeAsOtherErrors) {
    const std::uint8_t replacements[] = {0x00, 0x01, 0x05, 0x07, 0x09, 0x0B, 0x0E,
                                         0x11, 0x12, 0x7F, 0x80, 0xFE, 0xFF};
    for (const Fixture& f : test::AllFixtures()) {
        SCOPED_TRACE(f.name);
        for (std::size_t i = 0; i < f.bytes.size(); ++i) {
            for (const std::uint8_t r : replacements) {
                std::vector<std::uint8_t> bad = f.bytes;
                bad[i] = r;
                try {
                    const Graph g = Read(bad);
                    try {
                        // The inner handler covers Write alone. A plain invalid_argument coming
                        // from Read would pass it by and be reported by the std::exception
                        // handler.
                        Write(g);
                    } catch (const std::invalid_argument&) {
                    }
                } catch (const FormatError&) {
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "byte " << i << " = " << int(r) << ": " << e.what();
                }
            }
        }
    }
}

TEST(NrbfReader, LibraryRecordsMayPrecedeAnyValueRecord) {
    // The formatter emits a struct's library in the middle of its owner's values.
    Bytes b;
    // Member m is waiting for its value when library 2 arrives, so the reader has to register the
    // library and go on looking for the value. The struct that follows already names library 2.
    b.Header().U8(0x04).I32(1).Str("C").I32(1).Str("m").U8(0x02);
    b.U8(0x0C).I32(2).Str("Lib");
    b.U8(0x05).I32(-3).Str("S").I32(0).I32(2).End();
    const Graph g = Read(b.data);
    EXPECT_EQ(g.ClassAt(g.root).Get("m").AsInline().info->library, "Lib");
}

} // namespace
} // namespace engine::nrbf
