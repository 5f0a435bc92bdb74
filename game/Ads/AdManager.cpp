#include "game/Ads/AdManager.h"

// Every request below takes the path of a missing ad network: the reward is never kept,
// so a declined rewarded ad can never pay out later.

void AdManager::ShowInterstitial() {}

void AdManager::ShowRewarded(RewardFunction /*reward*/) {}

void AdManager::ShowRewarded(engine::ActionEvent<>& /*reward*/) {}

void AdManager::ShowBanner(BannerPosition /*bannerPosition*/) {}

void AdManager::ShowAdaptiveBanner(AdaptiveBannerPosition /*adaptiveBannerPosition*/) {}

void AdManager::ShowMREC(MRECPosition /*mRECPosition*/) {}

void AdManager::HideBanner() {}

void AdManager::HideMREC() {}
