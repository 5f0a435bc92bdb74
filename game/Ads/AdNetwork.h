// game/Ads/AdNetwork.h
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/core/ActionEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/Ads/AdManager.h"

namespace engine {
class MainThreadDispatcher;
}

namespace Veltrane::Marlowick {

// The one persistent component that talks to the ad network: it keeps one interstitial and
// one rewarded ad loaded, shows them on request, makes and removes the banner views, loads an
// app-open ad on request, and turns the network's reward notification into one call of the
// game's reward action on the main thread. The game reaches it through AdManager only.
class AdNetwork final : public engine::Behaviour {
public:
    static AdNetwork* Singleton() { return singleton_.Get(); }

    // Read before loading interstitials and rewarded ads and before showing fixed banners and
    // medium rectangles; nothing in the game turns them off.
    static inline bool EnableAllAds = true;
    static inline bool CanAppOpen = true;

    // A failed interstitial or rewarded load is tried again after a wait that doubles from
    // the first to the last, and starts over once a load succeeds.
    static constexpr double FirstRetrySeconds = 1;
    static constexpr double LastRetrySeconds = 64;
    static constexpr double RewardPause = 0.1;

    void SetReward(std::function<void()> rewardFunction);
    void SetReward(std::shared_ptr<engine::ActionEvent<>> rewardEvent);
    // From any thread: the payout runs on the main thread, in a later frame.
    void GiveReward();
    void EnableReward() { CanReward = true; }

    void MakeSingleton();
    void InitializeAdNetwork();
    void LoadNetworkAppOpenAd();
    void LoadNetworkInterstitialAd();
    void LoadNetworkRewardedAd();
    void ShowNetworkInterstitialAd();
    void ShowNetworkRewardedAd();
    void ShowNetworkBanner(AdManager::BannerPosition bannerPosition);
    void ShowNetworkAdaptiveBanner(AdManager::AdaptiveBannerPosition adaptiveBannerPosition);
    void HideNetworkBanner();
    void ShowNetworkMREC(AdManager::MRECPosition mRECPosition);
    void HideNetworkMREC();
    void LoadBannerError(const engine::AdError& error);
    void LoadAdaptiveBannerError(const engine::AdError& error);

    double NextRetrySeconds(engine::AdFormat format) const;

    std::string NetworkOpenAppID;
    std::string NetworkInterstitialID;
    std::string NetworkRewardedID;
    std::string NetworkBannerID;
    std::string NetworkMRECID;

    std::shared_ptr<engine::FullScreenAd> NetworkOpenAppAd;
    std::shared_ptr<engine::FullScreenAd> NetworkInterstitialAd;
    std::shared_ptr<engine::FullScreenAd> NetworkRewardedAd;
    std::shared_ptr<engine::BannerView> NetworkBannerAd;
    std::shared_ptr<engine::BannerView> NetworkMRECAd;

    std::shared_ptr<engine::ActionEvent<>> RewardEvent = std::make_shared<engine::ActionEvent<>>();
    bool CanReward = true;

    void Reflect(engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    // One loading slot per kept format: a newer load makes an older one's answer stale.
    struct Slot {
        std::shared_ptr<engine::FullScreenAd>* ad;
        const std::string* unitId;
        engine::AdFormat format;
        const char* failedText;
        const char* loadedText;
        int generation = 0;
        int failures = 0;
        bool retryPending = false;
    };

    void Load(Slot& slot);
    void OnLoaded(Slot& slot, int generation, std::shared_ptr<engine::FullScreenAd> ad,
                  const std::optional<engine::AdError>& error);
    void ScheduleRetry(Slot& slot);
    engine::Routine RetryLater(Slot& slot, double seconds);
    void PayOut();
    engine::Routine EnableRewardLater();
    void FillUnitIds();
    Slot& SlotOf(engine::AdFormat format);
    const Slot& SlotOf(engine::AdFormat format) const;

    static inline engine::Handle<AdNetwork> singleton_;
    engine::Handle<AdNetwork> self_;
    engine::MainThreadDispatcher* dispatcher_ = nullptr;
    Slot interstitial_{&NetworkInterstitialAd, &NetworkInterstitialID,
                       engine::AdFormat::Interstitial,
                       "interstitial ad failed to load an ad with error : ",
                       "Interstitial ad loaded with response : "};
    Slot rewarded_{
        &NetworkRewardedAd, &NetworkRewardedID, engine::AdFormat::Rewarded,
        "Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : "};
};

} // namespace Veltrane::Marlowick
