// game/SceneSingleton.h
#pragma once

#include <string_view>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"

namespace Veltrane::Marlowick {

// Ends the run with a line naming the manager a caller needed but the scene lacks; a
// missing manager is a broken scene, and going on would only crash later and further away.
[[noreturn]] void MissingSceneSingleton(std::string_view typeName);

// The managers a scene is built around (the store, its clock, its display, the saved game,
// the audio service) live as long as the scene, so the code of that scene reaches them
// through Instance() without a check at every call. Code that also runs where one may be
// missing (another scene, a test that builds only part of the store) asks TryInstance()
// and handles the null there. The manager's Awake sets instance_.
template <class T>
class SceneSingleton {
public:
    static T& Instance() {
        T* const instance = instance_.Get();
        if (!instance) MissingSceneSingleton(engine::ComponentTypeOf<T>().name);
        return *instance;
    }
    static T* TryInstance() { return instance_.Get(); }

protected:
    SceneSingleton() = default;

    static inline engine::Handle<T> instance_;
};

} // namespace Veltrane::Marlowick
