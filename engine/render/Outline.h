// engine/render/Outline.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

// Rings the object (its renderers and those of its children) with a line of `width`
// pixels while enabled; the game switches `enabled` to highlight what the player aims at.
class Outline final : public Behaviour {
public:
    Color color{1.0f, 0.85f, 0.2f, 1.0f};
    float width = 4.0f;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
