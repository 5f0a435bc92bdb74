// game/Ads/AdsTest.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// A panel for trying every ad format by hand; each operation is bound to a button (the banner
// choice to a control that passes an index). Debug builds only: the shipped game has no scene
// type of that name.
class AdsTest final : public engine::Behaviour {
public:
    void ShowInterstitial();
    void ShowRewarded();
    void RewardFunction();
    void ShowBanner();
    void HideBanner();
    void DestroyAdaptiveBanner();
    void ShowMREC();
    void HideMREC();
    void AppOpen();
    void BannerChange(int _index);

    void Reflect(engine::FieldVisitor& v) override;
};

} // namespace Veltrane::Marlowick
