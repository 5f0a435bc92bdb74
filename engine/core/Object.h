// engine/core/Object.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "engine/core/BlockPool.h"

namespace engine {

// Shared between an object and every handle to it; `object` is cleared when the
// object is destroyed, so handles read as null without touching freed memory.
struct ObjectTracker {
    class Object* object = nullptr;
};

// Base of everything a scene, a template or an asset can reference: game objects,
// components and data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come and go by the thousand (every copy of a template), so they live in the
    // engine's block pool rather than the general heap.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(p, size, alignment);
    }

    std::int64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<const ObjectTracker>& Tracker() const { return trackerView_; }

    // The object's name; a component reports its game object's name.
    virtual const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

protected:
    // Called by the owner right before the object is freed: handles go null.
    void Untrack();

    std::string name_;

private:
    std::int64_t instanceId_;
    std::shared_ptr<ObjectTracker> tracker_;
    std::shared_ptr<const ObjectTracker> trackerView_;
};

} // namespace engine
