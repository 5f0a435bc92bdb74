// game/UI/SummaryScreen.h
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/text/Decimal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/Data/GameData.h"

namespace Veltrane::Marlowick {

// The day's figures once the last customer has left, with the skip-the-night toggle; its
// continue button hands the toggle back to the store and closes.
class SummaryScreen final : public engine::Behaviour {
public:
    // Receives the skip-the-night choice.
    using ContinueCallback = std::function<void(bool)>;

    void Show(const SummaryData& data, ContinueCallback onContinue);
    // What the continue button does: hand the skip choice back, click and close.
    void Continue(bool skip);

    // The five figures a line each; their captions are the scene's. Colour tags stay open:
    // each coloured line starts its own colour.
    static std::string ValuesText(const SummaryData& data, const engine::Decimal& moneyNow);

    bool IsShown() const { return gameObject().activeSelf(); }
    const SummaryData& ShownData() const { return data_; }

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    engine::Handle<engine::RectTransform> mainPanel;
    engine::Handle<engine::Label> valuesText;
    engine::Handle<engine::Toggle> skipToggle;
    engine::Handle<engine::Button> continueButton;

protected:
    void Awake() override;

private:
    SummaryData data_;
    ContinueCallback onContinue_;
};

} // namespace Veltrane::Marlowick
