// engine/core/Handle.h
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to something that can be destroyed. It reads as null once its
// object is gone. T may be an Object type or an interface implemented by one.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object) {
        if (object) tracker_ = AsObject(object)->Tracker();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return tracker_ && tracker_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Two handles are equal when they name the same live object (or are both null).
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return static_cast<const void*>(ObjectOf()) == static_cast<const void*>(other.ObjectOf());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const Object* ObjectOf() const { return Get() ? AsObject(Get()) : nullptr; }
    void Reset() { *this = Handle(); }

private:
    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return dynamic_cast<const Object*>(p);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<const ObjectTracker> tracker_;
};

// Whether a raw pointer obtained earlier still points at a live object; prefer Handle.
template <class T>
bool IsAlive(const Handle<T>& handle) {
    return handle.Get() != nullptr;
}

} // namespace engine
