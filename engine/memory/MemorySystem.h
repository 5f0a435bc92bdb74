// engine/memory/MemorySystem.h
#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/memory/MemoryBridge.h"

namespace engine {

class World;

// The world's memory bridge: the /proc figures unless a test hands over others.
class MemorySystem final : public WorldSystem {
public:
    MemorySystem();

    static MemorySystem& Of(World& world);
    static MemorySystem& Current();

    void SetBridge(std::unique_ptr<MemoryBridge> bridge);
    const MemoryBridge& bridge() const { return *bridge_; }

private:
    std::unique_ptr<MemoryBridge> bridge_;
};

} // namespace engine
