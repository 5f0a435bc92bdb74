// engine/core/ComponentType.h
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;

// What the engine knows of a component class without its header: a name for
// scene files and a factory for templates and clones.
struct ComponentType {
    std::string name;
    std::type_index id;
    Component* (*create)();
};

template <class T>
const ComponentType& ComponentTypeOf();

// Maps the type names used in scene and template files to component classes.
// Each module registers its components once at start-up (see RegisterEngineComponents).
class ComponentRegistry final {
public:
    template <class T>
    static void Register(std::string_view name);

    static const ComponentType* Find(std::string_view name);

private:
    static ComponentType& Mutable(const ComponentType& type) {
        return const_cast<ComponentType&>(type);
    }
    static std::unordered_map<std::string, const ComponentType*>& Table();
};

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type{typeid(T).name(), typeid(T),
                                    []() -> Component* { return new T(); }};
    return type;
}

template <class T>
void ComponentRegistry::Register(std::string_view name) {
    ComponentType& type = Mutable(ComponentTypeOf<T>());
    type.name = std::string(name);
    Table()[type.name] = &type;
}

} // namespace engine
