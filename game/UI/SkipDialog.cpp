/*
 * Offers an action in return for a rewarded ad and ties the reward to the showing in which the ad
 * was started. Show raises the counter, stores the action and rebinds the button. A click hands
 * the ad a callback carrying that counter, and the callback reaches PerfomeTask only while the
 * same showing is still up.
 */
#include "game/UI/SkipDialog.h"

#include "engine/core/GameObject.h"
#include "game/Ads/AdManager.h"
#include "game/AudioManager.h"

namespace Veltrane::Marlowick {

void SkipDialog::Awake() {
    gameObject().SetActive(false);
}

void SkipDialog::Show(std::function<void()> onSkip) {
    ++showing_;
    gameObject().SetActive(true);
    SkipAction = std::move(onSkip);
    if (engine::Button* button = skipButton.Get()) {
        // Show can run many times, and without this one tap would request an ad for each earlier
        // showing too.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = engine::Handle<SkipDialog>(this)] {
            if (SkipDialog* dialog = self.Get())
                AdManager::ShowRewarded(dialog->RewardForThisShowing());
        });
    }
}

std::function<void()> SkipDialog::RewardForThisShowing() {
    // The counter is copied now and compared later: an ad started in showing 3 that ends during
    // showing 4 finds 4 and does nothing.
    return [self = engine::Handle<SkipDialog>(this), showing = showing_] {
        SkipDialog* dialog = self.Get();
        if (dialog && dialog->showing_ == showing && dialog->IsShown()) dialog->PerfomeTask();
    };
}

void SkipDialog::PerfomeTask() {
    // Taken first: the action may show the dialog again for another night.
    if (std::function<void()> action = std::move(SkipAction)) action();
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Click);
    Hide();
}

void SkipDialog::Hide() {
    // A closed offer has nothing left to pay out.
    SkipAction = nullptr;
    gameObject().SetActive(false);
}

void SkipDialog::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("skipButton", skipButton);
}

} // namespace Veltrane::Marlowick
