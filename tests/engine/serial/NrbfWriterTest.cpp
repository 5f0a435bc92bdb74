/*
 * Compares the output of Write with the fixture bytes, and sends streams and graphs through Read
 * and Write in both directions to show that bytes, object identity and raw primitive bits survive.
 * Graphs built in memory cover the null-run record chosen for a given count, the nesting limit,
 * and invalid graphs, which Write must refuse with std::invalid_argument.
 */
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfFixtures.h"
#include "engine/serial/NrbfTestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace engine::nrbf {
namespace {

using test::Bytes;
using test::Fixture;
using test::Hex;

TEST(NrbfWriter, WritesExactlyTheFormattersBytes) {
    for (const Fixture& f : test::AllFixtures()) {
        SCOPED_TRACE(f.name);
        const std::vector<std::uint8_t> written = Write(f.graph);
        EXPECT_EQ(written, f.bytes) << "written:\n"
                                    << Hex(written) << "\nexpected:\n"
                                    << Hex(f.bytes);
    }
}

TEST(NrbfWriter, ReadingThenWritingGivesTheSameBytes) {
    for (const Fixture& f : test::AllFixtures()) {
        SCOPED_TRACE(f.name);
        const Graph read = Read(f.bytes);
        EXPECT_EQ(Write(read), f.bytes);
        // The second trip starts from the writer's own output rather than from the fixture.
        EXPECT_EQ(Write(Read(Write(read))), f.bytes);
    }
}

// One null takes one byte, and 2 to 255 take a type byte and a count byte. From 256 the count no
// longer fits a byte and becomes four, low byte first: 1000 is 0x03E8, written E8 03 00 00.
TEST(NrbfWriter, NullRunsUseTheShortestRecord) {
    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> record;
    };
    const std::vector<Case> cases = {
        {1, {0x0A}},
        {2, {0x0D, 0x02}},
        {255, {0x0D, 0xFF}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
        {1000, {0x0E, 0xE8, 0x03, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nulls);
        Graph g;
        g.root = g.Add(
            ArrayObject::Single(TypeInfo::Object(), std::vector<Value>(c.nulls, Value::Null())));
        Bytes expected;
        expected.Header().U8(0x10).I32(1).I32(static_cast<std::int32_t>(c.nulls));
        expected.data.insert(expected.data.end(), c.record.begin(), c.record.end());
        expected.End();
        EXPECT_EQ(Write(g), expected.data);
        // The first object added is ObjectRef{0}, though its id in the stream is 1. Length() is
        // compared and not elements.size(), since null slots at the end need not be stored as
        // elements.
        EXPECT_EQ(Read(expected.data).ArrayAt(ObjectRef{0}).Length(), c.nulls);
    }
}

TEST(NrbfWriter, ReadGraphKeepsIdentityAndValues) {
    const Graph g = Read(test::FixtureNamed("shop").bytes);
    const ClassObject& shop = g.ClassAt(g.root);
    EXPECT_EQ(shop.Name(), "Shop");
    EXPECT_EQ(shop.info->library, "Game");
    EXPECT_EQ(shop.GetPrimitive("cash").AsInt32(), 100);
    EXPECT_EQ(*g.FindString(shop.Get("name")), "Corner");

    const ClassObject* a = g.FindClass(shop.Get("a"));
    const ClassObject* b = g.FindClass(shop.Get("b"));
    // Stops here on a null pointer, as a and b are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(shop.Get("c").AsRef(), shop.Get("a").AsRef());
    EXPECT_EQ(a->info, b->info) << "ClassWithId shares the first record's layout";
    EXPECT_EQ(a->Get("label").AsRef(), b->Get("label").AsRef()) << "one string object";
    EXPECT_EQ(b->GetPrimitive("count").AsInt32(), 4);

    const ClassObject& pos = shop.Get("pos").AsInline();
    EXPECT_EQ(pos.GetPrimitive("x").AsSingle(), 1.5f);
    EXPECT_EQ(pos.GetPrimitive("y").AsSingle(), -2.0f);

    // Lookup mistakes on a graph give FormatError: a member that is not there, a wrong primitive
    // type, and a class where a string was asked for.
    EXPECT_THROW(shop.Get("missing"), FormatError);
    EXPECT_THROW(shop.GetPrimitive("cash").AsInt64(), FormatError);
    EXPECT_THROW(g.FindString(shop.Get("a")), FormatError);
}

TEST(NrbfWriter, PrimitiveValuesRoundTripBitExact) {
    const Graph g = Read(test::FixtureNamed("primitives").bytes);
    const ClassObject& p = g.ClassAt(g.root);
    EXPECT_TRUE(p.GetPrimitive("b").AsBoolean());
    EXPECT_EQ(p.GetPrimitive("c").AsChar(), u'\u00E9');
    EXPECT_EQ(p.GetPrimitive("d").AsDecimal(), "-12.50");
    // Eight different bytes, so a swapped byte order would show.
    EXPECT_EQ(p.GetPrimitive("i64").AsInt64(), 0x0102030405060708);
    EXPECT_EQ(p.GetPrimitive("s8").AsSByte(), -1);
    EXPECT_EQ(p.GetPrimitive("ts").AsTimeSpan(), 36000000000);
    EXPECT_EQ(p.GetPrimitive("u64").AsUInt64(), ~0ull);
    EXPECT_EQ(p.GetPrimitive("boxed").AsInt64(), 5);
    const ArrayObject* chars = g.FindArray(p.Get("chars"));
    ASSERT_TRUE(chars);
    ASSERT_EQ(chars->elements.size(), 3u);
    // The surrogate pair of U+1F600 occupies two elements, one UTF-16 unit in either.
    EXPECT_EQ(chars->elements[1].AsPrimitive().AsChar(), 0xD83D);
    EXPECT_EQ(chars->elements[2].AsPrimitive().AsChar(), 0xDE00);

    // A NaN's payload is not normalised on the way through.
    ClassObject nan(ClassInfo::Make("System.Double", {},
                                    {{"m_value", TypeInfo::Primitive(PrimitiveType::Double)}}));
    // The bits are set directly because this is a signalling NaN, exponent all ones and top
    // fraction bit clear, which a floating-point operation could turn quiet. The result is
    // compared as bits too, since a NaN does not equal itself.
    PrimitiveValue odd = PrimitiveValue::Double(0);
    odd.bits = 0x7FF4000000000123ull;
    nan.Set("m_value", odd);
    Graph ng;
    ng.root = ng.Add(std::move(nan));
    EXPECT_EQ(Read(Write(ng)).ClassAt(ObjectRef{0}).GetPrimitive("m_value").bits,
              0x7FF4000000000123ull);
}

// Builds a class nested `levels` deep through inline structs.
Graph Nested(int levels) {
    // Built from the inside out: the innermost object gets a null, then a round of the loop moves
    // the previous object into the member of a new one. Nested(2) is a root holding a struct that
    // holds a struct, all of one shared layout.
    const auto info = ClassInfo::Make("N", {}, {{"n", TypeInfo::Object()}});
    ClassObject inner(info);
    inner.Set("n", Value::Null());
    for (int i = 0; i < levels; ++i) {
        ClassObject outer(info);
        outer.Set("n", Value::Inline(std::move(inner)));
        inner = std::move(outer);
    }
    Graph g;
    g.root = g.Add(std::move(inner));
    return g;
}

// 64 inline structs below the root fit and 65 do not, as in the reader, so the deepest graph Write
// accepts can be read back. The writer reports the excess as std::invalid_argument, where the
// reader throws FormatError.
TEST(NrbfWriter, InlineNestingIsBoundedTheSameWayAsTheReader) {
    const std::vector<std::uint8_t> deepest = Write(Nested(64));
    EXPECT_EQ(Write(Read(deepest)), deepest);
    EXPECT_THROW(Write(Nested(65)), std::invalid_argument);
}

// A case breaks one rule of the graph, and Write has to refuse it rather than emit a stream that
// says something else.
TEST(NrbfWriter, RefusesGraphsItCannotWriteFaithfully) {
    const auto one = [](TypeInfo type) { return ClassInfo::Make("C", "Lib", {{"m", type}}); };
    struct Case {
        const char* name;
        std::function<Graph()> make;
    };
    const std::vector<Case> cases = {
        {"no root", [] { return Graph{}; }},
        {"unset member",
         [&] {
             Graph g;
             g.root = g.Add(ClassObject(one(TypeInfo::String())));
             return g;
         }},
        {"wrong primitive type",
         [&] {
             Graph g;
             ClassObject c(one(TypeInfo::Primitive(PrimitiveType::Int32)));
             c.Set("m", PrimitiveValue::Int64(1));
             g.root = g.Add(std::move(c));
             return g;
         }},
        {"null primitive",
         [&] {
             Graph g;
             ClassObject c(one(TypeInfo::Primitive(PrimitiveType::Int32)));
             c.Set("m", Value::Null());
             g.root = g.Add(std::move(c));
             return g;
         }},
        {"class in a string slot",
         [&] {
             // The object is added first so that its own ref exists, and m then points back at it.
             // The ref is valid; the kind of object it leads to is not.
             Graph g;
             g.root = g.Add(ClassObject(one(TypeInfo::String())));
             g.ClassAt(g.root).Set("m", g.root);
             return g;
         }},
        {"string in an array slot",
         [&] {
             Graph g;
             ClassObject c(one(TypeInfo::StringArray()));
             c.Set("m", g.AddString("s"));
             g.root = g.Add(std::move(c));
             return g;
         }},
        {"dangling ref",
         [&] {
             // The graph holds one object, so 99 refers to nothing.
             Graph g;
             ClassObject c(one(TypeInfo::Object()));
             c.Set("m", ObjectRef{99});
             g.root = g.Add(std::move(c));
             return g;
         }},
        {"class type without library",
         [&] {
             Graph g;
             ClassObject c(one(TypeInfo::Class("T", "")));
             c.Set("m", Value::Null());
             g.root = g.Add(std::move(c));
             return g;
         }},
        {"array count mismatch",
         [] {
             Graph g;
             // Slots past the stored elements are null; elements past the length are not.
             ArrayObject a = ArrayObject::Single(TypeInfo::Object(), {Value::Null()});
             a.lengths = {0};
             g.root = g.Add(std::move(a));
             return g;
         }},
        {"wrong primitive element",
         [] {
             Graph g;
             g.root = g.Add(ArrayObject::Single(TypeInfo::Primitive(PrimitiveType::Byte),
                                                {PrimitiveValue::Int32(1)}));
             return g;
         }},
        {"lone surrogate char",
         [&] {
             // Half of a surrogate pair has no UTF-8 form, and a single Char member has no
             // neighbour to complete it.
             Graph g;
             ClassObject c(one(TypeInfo::Primitive(PrimitiveType::Char)));
             c.Set("m", PrimitiveValue::Char(0xD800));
             g.root = g.Add(std::move(c));
             return g;
         }},
        {"malformed decimal",
         [&] {
             Graph g;
             ClassObject c(one(TypeInfo::Primitive(PrimitiveType::Decimal)));
             c.Set("m", PrimitiveValue::Decimal("1,5"));
             g.root = g.Add(std::move(c));
             return g;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Write(c.make()), std::invalid_argument);
    }
    // A name the class does not declare is refused by Set itself, without waiting for Write.
    ClassObject c(one(TypeInfo::String()));
    EXPECT_THROW(c.Set("typo", Value::Null()), std::invalid_argument);
}

} // namespace
} // namespace engine::nrbf
