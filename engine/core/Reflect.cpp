#include "engine/core/Reflect.h"

namespace engine {

namespace {

class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const Json& object, ReadContext& context)
        : object_(object), context_(context) {}

    void Visit(std::string_view name, void* field, const FieldType& type) override {
        const auto it = object_.find(std::string(name));
        if (it == object_.end()) return; // absent fields keep their defaults
        ++matched_;
        try {
            type.read(field, *it, context_);
        } catch (const LoadError& e) {
            throw LoadError(std::string(name) + ": " + e.what());
        }
    }

    std::size_t Matched() const { return matched_; }

private:
    const Json& object_;
    ReadContext& context_;
    std::size_t matched_ = 0;
};

class KnownNames final : public FieldVisitor {
public:
    void Visit(std::string_view name, void*, const FieldType&) override {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
};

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

[[noreturn]] void ThrowFieldError(std::string_view what, const Json& value) {
    std::string shown = value.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw LoadError(std::string(what) + ", found " + shown);
}

void ReadFields(const std::function<void(FieldVisitor&)>& reflect, const Json& object,
                ReadContext& context) {
    JsonFieldReader reader(object, context);
    reflect(reader);
    if (reader.Matched() == object.size()) return;
    KnownNames known;
    reflect(known);
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const std::string& name : known.names) found = found || name == key;
        if (!found) throw LoadError("unknown field \"" + key + "\"");
    }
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
