// game/Ads/ConsentManager.h
#pragma once

#include <memory>
#include <optional>

#include "engine/ads/ConsentService.h"
#include "engine/core/Behaviour.h"

namespace engine {
class MainThreadDispatcher;
}

namespace Veltrane::Marlowick {

class AdSettings;

// Runs the consent module once when its scene starts: asks for the consent information, lets
// the module show its form where it is required, and then shows the form again for as long as
// consent stays required. Every answer of the module is acted on on the main thread, one step
// a frame at most, so a form that closes at once cannot spin.
class ConsentManager final : public engine::Behaviour {
public:
    // The request; the test geography and devices go only into debug builds.
    static engine::ConsentRequestParameters BuildRequest(const AdSettings& settings,
                                                         bool debugBuild);

    void OnConsentInfoUpdated(std::optional<engine::FormError> error);
    void LoadForm();
    void OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                           std::optional<engine::FormError> error);
    void OnShowForm(std::optional<engine::FormError> error);

    std::shared_ptr<engine::ConsentForm> _consentForm;

protected:
    engine::Routine Start() override;

private:
    void AfterLoadAndShow(std::optional<engine::FormError> updateError);

    engine::MainThreadDispatcher* dispatcher_ = nullptr;
};

} // namespace Veltrane::Marlowick
