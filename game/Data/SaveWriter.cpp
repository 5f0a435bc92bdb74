#include "game/Data/SaveWriter.h"

#include <array>
#include <bit>
#include <map>
#include <string_view>
#include <utility>

#include "engine/serial/NrbfBytes.h"
#include "game/Data/SaveClassRecords.h"
#include "game/Data/SaveFields.h"
#include "game/Data/SaveSchema.h"

namespace Veltrane::Marlowick {

namespace {

namespace nrbf = engine::nrbf;
using nrbf::RecordType;
using save_schema::ClassId;

class Writer;

// An object referred to and written later, first come, first written: what writes it and the
// object it writes.
struct Pending {
    void (*write)(Writer&, const Pending&);
    const void* object;
    std::int32_t id;
    ClassId element; // an empty backing array: the list's element class
};

// An object the formatter may meet more than once: its id, and a key that tells it from the
// object asked about last (the counter does not move for a repeat of that one).
struct Shared {
    std::int32_t id = 0;
};

class Writer {
public:
    std::vector<std::uint8_t> Run(const GameData& data) {
        const std::size_t bytes = Estimate(data);
        out_.Reserve(bytes);
        // About one object queued per forty bytes: room made once, the queue is not copied
        // as it grows through a large store.
        queue_.reserve(bytes / 32);
        const std::int32_t rootId = NewId();
        out_.Record(RecordType::SerializedStreamHeader);
        out_.I32(rootId);
        out_.I32(-1); // no headers
        out_.I32(1);  // major version
        out_.I32(0);  // minor version
        // The root's own library, then the set's, which its members need before its record.
        Library(save_schema::GameLibraryId, SaveSchema::kGameLibrary);
        Library(save_schema::SetLibraryId, SaveSchema::kSetLibrary);
        Object(data, rootId);
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            // By value: writing it queues more, which may move the queue.
            const Pending p = queue_[next];
            p.write(*this, p);
        }
        out_.Record(RecordType::MessageEnd);
        return out_.Take();
    }

private:
    static std::size_t Estimate(const GameData& d) {
        std::size_t bytes = 4096;
        if (d.SavedFurnitures)
            for (const FurnitureData& f : *d.SavedFurnitures)
                bytes += 192 + (f.Name ? f.Name->size() : 0) +
                         (f.SavedShelves ? 24 * f.SavedShelves->Count() : 0);
        if (d.SavedBoxes)
            for (const BoxData& b : *d.SavedBoxes) bytes += 96 + (b.Name ? b.Name->size() : 0);
        if (d.CustomPrices) bytes += 24 * d.CustomPrices->Count();
        if (d.LicensedProducts) bytes += 4 * d.LicensedProducts->Count();
        if (d.StoreName) bytes += d.StoreName->size();
        return bytes;
    }

    // The formatter's id counter: every object asked about takes a number.
    std::int32_t NewId() {
        previous_ = nullptr;
        return counter_++;
    }

    // An object that may be asked about again keeps its first number; asking again still
    // moves the counter, unless it is the very object asked about last.
    std::int32_t SharedId(Shared& object, bool& isNew) {
        isNew = false;
        if (previous_ == &object) return object.id;
        const std::int32_t next = counter_++;
        previous_ = &object;
        if (object.id == 0) {
            object.id = next;
            isNew = true;
        }
        return object.id;
    }

    void Library(std::int32_t expected, std::string_view name) {
        const std::int32_t id = NewId();
        if (id != expected) throw std::logic_error("save writer: library ids out of step");
        out_.Record(RecordType::BinaryLibrary);
        out_.I32(id);
        out_.String(name);
    }

    // A class record the first time a class goes out, after that a pointer back to it.
    void ClassHeader(ClassId id, std::int32_t objectId) {
        std::int32_t& first = metadata_[static_cast<std::size_t>(id)];
        if (first != 0) {
            out_.Record(RecordType::ClassWithId);
            out_.I32(objectId);
            out_.I32(first);
            return;
        }
        first = objectId;
        FullClass(save_schema::ClassRecords::Instance().Of(id), objectId);
    }

    void FullClass(const save_schema::ClassRecord& record, std::int32_t objectId) {
        out_.Record(record.type);
        out_.I32(objectId);
        out_.Raw(record.tail);
    }

    void Null() { out_.Record(RecordType::ObjectNull); }

    using Write = void (*)(Writer&, const Pending&);

    void Reference(Write write, const void* object) {
        const std::int32_t id = NewId();
        queue_.push_back({write, object, id, ClassId::GameData});
        out_.Record(RecordType::MemberReference);
        out_.I32(id);
    }

    template <class T>
    void Optional(const std::optional<T>& value, Write write) {
        if (value)
            Reference(write, &*value);
        else
            Null();
    }

    // A text written where it is first met.
    void InPlace(std::int32_t id, std::string_view text) {
        out_.Record(RecordType::BinaryObjectString);
        out_.I32(id);
        out_.String(text);
    }

    void FreshText(const Text& text) {
        if (!text) return Null();
        InPlace(NewId(), *text);
    }

    // The first record of a kind writes its name, every further one refers back to it.
    void KindName(const Text& text, std::int32_t kind) {
        if (!text) return Null();
        Shared& name = names_[{kind, std::string_view(*text)}];
        bool isNew = false;
        const std::int32_t id = SharedId(name, isNew);
        if (isNew) return InPlace(id, *text);
        out_.Record(RecordType::MemberReference);
        out_.I32(id);
    }

    void Money(const engine::Decimal& value) { out_.String(value.ToString()); }
    void Int32(std::int32_t v) { out_.I32(v); }
    void Boolean(bool v) { out_.U8(v ? 1 : 0); }
    void Single(float v) { out_.Fixed(std::bit_cast<std::uint32_t>(v), 4); }

    // A record in an object of its own.
    template <class T>
    void Object(const T& record, std::int32_t id) {
        ClassHeader(save_schema::SaveRecord<T>::Id, id);
        Members(record);
    }

    template <class T>
    void Members(const T& record) {
        save_schema::ForEachField<T>([&](const auto& field) { Member(field, record); });
    }

    template <class F>
    void Member(const F& field, const typename F::OwnerType& record) {
        using save_schema::Wire;
        const auto& value = record.*field.member;
        if constexpr (F::wire == Wire::Int32) {
            Int32(value);
        } else if constexpr (F::wire == Wire::Int64) {
            out_.Fixed(static_cast<std::uint64_t>(value), 8);
        } else if constexpr (F::wire == Wire::Single) {
            Single(value);
        } else if constexpr (F::wire == Wire::Boolean) {
            Boolean(value);
        } else if constexpr (F::wire == Wire::Money) {
            Money(value);
        } else if constexpr (F::wire == Wire::Text) {
            FreshText(value);
        } else if constexpr (F::wire == Wire::KindName) {
            KindName(value, record.*field.kind);
        } else if constexpr (F::wire == Wire::Struct) {
            // In place, under an id of its own below zero.
            ClassHeader(save_schema::SaveRecord<save_schema::ReferredType<F>>::Id, -counter_++);
            Members(value);
        } else if constexpr (F::wire == Wire::Record) {
            Optional(value, &WriteObject<save_schema::ReferredType<F>>);
        } else if constexpr (F::wire == Wire::List) {
            Optional(value, &WriteList<save_schema::ReferredType<F>>);
        } else {
            static_assert(F::wire == Wire::Set);
            Optional(value, &WriteSet);
        }
    }

    template <class T>
    void List(const engine::ManagedList<T>& list, std::int32_t id) {
        using Record = save_schema::SaveRecord<T>;
        ClassHeader(Record::ListId, id);
        if (list.Capacity() != 0) {
            Reference(&WriteItems<T>, &list);
        } else {
            // Every list that never held anything points at its type's one empty array.
            bool isNew = false;
            const std::int32_t arrayId =
                SharedId(emptyItems_[static_cast<std::size_t>(Record::Id)], isNew);
            if (isNew) queue_.push_back({&WriteEmptyItems, nullptr, arrayId, Record::Id});
            out_.Record(RecordType::MemberReference);
            out_.I32(arrayId);
        }
        Int32(static_cast<std::int32_t>(list.Count()));
        Int32(list.Version());
    }

    void ArrayHeader(ClassId element, std::int32_t id, std::int32_t length) {
        out_.Record(RecordType::BinaryArray);
        out_.I32(id);
        out_.U8(static_cast<std::uint8_t>(nrbf::BinaryArrayType::Single));
        out_.I32(1); // rank
        out_.I32(length);
        out_.Raw(save_schema::ClassRecords::Instance().ElementType(element));
    }

    // The slots past the list's elements are nulls, written as one run.
    template <class T>
    void Items(const engine::ManagedList<T>& list, std::int32_t id) {
        ArrayHeader(save_schema::SaveRecord<T>::Id, id, list.Capacity());
        for (const T& item : list) Reference(&WriteObject<T>, &item);
        NullRun(list.Capacity() - static_cast<std::int32_t>(list.Count()));
    }

    void NullRun(std::int32_t count) {
        if (count == 0) return;
        if (count == 1) return Null();
        if (count < 256) {
            out_.Record(RecordType::ObjectNullMultiple256);
            out_.U8(static_cast<std::uint8_t>(count));
            return;
        }
        out_.Record(RecordType::ObjectNullMultiple);
        out_.I32(count);
    }

    // A save holds one set, so its class record is always written out in full; a set that
    // never held an element has no buckets and then no Elements member.
    void Set(const engine::ManagedHashSet& set, std::int32_t id) {
        const bool hasBuckets = set.Capacity() != 0;
        const save_schema::ClassRecords& records = save_schema::ClassRecords::Instance();
        FullClass(hasBuckets ? records.Of(ClassId::IdSet) : records.setWithoutElements, id);
        metadata_[static_cast<std::size_t>(ClassId::IdSet)] = id;
        Int32(set.Version());
        Reference(&WriteComparer, nullptr);
        Int32(set.Capacity());
        if (hasBuckets) Reference(&WriteSetElements, &set);
    }

    void SetElements(const engine::ManagedHashSet& set, std::int32_t id) {
        out_.Record(RecordType::ArraySinglePrimitive);
        out_.I32(id);
        out_.I32(static_cast<std::int32_t>(set.Count()));
        out_.U8(static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
        for (const std::int32_t element : set.Elements()) Int32(element);
    }

    // ---- what a queued object is written by ----

    template <class T>
    static const T& As(const Pending& p) {
        return *static_cast<const T*>(p.object);
    }
    template <class T>
    static void WriteObject(Writer& w, const Pending& p) {
        w.Object(As<T>(p), p.id);
    }
    template <class T>
    static void WriteList(Writer& w, const Pending& p) {
        w.List(As<engine::ManagedList<T>>(p), p.id);
    }
    template <class T>
    static void WriteItems(Writer& w, const Pending& p) {
        w.Items(As<engine::ManagedList<T>>(p), p.id);
    }
    static void WriteEmptyItems(Writer& w, const Pending& p) { w.ArrayHeader(p.element, p.id, 0); }
    static void WriteSet(Writer& w, const Pending& p) {
        w.Set(As<engine::ManagedHashSet>(p), p.id);
    }
    static void WriteComparer(Writer& w, const Pending& p) {
        w.ClassHeader(ClassId::Comparer, p.id);
    }
    static void WriteSetElements(Writer& w, const Pending& p) {
        w.SetElements(As<engine::ManagedHashSet>(p), p.id);
    }

    nrbf::ByteWriter out_;
    std::int32_t counter_ = 1;
    const Shared* previous_ = nullptr; // null: the object asked about last is never met again
    std::vector<Pending> queue_;
    std::array<std::int32_t, save_schema::kClassCount> metadata_{};
    std::array<Shared, save_schema::kClassCount> emptyItems_{};
    std::map<std::pair<std::int32_t, std::string_view>, Shared> names_;
};

} // namespace

std::vector<std::uint8_t> SaveWriter::Write(const GameData& data) {
    return Writer().Run(data);
}

} // namespace Veltrane::Marlowick
