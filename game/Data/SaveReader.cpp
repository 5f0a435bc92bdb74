#include "game/Data/SaveReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/serial/NrbfBytes.h"
#include "game/Data/SaveClassRecords.h"
#include "game/Data/SaveFields.h"
#include "game/Data/SaveSchema.h"

namespace Veltrane::Marlowick {

namespace {

namespace nrbf = engine::nrbf;
using nrbf::RecordType;
using save_schema::ClassId;

// Thrown inside the reader for anything it does not take; never leaves it.
struct NotOurs {};

// Several owners may point at one string; the general path bounds what that copies so.
constexpr std::size_t TextPerSourceByte = 4;
constexpr std::size_t BaseTextBudget = std::size_t(1) << 20;

// Room made before reading, so the tables are not copied as they grow through a large save:
// our files take about one id per twenty bytes and queue about one object per forty.
constexpr std::size_t BytesPerIdSlot = 16;
constexpr std::size_t BytesPerQueued = 32;

template <class T>
struct ListBuild {
    std::optional<engine::ManagedList<T>>* target = nullptr;
    std::int32_t size = 0;
    std::int32_t version = 0;
    std::int32_t capacity = 0;
    std::int32_t sharedItems = 0; // the id of an empty array another list also points at
    std::vector<T> items;
};

struct SetBuild {
    std::int32_t version = 0;
    std::int32_t capacity = 0;
    std::vector<std::int32_t> ids;
};

class Reader;

// An object referred to and read later, in the order it was referred to: what reads it and
// where it goes.
struct Pending {
    void (*read)(Reader&, const Pending&);
    void* target;
    std::int32_t id;
};

// What an id stands for, as far as a later reference to it needs to know.
struct IdEntry {
    enum Kind : std::uint8_t { Free, Taken, String, EmptyArray, PendingArray, FullArray };
    Kind kind = Free;
    ClassId element = ClassId::GameData; // arrays: the element class
    std::uint32_t index = 0;             // strings: where the text starts in the input
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), in_(bytes), size_(bytes.size()),
          textBudget_(bytes.size() * TextPerSourceByte + BaseTextBudget) {
        ids_.reserve(bytes.size() / BytesPerIdSlot);
        queue_.reserve(bytes.size() / BytesPerQueued);
    }

    GameData Run() {
        Header();
        GameData data;
        Expect(rootId_ > 0);
        Claim(rootId_, IdEntry::Taken);
        Object(data, rootId_);
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            // By value: reading it queues more, which may move the queue.
            const Pending p = queue_[next];
            p.read(*this, p);
        }
        Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::MessageEnd));
        Expect(in_.AtEnd());
        Finish(data);
        return data;
    }

private:
    static void Expect(bool condition) {
        if (!condition) throw NotOurs{};
    }

    // ---- ids ----

    IdEntry& Entry(std::int32_t id) {
        Expect(id != 0);
        const std::uint64_t magnitude =
            id < 0 ? std::uint64_t(-std::int64_t(id)) : std::uint64_t(id);
        // A formatter's ids count its records; one past what the input could hold is not ours.
        Expect(magnitude <= size_);
        // Its counter gives each number once, to an object above zero or to a struct written
        // in place below it: one slot per number, and a file using both signs of one is not ours.
        const std::size_t slot = std::size_t(magnitude);
        if (slot >= ids_.size()) {
            // In steps, and within the room made at the start while the file fits it.
            const std::size_t step = std::max<std::size_t>(64, 2 * ids_.size());
            ids_.resize(std::max(slot + 1, std::min(step, ids_.capacity())));
        }
        return ids_[slot];
    }

    IdEntry& Claim(std::int32_t id, IdEntry::Kind kind) {
        IdEntry& e = Entry(id);
        Expect(e.kind == IdEntry::Free);
        e.kind = kind;
        return e;
    }

    // ---- records ----

    void Header() {
        Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        rootId_ = in_.I32();
        in_.I32(); // header id, unused by a plain object graph
        Expect(in_.I32() == 1 && in_.I32() == 0);
        Library(save_schema::GameLibraryId, false);
        Library(save_schema::SetLibraryId, true);
    }

    void Library(std::int32_t id, bool isSet) {
        Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        Expect(in_.I32() == id);
        Claim(id, IdEntry::Taken);
        const std::string name = in_.String();
        Expect(!name.empty());
        if (isSet) Expect(name == "System.Core" || name.starts_with("System.Core,"));
    }

    // A record of class id with the given object id: a full class record the first time, a
    // pointer back to that one after.
    void ClassHeader(ClassId id, std::int32_t objectId,
                     const save_schema::ClassRecord* layout = nullptr) {
        const std::uint8_t type = in_.U8();
        Expect(in_.I32() == objectId);
        ClassBody(id, type, objectId, layout);
    }

    void ClassBody(ClassId id, std::uint8_t type, std::int32_t objectId,
                   const save_schema::ClassRecord* layout) {
        const save_schema::ClassRecord& record =
            layout ? *layout : save_schema::ClassRecords::Instance().Of(id);
        std::int32_t& first = metadata_[static_cast<std::size_t>(id)];
        if (type == static_cast<std::uint8_t>(RecordType::ClassWithId) && first != 0 && !layout) {
            Expect(in_.I32() == first);
            return;
        }
        Expect(type == static_cast<std::uint8_t>(record.type) && first == 0);
        Tail(record.tail);
        first = objectId;
    }

    void Tail(std::span<const std::uint8_t> expected) {
        const std::span<const std::uint8_t> found = in_.Take(expected.size());
        Expect(std::memcmp(found.data(), expected.data(), expected.size()) == 0);
    }

    void Null() { Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::ObjectNull)); }

    using Read = void (*)(Reader&, const Pending&);

    // A member pointing at an object written later; false for null.
    bool Reference(Read read, void* target) {
        const std::uint8_t type = in_.U8();
        if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) return false;
        Expect(type == static_cast<std::uint8_t>(RecordType::MemberReference));
        const std::int32_t id = in_.I32();
        Claim(id, IdEntry::Taken);
        queue_.push_back({read, target, id});
        return true;
    }

    // A text is read where it is first met; a reference to it reads it again from there, so
    // no copy of every text is kept for the few that are referred to.
    Text ReadText() {
        const std::uint8_t type = in_.U8();
        if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) return std::nullopt;
        std::string text;
        if (type == static_cast<std::uint8_t>(RecordType::BinaryObjectString)) {
            IdEntry& e = Claim(in_.I32(), IdEntry::String);
            Expect(in_.Offset() <= UINT32_MAX);
            e.index = static_cast<std::uint32_t>(in_.Offset());
            text = in_.String();
        } else {
            Expect(type == static_cast<std::uint8_t>(RecordType::MemberReference));
            const IdEntry& e = Entry(in_.I32());
            Expect(e.kind == IdEntry::String);
            text = nrbf::ByteReader(bytes_.subspan(e.index)).String();
        }
        Expect(text.size() <= textBudget_);
        textBudget_ -= text.size();
        return text;
    }

    engine::Decimal Money() {
        const nrbf::PrimitiveValue text = in_.Primitive(nrbf::PrimitiveType::Decimal);
        const std::optional<engine::Decimal> value = engine::Decimal::Parse(text.AsDecimal());
        Expect(value.has_value());
        return *value;
    }
    std::int32_t Int32() { return in_.I32(); }
    std::int64_t Int64() { return static_cast<std::int64_t>(in_.Fixed(8)); }
    float Single() { return std::bit_cast<float>(static_cast<std::uint32_t>(in_.Fixed(4))); }
    bool Boolean() {
        const std::uint8_t b = in_.U8();
        Expect(b <= 1);
        return b == 1;
    }

    // A struct written in place, under an id of its own below zero.
    void InlineHeader(ClassId id) {
        const std::uint8_t type = in_.U8();
        const std::int32_t inlineId = in_.I32();
        Expect(inlineId < 0);
        Claim(inlineId, IdEntry::Taken);
        ClassBody(id, type, inlineId, nullptr);
    }

    // A record in an object of its own.
    template <class T>
    void Object(T& record, std::int32_t id) {
        ClassHeader(save_schema::SaveRecord<T>::Id, id);
        Members(record);
    }

    template <class T>
    void Members(T& record) {
        save_schema::ForEachField<T>([&](const auto& field) { Member(field, record); });
    }

    template <class F>
    void Member(const F& field, typename F::OwnerType& record) {
        using save_schema::Wire;
        auto& value = record.*field.member;
        if constexpr (F::wire == Wire::Int32) {
            value = Int32();
        } else if constexpr (F::wire == Wire::Int64) {
            value = Int64();
        } else if constexpr (F::wire == Wire::Single) {
            value = Single();
        } else if constexpr (F::wire == Wire::Boolean) {
            value = Boolean();
        } else if constexpr (F::wire == Wire::Money) {
            value = Money();
        } else if constexpr (F::wire == Wire::Text || F::wire == Wire::KindName) {
            value = ReadText();
        } else if constexpr (F::wire == Wire::Struct) {
            InlineHeader(save_schema::SaveRecord<save_schema::ReferredType<F>>::Id);
            Members(value);
        } else if constexpr (F::wire == Wire::Record) {
            Reference(&ReadRecord<save_schema::ReferredType<F>>, &value);
        } else if constexpr (F::wire == Wire::List) {
            List(value);
        } else {
            static_assert(F::wire == Wire::Set);
            Reference(&ReadSet, &value);
        }
    }

    template <class T>
    void List(std::optional<engine::ManagedList<T>>& target) {
        std::deque<ListBuild<T>>& builds = Builds<T>();
        ListBuild<T>& build = builds.emplace_back();
        build.target = &target;
        if (!Reference(&ReadList<T>, &build)) builds.pop_back();
    }

    template <class T>
    std::deque<ListBuild<T>>& Builds() {
        return std::get<std::deque<ListBuild<T>>>(lists_);
    }

    // The list record; its backing array comes later, or is the empty one lists share.
    template <class T>
    void ListRecord(ListBuild<T>& build, std::int32_t id) {
        using Record = save_schema::SaveRecord<T>;
        ClassHeader(Record::ListId, id);
        Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::MemberReference));
        const std::int32_t arrayId = in_.I32();
        IdEntry& e = Entry(arrayId);
        if (e.kind == IdEntry::Free) {
            e.kind = IdEntry::PendingArray;
            e.element = Record::Id;
            queue_.push_back({&ReadItems<T>, &build, arrayId});
        } else {
            // Only an array that holds nothing may serve several lists.
            Expect((e.kind == IdEntry::EmptyArray || e.kind == IdEntry::PendingArray) &&
                   e.element == Record::Id);
            build.sharedItems = arrayId;
        }
        build.size = Int32();
        build.version = Int32();
        Expect(build.size >= 0);
    }

    template <class T>
    void ItemsRecord(ListBuild<T>& build, std::int32_t id) {
        Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::BinaryArray));
        Expect(in_.I32() == id);
        Expect(in_.U8() == static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        Expect(in_.I32() == 1);
        const std::int32_t length = in_.I32();
        Tail(save_schema::ClassRecords::Instance().ElementType(save_schema::SaveRecord<T>::Id));
        IdEntry& e = Entry(id);
        e.kind = length == 0 ? IdEntry::EmptyArray : IdEntry::FullArray;
        Expect(length >= build.size);
        // Each element takes at least one byte: a length the input cannot hold is refused
        // before anything is made for it.
        Expect(static_cast<std::size_t>(build.size) <= in_.Remaining());
        build.capacity = length;
        build.items.resize(static_cast<std::size_t>(build.size));
        for (T& item : build.items) Expect(Reference(&ReadElement<T>, &item));
        NullRun(length - build.size);
    }

    // The slots past a list's elements: one null record for all of them.
    void NullRun(std::int32_t count) {
        if (count == 0) return;
        const std::uint8_t type = in_.U8();
        if (type == static_cast<std::uint8_t>(RecordType::ObjectNull)) return Expect(count == 1);
        if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256))
            return Expect(in_.U8() == count);
        Expect(type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        Expect(in_.I32() == count);
    }

    // A set without buckets has no Elements member; with them it must list its elements.
    void Set(std::optional<engine::ManagedHashSet>& target, std::int32_t id) {
        const save_schema::ClassRecords& records = save_schema::ClassRecords::Instance();
        const std::size_t at = in_.Offset();
        SetBuild& build = set_.emplace();
        setTarget_ = &target;
        // The record tells which of the two layouts it is by its member count.
        const bool hasBuckets = PeekSetHasElements(at);
        ClassHeader(ClassId::IdSet, id,
                    hasBuckets ? &records.Of(ClassId::IdSet) : &records.setWithoutElements);
        build.version = Int32();
        Expect(Reference(&ReadComparer, nullptr));
        build.capacity = Int32();
        Expect((build.capacity != 0) == hasBuckets);
        if (hasBuckets) Expect(Reference(&ReadSetElements, &build));
    }

    bool PeekSetHasElements(std::size_t at) const {
        const save_schema::ClassRecords& records = save_schema::ClassRecords::Instance();
        const std::span<const std::uint8_t> with = records.Of(ClassId::IdSet).tail;
        const std::size_t start = at + 5; // record type and id
        return start + with.size() <= bytes_.size() &&
               std::memcmp(bytes_.data() + start, with.data(), with.size()) == 0;
    }

    void SetElements(SetBuild& build, std::int32_t id) {
        Expect(in_.U8() == static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
        Expect(in_.I32() == id);
        const std::int32_t count = in_.I32();
        Expect(in_.U8() == static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
        Expect(count >= 0 && static_cast<std::size_t>(count) <= in_.Remaining() / 4);
        build.ids.resize(static_cast<std::size_t>(count));
        for (std::int32_t& element : build.ids) element = Int32();
    }

    // ---- what a queued object is read by ----

    template <class T>
    static T& As(const Pending& p) {
        return *static_cast<T*>(p.target);
    }
    template <class T>
    static void ReadRecord(Reader& r, const Pending& p) {
        r.Object(As<std::optional<T>>(p).emplace(), p.id);
    }
    template <class T>
    static void ReadElement(Reader& r, const Pending& p) {
        r.Object(As<T>(p), p.id);
    }
    template <class T>
    static void ReadList(Reader& r, const Pending& p) {
        r.ListRecord(As<ListBuild<T>>(p), p.id);
    }
    template <class T>
    static void ReadItems(Reader& r, const Pending& p) {
        r.ItemsRecord(As<ListBuild<T>>(p), p.id);
    }
    static void ReadSet(Reader& r, const Pending& p) {
        r.Set(As<std::optional<engine::ManagedHashSet>>(p), p.id);
    }
    static void ReadComparer(Reader& r, const Pending& p) {
        r.ClassHeader(ClassId::Comparer, p.id);
    }
    static void ReadSetElements(Reader& r, const Pending& p) {
        r.SetElements(As<SetBuild>(p), p.id);
    }

    // ---- the end: lists and the set are made whole, innermost first ----

    template <class T>
    void Restore(std::deque<ListBuild<T>>& builds) {
        for (ListBuild<T>& b : builds) {
            if (b.sharedItems != 0) {
                Expect(Entry(b.sharedItems).kind == IdEntry::EmptyArray && b.size == 0);
                b.capacity = 0;
            }
            Expect(b.size <= b.capacity);
            *b.target = engine::ManagedList<T>::Restore(std::move(b.items), b.capacity, b.version);
        }
    }

    void Finish(GameData&) {
        std::apply([this](auto&... builds) { (Restore(builds), ...); }, lists_);
        if (set_) {
            try {
                *setTarget_ =
                    engine::ManagedHashSet::Restore(set_->ids, set_->capacity, set_->version);
            } catch (const std::invalid_argument&) {
                throw NotOurs{};
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    nrbf::ByteReader in_;
    std::size_t size_;
    std::size_t textBudget_;
    std::int32_t rootId_ = 0;
    std::vector<IdEntry> ids_;
    std::vector<Pending> queue_;
    std::array<std::int32_t, save_schema::kClassCount> metadata_{};
    // Innermost first: a shelf list's target lives in a furniture piece of a list still being
    // built.
    std::tuple<std::deque<ListBuild<ShelfData>>, std::deque<ListBuild<FurnitureData>>,
               std::deque<ListBuild<BoxData>>, std::deque<ListBuild<CustomPrice>>>
        lists_;
    std::optional<SetBuild> set_;
    std::optional<engine::ManagedHashSet>* setTarget_ = nullptr;
};

} // namespace

std::optional<GameData> SaveReader::TryRead(std::span<const std::uint8_t> bytes) {
    try {
        return Reader(bytes).Run();
    } catch (const NotOurs&) {
        return std::nullopt;
    } catch (const nrbf::FormatError&) {
        return std::nullopt;
    }
}

} // namespace Veltrane::Marlowick
