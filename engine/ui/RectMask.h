// engine/ui/RectMask.h
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Clips the drawing of its subtree to its rectangle and keeps the pointer from reaching the
// clipped parts (a scroll view's viewport).
class RectMask final : public Behaviour {
public:
    void Reflect(FieldVisitor& v) override { Behaviour::Reflect(v); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
