#include "game/Ads/AdManager.h"

#include "game/Ads/AdNetwork.h"
#include "game/Ads/AnalyticsLogger.h"
#include "game/Ads/MemoryChecker.h"

namespace Veltrane::Marlowick {

namespace {

// The ad component when a guarded request may go ahead; memory is read only when it exists.
AdNetwork* Allowed() {
    AdNetwork* network = AdNetwork::Singleton();
    return network && !MemoryChecker::NotEnoughMemory() ? network : nullptr;
}

template <class Impression>
void LogImpression(Impression impression) {
    if (AnalyticsLogger* logger = AnalyticsLogger::TryInstance()) (logger->*impression)();
}

// The reward is set even when memory refuses the ad, so a refused request replaces the
// last one's reward instead of leaving it to pay for this one.
template <class Reward>
void ShowRewardedWith(Reward reward) {
    AdNetwork* network = AdNetwork::Singleton();
    if (!network) return;
    network->SetReward(std::move(reward));
    if (!Allowed()) return;
    network->ShowNetworkRewardedAd();
    LogImpression(&AnalyticsLogger::RewardedAdImpression);
}

} // namespace

bool AdManager::IsAdNetworkAvailable() {
    return AdNetwork::Singleton() != nullptr;
}

void AdManager::ShowInterstitial() {
    AdNetwork* network = Allowed();
    if (!network) return;
    network->ShowNetworkInterstitialAd();
    LogImpression(&AnalyticsLogger::InterstialAdImpression);
}

void AdManager::ShowRewarded(RewardFunction reward) {
    ShowRewardedWith(std::move(reward));
}

void AdManager::ShowRewarded(std::shared_ptr<engine::ActionEvent<>> reward) {
    ShowRewardedWith(std::move(reward));
}

void AdManager::ShowBanner(BannerPosition bannerPosition) {
    AdNetwork* network = Allowed();
    if (!network) return;
    network->ShowNetworkBanner(bannerPosition);
    LogImpression(&AnalyticsLogger::BannerAdImpression);
}

void AdManager::ShowAdaptiveBanner(AdaptiveBannerPosition adaptiveBannerPosition) {
    AdNetwork* network = Allowed();
    if (!network) return;
    network->ShowNetworkAdaptiveBanner(adaptiveBannerPosition);
    LogImpression(&AnalyticsLogger::BannerAdImpression);
}

// The medium rectangle is not guarded, and its impression is logged even without a network.
void AdManager::ShowMREC(MRECPosition mRECPosition) {
    if (AdNetwork* network = AdNetwork::Singleton()) network->ShowNetworkMREC(mRECPosition);
    LogImpression(&AnalyticsLogger::MRECAdImpression);
}

void AdManager::HideBanner() {
    if (AdNetwork* network = AdNetwork::Singleton()) network->HideNetworkBanner();
}

void AdManager::HideMREC() {
    if (AdNetwork* network = AdNetwork::Singleton()) network->HideNetworkMREC();
}

} // namespace Veltrane::Marlowick
