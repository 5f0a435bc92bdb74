/*
 * Builds a GameData out of an already parsed object graph by walking the field lists and the graph
 * side by side. FromGraph makes a reader for one graph and calls ReadRoot; from there ReadObject,
 * ReadMember and the list, set and record readers call each other down through the nested types. A
 * record's class is matched against the schema by LayoutOf, whose result lets Fields hand out
 * values in schema order whatever order the file used. The reader carries state through the whole
 * walk: the objects already reached, the text still allowed and the layouts already worked out.
 * One reader therefore serves one walk.
 */
#include "game/Data/SaveGraphReader.h"

#include "game/Data/SaveFields.h"
#include "game/Data/SaveSchema.h"

#include <stdexcept>
#include <variant>

#include <fmt/core.h>

namespace Veltrane::Marlowick {

namespace nrbf = engine::nrbf;
using save_schema::ClassId;
using save_schema::Definition;
using save_schema::Kind;
using save_schema::SaveRecord;
using save_schema::SlotType;
using save_schema::Wire;

namespace {

// Several owners may point at one string; this bounds what that can copy.
constexpr std::size_t kTextPerSourceByte = 4;
// The fixed part keeps small files from being held to a tiny limit: 1,000 bytes of source allow
// 4,000 + 1,048,576 = 1,052,576 bytes of text.
constexpr std::size_t kBaseTextBudget = std::size_t(1) << 20;

constexpr SlotType kInt32Element{Kind::Primitive, nrbf::PrimitiveType::Int32, {}};

} // namespace

// Walks a checked record's values in the schema's member order.
class SaveGraphReader::Fields {
public:
    // Dereferences both pointers, so a null record must be turned away by the caller first. The
    // object and layout are held by reference and have to outlive this cursor.
    explicit Fields(const Checked& record)
        : object_(*record.object), layout_(*record.layout), def_(Definition(record.layout->id)) {}

    // nullptr for an absent optional member.
    const nrbf::Value* NextOptional() {
        // A logic_error and not a SaveFormatError: running past the end means the reading code and
        // the schema disagree, whatever the file holds.
        if (next_ >= def_.members.size())
            throw std::logic_error("save schema: read past the members of " +
                                   std::string(def_.display));
        // Set before the value is looked up, so that a complaint about an absent member still
        // names it.
        here_ = Where{def_.display, def_.members[next_].name};
        const int index = layout_.index[next_++];
        return index < 0 ? nullptr : &object_.values[static_cast<std::size_t>(index)];
    }
    // Only for members the schema requires. LayoutOf refuses a record that lacks one, so the
    // pointer is set; for an absent optional member this would dereference null.
    const nrbf::Value& Next() { return *NextOptional(); }
    // Has to return a reference. Callers pass f.Next() and f.Here() in one argument list, where
    // the order of evaluation is not fixed; through the reference the callee sees the new position
    // either way.
    const Where& Here() const { return here_; }

    std::int32_t Int32() { return Primitive().AsInt32(); }
    std::int64_t Int64() { return Primitive().AsInt64(); }
    float Single() { return Primitive().AsSingle(); }
    bool Boolean() { return Primitive().AsBoolean(); }
    const nrbf::PrimitiveValue& Primitive() {
        const nrbf::Value& value = Next();
        if (value.kind != nrbf::ValueKind::Primitive) Fail(here_, "expected a primitive value");
        return value.primitive;
    }

private:
    const nrbf::ClassObject& object_;
    const Layout& layout_;
    const save_schema::ClassDef& def_;
    // Counts schema members, not the file's, and moves on for absent optional ones too.
    std::size_t next_ = 0;
    Where here_;
};

// Keeps a reference to the graph, which must outlive the reader. There is one seen flag per
// object, at the object's own index.
SaveGraphReader::SaveGraphReader(const nrbf::Graph& graph, std::size_t sourceSize)
    : graph_(graph), seen_(graph.objects.size(), false),
      textBudget_(sourceSize * kTextPerSourceByte + kBaseTextBudget) {}

// The text takes one of three forms: the bare message without an owner, "owner.member: message",
// or "owner.member[3]: message" when an index of zero or more is given.
void SaveGraphReader::Fail(const Where& where, const std::string& message) {
    if (where.owner.empty()) throw SaveFormatError(message);
    if (where.index >= 0)
        throw SaveFormatError(
            fmt::format("{}.{}[{}]: {}", where.owner, where.member, where.index, message));
    throw SaveFormatError(fmt::format("{}.{}: {}", where.owner, where.member, message));
}

std::string SaveGraphReader::Describe(const nrbf::Object& object) const {
    if (const auto* c = std::get_if<nrbf::ClassObject>(&object))
        return c->info ? "a " + c->info->name : "a class object";
    if (std::holds_alternative<nrbf::ArrayObject>(object)) return "an array";
    return "a string";
}

// Finds where each schema member sits in the file's class. With schema members A, B, C, of which B
// is optional, and a file that declares C, A, the layout begins 1, -1, 0 and two members are
// found, as many as the file has.
const SaveGraphReader::Layout& SaveGraphReader::LayoutOf(const nrbf::ClassObject& object,
                                                         ClassId id, const Where& where) {
    // Must come before the lookup below: recent_ starts out filled with null pointers, so a null
    // info would match an unused slot and its null layout would be dereferenced.
    if (!object.info) Fail(where, "a class object without its class");
    // Objects of one class share its info: the last one checked for each class is nearly
    // always the one asked for again.
    auto& recent = recent_[static_cast<std::size_t>(id)];
    if (recent.first == object.info.get()) return *recent.second;
    // The id is part of the key, so a class that was accepted as one schema class is still checked
    // when it turns up where another is expected.
    const auto key = std::make_pair(object.info.get(), id);
    if (const auto known = layouts_.find(key); known != layouts_.end()) {
        recent = {key.first, &known->second};
        return known->second;
    }

    const nrbf::ClassInfo& info = *object.info;
    const save_schema::ClassDef& def = Definition(id);
    if (!save_schema::ClassMatches(info, def))
        Fail(where, fmt::format("expected a {}, found a {} (library '{}')", def.display, info.name,
                                info.library));
    if (object.values.size() != info.members.size())
        Fail(where, fmt::format("{} has {} members but {} values", info.name, info.members.size(),
                                object.values.size()));
    if (def.members.size() > Layout{}.index.size())
        throw std::logic_error("save schema: a class with more members than a layout holds");
    Layout layout{id, {}};
    layout.index.fill(-1);
    std::size_t found = 0;
    for (std::size_t i = 0; i < def.members.size(); ++i) {
        const save_schema::MemberDef& member = def.members[i];
        const int index = info.IndexOf(member.name);
        if (index < 0) {
            // The entry stays -1, which NextOptional reports as nullptr.
            if (member.optional) continue;
            Fail(where, fmt::format("{} has no member {}", def.display, member.name));
        }
        if (!save_schema::Matches(info.members[static_cast<std::size_t>(index)].type, member.type))
            Fail(where,
                 fmt::format("{}.{} is declared with another type", def.display, member.name));
        layout.index[i] = index;
        ++found;
    }
    // Whatever was not matched is a member the schema does not know, or a name given twice. Seven
    // declared members with six found gives "1 of them unknown".
    if (found != info.members.size())
        Fail(where, fmt::format("{} has {} members, {} of them unknown", def.display,
                                info.members.size(), info.members.size() - found));
    // Pointers to the entry go into recent_ and into Checked. A std::map leaves its entries in
    // place as it grows; a container that moves them would leave those pointers dangling.
    const Layout& made = layouts_.emplace(key, layout).first->second;
    recent = {key.first, &made};
    return made;
}

// Marks an object as used by its one owner. Strings, empty arrays and the comparer do not come
// through here, since they may have several owners.
void SaveGraphReader::Visit(nrbf::ObjectRef ref, const Where& where) {
    if (seen_.at(ref.index)) Fail(where, "an object reached a second time");
    seen_[ref.index] = true;
}

SaveGraphReader::Checked SaveGraphReader::Referenced(const nrbf::Value& value, ClassId id,
                                                     const Where& where) {
    // Null is no error at this level. The callers decide: an optional record, list or set becomes
    // nullopt, while a list element or a set's comparer is refused.
    if (value.IsNull()) return {};
    if (value.kind != nrbf::ValueKind::Ref)
        Fail(where, fmt::format("expected a reference to a {}", Definition(id).display));
    const nrbf::Object& target = graph_.At(value.ref);
    const auto* object = std::get_if<nrbf::ClassObject>(&target);
    if (!object)
        Fail(where,
             fmt::format("expected a {}, found {}", Definition(id).display, Describe(target)));
    const Layout& layout = LayoutOf(*object, id, where);
    // The one comparer object may serve any number of sets; it holds nothing.
    if (id != ClassId::Comparer) Visit(value.ref, where);
    return {object, &layout};
}

// Has no empty result, unlike Referenced: a struct member is not optional, so anything but an
// inline value fails.
SaveGraphReader::Checked SaveGraphReader::InlineRecord(const nrbf::Value& value, ClassId id,
                                                       const Where& where) {
    if (value.kind != nrbf::ValueKind::Inline)
        Fail(where, fmt::format("expected a {} written in place", Definition(id).display));
    return {value.inlineObject.get(), &LayoutOf(*value.inlineObject, id, where)};
}

const nrbf::ArrayObject& SaveGraphReader::ReadArray(const nrbf::Value& value,
                                                    const SlotType& element, const Where& where) {
    if (value.kind != nrbf::ValueKind::Ref) Fail(where, "expected a reference to an array");
    const nrbf::Object& target = graph_.At(value.ref);
    const auto* array = std::get_if<nrbf::ArrayObject>(&target);
    if (!array) Fail(where, fmt::format("expected an array, found {}", Describe(target)));
    // Fewer stored elements than the declared length is fine, because trailing nulls may be left
    // out; more is not.
    if (array->arrayType != nrbf::BinaryArrayType::Single || array->lengths.size() != 1 ||
        !array->lowerBounds.empty() ||
        array->elements.size() > static_cast<std::size_t>(array->lengths[0]))
        Fail(where, "expected a one-dimensional array");
    if (!save_schema::Matches(array->elementType, element))
        Fail(where, "the array holds elements of another type");
    // Every list of one element type that never held anything shares one empty array.
    if (array->Length() != 0) Visit(value.ref, where);
    return *array;
}

Text SaveGraphReader::ReadText(Fields& f) {
    const nrbf::Value& value = f.Next();
    if (value.IsNull()) return std::nullopt;
    if (value.kind != nrbf::ValueKind::Ref) Fail(f.Here(), "expected a string");
    const nrbf::Object& target = graph_.At(value.ref);
    const auto* text = std::get_if<nrbf::StringObject>(&target);
    if (!text) Fail(f.Here(), fmt::format("expected a string, found {}", Describe(target)));
    // Compared before subtracting, since the unsigned budget would wrap round to a huge value. A
    // file of 1,000,000 bytes gets 5,048,576 bytes: a string of 900,000 can be read five times,
    // which leaves 548,576, and the sixth is refused.
    if (text->value.size() > textBudget_)
        Fail(f.Here(), "one string is referred to more often than a save can hold");
    textBudget_ -= text->value.size();
    return text->value;
}

engine::Decimal SaveGraphReader::ReadMoney(Fields& f) {
    const std::string& text = f.Primitive().AsDecimal();
    const std::optional<engine::Decimal> value = engine::Decimal::Parse(text);
    if (!value) Fail(f.Here(), fmt::format("'{}' is out of a decimal's range", text));
    return *value;
}

// Fields moves on by one schema member for each entry in T's field list, so the two orders must
// agree. Nesting is bounded by the C++ types, GameData to FurnitureData to ShelfData at the
// deepest, and not by the input.
template <class T>
T SaveGraphReader::ReadObject(const Checked& record) {
    Fields f(record);
    T out;
    save_schema::ForEachField<T>([&](const auto& field) { ReadMember(f, field, out); });
    return out;
}

// The branch is picked at compile time from the field's wire type. Each branch must take exactly
// one member from f, or the fields after it would read their neighbours' values.
template <class F>
void SaveGraphReader::ReadMember(Fields& f, const F& field, typename F::OwnerType& record) {
    auto& value = record.*field.member;
    if constexpr (F::wire == Wire::Int32) {
        value = f.Int32();
    } else if constexpr (F::wire == Wire::Int64) {
        value = f.Int64();
    } else if constexpr (F::wire == Wire::Single) {
        value = f.Single();
    } else if constexpr (F::wire == Wire::Boolean) {
        value = f.Boolean();
    } else if constexpr (F::wire == Wire::Money) {
        value = ReadMoney(f);
    } else if constexpr (F::wire == Wire::Text || F::wire == Wire::KindName) {
        value = ReadText(f);
    } else if constexpr (F::wire == Wire::Struct) {
        using S = save_schema::ReferredType<F>;
        value = ReadObject<S>(InlineRecord(f.Next(), SaveRecord<S>::Id, f.Here()));
    } else if constexpr (F::wire == Wire::Record) {
        value = ReadRecord<save_schema::ReferredType<F>>(f);
    } else if constexpr (F::wire == Wire::List) {
        value = ReadList<save_schema::ReferredType<F>>(f);
    } else {
        // A wire type added without a branch of its own stops the build here instead of being read
        // as a set.
        static_assert(F::wire == Wire::Set);
        value = ReadSet(f);
    }
}

template <class T>
std::optional<T> SaveGraphReader::ReadRecord(Fields& owner) {
    const Checked record = Referenced(owner.Next(), SaveRecord<T>::Id, owner.Here());
    if (!record.object) return std::nullopt;
    return ReadObject<T>(record);
}

// The set has no field list, so its members are read by hand: version, comparer, capacity,
// elements. These calls must keep the order of the schema's IdSet definition.
std::optional<engine::ManagedHashSet> SaveGraphReader::ReadSet(Fields& owner) {
    const Checked record = Referenced(owner.Next(), ClassId::IdSet, owner.Here());
    if (!record.object) return std::nullopt;
    Fields f(record);
    const std::int32_t version = f.Int32();
    if (!Referenced(f.Next(), ClassId::Comparer, f.Here()).object)
        Fail(f.Here(), "the set has no comparer");
    const std::int32_t capacity = f.Int32();
    const nrbf::Value* elements = f.NextOptional();
    std::vector<std::int32_t> ids;
    // Capacity and elements have to agree: zero buckets go with an absent member, any other count
    // with a present one.
    if (capacity == 0) {
        if (elements) Fail(f.Here(), "a set without buckets lists elements");
    } else {
        if (!elements)
            Fail(f.Here(), fmt::format("a set of {} buckets lists no elements", capacity));
        const nrbf::ArrayObject& array = ReadArray(*elements, kInt32Element, f.Here());
        ids.reserve(array.elements.size());
        for (const nrbf::Value& id : array.elements) ids.push_back(id.AsPrimitive().AsInt32());
    }
    // Restore reports ids and a capacity it cannot take as invalid_argument; that is the file's
    // fault here, so it becomes a format error. Fail does not return, so no value is needed after
    // the catch.
    try {
        return engine::ManagedHashSet::Restore(ids, capacity, version);
    } catch (const std::invalid_argument& e) {
        Fail(f.Here(), e.what());
    }
}

template <class T>
std::optional<engine::ManagedList<T>> SaveGraphReader::ReadList(Fields& owner) {
    constexpr ClassId elementId = SaveRecord<T>::Id;
    const Checked record = Referenced(owner.Next(), SaveRecord<T>::ListId, owner.Here());
    if (!record.object) return std::nullopt;
    Fields f(record);
    const nrbf::Value& itemsValue = f.Next();
    // A copy, because the two reads below move f.Here() on, while later errors must still name the
    // items member.
    const Where itemsAt = f.Here();
    const std::int32_t size = f.Int32();
    const std::int32_t version = f.Int32();
    const SlotType element{Kind::Record, nrbf::PrimitiveType::Int32, SaveRecord<T>::Name};
    const nrbf::ArrayObject& items = ReadArray(itemsValue, element, itemsAt);
    // The array's null tail is not stored, however long: only stored slots are walked.
    const std::size_t capacity = items.Length();
    // The sign is tested first, as the cast would turn a negative size into a huge one.
    if (size < 0 || static_cast<std::size_t>(size) > capacity)
        Fail(itemsAt, fmt::format("a list of {} elements in an array of {}", size, capacity));

    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < items.elements.size(); ++i) {
        const Where at{itemsAt.owner, itemsAt.member, static_cast<std::int64_t>(i)};
        const nrbf::Value& slot = items.elements[i];
        // Stored slots beyond the size are allowed only as nulls, so a value there is refused
        // rather than dropped.
        if (i >= static_cast<std::size_t>(size)) {
            if (!slot.IsNull()) Fail(at, "a slot past the list's size holds a value");
            continue;
        }
        const Checked item = Referenced(slot, elementId, at);
        if (!item.object) Fail(at, "a list element is null");
        out.push_back(ReadObject<T>(item));
    }
    // Catches a size that reaches into the nulls left out at the end: size 3 in an array of length
    // 4 with two stored slots yields two elements and fails.
    if (out.size() != static_cast<std::size_t>(size))
        Fail(itemsAt, fmt::format("a list of {} elements holds {}", size, out.size()));
    // The capacity is the array's declared length, so three elements in an array of four are
    // restored with capacity 4, not 3.
    return engine::ManagedList<T>::Restore(std::move(out), static_cast<std::int32_t>(capacity),
                                           version);
}

GameData SaveGraphReader::ReadRoot() {
    const Where where{"stream", "root"};
    const nrbf::Object& root = graph_.At(graph_.root);
    const auto* object = std::get_if<nrbf::ClassObject>(&root);
    if (!object) Fail(where, fmt::format("the file holds {}, not a saved game", Describe(root)));
    const Checked record{object, &LayoutOf(*object, ClassId::GameData, where)};
    // Marks the root as reached, so a second ReadRoot on the same reader fails here.
    Visit(graph_.root, where);

    return ReadObject<GameData>(record);
}

GameData SaveSchema::FromGraph(const nrbf::Graph& graph, std::size_t sourceSize) {
    try {
        return SaveGraphReader(graph, sourceSize).ReadRoot();
    } catch (const nrbf::FormatError& e) {
        // Errors raised by the graph's own accessors carry no position; they are rethrown so that
        // callers see one error type for a bad file.
        throw SaveFormatError(e.what());
    }
}

} // namespace Veltrane::Marlowick
