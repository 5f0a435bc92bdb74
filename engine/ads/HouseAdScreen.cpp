/*
 * Shows a full-screen ad built from widgets, with a countdown before a rewarded ad pays. Create
 * stores the callbacks and the time, then Build makes the widgets and runs a first Tick; after
 * that Update drives Tick. The remaining time alone decides whether the countdown or the close
 * button is visible. The reward and the closing are each reported at most once.
 */
#include "engine/ads/HouseAdScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/ads/ServiceWidgets.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {

using ServiceWidgets::Placement;

constexpr Color Backdrop{0.05f, 0.09f, 0.16f, 0.97f};
constexpr Color Card{0.96f, 0.62f, 0.12f, 1.0f};
constexpr Color CloseColor{0.15f, 0.15f, 0.18f, 0.9f};

struct Creative {
    const char* title;
    const char* body;
};

Creative CreativeOf(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded:
        return {"Marlowick Rewards", "Watch to the end to earn your reward."};
    case AdFormat::AppOpen:
        return {"Welcome back", "Your store is waiting for you."};
    default:
        return {"Marlowick", "Fresh stock every morning.\nOpen late every day."};
    }
}

std::string CountdownText(double seconds) {
    // Rounds up, so 4.2 s reads 5 and the last fraction of a second reads 1, not 0.
    return fmt::format("Reward in {}", int(std::ceil(seconds)));
}

} // namespace

HouseAdScreen* HouseAdScreen::Create(GameObject& canvas, AdFormat format, double rewardSeconds,
                                     Callbacks callbacks) {
    GameObject* root = ServiceWidgets::MakeStretched(canvas, "House Ad Screen");
    auto* screen = root->AddComponent<HouseAdScreen>();
    screen->callbacks_ = std::move(callbacks);
    // Set before Build, whose first Tick reads it. At zero that Tick shows the close button at
    // once and, with a rewarded callback set, pays before Create returns.
    screen->remaining_ = format == AdFormat::Rewarded ? rewardSeconds : 0;
    screen->Build(format);
    return screen;
}

void HouseAdScreen::Build(AdFormat format) {
    GameObject& root = gameObject();
    // The backdrop catches every pointer, so nothing under the ad reacts to it.
    root.AddComponent<Image>()->SetColor(Backdrop);
    const Creative creative = CreativeOf(format);
    Image* card = ServiceWidgets::MakePanel(root, "Card", {{0.5f, 0.5f}, {0, 0}, {720, 360}}, Card);
    Label* title = ServiceWidgets::MakeLabel(card->gameObject(), creative.title, 64, Color::white);
    title->SetVerticalAlignment(TextVerticalAlign::Top);
    ServiceWidgets::MakeLabel(card->gameObject(), creative.body, 32, Color::white);
    GameObject* corner =
        ServiceWidgets::MakeWidget(root, "Countdown", {{1, 1}, {-24, -24}, {260, 56}});
    countdown_ = ServiceWidgets::MakeLabel(*corner, "", 30, Color::white);
    // Shares its corner with the countdown; Tick shows only one of them at a time.
    Button* close =
        ServiceWidgets::MakeButton(root, "Close", {{1, 1}, {-24, -24}, {56, 56}}, "X", CloseColor);
    // A handle, not a bare pointer, so a click arriving after the screen is gone does nothing.
    const Handle<HouseAdScreen> self(this);
    close->onClick.AddListener([self] {
        if (HouseAdScreen* screen = self.Get()) screen->Close();
    });
    closeButton_ = close;
    Tick(0);
}

bool HouseAdScreen::closeButtonShown() const {
    const Button* close = closeButton_.Get();
    return close && close->gameObject().activeSelf();
}

void HouseAdScreen::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Close();
        // Ticking on after Close could still pay the reward if the countdown ran out in this
        // frame.
        return;
    }
    Tick(Time::unscaledDeltaTime());
}

void HouseAdScreen::Tick(float seconds) {
    remaining_ = std::max(0.0, remaining_ - seconds);
    const bool counting = remaining_ > 0;
    if (!counting && callbacks_.rewarded && !rewardPaid_) PayReward();
    if (Label* label = countdown_.Get()) {
        label->gameObject().SetActive(counting);
        label->SetText(CountdownText(remaining_));
    }
    if (Button* close = closeButton_.Get()) close->gameObject().SetActive(!counting);
}

void HouseAdScreen::PayReward() {
    // Marked before the call, since Tick checks this every time once the countdown is over.
    rewardPaid_ = true;
    callbacks_.rewarded();
}

void HouseAdScreen::Close() {
    if (closed_) return;
    closed_ = true;
    if (callbacks_.closed) callbacks_.closed();
    // Comes last, because the closed callback is held by this component.
    Destroy(&gameObject());
}

} // namespace engine
