// game/Ads/AnalyticsStarter.h
#pragma once

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// Starts analytics when its object is created: once the service's dependency check passes,
// collection is switched on, the session timeout set, the logger marked ready and the launch
// event sent. A failed check leaves every event dropped for the rest of the run.
class AnalyticsStarter final : public engine::Behaviour {
public:
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

protected:
    void Awake() override;

private:
    void OnDependencyChecked(engine::DependencyStatus status);
    void InitializeAnalytics();
    void HandleInitialization();
};

} // namespace Veltrane::Marlowick
