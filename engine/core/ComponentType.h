// engine/core/ComponentType.h
#pragma once

#include "engine/core/TypeRegistry.h"

namespace engine {

class Component;

using ComponentType = RegisteredType<Component>;
using ComponentRegistry = TypeRegistry<Component>;

// The address serves as the type's identity: GameObject compares it to find final classes without
// a cast.
template <class T>
const ComponentType& ComponentTypeOf() {
    return ComponentRegistry::TypeOf<T>();
}

} // namespace engine
