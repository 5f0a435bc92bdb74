// engine/ads/ScriptedAds.h
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"

namespace engine {

// A full-screen ad a test shows, rewards, closes or fails by hand.
class ScriptedFullScreenAd final : public FullScreenAd {
public:
    explicit ScriptedFullScreenAd(AdFormat format) : format(format) {}

    bool CanShowAd() const override { return showable && !shown && !destroyed; }
    void Show() override { shown = true; }
    void Show(std::function<void()> onUserEarnedReward) override {
        shown = true;
        reward = std::move(onUserEarnedReward);
    }
    void Destroy() override { destroyed = true; }
    std::string ResponseInfo() const override { return "scripted"; }

    // What the network would raise, on the caller's thread.
    void EarnReward() const {
        if (reward) reward();
    }
    void Close() const {
        if (OnAdFullScreenContentClosed) OnAdFullScreenContentClosed();
    }
    void FailToShow() const {
        if (OnAdFullScreenContentFailed) OnAdFullScreenContentFailed(AdError{4, "scripted"});
    }

    const AdFormat format;
    bool showable = true;
    bool shown = false;
    bool destroyed = false;
    std::function<void()> reward;
};

class ScriptedBannerView final : public BannerView {
public:
    ScriptedBannerView(std::string unitId, AdSize size, AdPosition position)
        : unitId(std::move(unitId)), size(size), position(position) {}

    void LoadAd() override { ++loads; }
    void Hide() override { hidden = true; }
    void Show() override { hidden = false; }
    void Destroy() override { destroyed = true; }
    void FailLoad() const {
        if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(AdError{3, "No fill."});
    }

    const std::string unitId;
    const AdSize size;
    const AdPosition position;
    int loads = 0;
    bool hidden = false;
    bool destroyed = false;
};

// An ad network whose answers a test gives: loads wait until the test fills or fails them,
// and every notification is raised synchronously on the thread that calls the script.
class ScriptedAds final : public AdsService {
public:
    struct PendingLoad {
        AdFormat format;
        std::string unitId;
        LoadCallback done;
    };

    void Attach(MainThreadDispatcher&) override {}
    void Initialize(std::function<void(const AdapterStatusMap&)> done) override {
        initialize = std::move(done);
    }
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override {
        raiseOnMainThread = onMainThread;
    }
    void Load(AdFormat format, const std::string& unitId, LoadCallback done) override {
        loads.push_back({format, unitId, std::move(done)});
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;

    void CompleteInitialization(const AdapterStatusMap& adapters);
    // Answers the oldest waiting load of the format; false when there is none.
    std::shared_ptr<ScriptedFullScreenAd> Fill(AdFormat format);
    bool Fail(AdFormat format, const std::string& message = "No fill.");
    int Waiting(AdFormat format) const;
    int Requested(AdFormat format) const;
    // Views not destroyed yet.
    std::vector<std::shared_ptr<ScriptedBannerView>> LiveViews() const;

    std::function<void(const AdapterStatusMap&)> initialize;
    bool raiseOnMainThread = false;
    std::vector<PendingLoad> loads;
    std::vector<AdFormat> requested;
    std::vector<std::shared_ptr<ScriptedBannerView>> views;

private:
    std::optional<PendingLoad> Take(AdFormat format);
};

} // namespace engine
