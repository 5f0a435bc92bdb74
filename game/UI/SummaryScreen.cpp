#include "game/UI/SummaryScreen.h"

#include "engine/core/GameObject.h"

namespace Veltrane::Marlowick {

void SummaryScreen::Awake() {
    gameObject().SetActive(false);
}

void SummaryScreen::Show(const SummaryData& data, ContinueCallback onContinue) {
    data_ = data;
    onContinue_ = std::move(onContinue);
    gameObject().SetActive(true);
}

void SummaryScreen::Continue(bool skip) {
    // Taken first: the callback may show the summary again with a new one.
    ContinueCallback callback = std::move(onContinue_);
    onContinue_ = nullptr;
    gameObject().SetActive(false);
    if (callback) callback(skip);
}

} // namespace Veltrane::Marlowick
