#include "game/Data/SaveSchema.h"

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
        ObjectBuilder root(infos_.Get(ClassId::GameData));
        root.Add(NewText(data.StoreName))
            .Add(Money(data.PlayerMoney))
            .Add(Money(data.PlayerPaidMoney))
            .Add(Int32(data.CurrentLevel))
            .Add(Int32(data.CurrentExperience))
            .Add(NewList(data.SavedFurnitures, ClassId::FurnitureList, ClassId::Furniture,
                         [this](const FurnitureData& f) { return NewFurniture(f); }))
            .Add(NewList(data.SavedBoxes, ClassId::BoxList, ClassId::Box,
                         [this](const BoxData& b) { return NewBox(b); }))
            .Add(NewList(data.CustomPrices, ClassId::PriceList, ClassId::Price,
                         [this](const CustomPrice& p) { return NewPrice(p); }))
            .Add(Money(data.PendingOrdersValue))
            .Add(Money(data.UnpaidProductsValue))
            .Add(NewSet(data.LicensedProducts))
            .Add(Int32(data.ExpansionLevel))
            .Add(Int32(data.TotalDays))
            .Add(Int32(data.TotalMinutes))
            .Add(data.CurrentSummary ? NewSummary(*data.CurrentSummary) : Null())
            .Add(data.CurrentMission ? NewMission(*data.CurrentMission) : Null());
        graph_.root = graph_.Add(root.Finish());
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
    nrbf::Value FurnitureName(std::int32_t furnitureId, const Text& name) {
        if (!name) return Null();
        const auto key = std::make_pair(furnitureId, std::string_view(*name));
        const auto known = furnitureNames_.find(key);
        if (known != furnitureNames_.end()) return known->second;
        const nrbf::ObjectRef ref = graph_.AddString(*name);
        furnitureNames_.emplace(key, ref);
        return ref;
    }

    nrbf::Value NewLocation(const Location& l) {
        ObjectBuilder b(infos_.Get(ClassId::Location));
        b.Add(nrbf::PrimitiveValue::Single(l.X))
            .Add(nrbf::PrimitiveValue::Single(l.Y))
            .Add(nrbf::PrimitiveValue::Single(l.Z));
        return nrbf::Value::Inline(b.Finish());
    }

    nrbf::Value NewOrientation(const Orientation& o) {
        ObjectBuilder b(infos_.Get(ClassId::Orientation));
        b.Add(nrbf::PrimitiveValue::Single(o.X))
            .Add(nrbf::PrimitiveValue::Single(o.Y))
            .Add(nrbf::PrimitiveValue::Single(o.Z))
            .Add(nrbf::PrimitiveValue::Single(o.W));
        return nrbf::Value::Inline(b.Finish());
    }

    nrbf::ClassObject NewFurniture(const FurnitureData& f) {
        ObjectBuilder b(infos_.Get(ClassId::Furniture));
        b.Add(Int32(f.FurnitureID))
            .Add(FurnitureName(f.FurnitureID, f.Name))
            .Add(NewLocation(f.Location))
            .Add(NewOrientation(f.Orientation))
            .Add(nrbf::PrimitiveValue::Boolean(f.WasMoving))
            .Add(NewList(f.SavedShelves, ClassId::ShelfList, ClassId::Shelf,
                         [this](const ShelfData& s) { return NewShelf(s); }));
        return b.Finish();
    }

    nrbf::ClassObject NewShelf(const ShelfData& s) {
        ObjectBuilder b(infos_.Get(ClassId::Shelf));
        b.Add(Int32(s.ProductID)).Add(Int32(s.Quantity));
        return b.Finish();
    }

    nrbf::ClassObject NewBox(const BoxData& box) {
        ObjectBuilder b(infos_.Get(ClassId::Box));
        b.Add(NewText(box.Name))
            .Add(NewLocation(box.Location))
            .Add(NewOrientation(box.Orientation))
            .Add(Int32(box.ProductID))
            .Add(Int32(box.Quantity))
            .Add(nrbf::PrimitiveValue::Boolean(box.IsOpen));
        return b.Finish();
    }

    nrbf::ClassObject NewPrice(const CustomPrice& p) {
        ObjectBuilder b(infos_.Get(ClassId::Price));
        b.Add(Int32(p.ProductId)).Add(nrbf::PrimitiveValue::Int64(p.PriceInCents));
        return b.Finish();
    }

    nrbf::Value NewSummary(const SummaryData& s) {
        ObjectBuilder b(infos_.Get(ClassId::Summary));
        b.Add(Int32(s.TotalCustomers))
            .Add(Money(s.PreviousBalance))
            .Add(Money(s.TotalRevenues))
            .Add(Money(s.TotalSpending));
        return graph_.Add(b.Finish());
    }

    nrbf::Value NewMission(const MissionData& m) {
        ObjectBuilder b(infos_.Get(ClassId::Mission));
        b.Add(Int32(m.MissionID))
            .Add(Int32(m.Progress))
            .Add(nrbf::PrimitiveValue::Boolean(m.IsComplete));
        return graph_.Add(b.Finish());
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

    template <class T, class MakeElement>
    nrbf::Value NewList(const std::optional<engine::ManagedList<T>>& list, ClassId listId,
                        ClassId element, MakeElement makeElement) {
        if (!list) return Null();
        std::vector<nrbf::Value> elements;
        elements.reserve(list->Count());
        for (const T& item : *list) elements.emplace_back(graph_.Add(makeElement(item)));
        ObjectBuilder b(infos_.Get(listId));
        b.Add(ItemsArray(element, std::move(elements), list->Capacity()))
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
    std::map<std::pair<std::int32_t, std::string_view>, nrbf::ObjectRef> furnitureNames_;
    std::map<ClassId, nrbf::ObjectRef> emptyItems_;
};

} // namespace

engine::nrbf::Graph SaveSchema::ToGraph(const GameData& data) {
    return GraphWriter(WriteInfos::Instance()).Build(data);
}

} // namespace Veltrane::Marlowick
