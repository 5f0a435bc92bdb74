/*
 * Builds the three objects in one pass: the two analytics components share an object, while the ad
 * component and the consent flow each get their own.
 */
#include "game/Ads/AdServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Ads/AdNetwork.h"
#include "game/Ads/AnalyticsLogger.h"
#include "game/Ads/AnalyticsStarter.h"
#include "game/Ads/ConsentManager.h"

namespace Veltrane::Marlowick {

void CreateAdServices() {
    // The logger first, so the start-up finds it when the service answers.
    engine::GameObject* analytics = engine::GameObject::Create("Analytics");
    analytics->AddComponent<AnalyticsLogger>();
    analytics->AddComponent<AnalyticsStarter>();
    engine::GameObject::Create("Ad Network")->AddComponent<AdNetwork>();
    engine::GameObject* consent = engine::GameObject::Create("Consent");
    consent->AddComponent<ConsentManager>();
    // ConsentManager makes no such call itself, so without this its object would go with its
    // scene.
    engine::DontDestroyOnLoad(*consent);
}

} // namespace Veltrane::Marlowick
