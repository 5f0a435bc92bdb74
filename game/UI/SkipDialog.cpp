#include "game/UI/SkipDialog.h"

#include "engine/core/GameObject.h"
#include "game/Ads/AdManager.h"

namespace Veltrane::Marlowick {

void SkipDialog::Awake() {
    gameObject().SetActive(false);
}

void SkipDialog::Show(std::function<void()> onSkip) {
    gameObject().SetActive(true);
    SkipAction = std::move(onSkip);
    if (engine::Button* button = skipButton.Get()) {
        button->onClick.RemoveAllListeners();
        engine::Handle<SkipDialog> self(this);
        button->onClick.AddListener([self] {
            AdManager::ShowRewarded([self] {
                if (SkipDialog* dialog = self.Get()) dialog->PerfomeTask();
            });
        });
    }
}

void SkipDialog::PerfomeTask() {
    if (SkipAction) SkipAction();
    Hide();
}

void SkipDialog::Hide() {
    gameObject().SetActive(false);
}

void SkipDialog::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("skipButton", skipButton);
}

} // namespace Veltrane::Marlowick
