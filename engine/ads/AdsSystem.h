// engine/ads/AdsSystem.h
#pragma once

#include <memory>

#include "engine/ads/AdsService.h"
#include "engine/ads/ConsentService.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;

// The world's ad network and its consent module. Both are null forms (no ads, no consent
// needed) until the app or a test hands over others.
class AdsSystem final : public WorldSystem {
public:
    explicit AdsSystem(World& world);
    ~AdsSystem() override;

    static AdsSystem& Of(World& world);
    static AdsSystem& Current();

    void SetAds(std::unique_ptr<AdsService> ads);
    void SetConsent(std::unique_ptr<ConsentService> consent);
    AdsService& ads() const { return *ads_; }
    ConsentService& consent() const { return *consent_; }

private:
    World& world_;
    std::unique_ptr<AdsService> ads_;
    std::unique_ptr<ConsentService> consent_;
};

} // namespace engine
