// game/Scripts/InteractionProperties.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Outline.h"

namespace Veltrane::Marlowick {

// The base of most usable store objects: it holds the object's outline highlighter,
// which stays disabled except while the object is highlighted.
class InteractionProperties : public engine::Behaviour {
public:
    engine::Handle<engine::Outline> _outline;

    void Reflect(engine::FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("_outline", _outline);
    }

protected:
    // OnOutline / OffOutline of every implementer that has a highlighter.
    void SetOutline(bool on) {
        if (engine::Outline* outline = _outline.Get(); outline && outline->enabled() != on)
            outline->SetEnabled(on);
    }
};

} // namespace Veltrane::Marlowick
