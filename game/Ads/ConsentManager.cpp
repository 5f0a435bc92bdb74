/*
 * Walks the consent module through its steps as a chain of callbacks. Start sends the request, the
 * answer leads to the module's own load-and-show step, and after that LoadForm, OnLoadConsentForm
 * and OnShowForm form a loop that goes round while consent is still required. Each callback does
 * nothing but queue the next step on the dispatcher, and the queued step runs only if the manager
 * still exists.
 */
#include "game/Ads/ConsentManager.h"

#include "engine/ads/AdsSystem.h"
#include "engine/core/BuildInfo.h"
#include "engine/core/Debug.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/Ads/AdSettings.h"

namespace Veltrane::Marlowick {

namespace {

engine::ConsentService& Consent() {
    return engine::AdsSystem::Current().consent();
}

} // namespace

engine::ConsentRequestParameters ConsentManager::BuildRequest(const AdSettings& settings,
                                                              bool debugBuild) {
    engine::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    // Outside debug builds debugSettings is left untouched, whatever the asset contains.
    if (debugBuild)
        request.debugSettings = engine::ConsentDebugSettings{
            static_cast<engine::DebugGeography>(settings.consentDebugGeography),
            settings.consentTestDeviceHashedIds};
    return request;
}

engine::Routine ConsentManager::Start() {
    // Fetched once, before the first request, because every later step copies this pointer into
    // its callback.
    dispatcher_ = &engine::World::Current().dispatcher();
    const engine::ConsentRequestParameters request =
        BuildRequest(AdSettings::Instance(), engine::IsDebugBuild);
    engine::AdsSystem::Current().ads().SetRaiseAdEventsOnMainThread(true);
    const engine::Handle<ConsentManager> self(this);
    // The dispatcher is captured by value so that the callback need not reach through the manager,
    // which may be gone by then; the handle is resolved only inside the queued step.
    Consent().Update(request, [self, dispatcher = dispatcher_](std::optional<engine::FormError> e) {
        // Possibly on the module's thread: only queue.
        dispatcher->Enqueue([self, e] {
            if (ConsentManager* manager = self.Get()) manager->OnConsentInfoUpdated(e);
        });
    });
    return {};
}

// Reached on the main thread: the module's answer was queued there.
void ConsentManager::OnConsentInfoUpdated(std::optional<engine::FormError> error) {
    const engine::Handle<ConsentManager> self(this);
    engine::MainThreadDispatcher* dispatcher = dispatcher_;
    // The update's error does not stop this step; it is carried along and examined in
    // AfterLoadAndShow.
    Consent().LoadAndShowConsentFormIfRequired(
        [self, error, dispatcher](std::optional<engine::FormError>) {
            dispatcher->Enqueue([self, error] {
                if (ConsentManager* manager = self.Get()) manager->AfterLoadAndShow(error);
            });
        });
}

// An update error ends the flow here, before the loop of forms begins. Without one, the loop is
// entered only if the module has a form to offer.
void ConsentManager::AfterLoadAndShow(std::optional<engine::FormError> updateError) {
    if (updateError) {
        engine::Debug::LogError(updateError->message);
        return;
    }
    if (Consent().IsConsentFormAvailable()) LoadForm();
}

void ConsentManager::LoadForm() {
    const engine::Handle<ConsentManager> self(this);
    engine::MainThreadDispatcher* dispatcher = dispatcher_;
    Consent().LoadForm([self, dispatcher](std::shared_ptr<engine::ConsentForm> form,
                                          std::optional<engine::FormError> error) {
        dispatcher->Enqueue([self, form, error] {
            if (ConsentManager* manager = self.Get()) manager->OnLoadConsentForm(form, error);
        });
    });
}

void ConsentManager::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                                       std::optional<engine::FormError> error) {
    if (error) {
        engine::Debug::LogError(error->message);
        return;
    }
    // Stored in the member so that the form stays owned while it is on screen; each new load
    // replaces it.
    _consentForm = std::move(consentForm);
    // The normal way out of the loop: a missing form, or any status other than Required, shows
    // nothing and queues nothing more.
    if (!_consentForm || Consent().Status() != engine::ConsentStatus::Required) return;
    const engine::Handle<ConsentManager> self(this);
    engine::MainThreadDispatcher* dispatcher = dispatcher_;
    _consentForm->Show([self, dispatcher](std::optional<engine::FormError> e) {
        dispatcher->Enqueue([self, e] {
            if (ConsentManager* manager = self.Get()) manager->OnShowForm(e);
        });
    });
}

void ConsentManager::OnShowForm(std::optional<engine::FormError> error) {
    if (error) {
        engine::Debug::LogError(error->message);
        return;
    }
    // Loads afresh after each closing, and the status test in OnLoadConsentForm then decides
    // whether to show again. An error above ends the loop instead.
    LoadForm();
}

} // namespace Veltrane::Marlowick
