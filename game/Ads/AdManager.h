// game/Ads/AdManager.h
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ActionEvent.h"

namespace Veltrane::Marlowick {

// The one door through which the game asks for ads. Each request goes to the persistent ad
// component (AdNetwork) and is logged as an impression event; interstitials, rewarded ads and
// banners are refused while memory is critically low (MemoryChecker). Without an ad component
// every request does nothing, and a refused rewarded ad never calls its reward.
class AdManager final {
public:
    AdManager() = delete;

    enum class BannerPosition : std::int32_t {
        Top = 0,
        TopLeft = 1,
        TopRight = 2,
        Bottom = 3,
        BottomLeft = 4,
        BottomRight = 5,
    };
    enum class AdaptiveBannerPosition : std::int32_t { Top = 0, Bottom = 1 };
    enum class MRECPosition : std::int32_t {
        Top = 0,
        TopLeft = 1,
        TopRight = 2,
        Bottom = 3,
        BottomLeft = 4,
        BottomRight = 5,
    };

    using RewardFunction = std::function<void()>;

    // Whether a request can reach an ad network at all: the ad component exists.
    static bool IsAdNetworkAvailable();

    static void ShowInterstitial();
    static void ShowRewarded(RewardFunction reward);
    // The event itself becomes the reward, so it is shared: it must outlive the request.
    static void ShowRewarded(std::shared_ptr<engine::ActionEvent<>> reward);
    static void ShowBanner(BannerPosition bannerPosition);
    static void ShowAdaptiveBanner(AdaptiveBannerPosition adaptiveBannerPosition);
    static void ShowMREC(MRECPosition mRECPosition);
    static void HideBanner();
    static void HideMREC();
};

} // namespace Veltrane::Marlowick
