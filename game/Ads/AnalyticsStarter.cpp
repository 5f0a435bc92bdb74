/*
 * Brings analytics up in a fixed order driven by the service's answer. Awake only asks for the
 * dependency check; the callback records the status and, if it is Available, configures the
 * service and then has the logger send its launch events.
 */
#include "game/Ads/AnalyticsStarter.h"

#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/Handle.h"
#include "game/Ads/AdSettings.h"
#include "game/Ads/AnalyticsLogger.h"

namespace Veltrane::Marlowick {

void AnalyticsStarter::Awake() {
    const engine::Handle<AnalyticsStarter> self(this);
    engine::AnalyticsSystem::Current().service().CheckAndFixDependencies(
        [self](engine::DependencyStatus status) {
            // The answer may come after this component is destroyed, in which case it is ignored.
            if (AnalyticsStarter* starter = self.Get()) starter->OnDependencyChecked(status);
        });
}

void AnalyticsStarter::OnDependencyChecked(engine::DependencyStatus status) {
    dependencyStatus = status;
    if (status != engine::DependencyStatus::Available) return;
    InitializeAnalytics();
    HandleInitialization();
}

void AnalyticsStarter::InitializeAnalytics() {
    engine::AnalyticsService& service = engine::AnalyticsSystem::Current().service();
    service.SetAnalyticsCollectionEnabled(true);
    service.SetSessionTimeoutDuration(AdSettings::Instance().analyticsSessionTimeoutSeconds);
    // Must come before HandleInitialization, since the logger drops whatever is sent while the
    // flag is down.
    AnalyticsLogger::SetSdkReady();
}

void AnalyticsStarter::HandleInitialization() {
    if (AnalyticsLogger* logger = AnalyticsLogger::TryInstance()) logger->FirstOpen();
}

} // namespace Veltrane::Marlowick
