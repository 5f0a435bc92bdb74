#include "game/Data/SaveSchema.h"

#include "game/Data/SaveFields.h"
#include "game/Data/SaveSchemaTable.h"

#include <map>
#include <utility>
#include <vector>

namespace Veltrane::Marlowick {

SaveFormatError::SaveFormatError(const std::string& message)
    : std::runtime_error("save file: " + message) {}

namespace {

namespace nrbf = engine::nrbf;
using namespace save_schema;

nrbf::Value Null() {
    return nrbf::Value::Null();
}
nrbf::Value Int32(std::int32_t v) {
    return nrbf::PrimitiveValue::Int32(v);
}
nrbf::Value Money(const engine::Decimal& v) {
    return nrbf::PrimitiveValue::Decimal(v.ToString());
}

// Fills a class object's values in the schema's member order.
class ObjectBuilder {
public:
    explicit ObjectBuilder(const std::shared_ptr<const nrbf::ClassInfo>& info) : object_(info) {}

    ObjectBuilder& Add(nrbf::Value value) {
        object_.values.at(next_++) = std::move(value);
        return *this;
    }
    nrbf::ClassObject Finish() {
        if (next_ != object_.values.size())
            throw std::logic_error("save schema: " + object_.Name() + " left members unset");
        return std::move(object_);
    }

private:
    nrbf::ClassObject object_;
    std::size_t next_ = 0;
};

class GraphWriter {
public:
    explicit GraphWriter(const WriteInfos& infos) : infos_(infos) {}

    nrbf::Graph Build(const GameData& data) {
        graph_.objects.reserve(EstimateObjects(data));
        nrbf::ClassObject root = NewObject(data);
        graph_.root = graph_.Add(std::move(root));
        return std::move(graph_);
    }

private:
    static std::size_t EstimateObjects(const GameData& data) {
        std::size_t count = 16;
        if (data.SavedFurnitures)
            for (const FurnitureData& f : *data.SavedFurnitures)
                count += 4 + (f.SavedShelves ? f.SavedShelves->Count() : 0);
        if (data.SavedBoxes) count += 2 * data.SavedBoxes->Count();
        if (data.CustomPrices) count += data.CustomPrices->Count();
        return count;
    }

    nrbf::Value NewText(const Text& text) {
        return text ? nrbf::Value(graph_.AddString(*text)) : Null();
    }

    // Every snapshot of one furniture kind holds its catalogue entry's own name string, so the
    // runtime wrote that string once and referred back to it from every further piece of the
    // kind. Box names are marshalled fresh from each scene object and the store name is a
    // string of its own: those are never shared, even when the texts are equal.
    nrbf::Value KindName(std::int32_t kind, const Text& name) {
        if (!name) return Null();
        const auto key = std::make_pair(kind, std::string_view(*name));
        const auto known = kindNames_.find(key);
        if (known != kindNames_.end()) return known->second;
        const nrbf::ObjectRef ref = graph_.AddString(*name);
        kindNames_.emplace(key, ref);
        return ref;
    }

    template <class T>
    nrbf::ClassObject NewObject(const T& record) {
        ObjectBuilder b(infos_.Get(SaveRecord<T>::Id));
        ForEachField<T>([&](const auto& field) { b.Add(NewValue(field, record)); });
        return b.Finish();
    }

    template <class F>
    nrbf::Value NewValue(const F& field, const typename F::OwnerType& record) {
        const auto& value = record.*field.member;
        if constexpr (F::wire == Wire::Int32) {
            return Int32(value);
        } else if constexpr (F::wire == Wire::Int64) {
            return nrbf::PrimitiveValue::Int64(value);
        } else if constexpr (F::wire == Wire::Single) {
            return nrbf::PrimitiveValue::Single(value);
        } else if constexpr (F::wire == Wire::Boolean) {
            return nrbf::PrimitiveValue::Boolean(value);
        } else if constexpr (F::wire == Wire::Money) {
            return Money(value);
        } else if constexpr (F::wire == Wire::Text) {
            return NewText(value);
        } else if constexpr (F::wire == Wire::KindName) {
            return KindName(record.*field.kind, value);
        } else if constexpr (F::wire == Wire::Struct) {
            return nrbf::Value::Inline(NewObject(value));
        } else if constexpr (F::wire == Wire::Record) {
            return value ? nrbf::Value(graph_.Add(NewObject(*value))) : Null();
        } else if constexpr (F::wire == Wire::List) {
            return NewList(value);
        } else {
            static_assert(F::wire == Wire::Set);
            return NewSet(value);
        }
    }

    // A list that never held an element points at its type's one shared empty array, so two
    // such lists of one element type refer to the same array object. Slots past the elements
    // are null and are not made one by one: a list may have been far larger once.
    nrbf::Value ItemsArray(ClassId element, std::vector<nrbf::Value> elements,
                           std::int32_t capacity) {
        if (capacity != 0)
            return graph_.Add(nrbf::ArrayObject::Single(infos_.ElementType(element),
                                                        std::move(elements), capacity));
        const auto known = emptyItems_.find(element);
        if (known != emptyItems_.end()) return known->second;
        const nrbf::ObjectRef ref =
            graph_.Add(nrbf::ArrayObject::Single(infos_.ElementType(element), {}));
        emptyItems_.emplace(element, ref);
        return ref;
    }

    template <class T>
    nrbf::Value NewList(const std::optional<engine::ManagedList<T>>& list) {
        if (!list) return Null();
        std::vector<nrbf::Value> elements;
        elements.reserve(list->Count());
        for (const T& item : *list) elements.emplace_back(graph_.Add(NewObject(item)));
        ObjectBuilder b(infos_.Get(SaveRecord<T>::ListId));
        b.Add(ItemsArray(SaveRecord<T>::Id, std::move(elements), list->Capacity()))
            .Add(Int32(static_cast<std::int32_t>(list->Count())))
            .Add(Int32(list->Version()));
        return graph_.Add(b.Finish());
    }

    nrbf::Value NewSet(const std::optional<engine::ManagedHashSet>& set) {
        if (!set) return Null();
        const nrbf::ObjectRef comparer =
            graph_.Add(nrbf::ClassObject(infos_.Get(ClassId::Comparer)));
        // A set that never held an element has no buckets, and then no Elements member.
        const bool hasBuckets = set->Capacity() != 0;
        ObjectBuilder b(hasBuckets ? infos_.Get(ClassId::IdSet) : infos_.setWithoutElements);
        b.Add(Int32(set->Version())).Add(comparer).Add(Int32(set->Capacity()));
        if (hasBuckets) {
            std::vector<nrbf::Value> ids;
            ids.reserve(set->Count());
            for (const std::int32_t id : set->Elements())
                ids.emplace_back(nrbf::PrimitiveValue::Int32(id));
            b.Add(graph_.Add(nrbf::ArrayObject::Single(
                nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Int32), std::move(ids))));
        }
        return graph_.Add(b.Finish());
    }

    const WriteInfos& infos_;
    nrbf::Graph graph_;
    std::map<std::pair<std::int32_t, std::string_view>, nrbf::ObjectRef> kindNames_;
    std::map<ClassId, nrbf::ObjectRef> emptyItems_;
};

} // namespace

engine::nrbf::Graph SaveSchema::ToGraph(const GameData& data) {
    return GraphWriter(WriteInfos::Instance()).Build(data);
}

} // namespace Veltrane::Marlowick
