// engine/core/HandleField.h
// How a Handle<T> field is read from a file and remapped by Instantiate. Included at
// the end of GameObject.h, which it needs to turn an object into one of its components.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace engine {

// The T a referenced object stands for: itself, or for a game object one of its components.
template <class T>
T* CastReference(Object* object) {
    if (!object) return nullptr;
    if (T* direct = dynamic_cast<T*>(object)) return direct;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* component = dynamic_cast<Component*>(object)) return &component->gameObject();
        return nullptr;
    } else {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<T>();
        if (auto* component = dynamic_cast<Component*>(object))
            return component->gameObject().GetComponent<T>();
        return nullptr;
    }
}

template <class T>
struct FieldTraits<Handle<T>> {
    static constexpr bool HasReferences = true;
    static void Read(Handle<T>& f, const FieldValue& v, ReadContext& c) {
        if (v.IsNull()) {
            f.Reset();
            return;
        }
        if (!c.resolver) ThrowFieldError("a reference cannot be resolved here", v);
        Object* object = c.resolver->Resolve(v);
        if (!object) ThrowFieldError("dangling reference", v);
        T* typed = CastReference<T>(object);
        if (!typed) ThrowFieldError("reference of the wrong type", v);
        f = Handle<T>(typed);
    }
    static void Copy(Handle<T>& d, const Handle<T>& s) { d = s; }
    static void Remap(Handle<T>& f, const RemapTable& table) {
        const Object* object = f.ObjectOf();
        if (!object) return;
        if (Object* copy = table.Find(object)) f = Handle<T>(CastReference<T>(copy));
    }
};

} // namespace engine
