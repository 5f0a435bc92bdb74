/*
 * Copies and remaps reflected fields without knowing their types: visitors receive each field's
 * address with a FieldType, whose function pointers do the work. Copying leaves references
 * pointing at the source's objects; remapping then swaps those the table knows.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace engine {

namespace {

class Remapper final : public FieldVisitor {
public:
    explicit Remapper(const RemapTable& table) : table_(table) {}
    void Visit(std::string_view, void* field, const FieldType& type) override {
        if (type.remap) type.remap(field, table_);
    }

private:
    const RemapTable& table_;
};

} // namespace

// An object given twice (a tree copied with one of its own branches) maps to its last copy.
Object* RemapTable::Find(const Object* from) const {
    if (!sorted_) {
        // Stable, so duplicates of one key stay in the order they were added.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return std::less<>()(a.from, b.from);
        });
        sorted_ = true;
    }
    // Lands just past the last equal key: with (A,1), (A,2), (B,3), looking up A stops at B and
    // steps back to (A,2).
    const auto after = std::upper_bound(
        entries_.begin(), entries_.end(), from,
        [](const Object* key, const Entry& e) { return std::less<>()(key, e.from); });
    return after != entries_.begin() && std::prev(after)->from == from ? std::prev(after)->to
                                                                       : nullptr;
}

[[noreturn]] void ThrowFieldError(std::string_view what, const FieldValue& value) {
    std::string shown = value.Dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw LoadError(std::string(what) + ", found " + shown);
}

void CopyFields(const std::function<void(FieldVisitor&)>& reflectDestination,
                const std::function<void(FieldVisitor&)>& reflectSource) {
    // A fresh copier per call keeps a nested struct's copy from clearing the lists its outer copy
    // is still walking.
    FieldCopier().Copy(reflectDestination, reflectSource);
}

void FieldCopier::Copy(const std::function<void(FieldVisitor&)>& reflectDestination,
                       const std::function<void(FieldVisitor&)>& reflectSource) {
    destination_.fields.clear();
    source_.fields.clear();
    reflectDestination(destination_);
    reflectSource(source_);
    const std::size_t n = std::min(destination_.fields.size(), source_.fields.size());
    // Fields pair by position, not name, so both sides must report them in the same order.
    for (std::size_t i = 0; i < n; ++i)
        destination_.fields[i].type->copy(destination_.fields[i].field, source_.fields[i].field);
}

void RemapFields(const std::function<void(FieldVisitor&)>& reflect, const RemapTable& table) {
    Remapper remapper(table);
    reflect(remapper);
}

} // namespace engine
