/*
 * Hands out the ad, consent and analytics settings from a single asset, looked up by name on each
 * call, with a built-in default object when the lookup gives null.
 */
#include "game/Ads/AdSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace Veltrane::Marlowick {

const AdSettings& AdSettings::Instance() {
    if (const AdSettings* loaded = engine::Resources::Load<AdSettings>("AdSettings"))
        return *loaded;
    // Built on the first miss and kept until exit, so the returned reference stays valid; the
    // error is logged again on every miss.
    static const AdSettings defaults;
    engine::Debug::LogError("AdSettings not found in Resources: no ad unit ids are set");
    return defaults;
}

void AdSettings::Reflect(engine::FieldVisitor& v) {
    v("NetworkOpenAppID", NetworkOpenAppID);
    v("NetworkInterstitialID", NetworkInterstitialID);
    v("NetworkRewardedID", NetworkRewardedID);
    v("NetworkBannerID", NetworkBannerID);
    v("NetworkMRECID", NetworkMRECID);
    v("consentDebugGeography", consentDebugGeography);
    v("consentTestDeviceHashedIds", consentTestDeviceHashedIds);
    v("analyticsSessionTimeoutSeconds", analyticsSessionTimeoutSeconds);
}

} // namespace Veltrane::Marlowick
