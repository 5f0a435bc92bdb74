// engine/ads/AdsService.h
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class MainThreadDispatcher;

enum class AdFormat : std::uint8_t { AppOpen, Interstitial, Rewarded, Banner, MediumRectangle };

// The screen edge or corner a banner view is anchored to.
enum class AdPosition : std::uint8_t { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

struct AdError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Code: " + std::to_string(code) + ", " + message; }
};

struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    // A banner the width of the screen, as tall as that width allows (50 to 90).
    static AdSize AnchoredAdaptive(int screenWidth);
    bool operator==(const AdSize&) const = default;
};

struct AdapterStatus {
    enum class State : std::uint8_t { NotReady, Ready };
    State state = State::NotReady;
    std::string description;
};
using AdapterStatusMap = std::map<std::string, AdapterStatus>;

// A loaded interstitial, rewarded or app-open ad. Its notifications are set by the caller
// before Show and raised where the service delivers them (see AdsService).
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // A rewarded ad: the reward notification comes once the ad was watched far enough.
    virtual void Show(std::function<void()> onUserEarnedReward) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;

    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

// A banner or medium rectangle on the screen; it shows once loaded.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd() = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
};

// An advertising network as the game sees it. Notifications arrive on the service's own
// thread, as a phone network's do, unless SetRaiseAdEventsOnMainThread(true) routes them
// through the main-thread dispatcher. Every call is made on the main thread.
class AdsService {
public:
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    virtual ~AdsService() = default;
    // The dispatcher of the world the service works for; the ads system hands it over.
    virtual void Attach(MainThreadDispatcher& dispatcher) = 0;
    virtual void Initialize(std::function<void(const AdapterStatusMap&)> done) = 0;
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Load(AdFormat format, const std::string& unitId, LoadCallback done) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
};

// No network: initialization reports no adapters and every load finds no ad.
class NullAds final : public AdsService {
public:
    void Attach(MainThreadDispatcher&) override {}
    void Initialize(std::function<void(const AdapterStatusMap&)> done) override;
    void SetRaiseAdEventsOnMainThread(bool) override {}
    void Load(AdFormat format, const std::string& unitId, LoadCallback done) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
};

} // namespace engine
