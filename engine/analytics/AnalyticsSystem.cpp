/*
 * Gives each world one analytics service, created on the first call to Of, and swaps in
 * NullAnalytics for a null pointer so that service() can be dereferenced without a check.
 */
#include "engine/analytics/AnalyticsSystem.h"

#include "engine/core/World.h"

namespace engine {

AnalyticsSystem::AnalyticsSystem(World& world)
    : world_(world), service_(std::make_unique<NullAnalytics>()) {}

AnalyticsSystem& AnalyticsSystem::Of(World& world) {
    if (AnalyticsSystem* system = world.GetSystem<AnalyticsSystem>()) return *system;
    auto system = std::make_unique<AnalyticsSystem>(world);
    // Taken before the move empties the pointer; the object itself stays where it is.
    AnalyticsSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

AnalyticsSystem& AnalyticsSystem::Current() {
    return Of(World::Current());
}

void AnalyticsSystem::SetService(std::unique_ptr<AnalyticsService> service) {
    service_ = service ? std::move(service) : std::make_unique<NullAnalytics>();
    service_->Attach(world_.dispatcher());
}

} // namespace engine
