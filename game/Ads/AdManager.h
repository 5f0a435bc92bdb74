// game/Ads/AdManager.h
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ActionEvent.h"

// The one door through which the game asks for ads. The game ships without an ad network
// for now, so every request is declined the way a missing network declines it: nothing is
// shown, and a rewarded ad never calls its reward.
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

    // Whether a request can reach an ad network at all; false in this build.
    static bool IsAdNetworkAvailable() { return false; }

    static void ShowInterstitial();
    static void ShowRewarded(RewardFunction reward);
    static void ShowRewarded(engine::ActionEvent<>& reward);
    static void ShowBanner(BannerPosition bannerPosition);
    static void ShowAdaptiveBanner(AdaptiveBannerPosition adaptiveBannerPosition);
    static void ShowMREC(MRECPosition mRECPosition);
    static void HideBanner();
    static void HideMREC();
};
