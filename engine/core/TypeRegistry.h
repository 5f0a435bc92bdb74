// engine/core/TypeRegistry.h
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace engine {

// What the engine knows of a class derived from Base without its header: the name written
// in scene and asset files, and a factory for templates, clones and loads.
template <class Base>
struct RegisteredType {
    std::string name;
    std::type_index id;
    Base* (*create)();
};

// Maps the type names of scene and asset files to classes derived from Base. Each module
// registers its classes once at start-up (see RegisterEngineTypes); until then a class is
// known under its compiler name.
template <class Base>
class TypeRegistry final {
public:
    template <class T>
    static void Register(std::string_view name) {
        RegisteredType<Base>& type = Entry<T>();
        type.name = std::string(name);
        Table()[type.name] = &type;
    }

    template <class T>
    static const RegisteredType<Base>& TypeOf() {
        return Entry<T>();
    }

    static const RegisteredType<Base>* Find(std::string_view name) {
        const auto& table = Table();
        const auto it = table.find(std::string(name));
        return it == table.end() ? nullptr : it->second;
    }

private:
    // Not const: registering renames it.
    template <class T>
    static RegisteredType<Base>& Entry() {
        static_assert(std::is_base_of_v<Base, T>);
        static RegisteredType<Base> type{typeid(T).name(), typeid(T),
                                         []() -> Base* { return new T(); }};
        return type;
    }

    static std::unordered_map<std::string, const RegisteredType<Base>*>& Table() {
        static std::unordered_map<std::string, const RegisteredType<Base>*> table;
        return table;
    }
};

} // namespace engine
