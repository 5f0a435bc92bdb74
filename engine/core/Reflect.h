// engine/core/Reflect.h
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FieldValue.h"

namespace engine {

class Object;
class FieldVisitor;

// A scene, template or asset file that does not match the classes it names.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a reference written in a file ({"ref": ...}, {"asset": ...}) into an object.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual Object* Resolve(const FieldValue& reference) = 0;
};

struct ReadContext {
    ReferenceResolver* resolver = nullptr;
};

// Instantiate's map from each object of the template tree to its copy. Filled once per copy
// and then read by every reference field: a sorted array costs one allocation where a hash
// map costs one per object.
class RemapTable {
public:
    void Reserve(std::size_t count) { entries_.reserve(count); }
    void Clear() {
        entries_.clear();
        sorted_ = true;
    }
    void Add(const Object* from, Object* to) {
        entries_.push_back({from, to});
        sorted_ = false;
    }
    // The copy of `from`, or null for an object outside the copied trees.
    Object* Find(const Object* from) const;

private:
    struct Entry {
        const Object* from;
        Object* to;
    };
    mutable std::vector<Entry> entries_;
    mutable bool sorted_ = true;
};

// How to read, copy and remap one C++ type of serialized field.
struct FieldType {
    void (*read)(void* field, const FieldValue& value, ReadContext& context);
    void (*copy)(void* destination, const void* source);
    void (*remap)(void* field, const RemapTable& table); // null: holds no references
};

template <class T>
struct FieldTraits; // specialised per supported field type below and next to each type

template <class T>
const FieldType& FieldTypeOf() {
    using Remapper = void (*)(void*, const RemapTable&);
    static const FieldType type{
        [](void* f, const FieldValue& v, ReadContext& c) {
            FieldTraits<T>::Read(*static_cast<T*>(f), v, c);
        },
        [](void* d, const void* s) {
            FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s));
        },
        FieldTraits<T>::HasReferences ? Remapper([](void* f, const RemapTable& t) {
            FieldTraits<T>::Remap(*static_cast<T*>(f), t);
        })
                                      : Remapper(nullptr)};
    return type;
}

// A plain struct that declares its fields with `void Reflect(FieldVisitor&)`.
template <class T>
concept Reflectable = requires(T t, FieldVisitor& v) {
    t.Reflect(v);
};

// Walks the serialized fields (and the methods buttons and animation events may
// call by name) of a component, an asset or a nested struct.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& field) {
        Visit(name, &field, FieldTypeOf<T>());
    }

    virtual void Visit(std::string_view name, void* field, const FieldType& type) = 0;

    // A method that scene data (buttons, animation events) may call by name:
    // v.Method("OnPick", [this] { OnPick(); }); the argument type is deduced.
    template <class F>
    void Method(std::string_view name, F&& method) {
        VisitMethod(name, std::function(std::forward<F>(method)));
    }

    virtual void VisitMethod(std::string_view, std::function<void()>) {}
    virtual void VisitMethod(std::string_view, std::function<void(int)>) {}
    virtual void VisitMethod(std::string_view, std::function<void(float)>) {}
    virtual void VisitMethod(std::string_view, std::function<void(bool)>) {}
    virtual void VisitMethod(std::string_view, std::function<void(const std::string&)>) {}
};

// Field-by-field helpers for the visitors that walk two objects of one type.
struct FieldRecord {
    std::string_view name;
    void* field;
    const FieldType* type;
};

class FieldCollector final : public FieldVisitor {
public:
    void Visit(std::string_view name, void* field, const FieldType& type) override {
        fields.push_back({name, field, &type});
    }
    std::vector<FieldRecord> fields;
};

// Reads an object of a file into the fields a visitor reports; an unknown member is an error.
inline void ReadFields(const std::function<void(FieldVisitor&)>& reflect, const FieldValue& object,
                       ReadContext& context) {
    object.format().ReadFields(object.node(), reflect, context);
}
// Copies every field of `source` to `destination` (the same type), then remaps references.
void CopyFields(const std::function<void(FieldVisitor&)>& reflectDestination,
                const std::function<void(FieldVisitor&)>& reflectSource);
void RemapFields(const std::function<void(FieldVisitor&)>& reflect, const RemapTable& table);

// CopyFields for many objects in a row: the field lists are kept from one copy to the next.
class FieldCopier {
public:
    void Copy(const std::function<void(FieldVisitor&)>& reflectDestination,
              const std::function<void(FieldVisitor&)>& reflectSource);

private:
    FieldCollector destination_, source_;
};

[[noreturn]] void ThrowFieldError(std::string_view what, const FieldValue& value);

// ---- traits for the basic types --------------------------------------------------------------

// A JSON number as T, refused when T cannot hold it: a wrapped whole number or an infinite
// float would pass a corrupt value on to the game.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) T ReadNumber(const FieldValue& v) {
    if constexpr (std::is_integral_v<T>) {
        if (!v.IsInteger()) ThrowFieldError("expected a whole number", v);
        const std::int64_t value = v.GetInteger();
        if (!std::in_range<T>(value))
            ThrowFieldError("expected a whole number from " +
                                std::to_string(std::numeric_limits<T>::min()) + " to " +
                                std::to_string(std::numeric_limits<T>::max()),
                            v);
        return static_cast<T>(value);
    } else {
        if (!v.IsNumber()) ThrowFieldError("expected a number", v);
        const double value = v.IsInteger() ? double(v.GetInteger()) : v.GetDouble();
        if (!(std::abs(value) <= double(std::numeric_limits<T>::max())))
            ThrowFieldError("expected a number within the range of a float", v);
        return static_cast<T>(value);
    }
}

template <class T>
requires(std::is_arithmetic_v<T>) struct FieldTraits<T> {
    static constexpr bool HasReferences = false;
    static void Read(T& f, const FieldValue& v, ReadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.IsBoolean()) ThrowFieldError("expected true or false", v);
            f = v.GetBool();
        } else {
            f = ReadNumber<T>(v);
        }
    }
    static void Copy(T& d, const T& s) { d = s; }
    static void Remap(T&, const RemapTable&) {}
};

template <class T>
requires(std::is_enum_v<T>) struct FieldTraits<T> {
    static constexpr bool HasReferences = false;
    static void Read(T& f, const FieldValue& v, ReadContext&) {
        if (!v.IsInteger()) ThrowFieldError("expected the enumeration's number", v);
        f = static_cast<T>(ReadNumber<std::underlying_type_t<T>>(v));
    }
    static void Copy(T& d, const T& s) { d = s; }
    static void Remap(T&, const RemapTable&) {}
};

template <>
struct FieldTraits<std::string> {
    static constexpr bool HasReferences = false;
    static void Read(std::string& f, const FieldValue& v, ReadContext&) {
        if (!v.IsString()) ThrowFieldError("expected a string", v);
        f = v.GetString();
    }
    static void Copy(std::string& d, const std::string& s) { d = s; }
    static void Remap(std::string&, const RemapTable&) {}
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr bool HasReferences = FieldTraits<T>::HasReferences;
    static void Read(std::vector<T>& f, const FieldValue& v, ReadContext& c) {
        if (!v.IsArray()) ThrowFieldError("expected an array", v);
        f.clear();
        f.resize(v.Size());
        for (std::size_t i = 0; i < f.size(); ++i) {
            try {
                FieldTraits<T>::Read(f[i], v[i], c);
            } catch (const LoadError& e) {
                throw LoadError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i]);
    }
    static void Remap(std::vector<T>& f, const RemapTable& t) {
        for (T& e : f) FieldTraits<T>::Remap(e, t);
    }
};

template <Reflectable T>
requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T>) struct FieldTraits<T> {
    static constexpr bool HasReferences = true; // cheap to over-approximate: remap is a walk
    static void Read(T& f, const FieldValue& v, ReadContext& c) {
        if (!v.IsObject()) ThrowFieldError("expected an object", v);
        ReadFields([&f](FieldVisitor& visitor) { f.Reflect(visitor); }, v, c);
    }
    static void Copy(T& d, const T& s) {
        CopyFields([&d](FieldVisitor& v) { d.Reflect(v); },
                   [&s](FieldVisitor& v) { const_cast<T&>(s).Reflect(v); });
    }
    static void Remap(T& f, const RemapTable& t) {
        RemapFields([&f](FieldVisitor& v) { f.Reflect(v); }, t);
    }
};

} // namespace engine

#include "engine/core/MathFields.h"
