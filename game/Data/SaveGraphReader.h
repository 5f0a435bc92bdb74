// game/Data/SaveGraphReader.h
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serial/NrbfGraph.h"
#include "game/Data/GameData.h"
#include "game/Data/SaveSchemaTable.h"

namespace Veltrane::Marlowick {

// Turns a read object graph into a GameData, checking every object against the save schema on
// the way. A file is player-editable input, so besides wrong classes and members it refuses
// anything that would let a small file make a large game: a record reached twice (a list or a
// record shared between two owners, or a cycle) and text copied through repeated references to
// one string beyond a multiple of the file's size. Throws SaveFormatError.
class SaveGraphReader {
public:
    SaveGraphReader(const engine::nrbf::Graph& graph, std::size_t sourceSize);

    GameData ReadRoot();

    // Where a value sits, for error messages.
    struct Where {
        std::string_view owner;
        std::string_view member;
        std::int64_t index = -1;
    };

    // Positions of the schema's members among a class record's members; -1 for an absent
    // optional one.
    struct Layout {
        save_schema::ClassId id;
        std::array<int, 16> index;
    };

    struct Checked {
        const engine::nrbf::ClassObject* object = nullptr;
        const Layout* layout = nullptr;
    };

private:
    class Fields;

    [[noreturn]] static void Fail(const Where& where, const std::string& message);
    std::string Describe(const engine::nrbf::Object& object) const;

    const Layout& LayoutOf(const engine::nrbf::ClassObject& object, save_schema::ClassId id,
                           const Where& where);
    // The record a reference points at, checked against the schema and reached for the first
    // time; a null object for a null value.
    Checked Referenced(const engine::nrbf::Value& value, save_schema::ClassId id,
                       const Where& where);
    void Visit(engine::nrbf::ObjectRef ref, const Where& where);

    // Reads a checked record's members into a T, walking its fields.
    template <class T>
    T ReadObject(const Checked& record);
    // Each reads the next member of f.
    template <class F>
    void ReadMember(Fields& f, const F& field, typename F::OwnerType& record);
    Text ReadText(Fields& f);
    engine::Decimal ReadMoney(Fields& f);
    template <class T>
    std::optional<T> ReadRecord(Fields& f);
    std::optional<engine::ManagedHashSet> ReadSet(Fields& f);
    template <class T>
    std::optional<engine::ManagedList<T>> ReadList(Fields& f);

    // Inline value types: their layout is checked, and they are never shared.
    Checked InlineRecord(const engine::nrbf::Value& value, save_schema::ClassId id,
                         const Where& where);
    const engine::nrbf::ArrayObject& ReadArray(const engine::nrbf::Value& value,
                                               const save_schema::SlotType& element,
                                               const Where& where);

    const engine::nrbf::Graph& graph_;
    std::vector<bool> seen_;
    std::size_t textBudget_;
    std::map<std::pair<const engine::nrbf::ClassInfo*, save_schema::ClassId>, Layout> layouts_;
    std::array<std::pair<const engine::nrbf::ClassInfo*, const Layout*>, save_schema::kClassCount>
        recent_{};
};

} // namespace Veltrane::Marlowick
