/*
 * Stands in for an ad network where there is none. Ad loads and banner loads fail inside the call
 * itself, not later, so a banner's failure handler must be set before LoadAd.
 */
#include "engine/ads/AdsService.h"

#include <algorithm>

namespace engine {

AdSize AdSize::AnchoredAdaptive(int screenWidth) {
    const int width = std::max(screenWidth, 1);
    // 15 % of the width before the limits: 320 gives 48, raised to 50; 1080 gives 162, cut to 90.
    return {width, std::clamp(width * 15 / 100, 50, 90)};
}

namespace {

class NullBannerView final : public BannerView {
public:
    void LoadAd() override {
        if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(AdError{3, "No fill."});
    }
    void Hide() override {}
    void Show() override {}
    void Destroy() override {}
};

} // namespace

void NullAds::Initialize(std::function<void(const AdapterStatusMap&)> done) {
    if (done) done({});
}

void NullAds::Load(AdFormat, const std::string&, LoadCallback done) {
    if (done) done(nullptr, AdError{3, "No fill."});
}

std::shared_ptr<BannerView> NullAds::CreateBannerView(const std::string&, AdSize, AdPosition) {
    return std::make_shared<NullBannerView>();
}

} // namespace engine
