/*
 * Parses a binary object stream into a Graph in one forward pass, then fixes up the references.
 * Run checks the header and takes top-level records until the end marker; ReadClass and ReadArray
 * go through ReadSlot, which calls back into them for nested records. References stay wire ids
 * until ResolveReferences turns them into indexes, since a record may refer to one that comes
 * later. Counts are tested against the bytes left, and memory, null runs and nesting depth against
 * budgets, before the graph grows by what the stream claims.
 */
#include "engine/serial/NrbfReader.h"

#include "engine/serial/IdTable.h"
#include "engine/serial/NrbfBytes.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include <fmt/core.h>

namespace engine::nrbf {

namespace {

// Nesting up to this depth is accepted; checkDepth refuses the next level.
constexpr int MaxInlineDepth = 64;
// Nulls that may be stored from runs inside arrays: a 1000-byte input may have 65536 + 4000 =
// 69536. Runs that end an array are not counted.
constexpr std::size_t BaseNullBudget = 65536;
constexpr std::size_t NullsPerInputByte = 4;
// What the graph may take in memory: a save's graph takes at most some 20 times its stream,
// so this leaves room and still keeps a hostile stream to a small multiple of its size.
constexpr std::size_t MemoryPerInputByte = 32;
// A flat 1 MiB on top of the per-byte share, so small streams are not refused over fixed costs:
// 1000 bytes may book 1048576 + 32000.
constexpr std::size_t BaseMemory = std::size_t(1) << 20;
// A hash table entry of the id tables, roughly.
constexpr std::size_t IdCost = 64;

std::string RecordName(std::uint8_t type) {
    // The position in the table is the wire value, so the order must not change.
    static constexpr const char* RecordTypeNames[] = {
        "SerializedStreamHeader",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
    };
    if (type < std::size(RecordTypeNames)) return RecordTypeNames[type];
    return fmt::format("unknown record type {}", type);
}

// Slots that may hold a boxed primitive; ReadSlot refuses a typed primitive record anywhere else.
bool IsClassSlot(BinaryType type) {
    return type == BinaryType::Object || type == BinaryType::SystemClass ||
           type == BinaryType::Class;
}

bool IsArraySlot(BinaryType type) {
    return type == BinaryType::ObjectArray || type == BinaryType::StringArray ||
           type == BinaryType::PrimitiveArray;
}

// What objectIds_ yields for an id that has no object, whether it was never used or belongs to a
// library or an inline struct.
constexpr std::uint32_t NoObject = ObjectRef::NoIndex;

// A formatter numbers every record from one counter, and every record takes a few bytes.
std::size_t DenseIds(std::span<const std::uint8_t> bytes) {
    // Sizes the three id tables from the input instead of from any id it contains. 400 bytes give
    // 164.
    return bytes.size() / 4 + 64;
}

// A reference read from the stream, kept as its wire id until every record has been read.
Value WireRef(std::int32_t id) {
    // The cast keeps the bits, so id -3 travels as 0xFFFFFFFD and Translate casts it back. Until
    // then the index must not be used on the graph.
    return Value(ObjectRef{static_cast<std::uint32_t>(id)});
}

// Holds the state of one parse. The graph is moved out at the end, so an instance serves a single
// Run.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : in_(bytes), claimed_(DenseIds(bytes), 0), objectIds_(DenseIds(bytes), NoObject),
          metadata_(DenseIds(bytes), nullptr),
          nullBudget_(bytes.size() * NullsPerInputByte + BaseNullBudget),
          memoryBudget_(bytes.size() * MemoryPerInputByte + BaseMemory) {
        // Every record takes at least a few bytes, so the input bounds the object count;
        // sizing the object list once saves most of a large file's moving.
        const std::size_t expected = std::min<std::size_t>(bytes.size() / 16, 1u << 20);
        // Booked before the reserve, so the list built up front counts against the budget like
        // everything else. For 1600 bytes expected is 100 and room is made for 50 objects.
        Charge(expected * 2 * sizeof(void*) + expected / 2 * sizeof(Object), 0);
        graph_.objects.reserve(expected / 2);
    }

    Graph Run() {
        // Tested before the first read so that an empty input gets its own message.
        if (in_.AtEnd()) in_.Fail("empty input: no stream header");
        if (in_.U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            in_.FailAt(0, "missing stream header");
        const std::size_t rootAt = in_.Offset();
        // Only noted here, because the root object has not been read yet; its offset is kept for
        // the error that may follow the whole parse.
        const std::int32_t rootId = in_.I32();
        in_.I32(); // header id: names header objects, which a plain object graph never has
        const std::size_t versionAt = in_.Offset();
        const std::int32_t major = in_.I32();
        const std::int32_t minor = in_.I32();
        if (major != 1 || minor != 0)
            in_.FailAt(versionAt, fmt::format("unsupported stream version {}.{}", major, minor));

        // Results of the Read calls are dropped, since the objects have already been added to the
        // graph. MessageEnd is the only normal way out.
        for (;;) {
            if (in_.AtEnd()) in_.Fail("missing message end");
            const std::size_t at = in_.Offset();
            const std::uint8_t type = in_.U8();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                // topLevel is true so that a negative id is refused: it marks a struct stored in
                // place, and here there is no slot to own it.
                ReadClass(type, 0, true);
                break;
            case RecordType::BinaryObjectString:
                ReadString();
                break;
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                ReadArray(type, 0);
                break;
            default:
                Unexpected(type, at, "at the top level");
            }
        }
        // The end marker must be the last byte; anything behind it makes the stream invalid.
        if (!in_.AtEnd()) in_.Fail(fmt::format("{} bytes after message end", in_.Remaining()));

        // Has to wait for the loop to finish, because references may point forward.
        ResolveReferences();
        const std::uint32_t root = objectIds_.Find(rootId);
        if (root == NoObject)
            in_.FailAt(rootAt, fmt::format("root object {} is not in the stream", rootId));
        graph_.root = ObjectRef{root};
        // A member is not moved implicitly on return, so without std::move the whole graph would
        // be copied.
        return std::move(graph_);
    }

private:
    [[noreturn]] void Unexpected(std::uint8_t type, std::size_t at, const char* where) const {
        // These two are valid record types that this reader does not take, so they get a message
        // of their own instead of "unexpected".
        if (type == static_cast<std::uint8_t>(RecordType::SystemClassWithMembers) ||
            type == static_cast<std::uint8_t>(RecordType::ClassWithMembers))
            in_.FailAt(at, fmt::format("{} records (classes without member types) are not "
                                       "supported",
                                       RecordName(type)));
        in_.FailAt(at, fmt::format("unexpected {} {}", RecordName(type), where));
    }

    // Books memory the graph is about to take; past the budget the stream is refused, whatever
    // its counts claim.
    void Charge(std::size_t bytes, std::size_t at) {
        // Compared before subtracting, since the unsigned budget would otherwise wrap to a huge
        // value.
        if (bytes > memoryBudget_)
            in_.FailAt(at, "the stream needs more memory than an input of its size can");
        memoryBudget_ -= bytes;
    }

    // Libraries, classes, strings and arrays share one id space, so a library and an object cannot
    // both be 5. Zero is never valid, and negative ids are allowed only for classes in a slot.
    void ClaimId(std::int32_t id, std::size_t at, bool allowNegative) {
        if (id == 0 || (id < 0 && !allowNegative)) in_.FailAt(at, fmt::format("invalid id {}", id));
        Charge(IdCost, at);
        if (!claimed_.Insert(id, 1)) in_.FailAt(at, fmt::format("duplicate id {}", id));
    }

    PrimitiveValue ReadPrimitive(PrimitiveType type) {
        const std::size_t at = in_.Offset();
        PrimitiveValue value = in_.Primitive(type);
        // Only a Decimal owns memory outside the Value itself, which the callers have booked
        // already.
        if (value.text) Charge(value.text->size() + IdCost, at);
        return value;
    }

    // The id must have been claimed first, which is why the result of Insert is ignored. ReadClass
    // and ReadArray call this after their contents are read, so nested objects get lower indexes
    // than the object that holds them.
    Value AddObject(std::int32_t id, Object object) {
        Charge(sizeof(Object), in_.Offset());
        graph_.objects.push_back(std::move(object));
        objectIds_.Insert(id, static_cast<std::uint32_t>(graph_.objects.size() - 1));
        return WireRef(id);
    }

    void ReadLibrary() {
        const std::size_t at = in_.Offset();
        const std::int32_t id = in_.I32();
        // Claimed before the name is read, so a repeated id is reported at the id itself.
        ClaimId(id, at, false);
        const std::size_t nameAt = in_.Offset();
        std::string name = in_.String();
        // System classes have no library record; an empty name could only stand for one.
        if (name.empty()) in_.FailAt(nameAt, "empty library name");
        Charge(name.size() + IdCost, nameAt);
        libraries_.emplace(id, std::move(name));
    }

    // A library must be declared before its first use. at is the position of the id, passed in
    // because it has already been read.
    const std::string& Library(std::int32_t id, std::size_t at) const {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) in_.FailAt(at, fmt::format("unknown library id {}", id));
        return it->second;
    }

    void CheckCount(std::int64_t count, std::size_t bytesEach, std::size_t at, const char* what) {
        if (count < 0) in_.FailAt(at, fmt::format("negative {}", what));
        // Divides instead of multiplying, so a large count cannot overflow. With 10 bytes left and
        // 4 bytes each, 2 passes and 3 fails. bytesEach must not be zero.
        if (static_cast<std::uint64_t>(count) > in_.Remaining() / bytesEach)
            in_.FailAt(at, fmt::format("{} {} cannot fit in the {} bytes left", what, count,
                                       in_.Remaining()));
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t at = in_.Offset();
        const std::uint8_t wire = in_.U8();
        // Checked before the cast, so code that switches on the result sees a declared enumerator.
        if (!IsValidPrimitiveType(wire))
            in_.FailAt(at, fmt::format("invalid primitive type {}", wire));
        return static_cast<PrimitiveType>(wire);
    }

    BinaryType ReadBinaryType() {
        const std::size_t at = in_.Offset();
        const std::uint8_t wire = in_.U8();
        // 7 is PrimitiveArray, the last enumerator, and the values from 0 have no gaps.
        if (wire > 7) in_.FailAt(at, fmt::format("invalid binary type {}", wire));
        return static_cast<BinaryType>(wire);
    }

    // Expects type.type to be set already and reads the extra data that goes with it. The types
    // under default have none in the stream, so no byte is consumed for them.
    void ReadTypeInfo(TypeInfo& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = ReadPrimitiveType();
            break;
        case BinaryType::SystemClass:
            type.className = in_.String();
            break;
        case BinaryType::Class: {
            type.className = in_.String();
            const std::size_t at = in_.Offset();
            type.library = Library(in_.I32(), at);
            break;
        }
        default:
            break;
        }
    }

    std::shared_ptr<const ClassInfo> ReadClassInfo(bool withLibrary) {
        auto info = std::make_shared<ClassInfo>();
        info->name = in_.String();
        const std::size_t countAt = in_.Offset();
        const std::int32_t count = in_.I32();
        // A member takes at least two bytes, one for its name and one for its type, which bounds
        // the resize below by the input.
        CheckCount(count, 2, countAt, "member count");
        Charge(sizeof(ClassInfo) + info->name.size() +
                   static_cast<std::size_t>(count) * sizeof(MemberInfo),
               countAt);
        info->members.resize(static_cast<std::size_t>(count));
        // The stream stores the members in columns: all names, then all type bytes, then the extra
        // type data. The three loops follow that order and cannot be merged.
        for (MemberInfo& m : info->members) {
            const std::size_t at = in_.Offset();
            m.name = in_.String();
            Charge(m.name.size(), at);
        }
        for (MemberInfo& m : info->members) m.type.type = ReadBinaryType();
        for (MemberInfo& m : info->members) {
            const std::size_t at = in_.Offset();
            ReadTypeInfo(m.type);
            Charge(m.type.className.size(), at);
        }
        // The class's own library id comes after the member data; system classes have none, and
        // their library stays empty.
        if (withLibrary) {
            const std::size_t at = in_.Offset();
            info->library = Library(in_.I32(), at);
        }
        return info;
    }

    // The type byte has been read. Returns an Inline value for a struct (negative id) or a
    // reference to the new object.
    Value ReadClass(std::uint8_t type, int depth, bool topLevel) {
        // The class's layout is found or read first, then its id claimed, then its members read in
        // declared order.
        const std::size_t idAt = in_.Offset();
        const std::int32_t id = in_.I32();
        std::shared_ptr<const ClassInfo> info;
        if (type == static_cast<std::uint8_t>(RecordType::ClassWithId)) {
            const std::size_t metaAt = in_.Offset();
            const std::int32_t metadataId = in_.I32();
            const std::shared_ptr<const ClassInfo>& known = metadata_.Find(metadataId);
            if (!known)
                in_.FailAt(metaAt, fmt::format("ClassWithId refers to unknown class record {}",
                                               metadataId));
            // Takes its own share of the layout, so info does not depend on the table while nested
            // records add to it.
            info = known;
        } else {
            info = ReadClassInfo(type ==
                                 static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
        }
        // Claimed before the members are read, so that a nested record cannot take the same id.
        ClaimId(id, idAt, !topLevel);
        // Registered before the members too: a list node with id 1 may hold a next node written as
        // ClassWithId naming 1. A ClassWithId adds no entry, so later records must name the one
        // that carried the layout.
        if (type != static_cast<std::uint8_t>(RecordType::ClassWithId)) metadata_.Insert(id, info);

        const std::size_t valuesAt = in_.Offset();
        // Each member takes at least one byte, as null runs are refused outside arrays. Without
        // this, a short ClassWithId naming a class with many members could claim far more values
        // than the input holds.
        CheckCount(static_cast<std::int64_t>(info->members.size()), 1, valuesAt, "member values");
        Charge(info->members.size() * sizeof(Value) + (id < 0 ? sizeof(ClassObject) : 0), valuesAt);
        ClassObject object(info);
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            const TypeInfo& slot = info->members[i].type;
            // A primitive member is stored raw with no record type byte, so it must not go through
            // ReadSlot.
            if (slot.type == BinaryType::Primitive)
                object.values[i] = ReadPrimitive(slot.primitive);
            else
                ReadSlot(slot, false, 1, depth + 1, object.values[i]);
        }
        // A struct is never entered in objectIds_, so a reference to its id is refused later.
        if (id < 0) return Value::Inline(std::move(object));
        return AddObject(id, std::move(object));
    }

    Value ReadString() {
        const std::size_t at = in_.Offset();
        const std::int32_t id = in_.I32();
        ClaimId(id, at, false);
        std::string text = in_.String();
        // Booked by the text's real size once it is read, apart from the object entry that
        // AddObject books.
        Charge(text.size(), at);
        return AddObject(id, StringObject{std::move(text)});
    }

    // Reads the shape first and then the elements. The array joins the graph only when complete,
    // but its id is claimed at the start.
    Value ReadArray(std::uint8_t type, int depth) {
        const std::size_t idAt = in_.Offset();
        const std::int32_t id = in_.I32();
        ClaimId(id, idAt, false);
        ArrayObject array;
        std::int64_t count = 0;
        const std::size_t lengthAt = in_.Offset();
        switch (static_cast<RecordType>(type)) {
        case RecordType::ArraySinglePrimitive:
            count = in_.I32();
            array.elementType = TypeInfo::Primitive(ReadPrimitiveType());
            break;
        case RecordType::ArraySingleObject:
            count = in_.I32();
            array.elementType = TypeInfo::Object();
            break;
        case RecordType::ArraySingleString:
            count = in_.I32();
            array.elementType = TypeInfo::String();
            break;
        default:
            // The general record, which also fills array.lengths; the three short forms leave that
            // empty.
            count = ReadArrayShape(array);
            break;
        }
        // Empty lengths mark a short form, whose single count is checked and stored here.
        // ReadArrayShape has already refused negative lengths.
        if (array.lengths.empty()) {
            if (count < 0) in_.FailAt(lengthAt, "negative array length");
            array.lengths = {static_cast<std::int32_t>(count)};
        }

        // Primitive elements follow one another without record types, while others are full
        // records that may fill several slots.
        if (array.elementType.type == BinaryType::Primitive)
            ReadPrimitiveElements(array, count, lengthAt);
        else
            ReadSlotElements(array, static_cast<std::size_t>(count), depth);
        return AddObject(id, std::move(array));
    }

    // The room for elements grows as they come, each step booked, never from what the array
    // claims; a null run that ends the array is left as the array's length.
    void ReadSlotElements(ArrayObject& array, std::size_t count, int depth) {
        // An array that claims a million elements still starts with room for 16; a shorter one
        // gets exactly its count.
        std::size_t room = std::min<std::size_t>(count, 16);
        Charge(room * sizeof(Value), in_.Offset());
        array.elements.reserve(room);
        std::size_t filled = 0;
        while (filled < count) {
            const std::size_t at = in_.Offset();
            Value value;
            const std::size_t left = count - filled;
            const std::size_t slots = ReadSlot(array.elementType, true, left, depth + 1, value);
            // ReadSlot refuses runs longer than left, so filled cannot pass count.
            filled += slots;
            // The run is dropped here and ArrayObject::At supplies the nulls. A single trailing
            // null is stored like any other element.
            if (slots > 1 && slots == left) break;
            if (array.elements.size() + slots > room) {
                // Both blocks live while the elements move over.
                const std::size_t grown = std::max(2 * room, array.elements.size() + slots);
                Charge(grown * sizeof(Value), at);
                array.elements.reserve(grown);
                // The old block's share is given back only after reserve has released it.
                memoryBudget_ += room * sizeof(Value);
                room = grown;
            }
            if (slots == 1)
                array.elements.push_back(std::move(value));
            else
                array.elements.insert(array.elements.end(), slots, value);
        }
    }

    // BinaryArray after its id: array type, rank, lengths, lower bounds, element type.
    std::int64_t ReadArrayShape(ArrayObject& array) {
        const std::size_t typeAt = in_.Offset();
        const std::uint8_t arrayType = in_.U8();
        // 5 is RectangularOffset, the last enumerator.
        if (arrayType > 5) in_.FailAt(typeAt, fmt::format("invalid array type {}", arrayType));
        array.arrayType = static_cast<BinaryArrayType>(arrayType);
        const bool rectangular = array.arrayType == BinaryArrayType::Rectangular ||
                                 array.arrayType == BinaryArrayType::RectangularOffset;
        const bool offsets = array.arrayType == BinaryArrayType::SingleOffset ||
                             array.arrayType == BinaryArrayType::JaggedOffset ||
                             array.arrayType == BinaryArrayType::RectangularOffset;
        const std::size_t rankAt = in_.Offset();
        const std::int32_t rank = in_.I32();
        // Only rectangular arrays have more than one dimension. A jagged array is rank 1, its
        // elements being arrays themselves.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
            in_.FailAt(rankAt, fmt::format("invalid array rank {}", rank));
        std::int64_t count = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::size_t at = in_.Offset();
            const std::int32_t length = in_.I32();
            if (length < 0) in_.FailAt(at, "negative array length");
            // Tested after each factor, so both operands stay below 2^31 and the product fits in
            // 64 bits. 65536 by 65536 gives 2^32 and is refused at the second length.
            count *= length;
            if (count > std::numeric_limits<std::int32_t>::max())
                in_.FailAt(at, "array has too many elements");
            array.lengths.push_back(length);
        }
        // Lower bounds follow the complete list of lengths, so they need a loop of their own.
        // Negative ones are accepted.
        if (offsets)
            for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(in_.I32());
        array.elementType.type = ReadBinaryType();
        ReadTypeInfo(array.elementType);
        return count;
    }

    void ReadPrimitiveElements(ArrayObject& array, std::int64_t count, std::size_t lengthAt) {
        const PrimitiveType type = array.elementType.primitive;
        // Once the count is known to fit in the remaining bytes, the whole block can be booked and
        // reserved at once, unlike in ReadSlotElements.
        CheckCount(count, MinimumSize(type), lengthAt, "array length");
        Charge(static_cast<std::size_t>(count) * sizeof(Value), lengthAt);
        array.elements.reserve(static_cast<std::size_t>(count));
        if (type != PrimitiveType::Char) {
            for (std::int64_t i = 0; i < count; ++i)
                array.elements.emplace_back(ReadPrimitive(type));
            return;
        }
        // A char array is encoded text: a supplementary character fills two elements.
        while (static_cast<std::int64_t>(array.elements.size()) < count) {
            const std::size_t at = in_.Offset();
            const std::uint32_t cp = in_.CodePoint();
            if (cp < 0x10000) {
                array.elements.emplace_back(PrimitiveValue::Char(static_cast<char16_t>(cp)));
                continue;
            }
            // A code point above 0xFFFF needs two elements. With one left, storing the pair would
            // make the array longer than its declared length.
            if (count - static_cast<std::int64_t>(array.elements.size()) < 2)
                in_.FailAt(at, "surrogate pair runs past the end of the char array");
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, and its low ten
            // bits 0x200 give 0xDE00 below.
            array.elements.emplace_back(
                PrimitiveValue::Char(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))));
            array.elements.emplace_back(
                PrimitiveValue::Char(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))));
        }
    }

    // One record in a member or element slot (library records before it are taken in passing).
    // Returns the number of slots it fills: more than one only for a null run in an array.
    std::size_t ReadSlot(const TypeInfo& slot, bool inArray, std::size_t slotsLeft, int depth,
                         Value& out) {
        std::size_t at = in_.Offset();
        std::uint8_t type = in_.U8();
        // A loop, because several libraries may come before one record. at moves along with it, so
        // errors point at the record that fills the slot.
        while (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            ReadLibrary();
            at = in_.Offset();
            type = in_.U8();
        }
        const char* where = inArray ? "as an array element" : "as a member value";
        // Only class and array records nest; bounding them bounds the reader's recursion.
        const auto checkDepth = [&] {
            // Contents of a top-level object are at depth 1, and every class or array adds one.
            if (depth > MaxInlineDepth)
                in_.FailAt(at, fmt::format("records nested more than {} deep", MaxInlineDepth));
        };
        const bool stringSlot = slot.type == BinaryType::String;
        switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull:
            // Null is accepted whatever the slot's declared type, as primitive slots do not come
            // through here.
            out = Value::Null();
            return 1;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            // A member slot stands for exactly one value, so a run there would swallow members
            // that follow.
            if (!inArray) Unexpected(type, at, where);
            // The two forms differ only in the width of the count: one byte or a 32-bit integer.
            const std::int64_t count =
                type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256) ? in_.U8()
                                                                                     : in_.I32();
            // Testing for less than 1 first catches negative counts before the cast, and a zero
            // run, which would fill no slot.
            if (count < 1 || static_cast<std::uint64_t>(count) > slotsLeft)
                in_.FailAt(at, fmt::format("null run of {} in an array with {} slots left", count,
                                           slotsLeft));
            // A run that ends the array costs nothing: it is kept as the array's length.
            if (static_cast<std::uint64_t>(count) < slotsLeft) {
                // A few bytes can ask for a great many stored nulls, so runs with elements after
                // them draw on their own budget. With 6 slots left, a run of 5 is charged and a
                // run of 6 is not.
                if (static_cast<std::size_t>(count) > nullBudget_)
                    in_.FailAt(at, "more nulls than an input of this size can hold");
                nullBudget_ -= static_cast<std::size_t>(count);
            }
            out = Value::Null();
            // out holds one null, and ReadSlotElements repeats it for this many slots.
            return static_cast<std::size_t>(count);
        }
        case RecordType::MemberReference: {
            const std::int32_t id = in_.I32();
            Charge(sizeof(Reference), at);
            // The target may not have been read yet, so the id is kept with its offset and checked
            // in ResolveReferences.
            references_.push_back({id, at});
            out = WireRef(id);
            return 1;
        }
        case RecordType::MemberPrimitiveTyped:
            // This record is a boxed primitive, which a string or array slot cannot hold.
            if (!IsClassSlot(slot.type)) Unexpected(type, at, "in a non-object slot");
            out = ReadPrimitive(ReadPrimitiveType());
            return 1;
        case RecordType::BinaryObjectString:
            // Strings are accepted in string, object and class slots; a declared class name is not
            // compared with what arrives.
            if (IsArraySlot(slot.type)) Unexpected(type, at, "in an array slot");
            out = ReadString();
            return 1;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            // Object and class slots take any class record, again without comparing names.
            if (stringSlot || IsArraySlot(slot.type))
                Unexpected(type, at, "in a string or array slot");
            checkDepth();
            out = ReadClass(type, depth, false);
            return 1;
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            // Object and class slots are open to arrays too, since an array is an object in its
            // own right.
            if (stringSlot) Unexpected(type, at, "in a string slot");
            checkDepth();
            out = ReadArray(type, depth);
            return 1;
        default:
            Unexpected(type, at, where);
        }
    }

    // A reference as read: the wire id, and the offset of its record for error messages.
    struct Reference {
        std::int32_t id;
        std::size_t at;
    };

    void ResolveReferences() {
        // The whole list is checked before anything is rewritten, so Translate can look ids up
        // without handling a miss.
        for (const Reference& r : references_) {
            if (objectIds_.Find(r.id) != NoObject) continue;
            // A claimed negative id belongs to an inline struct, which is a value inside its owner
            // and has no index to point at. It gets a clearer message than an id that is absent.
            if (r.id < 0 && claimed_.Find(r.id) != 0)
                in_.FailAt(r.at, fmt::format("reference to inline struct {}", r.id));
            in_.FailAt(r.at, fmt::format("reference to missing object {}", r.id));
        }
        for (Object& object : graph_.objects) {
            // Strings hold no values, so neither branch applies to them.
            if (auto* c = std::get_if<ClassObject>(&object)) Translate(*c);
            if (auto* a = std::get_if<ArrayObject>(&object)) Translate(a->elements);
        }
    }

    void Translate(ClassObject& object) { Translate(object.values); }

    // Must run exactly once per value: after id 7 has become index 2, a second pass would look 2
    // up as an id. Inline structs have a single owner, so the recursion meets each once, and its
    // depth is bounded by the nesting limit.
    void Translate(std::vector<Value>& values) {
        for (Value& v : values) {
            if (v.kind == ValueKind::Ref)
                v.ref.index = objectIds_.Find(static_cast<std::int32_t>(v.ref.index));
            else if (v.kind == ValueKind::Inline)
                Translate(*v.inlineObject);
        }
    }

    ByteReader in_;
    Graph graph_;
    IdTable<std::uint8_t> claimed_; // 1 once an id is taken
    // Wire id to index in graph_.objects.
    IdTable<std::uint32_t> objectIds_;
    // Library id to full name, copied into the types and layouts that use it.
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Class record id to its layout, for ClassWithId. Ids of inline structs are entered as well.
    IdTable<std::shared_ptr<const ClassInfo>> metadata_;
    // References met in slots, in stream order, so the first bad one is the one reported.
    std::vector<Reference> references_;
    // Stored nulls still allowed; it is only ever reduced.
    std::size_t nullBudget_;
    // Bytes still allowed; reduced by Charge and raised only when ReadSlotElements gives back an
    // old block.
    std::size_t memoryBudget_;
};

} // namespace

Graph Read(std::span<const std::uint8_t> bytes) {
    // The graph owns its strings and values, so bytes need to stay alive only during this call.
    return Reader(bytes).Run();
}

} // namespace engine::nrbf
