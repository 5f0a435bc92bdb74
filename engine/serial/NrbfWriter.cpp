/*
 * Turns an object graph into a stream, reproducing the formatter's record order and id numbering.
 * Run writes the header, then drains a queue that starts with the root; references met on the way
 * append their targets, so objects come out breadth first and unreachable ones are left out.
 * Object ids, inline struct ids and library ids all draw on one counter, which makes the order of
 * the id and library calls part of the output. Records start through BeginRecord, which first
 * writes any nulls still being counted. A graph that breaks the rules raises std::invalid_argument
 * and yields no bytes.
 */
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfBytes.h"

#include <deque>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace engine::nrbf {

namespace {

// Same limit as the reader's, so a stream written here is not refused there for its nesting. It
// also bounds the recursion between WriteClass and WriteValue.
constexpr int MaxInlineDepth = 64;

// Where a value sits, for error messages only.
struct Where {
    const ClassInfo* owner = nullptr; // null: an array element
    // Position in owner->members, or in the array's flat element list when owner is null. Describe
    // indexes members with it unchecked.
    std::size_t index = 0;
};

std::string Describe(const Where& where) {
    if (where.owner)
        return fmt::format("{}.{}", where.owner->name, where.owner->members[where.index].name);
    return fmt::format("array element {}", where.index);
}

[[noreturn]] void Invalid(const Where& where, const std::string& message) {
    throw std::invalid_argument(fmt::format("nrbf: {}: {}", Describe(where), message));
}

[[noreturn]] void Invalid(const std::string& message) {
    throw std::invalid_argument("nrbf: " + message);
}

// Slots that may hold a boxed primitive or an inline struct; string and array slots may not.
bool IsClassSlot(BinaryType type) {
    return type == BinaryType::Object || type == BinaryType::SystemClass ||
           type == BinaryType::Class;
}

bool IsArraySlot(BinaryType type) {
    return type == BinaryType::ObjectArray || type == BinaryType::StringArray ||
           type == BinaryType::PrimitiveArray;
}

// These types carry one lower bound per dimension, written after the lengths; for the others
// lowerBounds must be empty.
bool HasOffsets(BinaryArrayType type) {
    return type == BinaryArrayType::SingleOffset || type == BinaryArrayType::JaggedOffset ||
           type == BinaryArrayType::RectangularOffset;
}

// Decides whether a class record can point back to an earlier one instead of repeating its
// members. Order counts: members (a, b) and (b, a) are different layouts, because values are
// written by position without names.
bool SameLayout(const ClassInfo& a, const ClassInfo& b) {
    if (a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.members.size(); ++i)
        if (a.members[i].name != b.members[i].name || !(a.members[i].type == b.members[i].type))
            return false;
    return true;
}

std::string_view ElementLibrary(const ArrayObject& array) {
    return array.elementType.type == BinaryType::Class ? std::string_view(array.elementType.library)
                                                       : std::string_view();
}

// Good for one Run: ids, libraries and class metadata build up and are not reset. It keeps a
// reference to the graph and pointers to its class infos, so the graph must stay alive and
// unchanged meanwhile.
class Writer {
public:
    explicit Writer(const Graph& graph) : graph_(graph), ids_(graph.objects.size(), 0) {}

    std::vector<std::uint8_t> Run() {
        if (graph_.root.index >= graph_.objects.size()) Invalid("the graph has no valid root");
        bool isNew = false;
        // The root takes its id before anything else, so it is 1. The header needs it, and a
        // reference back to the root then finds an id and does not queue it again.
        const std::int32_t rootId = IdFor(graph_.root.index, isNew);
        out_.Record(RecordType::SerializedStreamHeader);
        out_.I32(rootId);
        out_.I32(-1); // no headers
        out_.I32(1);  // major version
        out_.I32(0);  // minor version
        queue_.push_back(graph_.root.index);
        // Queued objects are written from this loop and not by recursion, so a long linked list
        // does not deepen the stack.
        while (!queue_.empty()) {
            const std::uint32_t index = queue_.front();
            queue_.pop_front();
            const std::int32_t id = ids_[index];
            const Object& object = graph_.objects[index];
            if (const auto* c = std::get_if<ClassObject>(&object)) {
                // WriteClass indexes values by member position, so the two sizes must be known to
                // match before it runs.
                CheckClass(*c, {});
                LibraryId(c->info->library);
                WriteClass(*c, id);
            } else if (const auto* a = std::get_if<ArrayObject>(&object)) {
                WriteArray(*a, id);
            } else {
                BeginRecord(RecordType::BinaryObjectString);
                out_.I32(id);
                out_.String(std::get<StringObject>(object).value);
            }
        }
        // Nothing should be pending here, as WriteArray flushes its own run and members write
        // their nulls at once; the call keeps the end record behind any run.
        FlushNulls();
        out_.Record(RecordType::MessageEnd);
        return out_.Take();
    }

private:
    // The formatter's id generator: every request takes a number from the counter, even for an
    // object that already has an id, except a repeat of the object asked for last.
    std::int32_t IdFor(std::uint32_t index, bool& isNew) {
        isNew = false;
        if (index == previous_) return ids_[index];
        // With the counter at 2, requests for A, A, B, A return 2, 2, 3, 2: the second A takes no
        // number, the last one uses up 4, and the next new object gets 5. Skipping that waste
        // would change later ids.
        const std::int32_t next = TakeCounter();
        previous_ = index;
        if (ids_[index] == 0) {
            ids_[index] = next;
            isNew = true;
        }
        return ids_[index];
    }

    // A struct written in place is a fresh boxed copy each time, so it never repeats an id.
    std::int32_t InlineId() { return -TakeCounter(); }

    std::int32_t TakeCounter() {
        // Checked before the increment, so the counter cannot overflow; the largest int32 is never
        // handed out.
        if (counter_ == std::numeric_limits<std::int32_t>::max()) Invalid("too many objects");
        return counter_++;
    }

    // 0 for a system library; writes the library record the first time a library is needed.
    std::int32_t LibraryId(std::string_view name) {
        if (name.empty()) return 0;
        if (const auto it = libraries_.find(name); it != libraries_.end()) return it->second;
        // The id is taken and stored before the record is written, so later requests for this name
        // return it without a second record.
        const std::int32_t id = TakeCounter();
        previous_ = ObjectRef::NoIndex; // the formatter asked about the library's name string
        libraries_.emplace(std::string(name), id);
        BeginRecord(RecordType::BinaryLibrary);
        out_.I32(id);
        out_.String(name);
        return id;
    }

    // Lookup for use inside a record that is already begun, where a library record can no longer
    // be inserted. Callers must have passed the name to LibraryId beforehand.
    std::int32_t KnownLibraryId(const std::string& name) const {
        const auto it = libraries_.find(name);
        if (it == libraries_.end()) Invalid(fmt::format("library '{}' was not written", name));
        return it->second;
    }

    // Pending nulls stand for slots before this record, so they have to go out first or later
    // elements would shift forward.
    void BeginRecord(RecordType type) {
        FlushNulls();
        out_.Record(type);
    }

    // Picks the shortest form for the run: 1 null is a bare ObjectNull, 5 are
    // ObjectNullMultiple256 with the byte 5, and 300 are ObjectNullMultiple with an int32. The
    // byte cast cannot truncate, since that branch ends at 255.
    void FlushNulls() {
        if (pendingNulls_ == 0) return;
        if (pendingNulls_ == 1) {
            out_.Record(RecordType::ObjectNull);
        } else if (pendingNulls_ < 256) {
            out_.Record(RecordType::ObjectNullMultiple256);
            out_.U8(static_cast<std::uint8_t>(pendingNulls_));
        } else {
            out_.Record(RecordType::ObjectNullMultiple);
            out_.I32(pendingNulls_);
        }
        pendingNulls_ = 0;
    }

    // Bounds check for each reference before it is used as an index, which also catches a ref left
    // at an index beyond the objects.
    const Object& Target(ObjectRef ref, const Where& where) const {
        if (ref.index >= graph_.objects.size())
            Invalid(where, fmt::format("object reference {} is out of range", ref.index));
        return graph_.objects[ref.index];
    }

    // Establishes that info exists and that values run parallel to members; it does not look at
    // the values themselves.
    void CheckClass(const ClassObject& object, const Where& where) const {
        if (!object.info) Invalid(where, "class object without class info");
        if (object.values.size() != object.info->members.size())
            Invalid(where, fmt::format("class {} has {} members but {} values", object.info->name,
                                       object.info->members.size(), object.values.size()));
    }

    // The library the formatter looks up for a member before writing its owner: the one of the
    // value's own type, or of the declared type when the value is null.
    std::string_view LibraryOfValue(const Value& value, const TypeInfo& slot,
                                    const Where& where) const {
        switch (value.kind) {
        case ValueKind::Ref: {
            const Object& target = Target(value.ref, where);
            if (const auto* c = std::get_if<ClassObject>(&target)) {
                CheckClass(*c, where);
                return c->info->library;
            }
            if (const auto* a = std::get_if<ArrayObject>(&target)) return ElementLibrary(*a);
            return {};
        }
        case ValueKind::Inline:
            CheckClass(*value.inlineObject, where);
            return value.inlineObject->info->library;
        case ValueKind::Null:
            return slot.type == BinaryType::Class ? std::string_view(slot.library)
                                                  : std::string_view();
        default:
            return {};
        }
    }

    // Writes what follows the type byte. Types in the default branch have nothing to add. A Class
    // type needs its library already written, or KnownLibraryId throws.
    void WriteTypeInfo(const TypeInfo& type) {
        switch (type.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            out_.String(type.className);
            break;
        case BinaryType::Class:
            out_.String(type.className);
            out_.I32(KnownLibraryId(type.library));
            break;
        default:
            break;
        }
    }

    // WriteTypeInfo would write nothing extra for an unknown type, so it must be stopped here. An
    // empty library is refused too, because LibraryId treats it as a system library and registers
    // nothing.
    static void CheckType(const TypeInfo& type, const Where& where) {
        if (static_cast<std::uint8_t>(type.type) > 7) Invalid(where, "unknown binary type");
        if ((type.type == BinaryType::Primitive || type.type == BinaryType::PrimitiveArray) &&
            !IsValidPrimitiveType(static_cast<std::uint8_t>(type.primitive)))
            Invalid(where, "unknown primitive type");
        if (type.type == BinaryType::Class && type.library.empty())
            Invalid(where, "a Class type needs a library (system classes are SystemClass)");
    }

    // Works in two passes. The first checks member types and writes the libraries they need, since
    // a library record cannot split the member list that follows. Then comes the class record,
    // either in full or as a reference to an earlier one, and last the values in member order. The
    // object must have passed CheckClass.
    void WriteClass(const ClassObject& object, std::int32_t id) {
        const ClassInfo& info = *object.info;
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const TypeInfo& type = info.members[i].type;
            const Where where{&info, i};
            CheckType(type, where);
            if (type.type == BinaryType::Primitive || type.type == BinaryType::String) continue;
            // The value's own library goes before the declared one; swapping the calls would swap
            // their ids when both are new.
            LibraryId(LibraryOfValue(object.values[i], type, where));
            if (type.type == BinaryType::Class) LibraryId(type.library);
        }

        const auto known = metadata_.find(info.name);
        if (known != metadata_.end() && SameLayout(*known->second.info, info)) {
            BeginRecord(RecordType::ClassWithId);
            out_.I32(id);
            // Names the object whose record described the layout. That may be an inline struct, in
            // which case this id is negative.
            out_.I32(known->second.id);
        } else {
            // Both callers have already asked for this library, so this only looks up its id; 0
            // selects the system form, which has no library field.
            const std::int32_t library = LibraryId(info.library);
            BeginRecord(library > 0 ? RecordType::ClassWithMembersAndTypes
                                    : RecordType::SystemClassWithMembersAndTypes);
            out_.I32(id);
            out_.String(info.name);
            out_.I32(static_cast<std::int32_t>(info.members.size()));
            for (const MemberInfo& m : info.members) out_.String(m.name);
            for (const MemberInfo& m : info.members)
                out_.U8(static_cast<std::uint8_t>(m.type.type));
            for (const MemberInfo& m : info.members) WriteTypeInfo(m.type);
            if (library > 0) out_.I32(library);
            // Stored before the values are written, so a nested struct of the same class can
            // already refer to it. The first layout under a name stays: an object with a different
            // layout is written in full each time.
            if (known == metadata_.end()) metadata_.emplace(info.name, Metadata{id, &info});
        }

        for (std::size_t i = 0; i < info.members.size(); ++i)
            WriteValue(info.members[i].type, object.values[i], false, false, {&info, i});
    }

    // Writes one member or element. A primitive in a primitive slot is raw bytes with no record,
    // while other values get a record of their own. With delayNulls, nulls are only counted, to be
    // merged into a run by the next BeginRecord or FlushNulls.
    void WriteValue(const TypeInfo& slot, const Value& value, bool inArray, bool delayNulls,
                    const Where& where) {
        switch (value.kind) {
        case ValueKind::Unset:
            Invalid(where, "value was never set");
        case ValueKind::Null:
            if (slot.type == BinaryType::Primitive) Invalid(where, "null in a primitive slot");
            if (delayNulls) {
                ++pendingNulls_;
            } else {
                BeginRecord(RecordType::ObjectNull);
            }
            return;
        case ValueKind::Primitive:
            if (slot.type == BinaryType::Primitive) {
                if (value.primitive.type != slot.primitive)
                    Invalid(where, fmt::format("a {} value in a {} slot",
                                               PrimitiveTypeName(value.primitive.type),
                                               PrimitiveTypeName(slot.primitive)));
                out_.Primitive(value.primitive);
                return;
            }
            if (!IsClassSlot(slot.type)) Invalid(where, "a primitive value in a non-object slot");
            if (!IsValidPrimitiveType(static_cast<std::uint8_t>(value.primitive.type)))
                Invalid(where, "unknown primitive type");
            // A boxed primitive carries its type in front, because the slot's declaration does not
            // give it.
            BeginRecord(RecordType::MemberPrimitiveTyped);
            out_.U8(static_cast<std::uint8_t>(value.primitive.type));
            out_.Primitive(value.primitive);
            return;
        case ValueKind::Ref:
            WriteRef(slot, value.ref, inArray, where);
            return;
        case ValueKind::Inline: {
            if (!IsClassSlot(slot.type)) Invalid(where, "an inline struct in a non-object slot");
            CheckClass(*value.inlineObject, where);
            // Depth counts the structs already open, so the 64th nested level passes and the 65th
            // throws.
            if (inlineDepth_ >= MaxInlineDepth)
                Invalid(where,
                        fmt::format("inline structs nested more than {} deep", MaxInlineDepth));
            // Taken before the library's id: with the counter at 5 and a new library, the struct
            // gets -5 and the library 6.
            const std::int32_t id = InlineId();
            LibraryId(value.inlineObject->info->library);
            ++inlineDepth_;
            WriteClass(*value.inlineObject, id);
            --inlineDepth_;
            return;
        }
        }
        Invalid(where, "unknown value kind");
    }

    // Writes a reference, or the string itself where it is first met. Other new targets are queued
    // and written after the current object, so the reference points forward. An id is assigned on
    // first sight, so cycles end in a MemberReference.
    void WriteRef(const TypeInfo& slot, ObjectRef ref, bool inArray, const Where& where) {
        if (slot.type == BinaryType::Primitive) Invalid(where, "an object in a primitive slot");
        const Object& target = Target(ref, where);
        const bool isString = std::holds_alternative<StringObject>(target);
        if (slot.type == BinaryType::String && !isString)
            Invalid(where, "a non-string object in a string slot");
        if (IsArraySlot(slot.type) && !std::holds_alternative<ArrayObject>(target))
            Invalid(where, "a non-array object in an array slot");

        bool isNew = false;
        const std::int32_t id = IdFor(ref.index, isNew);
        // The formatter writes a string in place where it is first met, except in a member
        // declared as some other class, where it is queued like any object.
        const bool inPlace = isString && (inArray || slot.type == BinaryType::String ||
                                          slot.type == BinaryType::Object);
        if (inPlace && isNew) {
            BeginRecord(RecordType::BinaryObjectString);
            out_.I32(id);
            out_.String(std::get<StringObject>(target).value);
            return;
        }
        // Only the first request for an object reports isNew, so nothing is queued twice, and a
        // string already queued is not also written in place later.
        if (isNew) queue_.push_back(ref.index);
        BeginRecord(RecordType::MemberReference);
        out_.I32(id);
    }

    // Validates the shape, writes the array record in its most compact form, then the elements.
    // Elements missing from the end are written as nulls.
    void WriteArray(const ArrayObject& array, std::int32_t id) {
        const Where where{};
        if (static_cast<std::uint8_t>(array.arrayType) > 5) Invalid("unknown array type");
        const std::size_t rank = array.lengths.size();
        const bool rankOne = array.arrayType != BinaryArrayType::Rectangular &&
                             array.arrayType != BinaryArrayType::RectangularOffset;
        if (rank == 0 || rank > 32 || (rankOne && rank != 1)) Invalid("bad array rank");
        if (array.lowerBounds.size() != (HasOffsets(array.arrayType) ? rank : 0))
            Invalid("array lower bounds do not match its type");
        std::uint64_t count = 1;
        for (const std::int32_t length : array.lengths) {
            if (length < 0) Invalid("negative array length");
            // Both factors are below 2^31, so the product fits in 64 bits before the limit is
            // tested. Lengths {3, 4} give 12 elements, stored flat.
            count *= static_cast<std::uint64_t>(length);
            if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                Invalid("array too large");
        }
        const TypeInfo& element = array.elementType;
        // Only object slots may be left to the null tail; a primitive has no null.
        const bool complete = count == array.elements.size();
        if (array.elements.size() > count || (element.type == BinaryType::Primitive && !complete))
            Invalid(fmt::format("array lengths give {} elements but it holds {}", count,
                                array.elements.size()));
        CheckType(element, where);
        // Must precede the array record, whose type info names this library by id.
        LibraryId(ElementLibrary(array));

        const auto length = static_cast<std::int32_t>(count);
        if (array.arrayType == BinaryArrayType::Single && element.type == BinaryType::Primitive) {
            BeginRecord(RecordType::ArraySinglePrimitive);
            out_.I32(id);
            out_.I32(length);
            out_.U8(static_cast<std::uint8_t>(element.primitive));
        } else if (array.arrayType == BinaryArrayType::Single &&
                   (element.type == BinaryType::String || element.type == BinaryType::Object)) {
            BeginRecord(element.type == BinaryType::String ? RecordType::ArraySingleString
                                                           : RecordType::ArraySingleObject);
            out_.I32(id);
            out_.I32(length);
        } else {
            BeginRecord(RecordType::BinaryArray);
            out_.I32(id);
            out_.U8(static_cast<std::uint8_t>(array.arrayType));
            out_.I32(static_cast<std::int32_t>(rank));
            for (const std::int32_t l : array.lengths) out_.I32(l);
            for (const std::int32_t b : array.lowerBounds) out_.I32(b);
            out_.U8(static_cast<std::uint8_t>(element.type));
            WriteTypeInfo(element);
        }

        if (element.type == BinaryType::Primitive) {
            WritePrimitiveElements(array);
            return;
        }
        // Only rank-one arrays that are not jagged merge nulls into runs; rectangular and jagged
        // ones get a separate ObjectNull for each.
        const bool delayNulls = rankOne && array.arrayType != BinaryArrayType::Jagged &&
                                array.arrayType != BinaryArrayType::JaggedOffset;
        for (std::size_t i = 0; i < array.elements.size(); ++i)
            WriteValue(element, array.elements[i], true, delayNulls, {nullptr, i});
        const Value null = Value::Null();
        // The tail joins nulls counted at the end of the elements: length 8 with 3 elements, the
        // last null, gives one run of 6. The sum cannot exceed count, which fits in an int32.
        if (delayNulls)
            pendingNulls_ += static_cast<std::int32_t>(count - array.elements.size());
        else
            for (std::size_t i = array.elements.size(); i < count; ++i)
                WriteValue(element, null, true, false, {nullptr, i});
        FlushNulls();
    }

    // Elements follow the array header as bare values, so one of another type would misalign the
    // rest; each is checked first.
    void WritePrimitiveElements(const ArrayObject& array) {
        const PrimitiveType type = array.elementType.primitive;
        std::vector<char16_t> chars;
        for (std::size_t i = 0; i < array.elements.size(); ++i) {
            const Value& v = array.elements[i];
            if (v.kind != ValueKind::Primitive || v.primitive.type != type)
                Invalid({nullptr, i}, fmt::format("not a {} value", PrimitiveTypeName(type)));
            if (type == PrimitiveType::Char)
                chars.push_back(static_cast<char16_t>(v.primitive.bits));
            else
                out_.Primitive(v.primitive);
        }
        // A char array goes through the text encoder as a whole, which pairs surrogates.
        if (type == PrimitiveType::Char) out_.Chars(chars);
    }

    // The first full record of a class name: the id later ClassWithId records quote, and the
    // layout to compare against, owned by the graph.
    struct Metadata {
        std::int32_t id;
        const ClassInfo* info;
    };

    const Graph& graph_;
    ByteWriter out_;
    std::vector<std::int32_t> ids_; // per object; 0 until the object is first met
    // Starts at 1, leaving 0 free to mean no id yet in ids_ and a system library in LibraryId.
    std::int32_t counter_ = 1;
    // Object asked for last; NoIndex matches no object, so the next request always takes a number.
    std::uint32_t previous_ = ObjectRef::NoIndex;
    std::deque<std::uint32_t> queue_;
    std::map<std::string, std::int32_t, std::less<>> libraries_;
    std::map<std::string, Metadata, std::less<>> metadata_;
    std::int32_t pendingNulls_ = 0;
    int inlineDepth_ = 0;
};

} // namespace

std::vector<std::uint8_t> Write(const Graph& graph) {
    return Writer(graph).Run();
}

} // namespace engine::nrbf
