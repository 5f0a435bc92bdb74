// game/UI/SkipDialog.h
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Veltrane::Marlowick {

// The night's skip offer, kept to the store's hooks and its ad button until its look is built.
class SkipDialog final : public engine::Behaviour {
public:
    void Show(std::function<void()> onSkip);
    // The reward: runs the stored action and closes.
    void PerfomeTask();
    void Hide();

    bool IsShown() const { return gameObject().activeSelf(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Button> skipButton;

protected:
    void Awake() override;

private:
    std::function<void()> SkipAction;
};

} // namespace Veltrane::Marlowick
