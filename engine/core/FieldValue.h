// engine/core/FieldValue.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FieldVisitor;
struct ReadContext;

// How a file format answers questions about the nodes of a parsed file. The engine reads its
// files as JSON (assets/JsonFields.h); field traits never see the format's own types, so the
// headers every component includes stay free of the parser.
class FieldFormat {
public:
    enum class Kind { Null, Boolean, Integer, Float, String, Array, Object, Other };

    virtual ~FieldFormat() = default;
    virtual Kind KindOf(const void* node) const = 0;
    virtual bool GetBool(const void* node) const = 0;
    virtual std::int64_t GetInteger(const void* node) const = 0;
    virtual float GetFloat(const void* node) const = 0;
    virtual double GetDouble(const void* node) const = 0;
    virtual std::string GetString(const void* node) const = 0;
    virtual std::size_t Size(const void* node) const = 0;
    virtual const void* Element(const void* array, std::size_t index) const = 0;
    virtual const void* Member(const void* object, std::string_view name) const = 0; // or null
    virtual std::string Dump(const void* node) const = 0;
    // Reads an object into the fields a visitor reports; an unknown member is an error.
    virtual void ReadFields(const void* object, const std::function<void(FieldVisitor&)>& reflect,
                            ReadContext& context) const = 0;
};

// One value of a scene, template or asset file, as a field's traits read it. Cheap to copy;
// valid while the parsed file lives.
class FieldValue {
public:
    using Kind = FieldFormat::Kind;

    FieldValue(const FieldFormat& format, const void* node) : format_(&format), node_(node) {}

    Kind kind() const { return format_->KindOf(node_); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBoolean() const { return kind() == Kind::Boolean; }
    bool IsInteger() const { return kind() == Kind::Integer; }
    bool IsNumber() const { return IsInteger() || kind() == Kind::Float; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool GetBool() const { return format_->GetBool(node_); }
    std::int64_t GetInteger() const { return format_->GetInteger(node_); }
    float GetFloat() const { return format_->GetFloat(node_); }
    double GetDouble() const { return format_->GetDouble(node_); }
    std::string GetString() const { return format_->GetString(node_); }
    // Whether the value is this string: how files name an enumeration's values.
    bool Is(std::string_view text) const { return IsString() && GetString() == text; }

    // Elements of an array, members of an object.
    std::size_t Size() const { return format_->Size(node_); }
    FieldValue operator[](std::size_t index) const {
        return {*format_, format_->Element(node_, index)};
    }
    std::optional<FieldValue> Find(std::string_view member) const {
        const void* found = format_->Member(node_, member);
        if (!found) return std::nullopt;
        return FieldValue(*format_, found);
    }

    // The value as the file writes it, for error messages.
    std::string Dump() const { return format_->Dump(node_); }

    const FieldFormat& format() const { return *format_; }
    const void* node() const { return node_; }

private:
    const FieldFormat* format_;
    const void* node_;
};

} // namespace engine
