// game/UI/SkipDialog.h
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Veltrane::Marlowick {

// The night's offer to skip to the morning for a watched rewarded ad. The store closes it
// itself when the store opens again.
class SkipDialog final : public engine::Behaviour {
public:
    void Show(std::function<void()> onSkip);
    // The reward: runs the stored action, clicks and closes.
    void PerfomeTask();
    void Hide();

    // What a watched ad pays for this showing. An ad may finish after the dialog was closed
    // (the store opened meanwhile) or while a later night's showing is up: such a late reward
    // runs nothing.
    std::function<void()> RewardForThisShowing();

    bool IsShown() const { return gameObject().activeSelf(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Button> skipButton;

protected:
    void Awake() override;

private:
    std::function<void()> SkipAction;
    // Counts the showings, so a reward knows whether its own is still up.
    std::uint64_t showing_ = 0;
};

} // namespace Veltrane::Marlowick
