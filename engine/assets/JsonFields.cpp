/*
 * Joins parsed JSON to the format-neutral field traits. ReadFields runs a type's reflect function
 * with a visitor that looks each field up in the object and passes its node to the field's own
 * read function. JsonValue wraps that node as a pointer plus the shared jsonFormat, and a nested
 * object comes back in through JsonFormat::ReadFields. Nodes are borrowed and never copied, so the
 * parsed document must outlive the values made from it.
 */
#include "engine/assets/JsonFields.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

const Json& At(const void* node) {
    return *static_cast<const Json*>(node);
}

class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const Json& object, ReadContext& context)
        : object_(object), context_(context) {}

    void Visit(std::string_view name, void* field, const FieldType& type) override {
        const auto it = object_.find(std::string(name));
        if (it == object_.end()) return; // absent fields keep their defaults
        // ReadFields compares this count with the object's size, so a reflect function must report
        // each name once.
        ++matched_;
        try {
            type.read(field, JsonValue(*it), context_);
        } catch (const LoadError& e) {
            // Each level puts its own name in front as the error passes outward, so a failure in
            // field y of an object in field x reads "x: y: reason".
            throw LoadError(std::string(name) + ": " + e.what());
        }
    }

    std::size_t Matched() const { return matched_; }

private:
    const Json& object_;
    ReadContext& context_;
    std::size_t matched_ = 0;
};

// Leaves the field pointers alone, so a second reflect pass with it gathers names without changing
// what was read.
class KnownNames final : public FieldVisitor {
public:
    void Visit(std::string_view name, void*, const FieldType&) override {
        names.emplace_back(name);
    }
    std::vector<std::string> names;
};

class JsonFormat final : public FieldFormat {
public:
    Kind KindOf(const void* node) const override {
        switch (At(node).type()) {
        case Json::value_t::null:
            return Kind::Null;
        case Json::value_t::boolean:
            return Kind::Boolean;
        case Json::value_t::number_integer:
            return Kind::Integer;
        // The parser stores whole numbers without a minus sign as unsigned, so a plain 5 arrives
        // here and is an Integer. 9223372036854775808, one past the int64 maximum, is Other,
        // because GetInteger would wrap it.
        case Json::value_t::number_unsigned:
            // Past the int64 range no whole-number field can hold it.
            return At(node).get<std::uint64_t>() <=
                           std::uint64_t(std::numeric_limits<std::int64_t>::max())
                       ? Kind::Integer
                       : Kind::Other;
        case Json::value_t::number_float:
            return Kind::Float;
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::array:
            return Kind::Array;
        case Json::value_t::object:
            return Kind::Object;
        default:
            return Kind::Other;
        }
    }
    bool GetBool(const void* node) const override { return At(node).get<bool>(); }
    std::int64_t GetInteger(const void* node) const override {
        return At(node).get<std::int64_t>();
    }
    float GetFloat(const void* node) const override { return At(node).get<float>(); }
    double GetDouble(const void* node) const override { return At(node).get<double>(); }
    std::string GetString(const void* node) const override { return At(node).get<std::string>(); }
    std::size_t Size(const void* node) const override { return At(node).size(); }
    const void* Element(const void* array, std::size_t index) const override {
        // Unchecked: the index must be below Size.
        return &At(array)[index];
    }
    const void* Member(const void* object, std::string_view name) const override {
        const Json& json = At(object);
        const auto it = json.find(std::string(name));
        return it == json.end() ? nullptr : &*it;
    }
    std::string Dump(const void* node) const override { return At(node).dump(); }
    void ReadFields(const void* object, const std::function<void(FieldVisitor&)>& reflect,
                    ReadContext& context) const override {
        // Qualified because this member function hides the free one of the same name.
        engine::ReadFields(reflect, At(object), context);
    }
};

// The single instance; its address is what JsonOf checks to recognise a JSON value.
const JsonFormat jsonFormat;

} // namespace

// These members are defined where Value is complete, since unique_ptr cannot delete the type that
// JsonDocument.h only declares.
JsonDocument::JsonDocument() = default;
JsonDocument::JsonDocument(std::unique_ptr<Value> value) : value_(std::move(value)) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument MakeJsonDocument(Json json) {
    return JsonDocument(
        std::make_unique<JsonDocument::Value>(JsonDocument::Value{std::move(json)}));
}

const Json& JsonOf(const JsonDocument& document) {
    // Static, so the returned reference stays valid when the document holds nothing.
    static const Json empty;
    return document.value() ? document.value()->json : empty;
}

FieldValue JsonValue(const Json& node) {
    return FieldValue(jsonFormat, &node);
}

const Json& JsonOf(const FieldValue& value) {
    // The node is an untyped pointer, so the format must match before At casts it.
    if (&value.format() != &jsonFormat) throw LoadError("a value of another file format");
    return At(value.node());
}

void ReadFields(const std::function<void(FieldVisitor&)>& reflect, const Json& object,
                ReadContext& context) {
    JsonFieldReader reader(object, context);
    reflect(reader);
    // Absent fields are not counted, so equal numbers mean that no member was left over, and the
    // name search is skipped. With one field "speed" and the object {"speed": 1, "sped": 2}, 1
    // differs from 2 and the loop below names "sped".
    if (reader.Matched() == object.size()) return;
    KnownNames known;
    reflect(known);
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const std::string& name : known.names) found = found || name == key;
        if (!found) throw LoadError("unknown field \"" + key + "\"");
    }
}

[[noreturn]] void ThrowFieldError(std::string_view what, const Json& value) {
    ThrowFieldError(what, JsonValue(value));
}

} // namespace engine
