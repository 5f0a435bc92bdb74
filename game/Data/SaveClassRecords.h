// game/Data/SaveClassRecords.h
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/serial/NrbfBytes.h"
#include "game/Data/SaveSchemaTable.h"

// The class records of our save files as bytes, made once from the schema table. A save
// names its two libraries first, so their ids are always the same and each class record is
// the same bytes in every file but for the id of the object it comes with.
namespace Veltrane::Marlowick::save_schema {

inline constexpr std::int32_t GameLibraryId = 2;
inline constexpr std::int32_t SetLibraryId = 3;

struct ClassRecord {
    engine::nrbf::RecordType type;
    std::vector<std::uint8_t> tail; // everything after the object id
};

struct ClassRecords {
    std::array<ClassRecord, kClassCount> records;
    ClassRecord setWithoutElements;
    // A list's backing array names its element class: type byte, class name, library id.
    std::array<std::vector<std::uint8_t>, kClassCount> elementTypes;

    const ClassRecord& Of(ClassId id) const { return records[static_cast<std::size_t>(id)]; }
    std::span<const std::uint8_t> ElementType(ClassId id) const {
        return elementTypes[static_cast<std::size_t>(id)];
    }

    static const ClassRecords& Instance();
};

} // namespace Veltrane::Marlowick::save_schema
