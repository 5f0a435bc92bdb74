// engine/ads/HouseBannerView.h
#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAdsCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

// A house banner or medium rectangle: drawn at its position once loaded, until destroyed.
class HouseBannerView final : public BannerView,
                              public std::enable_shared_from_this<HouseBannerView> {
public:
    HouseBannerView(std::weak_ptr<HouseAdsCore> core, std::string unitId, AdSize size,
                    AdPosition position);
    ~HouseBannerView() override;

    void LoadAd() override;
    void Hide() override;
    void Show() override;
    void Destroy() override;

    // The drawn view, once loaded; null before and after.
    GameObject* view() const { return view_.Get(); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    void Build();

    std::weak_ptr<HouseAdsCore> core_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool destroyed_ = false;
    Handle<GameObject> view_;
};

} // namespace engine
