// engine/nav/NavMeshModifier.h
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Changes how an object and its children take part in a navigation build. The nearest
// enabled modifier up the hierarchy decides.
class NavMeshModifier final : public Behaviour {
public:
    bool ignoreFromBuild = false; // neither floor nor obstacle: left out of the build

    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("ignoreFromBuild", ignoreFromBuild);
    }
};

} // namespace engine
