// engine/core/TreeCopy.h
#pragma once

#include <span>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// Copies trees of objects into `target` without a single lifecycle call: as templates
// when `asTemplate`, else as a batch the caller wakes with World::ActivateBatch. Field
// values are copied; references to any object of the copied trees (across trees too)
// point at its copy, every other reference is kept. Instantiate is a copy of one tree
// followed by its activation; the asset loader builds a file's objects in a staging
// world and moves them in with this.
std::vector<GameObject*> CopyTrees(World& target, std::span<GameObject* const> roots,
                                   bool asTemplate);

inline GameObject* CopyTree(World& target, const GameObject& root, bool asTemplate) {
    GameObject* const source = const_cast<GameObject*>(&root);
    return CopyTrees(target, std::span<GameObject* const>(&source, 1), asTemplate).front();
}

} // namespace engine
