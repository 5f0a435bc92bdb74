// game/Scripts/InteractionProperties.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Outline.h"

namespace Veltrane::Marlowick {

// What OnOutline (true) and OffOutline (false) of every usable object with a highlighter
// do: switch it, and only when it is not already so.
inline void SwitchOutline(engine::Outline* outline, bool on) {
    if (outline && outline->enabled() != on) outline->SetEnabled(on);
}

// The base of most usable store objects: it holds the object's outline highlighter, which
// stays disabled except while the object is highlighted.
class InteractionProperties : public engine::Behaviour {
public:
    engine::Handle<engine::Outline> _outline;

    void Reflect(engine::FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("_outline", _outline);
    }

protected:
    void SetOutline(bool on) const { SwitchOutline(_outline.Get(), on); }
};

} // namespace Veltrane::Marlowick
