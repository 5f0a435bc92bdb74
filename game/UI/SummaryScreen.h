// game/UI/SummaryScreen.h
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "game/Data/GameData.h"

namespace Veltrane::Marlowick {

// The daily summary panel, kept to the store's hooks until its figures and buttons are built.
class SummaryScreen final : public engine::Behaviour {
public:
    // Receives the skip-the-night choice.
    using ContinueCallback = std::function<void(bool)>;

    void Show(const SummaryData& data, ContinueCallback onContinue);
    // What the continue button does: hand the skip choice back and close.
    void Continue(bool skip);

    bool IsShown() const { return gameObject().activeSelf(); }
    const SummaryData& ShownData() const { return data_; }

protected:
    void Awake() override;

private:
    SummaryData data_;
    ContinueCallback onContinue_;
};

} // namespace Veltrane::Marlowick
