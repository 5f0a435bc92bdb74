// engine/ads/HouseAds.h
#pragma once

#include <memory>

#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAdsCore.h"

namespace engine {

// The game's own ad network: house ads drawn by the game itself, with nothing fetched from
// anywhere. Loads take a moment on the network's thread and fail only for a unit id that is
// not a house unit; full-screen ads cover the screen on their own canvas; banners and
// medium rectangles sit at their screen positions. See HouseAdScreen for how they close.
class HouseAds final : public AdsService {
public:
    explicit HouseAds(HouseAdTiming timing = {});

    void Attach(MainThreadDispatcher& dispatcher) override;
    void Initialize(std::function<void(const AdapterStatusMap&)> done) override;
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Load(AdFormat format, const std::string& unitId, LoadCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;

private:
    std::shared_ptr<HouseAdsCore> core_;
};

} // namespace engine
