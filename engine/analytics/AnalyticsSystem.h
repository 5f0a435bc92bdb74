// engine/analytics/AnalyticsSystem.h
#pragma once

#include <memory>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;

// The world's analytics service; NullAnalytics until the app or a test hands over another.
class AnalyticsSystem final : public WorldSystem {
public:
    explicit AnalyticsSystem(World& world);

    static AnalyticsSystem& Of(World& world);
    static AnalyticsSystem& Current();

    void SetService(std::unique_ptr<AnalyticsService> service);
    AnalyticsService& service() const { return *service_; }

private:
    World& world_;
    std::unique_ptr<AnalyticsService> service_;
};

} // namespace engine
