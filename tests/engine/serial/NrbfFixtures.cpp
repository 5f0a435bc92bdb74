/*
 * Builds the same data twice for each fixture: as an object graph, and as the .NET binary
 * formatter stream that belongs to it, written out by hand. A builder fills f.graph and sets its
 * root, then writes f.bytes record by record. Neither half is derived from the other, so a change
 * to one needs the matching change in the other, down to the object ids. AllFixtures gathers the
 * pairs, FixtureNamed finds one by name, and Hex prints bytes for reading.
 */
#include "engine/serial/NrbfFixtures.h"

#include "engine/serial/NrbfTestBytes.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine::nrbf::test {

namespace {

const std::string kGame = "Game";

TypeInfo Int32Type() {
    return TypeInfo::Primitive(PrimitiveType::Int32);
}

Fixture BoxedInt32() {
    Fixture f{"boxed Int32", {}, {}};
    // A boxed number is modelled as an object of class System.Int32 with one field. The empty
    // second argument means the class belongs to no library record.
    ClassObject boxed(ClassInfo::Make("System.Int32", {}, {{"m_value", Int32Type()}}));
    boxed.Set("m_value", PrimitiveValue::Int32(42));
    f.graph.root = f.graph.Add(std::move(boxed));
    // Spelled out byte by byte without the Bytes helper. The lengths 0x0C and 0x07 match
    // "System.Int32" and "m_value", and 0x2A, 0, 0, 0 near the end is 42 with its low byte first.
    f.bytes = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00,
               0x00, 0x00, 0x00, 0x00, // header
               0x04, 0x01, 0x00, 0x00, 0x00, 0x0C, 'S',  'y',  's',  't',  'e',  'm',  '.',
               'I',  'n',  't',  '3',  '2',  0x01, 0x00, 0x00, 0x00, 0x07, 'm',  '_',  'v',
               'a',  'l',  'u',  'e',  0x00, 0x08, 0x2A, 0x00, 0x00, 0x00, 0x0B};
    return f;
}

// The caller passes the length prefix ready-made, so the expected encoding of a long length is
// stated in the fixture and not computed. The prefix must give the length of text in UTF-8 bytes,
// not in characters.
Fixture StringRoot(std::string name, const std::string& text, Bytes prefix) {
    Fixture f{std::move(name), {}, {}};
    f.graph.root = f.graph.AddString(text);
    Bytes b;
    b.Header().U8(0x06).I32(1);
    b.data.insert(b.data.end(), prefix.data.begin(), prefix.data.end());
    b.data.insert(b.data.end(), text.begin(), text.end());
    b.End();
    f.bytes = b.data;
    return f;
}

// Library record first, a struct inline with a negative id, the second Item as ClassWithId, a
// string shared by both items, and an object met again (c), which costs an id without a record.
Fixture Shop() {
    Fixture f{"shop", {}, {}};
    Graph& g = f.graph;
    const TypeInfo itemType = TypeInfo::Class("Item", kGame);
    const auto shopInfo = ClassInfo::Make("Shop", kGame,
                                          {{"name", TypeInfo::String()},
                                           {"cash", Int32Type()},
                                           {"a", itemType},
                                           {"b", itemType},
                                           {"c", itemType},
                                           {"pos", TypeInfo::Class("Vec2", kGame)}});
    const auto itemInfo =
        ClassInfo::Make("Item", kGame, {{"label", TypeInfo::String()}, {"count", Int32Type()}});
    const auto vecInfo = ClassInfo::Make("Vec2", kGame,
                                         {{"x", TypeInfo::Primitive(PrimitiveType::Single)},
                                          {"y", TypeInfo::Primitive(PrimitiveType::Single)}});

    // The order of Add calls does not set the ids in the stream. Tea is added first here but gets
    // id 8 below, because ids are handed out as the walk from the root meets each object.
    const ObjectRef tea = g.AddString("Tea");
    const ObjectRef item1 = g.Add(ClassObject(itemInfo));
    g.ClassAt(item1).Set("label", tea).Set("count", PrimitiveValue::Int32(3));
    const ObjectRef item2 = g.Add(ClassObject(itemInfo));
    g.ClassAt(item2).Set("label", tea).Set("count", PrimitiveValue::Int32(4));
    // Not added to the graph: a struct has no identity of its own, so it is stored by value inside
    // the shop's member.
    ClassObject pos(vecInfo);
    pos.Set("x", PrimitiveValue::Single(1.5f)).Set("y", PrimitiveValue::Single(-2.0f));
    ClassObject shop(shopInfo);
    shop.Set("name", g.AddString("Corner"))
        .Set("cash", PrimitiveValue::Int32(100))
        .Set("a", item1)
        .Set("b", item2)
        .Set("c", item1)
        .Set("pos", Value::Inline(std::move(pos)));
    g.root = g.Add(std::move(shop));

    Bytes b;
    b.Header();
    // The root takes id 1, so its library gets 2 although its record comes first.
    b.U8(0x0C).I32(2).Str("Game");
    b.U8(0x05).I32(1).Str("Shop").I32(6);
    b.Str("name").Str("cash").Str("a").Str("b").Str("c").Str("pos");
    // One type tag for each member, in order: a string, a primitive and four classes. The next
    // line gives the details that the tags call for, which is nothing for the string, the
    // primitive's code for cash, and a name with library id for each class.
    b.Raw({0x01, 0x00, 0x04, 0x04, 0x04, 0x04});
    b.U8(0x08).Str("Item").I32(2).Str("Item").I32(2).Str("Item").I32(2).Str("Vec2").I32(2);
    // The shop's own library id, which closes its metadata; the member values start on the next
    // line.
    b.I32(2);
    b.U8(0x06).I32(3).Str("Corner");
    b.I32(100);
    // The items appear here only as references. Their records follow after the root is complete.
    b.U8(0x09).I32(4);
    b.U8(0x09).I32(5);
    b.U8(0x09).I32(4); // took id 6
    // The struct is written in place, in the middle of the root's values. Its id is 7 with the
    // sign turned, as 6 was used up just above.
    b.U8(0x05).I32(-7).Str("Vec2").I32(2).Str("x").Str("y").Raw({0x00, 0x00, 0x0B, 0x0B}).I32(2);
    b.F32(1.5f).F32(-2.0f);
    b.U8(0x05).I32(4).Str("Item").I32(2).Str("label").Str("count").Raw({0x01, 0x00, 0x08});
    b.I32(2);
    b.U8(0x06).I32(8).Str("Tea").I32(3);
    // Item 5 names object 4 as the source of its metadata, so only its values follow: a reference
    // to Tea and the count 4.
    b.U8(0x01).I32(5).I32(4);
    b.U8(0x09).I32(8).I32(4); // the string asked for right after itself: no id taken
    b.End();
    f.bytes = b.data;
    return f;
}

// The second struct reuses the first one's metadata, which has a negative id.
Fixture Line() {
    Fixture f{"line", {}, {}};
    const auto vecInfo = ClassInfo::Make("Vec2", kGame,
                                         {{"x", TypeInfo::Primitive(PrimitiveType::Single)},
                                          {"y", TypeInfo::Primitive(PrimitiveType::Single)}});
    const auto lineInfo = ClassInfo::Make(
        "Line", kGame,
        {{"a", TypeInfo::Class("Vec2", kGame)}, {"b", TypeInfo::Class("Vec2", kGame)}});
    ClassObject a(vecInfo), bv(vecInfo);
    a.Set("x", PrimitiveValue::Single(0)).Set("y", PrimitiveValue::Single(1));
    bv.Set("x", PrimitiveValue::Single(2)).Set("y", PrimitiveValue::Single(3));
    ClassObject line(lineInfo);
    // Both structs are copied in by value, so the graph holds a single object, the line itself.
    line.Set("a", Value::Inline(a)).Set("b", Value::Inline(bv));
    f.graph.root = f.graph.Add(std::move(line));

    Bytes b;
    b.Header().U8(0x0C).I32(2).Str("Game");
    b.U8(0x05).I32(1).Str("Line").I32(2).Str("a").Str("b").Raw({0x04, 0x04});
    // Declared types are listed for each member even when they are equal, so Vec2 appears twice.
    // The last 2 is Line's own library.
    b.Str("Vec2").I32(2).Str("Vec2").I32(2).I32(2);
    b.U8(0x05).I32(-3).Str("Vec2").I32(2).Str("x").Str("y").Raw({0x00, 0x00, 0x0B, 0x0B}).I32(2);
    b.F32(0).F32(1);
    // First the struct's own id, then the id of the struct whose metadata it shares. Both are
    // negative, so the reference has to keep the sign too.
    b.U8(0x01).I32(-4).I32(-3).F32(2).F32(3);
    b.End();
    f.bytes = b.data;
    return f;
}

// A system-class root whose member needs a library: the library goes out before the root.
Fixture List() {
    Fixture f{"list", {}, {}};
    Graph& g = f.graph;
    const std::string listName = "System.Collections.Generic.List`1[[Item, Game]]";
    const auto itemInfo = ClassInfo::Make("Item", kGame, {{"count", Int32Type()}});
    const auto listInfo = ClassInfo::Make(listName, {},
                                          {{"_items", TypeInfo::Class("Item[]", kGame)},
                                           {"_size", Int32Type()},
                                           {"_version", Int32Type()}});
    ClassObject item(itemInfo);
    item.Set("count", PrimitiveValue::Int32(5));
    // Two slots with _size at 1, like a list with spare capacity: the unused slot is a null that
    // must still be written.
    const ObjectRef items = g.Add(ArrayObject::Single(TypeInfo::Class("Item", kGame),
                                                      {g.Add(std::move(item)), Value::Null()}));
    ClassObject list(listInfo);
    list.Set("_items", items).Set("_size", PrimitiveValue::Int32(1));
    list.Set("_version", PrimitiveValue::Int32(1));
    g.root = g.Add(std::move(list));

    Bytes b;
    b.Header().U8(0x0C).I32(2).Str("Game");
    b.U8(0x04).I32(1).Str(listName).I32(3).Str("_items").Str("_size").Str("_version");
    // The 2 belongs to Item[] and the two 0x08 to _size and _version. No library id closes this
    // metadata, as the list is a system class.
    b.Raw({0x04, 0x00, 0x00}).Str("Item[]").I32(2).Raw({0x08, 0x08});
    b.U8(0x09).I32(3).I32(1).I32(1);
    // The array has id 3, one dimension and length 2, and the element type comes last.
    b.U8(0x07).I32(3).U8(0x00).I32(1).I32(2).U8(0x04).Str("Item").I32(2);
    b.U8(0x09).I32(4).U8(0x0A);
    b.U8(0x05).I32(4).Str("Item").I32(1).Str("count").Raw({0x00, 0x08}).I32(2).I32(5);
    b.End();
    f.bytes = b.data;
    return f;
}

// A null member still makes the formatter look up its declared type's library.
Fixture NullMember() {
    Fixture f{"null member", {}, {}};
    ClassObject box(ClassInfo::Make("Box", kGame, {{"other", TypeInfo::Class("Thing", "Other")}}));
    box.Set("other", Value::Null());
    f.graph.root = f.graph.Add(std::move(box));
    Bytes b;
    b.Header().U8(0x0C).I32(2).Str("Game").U8(0x0C).I32(3).Str("Other");
    // Two library ids in a row: 3 for the declared type Thing, then 2 for Box itself.
    b.U8(0x05).I32(1).Str("Box").I32(1).Str("other").U8(0x04).Str("Thing").I32(3).I32(2);
    b.U8(0x0A).End();
    f.bytes = b.data;
    return f;
}

Fixture ObjectArrayWithNullRun() {
    Fixture f{"object array, 3 nulls", {}, {}};
    Graph& g = f.graph;
    const ObjectRef x = g.AddString("x");
    g.root = g.Add(
        ArrayObject::Single(TypeInfo::Object(), {x, Value::Null(), Value::Null(), Value::Null(),
                                                 PrimitiveValue::Int32(7), x}));
    Bytes b;
    // The length is 6, counting each of the three nulls, though they share one record below.
    b.Header().U8(0x10).I32(1).I32(6);
    b.U8(0x06).I32(2).Str("x");
    b.Raw({0x0D, 0x03});
    // An element typed as object does not tell what it holds, so the 7 is preceded by its own
    // primitive type code.
    b.Raw({0x08, 0x08}).I32(7);
    b.U8(0x09).I32(2);
    b.End();
    f.bytes = b.data;
    return f;
}

Fixture ClassArrayWithLongNullRun() {
    Fixture f{"class array, 300 nulls", {}, {}};
    Graph& g = f.graph;
    ClassObject item(ClassInfo::Make("Item", kGame, {{"count", Int32Type()}}));
    item.Set("count", PrimitiveValue::Int32(9));
    const ObjectRef itemRef = g.Add(std::move(item));
    // 302 is the item at each end plus 300 nulls between them. That count does not fit in one
    // byte, so the stream uses the null-run record with a four-byte count.
    std::vector<Value> elements(302, Value::Null());
    elements.front() = itemRef;
    elements.back() = itemRef;
    g.root = g.Add(ArrayObject::Single(TypeInfo::Class("Item", kGame), std::move(elements)));
    Bytes b;
    b.Header().U8(0x0C).I32(2).Str("Game");
    b.U8(0x07).I32(1).U8(0x00).I32(1).I32(302).U8(0x04).Str("Item").I32(2);
    // Both ends refer to id 3, so the item's record is written once, after the array.
    b.U8(0x09).I32(3).U8(0x0E).I32(300).U8(0x09).I32(3);
    b.U8(0x05).I32(3).Str("Item").I32(1).Str("count").Raw({0x00, 0x08}).I32(2).I32(9);
    b.End();
    f.bytes = b.data;
    return f;
}

Fixture StringArrayWithTrailingNulls() {
    Fixture f{"string array, trailing nulls", {}, {}};
    f.graph.root = f.graph.Add(ArrayObject::Single(
        TypeInfo::String(), {f.graph.AddString("a"), Value::Null(), Value::Null()}));
    Bytes b;
    // The nulls at the end are written as a run of 2 and not dropped, so the records add up to the
    // length of 3.
    b.Header().U8(0x11).I32(1).I32(3).U8(0x06).I32(2).Str("a").Raw({0x0D, 0x02}).End();
    f.bytes = b.data;
    return f;
}

// Nulls in a multi-dimensional array are written one by one.
Fixture RectangularStrings() {
    Fixture f{"rectangular string array", {}, {}};
    Graph& g = f.graph;
    ArrayObject grid;
    grid.arrayType = BinaryArrayType::Rectangular;
    grid.lengths = {2, 2};
    grid.elementType = TypeInfo::String();
    grid.elements = {g.AddString("p"), Value::Null(), Value::Null(), g.AddString("q")};
    g.root = g.Add(std::move(grid));
    Bytes b;
    // Rank 2, then one length for each dimension, then the element type.
    b.Header().U8(0x07).I32(1).U8(0x02).I32(2).I32(2).I32(2).U8(0x01);
    b.U8(0x06).I32(2).Str("p").Raw({0x0A, 0x0A}).U8(0x06).I32(3).Str("q").End();
    f.bytes = b.data;
    return f;
}

Fixture Primitives() {
    Fixture f{"primitives", {}, {}};
    Graph& g = f.graph;
    // The graph and the stream both take this constant, so its 64 bits must come through
    // unchanged.
    const std::uint64_t dateRaw = 0x48D6A7B6C2C5A001ull;
    // The table gives the member list, the values and the names in the stream. The type codes and
    // values further down are written by hand in the same order, so a row added or moved here must
    // be added or moved there as well.
    struct Field {
        const char* name;
        PrimitiveValue value;
    };
    const std::vector<Field> fields = {
        {"b", PrimitiveValue::Boolean(true)},
        {"u8", PrimitiveValue::Byte(200)},
        {"c", PrimitiveValue::Char(u'\u00E9')},
        {"d", PrimitiveValue::Decimal("-12.50")},
        {"f64", PrimitiveValue::Double(1.0)},
        {"i16", PrimitiveValue::Int16(-2)},
        {"i32", PrimitiveValue::Int32(-100000)},
        {"i64", PrimitiveValue::Int64(0x0102030405060708)},
        {"s8", PrimitiveValue::SByte(-1)},
        {"f32", PrimitiveValue::Single(0.5f)},
        {"ts", PrimitiveValue::TimeSpan(36000000000)},
        {"dt", PrimitiveValue::DateTime(dateRaw)},
        {"u16", PrimitiveValue::UInt16(65535)},
        {"u32", PrimitiveValue::UInt32(0xDEADBEEF)},
        {"u64", PrimitiveValue::UInt64(~0ull)},
    };
    std::vector<MemberInfo> members;
    for (const Field& field : fields)
        members.push_back({field.name, TypeInfo::Primitive(field.value.type)});
    members.push_back({"boxed", TypeInfo::Object()});
    members.push_back({"ints", TypeInfo::PrimitiveArray(PrimitiveType::Int32)});
    members.push_back({"chars", TypeInfo::PrimitiveArray(PrimitiveType::Char)});
    members.push_back({"money", TypeInfo::PrimitiveArray(PrimitiveType::Decimal)});
    ClassObject prims(ClassInfo::Make("Prims", kGame, members));
    for (const Field& field : fields) prims.Set(field.name, field.value);
    prims.Set("boxed", PrimitiveValue::Int64(5));
    prims.Set("ints",
              g.Add(ArrayObject::Single(TypeInfo::Primitive(PrimitiveType::Int32),
                                        {PrimitiveValue::Int32(1), PrimitiveValue::Int32(2)})));
    prims.Set("chars",
              g.Add(ArrayObject::Single(TypeInfo::Primitive(PrimitiveType::Char),
                                        {PrimitiveValue::Char(u'a'), PrimitiveValue::Char(0xD83D),
                                         PrimitiveValue::Char(0xDE00)})));
    prims.Set("money", g.Add(ArrayObject::Single(TypeInfo::Primitive(PrimitiveType::Decimal),
                                                 {PrimitiveValue::Decimal("1.5")})));
    g.root = g.Add(std::move(prims));

    Bytes b;
    b.Header().U8(0x0C).I32(2).Str("Game");
    // 19 members: the 15 primitives of the table and the four added after it.
    b.U8(0x05).I32(1).Str("Prims").I32(19);
    for (const Field& field : fields) b.Str(field.name);
    b.Str("boxed").Str("ints").Str("chars").Str("money");
    for (std::size_t i = 0; i < fields.size(); ++i) b.U8(0x00);
    b.Raw({0x02, 0x07, 0x07, 0x07});
    // The type codes of the 15 primitives. The rows of the table are in the order of these codes,
    // which have no 4.
    b.Raw({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Element types for the three arrays: Int32, Char and Decimal. The object member before them
    // needs no detail.
    b.Raw({0x08, 0x03, 0x05}).I32(2);
    // The char is written as UTF-8, so U+00E9 takes the two bytes 0xC3, 0xA9, and the decimal is
    // written as text.
    b.Raw({0x01, 200, 0xC3, 0xA9}).Str("-12.50");
    // The double 1.0 and then -2 in two bytes, low byte first.
    b.Raw({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xFE, 0xFF}).I32(-100000);
    b.Raw({8, 7, 6, 5, 4, 3, 2, 1, 0xFF}).F32(0.5f).LE(36000000000, 8).LE(dateRaw, 8);
    b.Raw({0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE}).LE(~0ull, 8);
    b.Raw({0x08, 0x09}).LE(5, 8);
    b.U8(0x09).I32(3).U8(0x09).I32(4).U8(0x09).I32(5);
    b.U8(0x0F).I32(3).I32(2).U8(0x08).I32(1).I32(2);
    // The length of 3 counts UTF-16 units, not bytes. The surrogate pair 0xD83D, 0xDE00 is joined
    // into one four-byte UTF-8 sequence, so five bytes follow.
    b.U8(0x0F).I32(4).I32(3).U8(0x03).Raw({'a', 0xF0, 0x9F, 0x98, 0x80});
    b.U8(0x0F).I32(5).I32(1).U8(0x05).Str("1.5");
    b.End();
    f.bytes = b.data;
    return f;
}

} // namespace

std::vector<Fixture> AllFixtures() {
    std::vector<Fixture> all;
    all.push_back(BoxedInt32());
    all.push_back(StringRoot("string abc", "abc", Bytes().U8(3)));
    // The literal is split because a hex escape takes in every hex digit after it: with the e
    // joined on, \x9F would read as \x9Fe. The text is 11 bytes long, as two of its letters take
    // two bytes and the last sign takes three.
    all.push_back(StringRoot("string non-ASCII",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x9C\x93",
                             Bytes().U8(11)));
    // Lengths go out seven bits at a time, low bits first, with the top bit set while more follow:
    // 200 = 0x48 + 1 * 128, which gives 0xC8, 0x01.
    all.push_back(StringRoot("string 200 bytes", std::string(200, 'z'), Bytes().Raw({0xC8, 0x01})));
    all.push_back(Shop());
    all.push_back(Line());
    all.push_back(List());
    all.push_back(NullMember());
    all.push_back(ObjectArrayWithNullRun());
    all.push_back(ClassArrayWithLongNullRun());
    all.push_back(StringArrayWithTrailingNulls());
    all.push_back(RectangularStrings());
    all.push_back(Primitives());
    return all;
}

// The list is built on the first call and kept, so the returned reference stays valid until the
// program exits. The first match wins, so fixture names have to be unique. An unknown name throws.
const Fixture& FixtureNamed(const std::string& name) {
    static const std::vector<Fixture> all = AllFixtures();
    for (const Fixture& f : all)
        if (f.name == name) return f;
    throw std::out_of_range("no fixture " + name);
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // The separator goes before each byte except the first, so nothing trails: 17 bytes give a
    // line of 16 and a line of one, and empty input gives an empty string.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out += fmt::format("{}{:02X}", i == 0 ? "" : (i % 16 == 0 ? "\n" : " "), bytes[i]);
    return out;
}

} // namespace engine::nrbf::test
