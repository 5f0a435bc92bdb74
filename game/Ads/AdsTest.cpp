/*
 * Turns button presses on a test panel into ad requests. Most go through AdManager, as in the
 * game; removing the adaptive banner and loading the app-open ad go straight to AdNetwork and do
 * nothing when no such component exists. Reflect registers each operation under a name, which is
 * how a control can reach it.
 */
#include "game/Ads/AdsTest.h"

#include "engine/core/Debug.h"
#include "engine/core/Handle.h"
#include "game/Ads/AdManager.h"
#include "game/Ads/AdNetwork.h"

namespace Veltrane::Marlowick {

void AdsTest::ShowInterstitial() {
    AdManager::ShowInterstitial();
}

void AdsTest::ShowRewarded() {
    // The reward may arrive after the panel is gone, so the callback holds a handle and looks the
    // panel up again instead of keeping a raw pointer.
    const engine::Handle<AdsTest> self(this);
    AdManager::ShowRewarded([self] {
        if (AdsTest* panel = self.Get()) panel->RewardFunction();
    });
}

void AdsTest::RewardFunction() {
    engine::Debug::Log("Get Reward");
}

void AdsTest::ShowBanner() {
    AdManager::ShowBanner(AdManager::BannerPosition::Top);
}

void AdsTest::HideBanner() {
    AdManager::HideBanner();
}

void AdsTest::DestroyAdaptiveBanner() {
    if (AdNetwork* network = AdNetwork::Singleton()) network->HideNetworkBanner();
}

void AdsTest::ShowMREC() {
    AdManager::ShowMREC(AdManager::MRECPosition::TopLeft);
}

void AdsTest::HideMREC() {
    AdManager::HideMREC();
}

void AdsTest::AppOpen() {
    if (AdNetwork* network = AdNetwork::Singleton()) network->LoadNetworkAppOpenAd();
}

// Index 0 asks for the fixed banner and 1 for the adaptive one, both at the bottom; any other
// index does nothing.
void AdsTest::BannerChange(int _index) {
    if (_index == 0) AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    if (_index == 1) AdManager::ShowAdaptiveBanner(AdManager::AdaptiveBannerPosition::Bottom);
}

void AdsTest::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Method("ShowInterstitial", [this] { ShowInterstitial(); });
    v.Method("ShowRewarded", [this] { ShowRewarded(); });
    v.Method("RewardFunction", [this] { RewardFunction(); });
    v.Method("ShowBanner", [this] { ShowBanner(); });
    v.Method("HideBanner", [this] { HideBanner(); });
    v.Method("DestroyAdaptiveBanner", [this] { DestroyAdaptiveBanner(); });
    v.Method("ShowMREC", [this] { ShowMREC(); });
    v.Method("HideMREC", [this] { HideMREC(); });
    v.Method("AppOpen", [this] { AppOpen(); });
    v.Method("BannerChange", [this](int index) { BannerChange(index); });
}

} // namespace Veltrane::Marlowick
