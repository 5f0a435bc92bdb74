// engine/core/TreeCopy.h
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// What copying needs besides the copies themselves. A world keeps one between its copies,
// so a burst of Instantiate calls allocates it once instead of once per copy.
struct TreeCopyScratch {
    RemapTable table;
    std::vector<std::pair<Component*, const Component*>> pairs;
    FieldCopier fields;
    std::vector<GameObject*> copies;
};

// Copies trees of objects into `target` without a single lifecycle call: as templates
// when `asTemplate`, else as a batch the caller wakes with World::ActivateBatch. Field
// values are copied; references to any object of the copied trees (across trees too)
// point at its copy, every other reference is kept. Instantiate is a copy of one tree
// followed by its activation; the asset loader builds a file's objects in a staging
// world and moves them in with this.
std::vector<GameObject*> CopyTrees(World& target, std::span<GameObject* const> roots,
                                   bool asTemplate);

// One tree, with the storage of an earlier copy.
GameObject* CopyTree(World& target, const GameObject& root, bool asTemplate,
                     TreeCopyScratch& scratch);

inline GameObject* CopyTree(World& target, const GameObject& root, bool asTemplate) {
    TreeCopyScratch scratch;
    return CopyTree(target, root, asTemplate, scratch);
}

} // namespace engine
