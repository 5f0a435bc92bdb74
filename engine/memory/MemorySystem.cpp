/*
 * Gives each world one source of memory figures, starting with the /proc bridge.
 */
#include "engine/memory/MemorySystem.h"

#include "engine/core/World.h"
#include "engine/memory/ProcMemoryBridge.h"

namespace engine {

MemorySystem::MemorySystem() : bridge_(std::make_unique<ProcMemoryBridge>()) {}

MemorySystem& MemorySystem::Of(World& world) {
    return world.GetOrAddSystem<MemorySystem>();
}

MemorySystem& MemorySystem::Current() {
    return Of(World::Current());
}

void MemorySystem::SetBridge(std::unique_ptr<MemoryBridge> bridge) {
    // Null brings back the /proc bridge, so bridge() has an object to dereference.
    bridge_ = bridge ? std::move(bridge) : std::make_unique<ProcMemoryBridge>();
}

} // namespace engine
