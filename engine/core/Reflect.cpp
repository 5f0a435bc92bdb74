#include "engine/core/Reflect.h"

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

[[noreturn]] void ThrowFieldError(std::string_view what, const FieldValue& value) {
    std::string shown = value.Dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw LoadError(std::string(what) + ", found " + shown);
}

void CopyFields(const std::function<void(FieldVisitor&)>& reflectDestination,
                const std::function<void(FieldVisitor&)>& reflectSource) {
    FieldCollector destination, source;
    reflectDestination(destination);
    reflectSource(source);
    const std::size_t n = std::min(destination.fields.size(), source.fields.size());
    for (std::size_t i = 0; i < n; ++i)
        destination.fields[i].type->copy(destination.fields[i].field, source.fields[i].field);
}

void RemapFields(const std::function<void(FieldVisitor&)>& reflect, const RemapTable& table) {
    Remapper remapper(table);
    reflect(remapper);
}

} // namespace engine
