// engine/physics/ShapeField.h
#pragma once

#include <utility>

namespace engine {

class Collider;

// Tells the collider's physics world (if it is registered in one) that its shape changed.
void NoteShapeChanged(Collider& collider);

// A collider field that sizes or places its physics shape. Assigning it tells the physics
// world, so the next query sees the new shape without every query first comparing the
// fields of every collider. It reads as its value; members through `->`.
template <class T>
class ShapeField {
public:
    ShapeField(Collider& owner, T value) : owner_(&owner), value_(std::move(value)) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value) {
        value_ = value;
        NoteShapeChanged(*owner_);
        return *this;
    }

    operator const T&() const { return value_; }
    const T& value() const { return value_; }
    const T* operator->() const { return &value_; }
    friend bool operator==(const ShapeField& a, const T& b) { return a.value_ == b; }

    // For reflection, which writes in place: the collider reports the change itself.
    T& Unwatched() { return value_; }

private:
    Collider* owner_;
    T value_;
};

} // namespace engine
