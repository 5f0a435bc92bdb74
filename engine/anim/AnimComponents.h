// engine/anim/AnimComponents.h
#pragma once

namespace engine {

// Registers the Animator component and the AnimatorController asset type under the names
// scene and asset files use ("Animator", "AnimatorController").
void RegisterAnimComponents();

} // namespace engine
