/*
 * Answers ad requests through a shared core, whose worker thread or attached dispatcher raises the
 * callbacks. Attach and SetRaiseAdEventsOnMainThread just set what the core reads when it
 * notifies. Ads and banners made here are handed that same core.
 */
#include "engine/ads/HouseAds.h"

#include "engine/ads/HouseBannerView.h"
#include "engine/ads/HouseFullScreenAd.h"

namespace engine {

HouseAds::HouseAds(HouseAdTiming timing) : core_(std::make_shared<HouseAdsCore>(timing)) {}

void HouseAds::Attach(MainThreadDispatcher& dispatcher) {
    core_->dispatcher = &dispatcher;
}

void HouseAds::Initialize(std::function<void(const AdapterStatusMap&)> done) {
    if (!done) return;
    core_->Notify([done = std::move(done)] {
        done({{"HouseAds", {AdapterStatus::State::Ready, "Ready"}}});
    });
}

void HouseAds::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    core_->raiseOnMainThread = onMainThread;
}

void HouseAds::Load(AdFormat format, const std::string& unitId, LoadCallback done) {
    if (!done) return;
    // A bad id is answered without the load delay, with a null ad and error code 1.
    if (!IsHouseUnitId(unitId)) {
        core_->Notify([done = std::move(done), unitId] {
            done(nullptr, AdError{1, "Invalid ad unit id: " + unitId});
        });
        return;
    }
    // The ad exists before the wait; the waiting job keeps it alive until done receives it.
    auto ad = std::make_shared<HouseFullScreenAd>(core_, format, unitId);
    core_->Notify([done = std::move(done), ad] { done(ad, std::nullopt); },
                  core_->timing.loadSeconds);
}

std::shared_ptr<BannerView> HouseAds::CreateBannerView(const std::string& unitId, AdSize size,
                                                       AdPosition position) {
    return std::make_shared<HouseBannerView>(core_, unitId, size, position);
}

} // namespace engine
