// game/Ads/AdSettings.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Veltrane::Marlowick {

// The ad unit ids, the consent module's test settings and the analytics session timeout, kept
// in Resources/AdSettings so that they change without a new build.
class AdSettings final : public engine::DataAsset {
public:
    // The loaded asset, or the defaults (empty unit ids) with an error line when it is missing.
    static const AdSettings& Instance();

    std::string NetworkOpenAppID;
    std::string NetworkInterstitialID;
    std::string NetworkRewardedID;
    std::string NetworkBannerID;
    std::string NetworkMRECID;
    // Used by debug builds only: 1 is the European Economic Area.
    std::int32_t consentDebugGeography = 1;
    std::vector<std::string> consentTestDeviceHashedIds;
    std::int64_t analyticsSessionTimeoutSeconds = 30 * 60;

    void Reflect(engine::FieldVisitor& v) override;
};

} // namespace Veltrane::Marlowick
