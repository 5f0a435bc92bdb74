#include "engine/core/Object.h"

namespace engine {

namespace {
std::int64_t NextInstanceId() {
    static std::int64_t next = 0;
    return ++next;
}

// Every object has a tracker, so they come and go by the thousand with their objects.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};
} // namespace

Object::Object()
    : instanceId_(NextInstanceId()),
      tracker_(std::allocate_shared<ObjectTracker>(PoolAllocator<ObjectTracker>{})),
      trackerView_(tracker_) {
    tracker_->object = this;
}

Object::~Object() {
    Untrack();
}

void Object::Untrack() {
    if (tracker_) tracker_->object = nullptr;
}

} // namespace engine
