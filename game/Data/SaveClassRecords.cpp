/*
 * Encodes the class descriptions of the save format into ready-made byte records. Make walks the
 * entries of WriteInfos by index and keeps that index in the result, so both must be read with the
 * same class numbering. Record lays out one class, using TypeInfo and LibraryId for the parts that
 * depend on member types and libraries. Instance does this work once and shares the result.
 */
#include "game/Data/SaveClassRecords.h"

#include <stdexcept>

#include "game/Data/SaveSchema.h"

namespace Veltrane::Marlowick::save_schema {

namespace {

namespace nrbf = engine::nrbf;

std::int32_t LibraryId(const std::string& library) {
    if (library == SaveSchema::kGameLibrary) return GameLibraryId;
    if (library == SaveSchema::kSetLibrary) return SetLibraryId;
    // Stops the build of the records rather than write an id that matches no library.
    throw std::logic_error("save schema: a class of an unknown library");
}

// Writes only what follows a type byte, which the caller has already written or will not need;
// types without extra information add nothing.
void TypeInfo(nrbf::ByteWriter& out, const nrbf::TypeInfo& type) {
    switch (type.type) {
    case nrbf::BinaryType::Primitive:
    case nrbf::BinaryType::PrimitiveArray:
        out.U8(static_cast<std::uint8_t>(type.primitive));
        break;
    case nrbf::BinaryType::SystemClass:
        out.String(type.className);
        break;
    case nrbf::BinaryType::Class:
        out.String(type.className);
        out.I32(LibraryId(type.library));
        break;
    default:
        break;
    }
}

// The record as the formatter writes it: name, member names, their binary types, the extra
// type information, then the library of a class that has one.
ClassRecord Record(const nrbf::ClassInfo& info) {
    nrbf::ByteWriter out;
    out.String(info.name);
    out.I32(static_cast<std::int32_t>(info.members.size()));
    for (const nrbf::MemberInfo& m : info.members) out.String(m.name);
    // Types and extra information need separate passes: all type bytes come before the first
    // extra, so merging the loops would change the layout.
    for (const nrbf::MemberInfo& m : info.members) out.U8(static_cast<std::uint8_t>(m.type.type));
    for (const nrbf::MemberInfo& m : info.members) TypeInfo(out, m.type);
    if (info.library.empty()) return {nrbf::RecordType::SystemClassWithMembersAndTypes, out.Take()};
    out.I32(LibraryId(info.library));
    return {nrbf::RecordType::ClassWithMembersAndTypes, out.Take()};
}

ClassRecords Make() {
    const WriteInfos& infos = WriteInfos::Instance();
    ClassRecords r;
    for (std::size_t i = 0; i < kClassCount; ++i) {
        r.records[i] = Record(*infos.infos[i]);
        const nrbf::TypeInfo& element = infos.elementTypes[i];
        // Only elements of a library class get bytes here; other entries keep their default.
        if (element.type != nrbf::BinaryType::Class) continue;
        nrbf::ByteWriter out;
        out.U8(static_cast<std::uint8_t>(element.type));
        TypeInfo(out, element);
        r.elementTypes[i] = out.Take();
    }
    r.setWithoutElements = Record(*infos.setWithoutElements);
    return r;
}

} // namespace

const ClassRecords& ClassRecords::Instance() {
    // Built on the first call; if Make throws, the next call tries again.
    static const ClassRecords records = Make();
    return records;
}

} // namespace Veltrane::Marlowick::save_schema
