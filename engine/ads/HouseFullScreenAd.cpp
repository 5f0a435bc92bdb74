/*
 * Shows a loaded ad once and turns what its screen reports into notifications. Both Show calls end
 * in Open, which marks the ad used, prepares the callbacks and creates the screen on the core's
 * canvas, so they belong on the main thread. The core is held weakly: once it is gone, showing
 * does nothing.
 */
#include "engine/ads/HouseFullScreenAd.h"

#include "engine/ads/HouseAdScreen.h"

namespace engine {

HouseFullScreenAd::HouseFullScreenAd(std::weak_ptr<HouseAdsCore> core, AdFormat format,
                                     std::string unitId)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)) {}

bool HouseFullScreenAd::CanShowAd() const {
    return !used_ && !core_.expired();
}

void HouseFullScreenAd::Show() {
    Open({});
}

void HouseFullScreenAd::Show(std::function<void()> onUserEarnedReward) {
    Open(std::move(onUserEarnedReward));
}

void HouseFullScreenAd::Open(std::function<void()> onUserEarnedReward) {
    const std::shared_ptr<HouseAdsCore> core = core_.lock();
    if (!core) return;
    if (used_) return Fail("The ad has already been shown or destroyed.");
    used_ = true;
    HouseAdScreen::Callbacks callbacks;
    // For other formats a reward callback is dropped, even if the caller gave one.
    if (format_ == AdFormat::Rewarded && onUserEarnedReward)
        callbacks.rewarded = [weak = core_, reward = std::move(onUserEarnedReward)] {
            if (const auto c = weak.lock()) c->Notify(reward);
        };
    // The closed handler is copied now, so one assigned after Show is not heard for this screen.
    callbacks.closed = [weak = core_, closed = OnAdFullScreenContentClosed] {
        if (const auto c = weak.lock(); c && closed) c->Notify(closed);
    };
    screen_ = HouseAdScreen::Create(core->Canvas(), format_, core->timing.rewardSeconds,
                                    std::move(callbacks));
}

void HouseFullScreenAd::Fail(const std::string& why) {
    const std::shared_ptr<HouseAdsCore> core = core_.lock();
    if (core && OnAdFullScreenContentFailed)
        core->Notify([failed = OnAdFullScreenContentFailed, why] { failed(AdError{4, why}); });
}

// A screen already up stays until the player closes it, as a phone network's does.
void HouseFullScreenAd::Destroy() {
    // Marking the ad used makes CanShowAd false and sends a later Show to Fail.
    used_ = true;
}

std::string HouseFullScreenAd::ResponseInfo() const {
    return "{ \"network\": \"house\", \"unit\": \"" + unitId_ + "\" }";
}

} // namespace engine
