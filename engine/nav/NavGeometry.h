// engine/nav/NavGeometry.h
#pragma once

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class Collider;
class World;

// Which colliders a build takes: enabled, active, solid (not triggers), of one scene and
// of the layers in the mask. Objects under an ignoring NavMeshModifier are left out, and
// so are agents with their children: they move, so they are never baked in as obstacles.
struct NavGatherFilter {
    int scene = 0;
    int layerMask = ~0;
};

bool TakesPartInBuild(const Collider& collider, const NavGatherFilter& filter);

// The world-space box a collider stands for: boxes exactly, spheres and capsules by
// the box around them, any other shape by its world bounds.
NavSolid SolidOf(const Collider& collider);

NavBuildInput GatherNavGeometry(const World& world, const NavGatherFilter& filter);

} // namespace engine
