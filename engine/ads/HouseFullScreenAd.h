// engine/ads/HouseFullScreenAd.h
#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAdsCore.h"
#include "engine/core/Handle.h"

namespace engine {

class HouseAdScreen;

// One loaded house interstitial, rewarded or app-open ad; it shows once.
class HouseFullScreenAd final : public FullScreenAd,
                                public std::enable_shared_from_this<HouseFullScreenAd> {
public:
    HouseFullScreenAd(std::weak_ptr<HouseAdsCore> core, AdFormat format, std::string unitId);

    // Turns false for good after the first Show that finds the core, or after Destroy.
    bool CanShowAd() const override;
    // A rewarded ad shown this way still counts down, but no reward is notified.
    void Show() override;
    void Show(std::function<void()> onUserEarnedReward) override;
    void Destroy() override;
    std::string ResponseInfo() const override;

    AdFormat format() const { return format_; }
    // Null until a Show has created the screen.
    HouseAdScreen* screen() const { return screen_.Get(); }

private:
    void Open(std::function<void()> onUserEarnedReward);
    void Fail(const std::string& why);

    // Weak, so an ad the game keeps does not hold the core and its worker thread alive.
    std::weak_ptr<HouseAdsCore> core_;
    AdFormat format_;
    std::string unitId_;
    bool used_ = false; // shown or destroyed
    Handle<HouseAdScreen> screen_;
};

} // namespace engine
