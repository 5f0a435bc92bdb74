/*
 * Keeps the game's ads loaded and shows them on request. Awake settles which instance stays, fills
 * the unit ids and starts the network, whose callback begins the first interstitial and rewarded
 * loads. Those two formats share one path, Load to OnLoaded, which reloads after an ad closes and
 * retries with growing pauses after a failure; app-open ads and banners have simpler paths of
 * their own. Network callbacks hold a handle to the component, so an answer arriving after its
 * destruction is dropped. A reward must be set before the rewarded ad is shown, and is paid
 * through the world's dispatcher.
 */
#include "game/Ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/AdsSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "game/Ads/AdSettings.h"

namespace Veltrane::Marlowick {

namespace {

engine::AdsService& Ads() {
    return engine::AdsSystem::Current().ads();
}

// The facade's positions have the network's names, in the same order.
template <class Position>
engine::AdPosition ToNetwork(Position position) {
    // Converts by number, so Bottom, 3, becomes the AdPosition of value 3. Reordering one enum
    // alone would move the ads.
    return static_cast<engine::AdPosition>(static_cast<int>(position));
}

// Adaptive positions need their own overload because Bottom is 1 here, while 1 is TopLeft in the
// other position enums.
engine::AdPosition ToNetwork(AdManager::AdaptiveBannerPosition position) {
    return position == AdManager::AdaptiveBannerPosition::Top ? engine::AdPosition::Top
                                                              : engine::AdPosition::Bottom;
}

} // namespace

// ---- creation -------------------------------------------------------------------------------

void AdNetwork::Awake() {
    MakeSingleton();
    // A duplicate has just been marked for destruction and must not start the network a second
    // time.
    if (singleton_.Get() != this) return;
    self_ = this;
    dispatcher_ = &engine::World::Current().dispatcher();
    FillUnitIds();
    InitializeAdNetwork();
}

void AdNetwork::MakeSingleton() {
    if (singleton_) {
        engine::Destroy(this);
        return;
    }
    singleton_ = this;
    engine::DontDestroyOnLoad(gameObject());
}

// Ids set on the object win; the settings asset gives the rest.
void AdNetwork::FillUnitIds() {
    const AdSettings& settings = AdSettings::Instance();
    const auto fill = [](std::string& id, const std::string& fromSettings) {
        if (id.empty()) id = fromSettings;
    };
    fill(NetworkOpenAppID, settings.NetworkOpenAppID);
    fill(NetworkInterstitialID, settings.NetworkInterstitialID);
    fill(NetworkRewardedID, settings.NetworkRewardedID);
    fill(NetworkBannerID, settings.NetworkBannerID);
    fill(NetworkMRECID, settings.NetworkMRECID);
}

void AdNetwork::InitializeAdNetwork() {
    Ads().SetRaiseAdEventsOnMainThread(true);
    const engine::Handle<AdNetwork> self(this);
    Ads().Initialize([self](const engine::AdapterStatusMap& adapters) {
        AdNetwork* network = self.Get();
        if (!network) return;
        // Adapter states are only logged; the loads below start whether or not an adapter is
        // ready.
        for (const auto& [name, status] : adapters)
            engine::Debug::Log(status.state == engine::AdapterStatus::State::Ready
                                   ? "Adapter: " + name + " is initialized."
                                   : "Adapter: " + name + " not ready.");
        network->LoadNetworkInterstitialAd();
        network->LoadNetworkRewardedAd();
        Ads().SetRaiseAdEventsOnMainThread(true);
    });
}

// ---- interstitial and rewarded --------------------------------------------------------------

AdNetwork::Slot& AdNetwork::SlotOf(engine::AdFormat format) {
    // Any format but Rewarded maps to the interstitial slot, so app-open loads must not go through
    // the slots.
    return format == engine::AdFormat::Rewarded ? rewarded_ : interstitial_;
}

const AdNetwork::Slot& AdNetwork::SlotOf(engine::AdFormat format) const {
    return format == engine::AdFormat::Rewarded ? rewarded_ : interstitial_;
}

void AdNetwork::LoadNetworkInterstitialAd() {
    Load(interstitial_);
}

void AdNetwork::LoadNetworkRewardedAd() {
    Load(rewarded_);
}

// Empties the slot before asking for a new ad, and does so even when ads are switched off. The
// request carries a generation number so that OnLoaded can tell its answer from that of a later
// request, and the format instead of the slot, which is looked up again once the handle proves the
// component alive.
void AdNetwork::Load(Slot& slot) {
    if (const std::shared_ptr<engine::FullScreenAd> old = std::exchange(*slot.ad, nullptr))
        old->Destroy();
    if (!EnableAllAds) return;
    const int generation = ++slot.generation;
    const engine::Handle<AdNetwork> self(this);
    const engine::AdFormat format = slot.format;
    Ads().Load(format, *slot.unitId,
               [self, format, generation](std::shared_ptr<engine::FullScreenAd> ad,
                                          std::optional<engine::AdError> error) {
                   if (AdNetwork* network = self.Get())
                       network->OnLoaded(network->SlotOf(format), generation, std::move(ad), error);
               });
}

void AdNetwork::OnLoaded(Slot& slot, int generation, std::shared_ptr<engine::FullScreenAd> ad,
                         const std::optional<engine::AdError>& error) {
    // If load 4 is answered after load 5 began, slot.generation is already 5: the late ad is
    // destroyed, and neither the failure count nor the slot changes.
    if (generation != slot.generation) {
        if (ad) ad->Destroy(); // a newer load is under way
        return;
    }
    if (!ad || error) {
        engine::Debug::LogError(slot.failedText +
                                (error ? error->ToString() : std::string("no ad")));
        ScheduleRetry(slot);
        return;
    }
    // The next failure starts again from the shortest pause.
    slot.failures = 0;
    engine::Debug::Log(slot.loadedText + ad->ResponseInfo());
    const engine::Handle<AdNetwork> self(this);
    const engine::AdFormat format = slot.format;
    // Closing the ad or failing to show it fetches the next one. Both handlers are attached before
    // the ad enters the slot, and they capture the handle and format, not the ad, so the ad does
    // not keep itself alive.
    const auto reload = [self, format] {
        if (AdNetwork* network = self.Get()) network->Load(network->SlotOf(format));
    };
    ad->OnAdFullScreenContentClosed = reload;
    ad->OnAdFullScreenContentFailed = [reload](const engine::AdError&) { reload(); };
    *slot.ad = std::move(ad);
}

double AdNetwork::NextRetrySeconds(engine::AdFormat format) const {
    const Slot& slot = SlotOf(format);
    // Doubles with each failure in a row: 1, 2, 3 and 4 failures give 1, 2, 4 and 8 times
    // FirstRetrySeconds, capped at LastRetrySeconds. The inner max keeps a count of zero from
    // halving the first pause.
    return std::min(FirstRetrySeconds * std::pow(2.0, std::max(slot.failures - 1, 0)),
                    LastRetrySeconds);
}

// Never from inside the failed load's own callback: the next try starts from a routine, later.
void AdNetwork::ScheduleRetry(Slot& slot) {
    ++slot.failures;
    // One waiting routine per slot is enough; a failure during the wait still counts towards the
    // next pause.
    if (slot.retryPending) return;
    slot.retryPending = true;
    StartCoroutine(RetryLater(slot, NextRetrySeconds(slot.format)));
}

engine::Routine AdNetwork::RetryLater(Slot& slot, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Cleared before Load, so that a failure of this very load can schedule another retry. If an
    // ad arrived during the wait, it is kept, since Load would destroy it.
    slot.retryPending = false;
    if (!*slot.ad) Load(slot);
}

// A request with no ad ready shows nothing; it starts a load that serves a later request.
void AdNetwork::ShowNetworkInterstitialAd() {
    if (NetworkInterstitialAd && NetworkInterstitialAd->CanShowAd())
        NetworkInterstitialAd->Show();
    else
        LoadNetworkInterstitialAd();
}

void AdNetwork::ShowNetworkRewardedAd() {
    if (!NetworkRewardedAd || !NetworkRewardedAd->CanShowAd()) {
        LoadNetworkRewardedAd();
        return;
    }
    const engine::Handle<AdNetwork> self(this);
    // The reward hangs on the network's callback, not on the ad being shown or closed.
    NetworkRewardedAd->Show([self] {
        if (AdNetwork* network = self.Get()) network->GiveReward();
    });
}

// ---- reward ---------------------------------------------------------------------------------

void AdNetwork::SetReward(std::function<void()> rewardFunction) {
    RewardEvent->RemoveAllListeners();
    // An empty function leaves the event without listeners, so nothing is paid.
    if (rewardFunction) RewardEvent->AddListener(std::move(rewardFunction));
}

void AdNetwork::SetReward(std::shared_ptr<engine::ActionEvent<>> rewardEvent) {
    RewardEvent->RemoveAllListeners();
    // The caller's event replaces the held one together with its listeners; null keeps the old
    // event, now emptied.
    if (rewardEvent) RewardEvent = std::move(rewardEvent);
}

void AdNetwork::GiveReward() {
    if (!dispatcher_) return;
    // The payout runs later from the dispatcher, so the handle is checked again there.
    dispatcher_->Enqueue([self = self_] {
        if (AdNetwork* network = self.Get()) network->PayOut();
    });
}

// CanReward is a gate: a second reward within RewardPause is dropped, not queued. It closes before
// the listeners run, so a payout they trigger is refused too. The listeners stay until the next
// SetReward.
void AdNetwork::PayOut() {
    if (!CanReward) return;
    CanReward = false;
    StartCoroutine(EnableRewardLater());
    RewardEvent->Invoke();
}

engine::Routine AdNetwork::EnableRewardLater() {
    co_await engine::WaitForSeconds(RewardPause);
    EnableReward();
}

// ---- app-open -------------------------------------------------------------------------------

// The destroyed handle stays in the field until a new load succeeds.
void AdNetwork::LoadNetworkAppOpenAd() {
    if (NetworkOpenAppAd) NetworkOpenAppAd->Destroy();
    // App-open ads have their own switch, CanAppOpen, and a failed load is logged without a retry.
    if (!CanAppOpen) return;
    const engine::Handle<AdNetwork> self(this);
    Ads().Load(
        engine::AdFormat::AppOpen, NetworkOpenAppID,
        [self](std::shared_ptr<engine::FullScreenAd> ad, std::optional<engine::AdError> error) {
            AdNetwork* network = self.Get();
            if (!network) return;
            if (!ad || error) {
                engine::Debug::LogError("app open ad failed to load an ad with error : " +
                                        (error ? error->ToString() : std::string("no ad")));
                return;
            }
            engine::Debug::Log("App open ad loaded with response : " + ad->ResponseInfo());
            // Stored before showing, so the component owns the ad while it is on screen.
            network->NetworkOpenAppAd = ad;
            if (ad->CanShowAd()) ad->Show();
        });
}

// ---- banners --------------------------------------------------------------------------------

void AdNetwork::ShowNetworkBanner(AdManager::BannerPosition bannerPosition) {
    if (!EnableAllAds) return;
    // Plain and adaptive banners share one field, so showing either replaces the other.
    HideNetworkBanner();
    NetworkBannerAd = Ads().CreateBannerView(NetworkBannerID, engine::AdSize::Banner(),
                                             ToNetwork(bannerPosition));
    const engine::Handle<AdNetwork> self(this);
    // Attached before LoadAd, so that an early failure is not missed.
    NetworkBannerAd->OnBannerAdLoadFailed = [self](const engine::AdError& error) {
        if (AdNetwork* network = self.Get()) network->LoadBannerError(error);
    };
    NetworkBannerAd->LoadAd();
}

void AdNetwork::ShowNetworkAdaptiveBanner(
    AdManager::AdaptiveBannerPosition adaptiveBannerPosition) {
    HideNetworkBanner();
    // The size is fixed from the screen width at the time of the call.
    const engine::AdSize size = engine::AdSize::AnchoredAdaptive(engine::Screen::width());
    NetworkBannerAd =
        Ads().CreateBannerView(NetworkBannerID, size, ToNetwork(adaptiveBannerPosition));
    const engine::Handle<AdNetwork> self(this);
    NetworkBannerAd->OnBannerAdLoadFailed = [self](const engine::AdError& error) {
        if (AdNetwork* network = self.Get()) network->LoadAdaptiveBannerError(error);
    };
    NetworkBannerAd->LoadAd();
    engine::Debug::Log("AdaptiveBannerLoad");
}

void AdNetwork::HideNetworkBanner() {
    // Banners are destroyed rather than hidden, so the next show creates and loads a new one.
    if (const std::shared_ptr<engine::BannerView> banner = std::exchange(NetworkBannerAd, nullptr))
        banner->Destroy();
}

void AdNetwork::ShowNetworkMREC(AdManager::MRECPosition mRECPosition) {
    if (!EnableAllAds) return;
    // Unlike the banners, this view is kept once made: later calls show it again without a load,
    // and the position is read only at creation.
    if (NetworkMRECAd) {
        NetworkMRECAd->Hide();
        NetworkMRECAd->Show();
        return;
    }
    NetworkMRECAd = Ads().CreateBannerView(NetworkMRECID, engine::AdSize::MediumRectangle(),
                                           ToNetwork(mRECPosition));
    NetworkMRECAd->LoadAd();
}

void AdNetwork::HideNetworkMREC() {
    if (NetworkMRECAd) NetworkMRECAd->Hide();
}

void AdNetwork::LoadBannerError(const engine::AdError& error) {
    engine::Debug::Log("Banner failed to load: " + error.ToString());
}

void AdNetwork::LoadAdaptiveBannerError(const engine::AdError& error) {
    engine::Debug::Log("Adaptive banner failed to load: " + error.ToString());
}

void AdNetwork::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("NetworkOpenAppID", NetworkOpenAppID);
    v("NetworkInterstitialID", NetworkInterstitialID);
    // FillUnitIds tests these same five fields, so an id set through the visitor before Awake
    // takes precedence over the settings asset.
    v("NetworkRewardedID", NetworkRewardedID);
    v("NetworkBannerID", NetworkBannerID);
    v("NetworkMRECID", NetworkMRECID);
}

} // namespace Veltrane::Marlowick
