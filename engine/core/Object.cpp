#include "engine/core/Object.h"

namespace engine {

namespace {
std::int64_t NextInstanceId() {
    static std::int64_t next = 0;
    return ++next;
}
} // namespace

Object::Object()
    : instanceId_(NextInstanceId()), tracker_(std::make_shared<ObjectTracker>()),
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
