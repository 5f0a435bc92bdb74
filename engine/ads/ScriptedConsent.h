// engine/ads/ScriptedConsent.h
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ads/ConsentService.h"

namespace engine {

// A consent module a test answers by hand; every callback waits in a list until the test
// runs it, on whatever thread the test likes.
class ScriptedConsent final : public ConsentService {
public:
    // Reports each Show to the module that made it, so a test can count forms and decide when they
    // close.
    class Form final : public ConsentForm {
    public:
        // Holds a plain reference, so the module must outlive its forms.
        explicit Form(ScriptedConsent& owner) : owner_(owner) {}
        void Show(FormCallback done) override {
            ++owner_.formsShown;
            // Read at each Show: when set, done runs inside the call; otherwise it waits in
            // shownForms.
            if (owner_.closeFormsAtOnce)
                done(std::nullopt);
            else
                owner_.shownForms.push_back(std::move(done));
        }

    private:
        ScriptedConsent& owner_;
    };

    void Attach(MainThreadDispatcher&) override {}
    void Update(const ConsentRequestParameters& request, FormCallback done) override {
        lastRequest = request;
        // The status is not touched here; a test sets it before running the callback.
        updates.push_back(std::move(done));
    }
    ConsentStatus Status() const override { return status; }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadAndShowConsentFormIfRequired(FormCallback done) override {
        loadAndShows.push_back(std::move(done));
    }
    // Unlike Update, this answers inside the call. Failed loads are counted as well.
    void LoadForm(LoadCallback done) override {
        ++formLoads;
        // The failure stays set, so each load fails until the test clears it.
        if (loadFailure)
            done(nullptr, loadFailure);
        else
            done(std::make_shared<Form>(*this), std::nullopt);
    }

    ConsentStatus status = ConsentStatus::Required;
    bool formAvailable = true;
    bool closeFormsAtOnce = false;
    std::optional<FormError> loadFailure;
    std::optional<ConsentRequestParameters> lastRequest;
    // Nothing here runs or removes the entries of these three lists; the test does both.
    std::vector<FormCallback> updates;
    std::vector<FormCallback> loadAndShows;
    std::vector<FormCallback> shownForms;
    int formLoads = 0;
    int formsShown = 0;
};

} // namespace engine
