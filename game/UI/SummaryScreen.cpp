/*
 * Shows the day's figures and passes the player's skip choice back through a callback. Show copies
 * the figures, stores the callback, fills the text and binds the continue button. That button
 * reads the toggle when pressed and calls Continue, which hides the screen before it runs the
 * callback.
 */
#include "game/UI/SummaryScreen.h"

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "game/AudioManager.h"
#include "game/Data/DataManager.h"

namespace Veltrane::Marlowick {

namespace {

void PlayClick() {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Click);
}

std::string Money(const engine::Decimal& value) {
    return "$" + engine::FormatN(value, 2);
}

} // namespace

void SummaryScreen::Awake() {
    if (engine::RectTransform* panel = mainPanel.Get()) panel->SetAnchoredPosition({0, 0});
    // The summary's own image is the backdrop that dims the store behind it.
    if (engine::Image* backdrop = GetComponent<engine::Image>())
        backdrop->SetColor({0, 0, 0, 0.4f});
    // The toggle's listener only plays the click. Its state is not stored here but read when the
    // player continues.
    if (engine::Toggle* toggle = skipToggle.Get())
        toggle->onValueChanged.AddListener([](bool) { PlayClick(); });
    gameObject().SetActive(false);
}

// The last line is the balance passed in, not a sum of the others. With 12 customers, 100 before,
// 50 earned, 30 spent and 120 now, the lines read 12, $100.00, +$50.00, -$30.00 and $120.00.
std::string SummaryScreen::ValuesText(const SummaryData& data, const engine::Decimal& moneyNow) {
    return std::to_string(data.TotalCustomers) + "\n" + Money(data.PreviousBalance) +
           "\n<color=green>+" + Money(data.TotalRevenues) + "\n<color=red>-" +
           Money(data.TotalSpending) + "\n<color=white>" + Money(moneyNow);
}

void SummaryScreen::Show(const SummaryData& data, ContinueCallback onContinue) {
    // Copied, so ShownData still works after the caller's own data has gone.
    data_ = data;
    onContinue_ = std::move(onContinue);
    gameObject().SetActive(true);
    if (engine::Label* text = valuesText.Get()) {
        const DataManager* manager = DataManager::TryInstance();
        text->SetText(ValuesText(data, manager ? manager->PlayerMoney() : engine::Decimal()));
    }
    if (engine::Button* button = continueButton.Get()) {
        // Show runs again for later days, so the old listener is dropped to keep one press to one
        // Continue.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = engine::Handle<SummaryScreen>(this)] {
            SummaryScreen* summary = self.Get();
            // A missing toggle counts as not skipping.
            const engine::Toggle* toggle = summary ? summary->skipToggle.Get() : nullptr;
            if (summary) summary->Continue(toggle && toggle->isOn());
        });
    }
}

void SummaryScreen::Continue(bool skip) {
    // Taken and closed first: the callback may show the summary again with a new day.
    ContinueCallback callback = std::move(onContinue_);
    // A moved-from std::function has no guaranteed content, so it is emptied outright. A second
    // Continue without a new Show then finds no callback to run.
    onContinue_ = nullptr;
    PlayClick();
    gameObject().SetActive(false);
    if (callback) callback(skip);
}

void SummaryScreen::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mainPanel", mainPanel);
    v("valuesText", valuesText);
    v("skipToggle", skipToggle);
    v("continueButton", continueButton);
}

} // namespace Veltrane::Marlowick
