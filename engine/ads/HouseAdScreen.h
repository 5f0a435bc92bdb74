// engine/ads/HouseAdScreen.h
#pragma once

#include <functional>

#include "engine/ads/AdsService.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

class Button;
class Label;

// A house ad over the whole screen. An interstitial or app-open ad can be closed at once; a
// rewarded ad counts down first, pays when the count ends and only then shows its close
// button. The back key (Escape) closes it at any time, before the count ends without a reward.
class HouseAdScreen final : public Behaviour {
public:
    struct Callbacks {
        std::function<void()> rewarded; // rewarded ads only
        std::function<void()> closed;
    };

    static HouseAdScreen* Create(GameObject& canvas, AdFormat format, double rewardSeconds,
                                 Callbacks callbacks);

    void Close();
    bool closeButtonShown() const;
    bool rewardPaid() const { return rewardPaid_; }
    double remainingSeconds() const { return remaining_; }

protected:
    void Update() override;

private:
    void Build(AdFormat format);
    void Tick(float seconds);
    void PayReward();

    Callbacks callbacks_;
    double remaining_ = 0;
    bool rewardPaid_ = false;
    bool closed_ = false;
    Handle<Label> countdown_;
    Handle<Button> closeButton_;
};

} // namespace engine
